// Tile-matching rules that need no scene: the layout catalogue's format, which lower cells an
// upper tile covers, the free-tile rule, the random draw of one pair, the pair check and the
// rescue of a board left with fewer than two free tiles.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

#include "platform/random.h"

namespace tiles {

inline constexpr int kColumns = 8;
inline constexpr int kMaxLayers = 3;
// Half the distance between neighbouring cells: how far an upper layer sits from the one below.
inline constexpr float kHalfCellX = 36.75f, kHalfCellY = 46.55f;
inline constexpr float kCellX = 2 * kHalfCellX, kCellY = 2 * kHalfCellY;

// One layout of the catalogue as stored: rows per layer, the layer codes joined by '/', and the
// cells of every layer, top row first, '#' for a tile and '.' for none.
struct LayoutData {
  int rows;
  const char* codes;
  const char* cells;
};
// The 120 layouts, layout 1 first.
const std::vector<LayoutData>& Catalogue();

// A layout's entries ("1ct", "1nn", "2ct", ...) split by their layer digit into the cell codes
// of layers 0 to 2, each without its digit, in order. Entries of any other layer are dropped.
std::array<std::vector<std::string>, kMaxLayers> SplitLayers(
    const std::vector<std::string>& entries);

// The cells of the layer below that a tile in cell k covers, in the order the board lists them,
// for a lower layer of `lowerSize` cells: k always, then "dn" k + 8, "rt" k + 1, "dr" (only
// when the lower layer has at least k + 10 cells) k + 8, k + 1 and k + 9. Cells at or past
// lowerSize are left out.
std::vector<int> CoveredCells(std::string_view code, int k, int lowerSize);

// Where a layer sits relative to the one below; nothing for a code that is not a placement.
std::optional<plat::Vec2> LayerOffset(std::string_view code);

// A tile is free when none of the tiles that can block it is left, or only one that stands
// beside it in its own layer.
inline bool FreeRule(size_t listedLeft, bool onlyOneIsBeside) {
  return listedLeft == 0 || (listedLeft == 1 && onlyOneIsBeside);
}

// One pair drawn from a list of `listSize` tiles with a picture from `pictures`: the first tile
// at random, the second at random among the others, then the picture, in that order. `second`
// is an index into the whole list, never equal to `first`.
struct PairDraw {
  int first = 0, second = 0, picture = 0;
};
PairDraw DrawPair(int listSize, int pictures, plat::Random& random);

// Two of the names are equal: the free tiles hold a playable pair.
bool HasPair(std::vector<std::string_view> names);

// The tiles left on a board, cell by cell, for the rescue below.
struct Standing {
  int rows = 0;
  std::vector<std::string> codes;                  // layer codes, bottom first
  std::array<std::vector<bool>, kMaxLayers> tile;  // per layer, per cell: a tile is left there
};
// The free tiles of a board of remaining tiles, as (layer, cell), by the free rule.
std::vector<std::pair<int, int>> FreeTiles(const Standing& s);
// A board with tiles left but fewer than two of them free has no move whatever the pictures.
// The rescue sets the tile at (layer, cell) down on an empty cell of the bottom layer where
// nothing covers it and no tile stands beside it, so it is free and blocks nothing: the tiles it
// stood on come free. Returns the bottom cell nearest to where the tile was drawn, or nothing
// when no such cell exists.
std::optional<int> RestingCell(const Standing& s, int layer, int cell);

// Every tile of a layout, as it stands before the first pair is taken.
Standing LayoutStanding(const LayoutData& layout);

// A tile on the board: its layer and cell.
using TileAt = std::pair<int, int>;
// The tiles left and the picture each shows (any number naming a picture; equal numbers pair).
struct Dealt {
  Standing standing;
  std::array<std::vector<int>, kMaxLayers> picture;  // per layer, per cell; read where a tile is
};
// Pictures 0 to pictures - 1 dealt over the tiles in pairs, shuffled, with no regard to whether
// the board can be cleared (the game's own first deal is of this kind).
Dealt PairedAtRandom(const Standing& s, int pictures, plat::PortableRandom& random);
// Whether every tile can still be taken off in free pairs without a new deal. `budget` bounds
// the positions the search looks at; when it runs out the answer is nothing (not known).
std::optional<bool> Clearable(const Dealt& d, int budget);
// A free pair whose removal leaves a board that can still be cleared without a new deal;
// failing that (the search gave up, or no pair keeps the board clearable) any free pair; nothing
// when no two free tiles match.
std::optional<std::pair<TileAt, TileAt>> ClearingPair(const Dealt& d);

}  // namespace tiles
