#include "puzzles/tiles/rules.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "platform/random.h"

namespace tiles {

const std::vector<LayoutData>& Catalogue() {
  static const std::vector<LayoutData> catalogue = {
#include "puzzles/tiles/layouts_data.inc"
  };
  return catalogue;
}

std::array<std::vector<std::string>, kMaxLayers> SplitLayers(
    const std::vector<std::string>& entries) {
  std::array<std::vector<std::string>, kMaxLayers> out;
  for (const std::string& e : entries) {
    if (e.empty()) continue;
    int layer = e[0] - '1';
    if (layer < 0 || layer >= kMaxLayers) continue;
    out[static_cast<size_t>(layer)].push_back(e.substr(1));
  }
  return out;
}

std::vector<int> CoveredCells(std::string_view code, int k, int lowerSize) {
  std::vector<int> cells{k};
  if (code == "dn") {
    cells.push_back(k + 8);
  } else if (code == "rt") {
    cells.push_back(k + 1);
  } else if (code == "dr" && lowerSize >= k + 10) {
    cells.insert(cells.end(), {k + 8, k + 1, k + 9});
  }
  std::erase_if(cells, [lowerSize](int j) { return j < 0 || j >= lowerSize; });
  return cells;
}

std::optional<plat::Vec2> LayerOffset(std::string_view code) {
  if (code == "ct") return plat::Vec2{0, 0};
  if (code == "dn") return plat::Vec2{0, -kHalfCellY};
  if (code == "rt") return plat::Vec2{kHalfCellX, 0};
  if (code == "dr") return plat::Vec2{kHalfCellX, -kHalfCellY};
  return std::nullopt;
}

PairDraw DrawPair(int listSize, int pictures, plat::Random& random) {
  PairDraw d;
  d.first = random.Range(0, listSize);
  int r2 = random.Range(0, listSize - 1);
  d.second = r2 >= d.first ? r2 + 1 : r2;
  d.picture = random.Range(0, pictures);
  return d;
}

bool HasPair(std::vector<std::string_view> names) {
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) != names.end();
}

namespace {
bool At(const Standing& s, int layer, int cell) {
  if (layer < 0 || layer >= kMaxLayers) return false;
  const auto& t = s.tile[static_cast<size_t>(layer)];
  return cell >= 0 && cell < static_cast<int>(t.size()) && t[static_cast<size_t>(cell)];
}

// Is the lower cell j of `layer` under a tile of the layer above?
bool Covered(const Standing& s, int layer, int j) {
  int up = layer + 1;
  // A code past the last layer of tiles has nothing above to cover with.
  if (up >= kMaxLayers || up >= static_cast<int>(s.codes.size())) return false;
  int lowerSize = static_cast<int>(s.tile[static_cast<size_t>(layer)].size());
  int upSize = static_cast<int>(s.tile[static_cast<size_t>(up)].size());
  for (int k = std::max(0, j - 9); k <= j && k < upSize; ++k) {
    if (!At(s, up, k)) continue;
    for (int c : CoveredCells(s.codes[static_cast<size_t>(up)], k, lowerSize))
      if (c == j) return true;
  }
  return false;
}

int SidesLeft(const Standing& s, int layer, int cell) {
  int n = 0;
  if (cell % kColumns != 0 && At(s, layer, cell - 1)) ++n;
  if (cell % kColumns != kColumns - 1 && At(s, layer, cell + 1)) ++n;
  return n;
}

plat::Vec2 Drawn(const Standing& s, int layer, int cell) {
  plat::Vec2 p{static_cast<float>(cell % kColumns), static_cast<float>(cell / kColumns)};
  for (int l = 1; l <= layer && l < static_cast<int>(s.codes.size()); ++l) {
    plat::Vec2 off = LayerOffset(s.codes[static_cast<size_t>(l)]).value_or(plat::Vec2{});
    p += plat::Vec2{off.x / kCellX, -off.y / kCellY};
  }
  return p;
}
}  // namespace

std::vector<std::pair<int, int>> FreeTiles(const Standing& s) {
  std::vector<std::pair<int, int>> out;
  for (int l = 0; l < kMaxLayers; ++l)
    for (int k = 0; k < static_cast<int>(s.tile[static_cast<size_t>(l)].size()); ++k)
      if (At(s, l, k) && !Covered(s, l, k) && SidesLeft(s, l, k) < 2) out.push_back({l, k});
  return out;
}

