// Builds the sudoku panel: the instruction line, the board picture, the 81 cells, the digit pad
// and the OK button.
#pragma once

#include "platform/math.h"
#include "platform/node.h"

namespace shell {
class PuzzleHost;
}

namespace sudoku {

class SudokuPuzzle;

// Board geometry, shared with tools/make_sudoku_art.py which draws the board to match.
inline constexpr float kCellSize = 68, kThinLine = 2, kThickLine = 4, kBorder = 8;
inline constexpr float kBoardSide = 2 * kBorder + 9 * kCellSize + 6 * kThinLine + 2 * kThickLine;
inline constexpr plat::Vec2 kBoardCentre{0, 170};

// Centre of cell (i, j) relative to the board's centre, y up.
plat::Vec2 CellCentre(int i, int j);

// Fills the (empty) panel and returns its board; `host` must outlive the panel.
SudokuPuzzle* BuildSudokuPanel(plat::Node* panel, shell::PuzzleHost& host);

}  // namespace sudoku
