#include "puzzles/sudoku/kind.h"

#include "puzzles/sudoku/panel.h"
#include "puzzles/sudoku/sudoku_puzzle.h"

namespace sudoku {

shell::PuzzleKind Kind() {
  shell::PuzzleKind k;
  k.type = kSudokuType;
  k.panelName = "sudokuPuzzle";
  k.build = [](plat::Node* panel, shell::PuzzleHost& host) {
    SudokuPuzzle* sp = BuildSudokuPanel(panel, host);
    shell::KindHooks hooks;
    // Field 1: how many cells to blank.
    hooks.setUp = [sp](const shell::LevelRecord& record) { sp->SetInfo(record.Int(1)); };
    hooks.onKey = [sp](const std::string& key) { return sp->OnKey(key); };
    return hooks;
  };
  return k;
}

}  // namespace sudoku
