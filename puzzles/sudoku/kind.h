// The sudoku (type 4).
#pragma once

#include "shell/puzzle_kind.h"

namespace sudoku {

inline constexpr int kSudokuType = 4;

shell::PuzzleKind Kind();

}  // namespace sudoku
