// Graded tile boards: every layout of the catalogue, with a deal that can be cleared without a
// re-deal. The deal is made by playing a clearing order backwards: two free tiles are taken off
// the full board at a time and given one picture, so taking the pairs off in that order clears it.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "puzzles/tiles/rules.h"

namespace tiles {

struct GradeBand {
  const char* name;
  const char* meaning;
  int layers;
  int minTiles, maxTiles;
};
// Each layout falls in exactly one band.
inline constexpr GradeBand kGradeBands[] = {
    {"Easy", "one layer of tiles", 1, 0, 999},
    {"Medium", "two layers, up to 48 tiles", 2, 0, 48},
    {"Hard", "two layers over 48 tiles, or three up to 48", 2, 49, 999},
    {"Expert", "three layers, over 48 tiles", 3, 49, 999},
};
inline constexpr int kGradeCount = static_cast<int>(std::size(kGradeBands));

// A layout's tiles in the order the board makes them (layer by layer, cell by cell) and the
// board of all of them standing.
struct LayoutTiles {
  Standing full;
  std::vector<std::pair<int, int>> tiles;  // (layer, cell)
  int layers = 0;
};
// Layout `layout`, 1 to 120; another number throws std::out_of_range.
LayoutTiles TilesOf(int layout);
// The grade of a layout by its layers and tile count.
int GradeOfLayout(int layout);

// Pairs of tiles (indices into LayoutTiles::tiles) in an order that clears the board when each
// pair is taken off while both are free and show the same picture, by a search over the pairs
// the deal offers; nothing when the deal cannot be cleared that way, or the search gives up
// (after a few thousand boards). `pictures` holds one picture per tile.
std::optional<std::vector<std::pair<int, int>>> ClearingOrder(const LayoutTiles& layout,
                                                              const std::vector<int>& pictures);

// A generated record's trailing field: one letter per tile, 'a' for picture 0.
std::string DealText(const std::vector<int>& pictures);
// Throws std::invalid_argument unless the text is `tiles` letters of pictures below `pictures`.
std::vector<int> ReadDeal(const std::string& text, size_t tiles, int pictures);

// How many pictures picture set `set` (0 to 2) has.
int PicturesInSet(int set);

// A type-9 record "9,layout,set,deal" of the grade, its deal cleared by ClearingOrder; the same
// seed and grade give the same record.
// A grade out of range is taken as the nearest one.
std::string Generate(uint64_t seed, int grade);

}  // namespace tiles
