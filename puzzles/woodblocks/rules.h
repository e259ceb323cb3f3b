// Sliding wood blocks as plain functions: block codes, covered cells, slide limits, snapping and
// a breadth-first solver. Nothing here needs a scene.
//
// The board is 6 x 6; column x and row y run 0 to 5 and the cell index is x + 6 * y. Positions
// are in the board's own units: 77 a cell, x growing with the column and y with the row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace woodblocks {

inline constexpr int kSide = 6;
inline constexpr float kPitch = 77;
inline constexpr float kHalfPitch = kPitch / 2;

struct Block {
  int kt = 2;  // thousands digit of the code; 2 is a two-cell block, anything else three
  int hg = 1;  // hundreds digit; 1 is horizontal, anything else vertical
  int x = 0;   // first cell: the one with the smallest column (horizontal) or row (vertical)
  int y = 0;

  bool horizontal() const { return hg == 1; }
  int cells() const { return kt == 2 ? 2 : 3; }
  // The coordinate that moves: the first cell's column or row.
  int lead() const { return horizontal() ? x : y; }
  void SetLead(int p) { (horizontal() ? x : y) = p; }
  bool operator==(const Block&) const = default;
};

// 1000 K + 100 H + 10 X + Y, read digit by digit. The code must be 0 to 9999; anything else
// throws std::invalid_argument.
Block DecodeBlock(int code);

// Cell index of the lead coordinate q on the block's line.
int CellAt(const Block& b, int q);
// The cells a block covers, first cell first.
std::vector<int> Covers(const Block& b);

// Where the board puts a block's rectangle (its centre, within 1.5 units of the covered cells'
// middle) and, along its axis, the anchored coordinate at lead coordinate p: 77 p - d.
plat::Vec2 LayoutPosition(const Block& b);
float AxisOffset(const Block& b);  // d
float AxisCoordinate(const Block& b, int p);
// The centre of a cell in board units: (77 x - 192.5, 77 y - 192.5).
plat::Vec2 CellCentre(int x, int y);

// A board's blocks must lie inside it and not overlap; the message names the first one that
// does not (by its place in the list), or is empty.
std::string CheckBoard(const std::vector<Block>& blocks);

// "XY" -> (column, row). Throws std::invalid_argument unless it is exactly two decimal digits.
plat::Vec2 ParseTarget(const std::string& s);

struct Limits {
  int lo = 0, hi = 0;  // lowest and highest lead coordinate the block may take
  bool operator==(const Limits&) const = default;
};
// How far block i may slide before it meets another block or the board's edge. `occupied` holds
// 36 flags, the cells covered by every block but i.
Limits SlideLimits(const Block& b, const std::vector<bool>& occupied);
Limits SlideLimits(const std::vector<Block>& blocks, size_t i);
std::vector<bool> Occupied(const std::vector<Block>& blocks, size_t except);

// The lead coordinate a block let go at anchored axis coordinate `a` rests on: the nearest cell
// position within the limits. A release exactly between two positions goes to the one nearer
// the cell it came from, so a block never stays stranded between cells.
int SnapLead(const Block& b, float a, Limits lim, int from);

// One slide: block `index` to lead coordinate `to`.
struct Move {
  int index = 0;
  int to = 0;
  bool operator==(const Move&) const = default;
};

// The red block (index 0) has its first cell on the target.
bool IsWon(const std::vector<Block>& blocks, plat::Vec2 target);

// A shortest solution, counting one slide of one block (any distance) as one move; nothing when
// the red block can never reach the target. An already won board gives an empty list.
std::optional<std::vector<Move>> Solve(const std::vector<Block>& blocks, plat::Vec2 target);

// The first slide of a shortest solution from this position; nothing when the board is won or
// cannot be won from here.
std::optional<Move> NextSlide(const std::vector<Block>& blocks, plat::Vec2 target);

}  // namespace woodblocks
