#include "puzzles/tiles/rules.h"

#include <algorithm>
#include <limits>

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

}  // namespace tiles
