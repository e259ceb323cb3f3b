#include "puzzles/tiles/generator.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/random.h"
#include "puzzles/tiles/levels_m.h"

namespace tiles {
namespace {

// Boards the search visits before it gives up: a deal made backwards usually clears in about
// one board per pair, so this only stops a search lost among many pairs of one picture.
constexpr long kSearchBudget = 5000;

const LevelsM& Layouts() {
  static const LevelsM levels;
  return levels;
}

void Take(Standing& s, std::pair<int, int> tile) {
  s.tile[static_cast<size_t>(tile.first)][static_cast<size_t>(tile.second)] = false;
}

// The free tiles of a board as indices into the layout's tile list.
std::vector<int> FreeIndices(const LayoutTiles& layout, const Standing& s) {
  std::vector<int> out;
  for (const auto& t : FreeTiles(s)) {
    auto at = std::lower_bound(layout.tiles.begin(), layout.tiles.end(), t);
    out.push_back(static_cast<int>(at - layout.tiles.begin()));
  }
  return out;
}

struct Search {
  const LayoutTiles& layout;
  const std::vector<int>& pictures;
  std::set<std::string> dead;  // boards known not to clear
  std::vector<std::pair<int, int>> order;
  std::vector<int> remaining;  // tiles left of each picture
  long budget = 0;

  static std::string KeyOf(const Standing& s) {
    std::string k;
    for (const auto& layer : s.tile)
      for (bool b : layer) k += b ? '1' : '0';
    return k;
  }