std::optional<int> RestingCell(const Standing& before, int layer, int cell) {
  plat::Vec2 from = Drawn(before, layer, cell);
  Standing s = before;  // the moving tile no longer covers or flanks anything
  if (At(s, layer, cell)) s.tile[static_cast<size_t>(layer)][static_cast<size_t>(cell)] = false;
  std::optional<int> best;
  float bestDistance = std::numeric_limits<float>::max();
  int size = static_cast<int>(s.tile[0].size());
  for (int k = 0; k < size; ++k) {
    if (At(s, 0, k) || Covered(s, 0, k) || SidesLeft(s, 0, k) > 0) continue;
    float d = plat::Distance(from, Drawn(s, 0, k));
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

Standing LayoutStanding(const LayoutData& layout) {
  Standing s;
  s.rows = layout.rows;
  std::string_view codes = layout.codes;
  for (size_t from = 0; from <= codes.size();) {
    size_t slash = std::min(codes.find('/', from), codes.size());
    s.codes.emplace_back(codes.substr(from, slash - from));
    from = slash + 1;
  }
  std::string_view cells = layout.cells;
  const size_t perLayer = static_cast<size_t>(layout.rows * kColumns);
  for (size_t l = 0; l < s.codes.size() && l < kMaxLayers; ++l)
    for (size_t k = 0; k < perLayer && l * perLayer + k < cells.size(); ++k)
      s.tile[l].push_back(cells[l * perLayer + k] == '#');
  return s;
}

Dealt PairedAtRandom(const Standing& s, int pictures, plat::PortableRandom& random) {
  Dealt d;
  d.standing = s;
  std::vector<int> deck;
  for (const auto& layer : s.tile)
    for (bool t : layer)
      if (t) deck.push_back(static_cast<int>(deck.size() / 2) % std::max(1, pictures));
  random.Shuffle(deck.begin(), deck.end());
  size_t next = 0;
  for (size_t l = 0; l < s.tile.size(); ++l)
    for (bool t : s.tile[l]) d.picture[l].push_back(t ? deck[next++] : -1);
  return d;
}

namespace {
// Positions a hint looks at before it settles for any free pair: well within the hint's time on
// the largest layout.
constexpr int kHintBudget = 4000;

int PictureAt(const Dealt& d, TileAt t) {
  const auto& p = d.picture[static_cast<size_t>(t.first)];
  return static_cast<size_t>(t.second) < p.size() ? p[static_cast<size_t>(t.second)] : -1;
}

void Take(Standing& s, TileAt t, bool left) {
  s.tile[static_cast<size_t>(t.first)][static_cast<size_t>(t.second)] = left;
}

// The free pairs, grouped by picture, those that take every tile of their picture left first:
// taking them can never block anything else.
std::vector<std::pair<TileAt, TileAt>> FreePairs(const Dealt& d, bool* safeFirst) {
  std::vector<std::pair<int, TileAt>> free;
  for (TileAt t : FreeTiles(d.standing)) free.push_back({PictureAt(d, t), t});
  std::sort(free.begin(), free.end());
  auto remaining = [&d](int picture) {
    int n = 0;
    for (int l = 0; l < kMaxLayers; ++l)
      for (size_t k = 0; k < d.standing.tile[static_cast<size_t>(l)].size(); ++k)
        if (d.standing.tile[static_cast<size_t>(l)][k] &&
            k < d.picture[static_cast<size_t>(l)].size() &&
            d.picture[static_cast<size_t>(l)][k] == picture)
          ++n;
    return n;
  };
  std::vector<std::pair<TileAt, TileAt>> safe, other;
  for (size_t i = 0; i < free.size();) {
    size_t j = i;
    while (j < free.size() && free[j].first == free[i].first) ++j;
    const bool all = static_cast<int>(j - i) == remaining(free[i].first);
    for (size_t a = i; a < j; ++a)
      for (size_t b = a + 1; b < j; ++b)
        (all ? safe : other).push_back({free[a].second, free[b].second});
    i = j;
  }
  if (safeFirst) *safeFirst = !safe.empty();
  safe.insert(safe.end(), other.begin(), other.end());
  return safe;
}

uint64_t Hash(const Standing& s) {
  uint64_t h = 1469598103934665603ull;
  for (const auto& layer : s.tile)
    for (bool t : layer) h = (h ^ (t ? 1u : 0u)) * 1099511628211ull;
  return h;
}

// Depth first, a taken pair of a picture with every tile free taken alone (it cannot be
// wrong), positions known to fail skipped.
std::optional<bool> Search(Dealt& d, std::unordered_set<uint64_t>& dead, int& budget) {
  bool any = false;
  for (const auto& layer : d.standing.tile)
    any = any || std::find(layer.begin(), layer.end(), true) != layer.end();
  if (!any) return true;
  if (dead.count(Hash(d.standing))) return false;
  if (--budget < 0) return std::nullopt;
  bool safe = false;
  const std::vector<std::pair<TileAt, TileAt>> pairs = FreePairs(d, &safe);
  const size_t tries = safe ? 1 : pairs.size();
  for (size_t i = 0; i < tries; ++i) {
    Take(d.standing, pairs[i].first, false);
    Take(d.standing, pairs[i].second, false);
    std::optional<bool> r = Search(d, dead, budget);
    Take(d.standing, pairs[i].first, true);
    Take(d.standing, pairs[i].second, true);
    if (!r || *r) return r;
  }
  dead.insert(Hash(d.standing));
  return false;
}
}  // namespace

std::optional<bool> Clearable(const Dealt& d, int budget) {
  Dealt work = d;
  std::unordered_set<uint64_t> dead;
  return Search(work, dead, budget);
}

std::optional<std::pair<TileAt, TileAt>> ClearingPair(const Dealt& d) {
  const std::vector<std::pair<TileAt, TileAt>> pairs = FreePairs(d, nullptr);
  if (pairs.empty()) return std::nullopt;
  Dealt work = d;
  std::unordered_set<uint64_t> dead;
  int budget = kHintBudget;
  for (const auto& p : pairs) {
    Take(work.standing, p.first, false);
    Take(work.standing, p.second, false);
    std::optional<bool> r = Search(work, dead, budget);
    Take(work.standing, p.first, true);
    Take(work.standing, p.second, true);
    if (r && *r) return p;
    if (!r) break;
  }
  return pairs.front();
}

}  // namespace tiles
