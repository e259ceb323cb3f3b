#include "puzzles/sudoku/kind.h"

#include "puzzles/sudoku/panel.h"
#include "puzzles/sudoku/sudoku_puzzle.h"

shell::PuzzleKind sudoku::Kind() {
  return shell::MakeKind(
      kSudokuType, "sudokuPuzzle", false, [](plat::Node* panel, shell::PuzzleHost& host) {
        SudokuPuzzle* sp = BuildSudokuPanel(panel, host);
        shell::KindHooks hooks;
        // Field 1: how many cells to blank.
        hooks.setUp = [sp](const shell::LevelRecord& record) { sp->SetInfo(record.Int(1)); };
        hooks.onKey = [sp](const std::string& key) { return sp->OnKey(key); };
        return hooks;
      });
}