  bool Clear(Standing& s, int left) {
    if (left == 0) return true;
    if (--budget < 0) return false;
    const std::string key = KeyOf(s);
    if (dead.count(key)) return false;
    const std::vector<int> free = FreeIndices(layout, s);
    // A picture whose every remaining tile is free can only pair among them, and taking tiles
    // off never blocks another: taking them all now loses nothing, so it is the only move tried.
    std::vector<std::vector<int>> freeOf(remaining.size());
    for (int i : free) freeOf[static_cast<size_t>(pictures[static_cast<size_t>(i)])].push_back(i);
    for (size_t picture = 0; picture < freeOf.size(); ++picture) {
      const std::vector<int>& tiles = freeOf[picture];
      if (tiles.size() < 2 || static_cast<int>(tiles.size()) != remaining[picture]) continue;
      Standing next = s;
      const size_t before = order.size();
      for (size_t k = 0; k + 1 < tiles.size(); k += 2) {
        Take(next, layout.tiles[static_cast<size_t>(tiles[k])]);
        Take(next, layout.tiles[static_cast<size_t>(tiles[k + 1])]);
        order.push_back({tiles[k], tiles[k + 1]});
      }
      remaining[picture] = 0;
      if (Clear(next, left - static_cast<int>(tiles.size()))) return true;
      remaining[picture] = static_cast<int>(tiles.size());
      order.resize(before);
      dead.insert(key);
      return false;
    }
    // Upper tiles first: they hold the most tiles down.
    std::vector<std::pair<int, int>> moves;
    for (size_t a = 0; a < free.size(); ++a)
      for (size_t b = a + 1; b < free.size(); ++b)
        if (pictures[static_cast<size_t>(free[a])] == pictures[static_cast<size_t>(free[b])])
          moves.push_back({free[a], free[b]});
    auto height = [this](const std::pair<int, int>& m) {
      return layout.tiles[static_cast<size_t>(m.first)].first +
             layout.tiles[static_cast<size_t>(m.second)].first;
    };
    std::stable_sort(moves.begin(), moves.end(),
                     [&](const auto& x, const auto& y) { return height(x) > height(y); });
    for (const auto& [i, j] : moves) {
      const int picture = pictures[static_cast<size_t>(i)];
      Standing next = s;
      Take(next, layout.tiles[static_cast<size_t>(i)]);
      Take(next, layout.tiles[static_cast<size_t>(j)]);
      order.push_back({i, j});
      remaining[static_cast<size_t>(picture)] -= 2;
      if (Clear(next, left - 2)) return true;
      remaining[static_cast<size_t>(picture)] += 2;
      order.pop_back();
      if (budget < 0) return false;
    }
    dead.insert(key);
    return false;
  }
};

}  // namespace

LayoutTiles TilesOf(int layout) {
  const LevelsM& levels = Layouts();
  const auto layers = SplitLayers(levels.GetLevelIndex(layout));
  LayoutTiles out;
  out.full.codes = levels.GetLayerIndex(layout);
  out.full.rows = std::max(1, static_cast<int>(layers[0].size()) / kColumns);
  for (int l = 0; l < kMaxLayers; ++l) {
    const auto& cells = layers[static_cast<size_t>(l)];
    if (!cells.empty()) out.layers = l + 1;
    for (size_t k = 0; k < cells.size(); ++k) {
      const bool tile = cells[k] == "ct";
      out.full.tile[static_cast<size_t>(l)].push_back(tile);
      if (tile) out.tiles.push_back({l, static_cast<int>(k)});
    }
  }
  return out;
}

int GradeOfLayout(int layout) {
  const LayoutTiles t = TilesOf(layout);
  const int n = static_cast<int>(t.tiles.size());
  for (int g = 0; g < kGradeCount; ++g) {
    const GradeBand& b = kGradeBands[g];
    if (t.layers == b.layers && n >= b.minTiles && n <= b.maxTiles) return g;
  }
  // Three layers up to 48 tiles share Hard with the larger two-layer boards.
  return 2;
}

std::optional<std::vector<std::pair<int, int>>> ClearingOrder(const LayoutTiles& layout,
                                                              const std::vector<int>& pictures) {
  if (pictures.size() != layout.tiles.size() ||
      std::any_of(pictures.begin(), pictures.end(), [](int p) { return p < 0 || p >= 26; }))
    return std::nullopt;
  Search search{layout, pictures, {}, {}, {}, kSearchBudget};
  search.remaining.assign(26, 0);
  for (int p : pictures) ++search.remaining[static_cast<size_t>(p)];
  Standing s = layout.full;
  if (!search.Clear(s, static_cast<int>(layout.tiles.size()))) return std::nullopt;
  return search.order;
}

std::string DealText(const std::vector<int>& pictures) {
  std::string out;
  for (int p : pictures) out += static_cast<char>('a' + p);
  return out;
}

std::vector<int> ReadDeal(const std::string& text, size_t tiles, int pictures) {
  if (text.size() != tiles)
    throw std::invalid_argument("a deal of " + std::to_string(text.size()) + " tiles for " +
                                std::to_string(tiles));
  std::vector<int> out;
  for (char c : text) {
    if (c < 'a' || c >= 'a' + pictures)
      throw std::invalid_argument(std::string("deal letter '") + c + "' is no picture");
    out.push_back(c - 'a');
  }
  return out;
}

int PicturesInSet(int set) {
  static constexpr int kPictures[] = {12, 11, 11};
  return set >= 0 && set < 3 ? kPictures[set] : 0;
}

std::string Generate(uint64_t seed, int grade) {
  grade = std::clamp(grade, 0, kGradeCount - 1);
  std::vector<int> pool;
  for (int layout = 1; layout <= static_cast<int>(Catalogue().size()); ++layout)
    if (GradeOfLayout(layout) == grade) pool.push_back(layout);
  plat::PortableRandom random(seed * kGradeCount + static_cast<uint64_t>(grade));
  const int layout = pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
  const int set = random.Range(0, 3);
  const LayoutTiles t = TilesOf(layout);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // Backwards from the empty board: take two free tiles off the full one, give them a
    // picture, again until none are left. A board that strands a tile is started again.
    Standing s = t.full;
    std::vector<int> pictures(t.tiles.size(), -1);
    size_t left = t.tiles.size();
    while (left > 0) {
      std::vector<int> free = FreeIndices(t, s);
      if (free.size() < 2) break;
      random.Shuffle(free.begin(), free.end());
      const int picture = random.Range(0, PicturesInSet(set));
      for (int i : {free[0], free[1]}) {
        pictures[static_cast<size_t>(i)] = picture;
        Take(s, t.tiles[static_cast<size_t>(i)]);
      }
      left -= 2;
    }
    // The solver has the last word: a deal it cannot clear within its budget is dealt again.
    if (left == 0 && ClearingOrder(t, pictures))
      return "9," + std::to_string(layout) + "," + std::to_string(set) + "," + DealText(pictures);
  }
  throw std::logic_error("tiles: no deal for layout " + std::to_string(layout));
}

}  // namespace tiles
