// Graded block-fitting boards. A board is made by laying random pieces over a blank one, cell by
// cell from the top left, hiding a cell now and then (and wherever no piece fits), so the pieces
// cover the visible cells by construction; the exact-cover solver checks it all the same.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>

#include "puzzles/blockfit/rules.h"

namespace blockfit {

struct GradeBand {
  const char* name;
  const char* meaning;
  int columns, rows;
  int minPieces, maxPieces;
  bool unique;  // exactly one cover, identical pieces counted as one
};
// Sizes the panel shows whole, board and tray, between the title bar and the banner: up to
// five rows and seven columns, and six pieces (two rows of the tray).
inline constexpr GradeBand kGradeBands[] = {
    {"Easy", "6 by 4 cells, 4 pieces", 6, 4, 4, 4, false},
    {"Medium", "6 by 5 cells, 5 pieces", 6, 5, 5, 5, false},
    {"Hard", "6 by 5 cells, 6 pieces", 6, 5, 6, 6, false},
    {"Expert", "7 by 5 cells, 6 pieces that fit one way only", 7, 5, 6, 6, true},
};
inline constexpr int kGradeCount = static_cast<int>(std::size(kGradeBands));

// Every piece code a generated board may use: each family in each of its orientations, the L
// both ways round.
inline constexpr const char* kPieceCodes[] = {"01",  "02",  "11",  "21", "22", "23", "24", "212",
                                              "222", "232", "242", "31", "32", "33", "34", "41",
                                              "42",  "43",  "44",  "51", "52", "53", "54"};

// How many ways the pieces cover the visible cells, counting up to `limit`; pieces of the same
// code are interchangeable, so swapping two of them is not another way. Boards up to 64 cells.
int CountCovers(const Board& board, int limit);

// A type-8 record "8,columns,rows,codes,hidden" of the grade; the same seed and grade give the
// same record. A grade out of range is taken as the nearest one.
std::string Generate(uint64_t seed, int grade);

}  // namespace blockfit
