#include "puzzles/sudoku/kind.h"

#include <string>
#include <vector>

#include "puzzles/sudoku/panel.h"
#include "puzzles/sudoku/rules.h"
#include "puzzles/sudoku/sudoku_puzzle.h"

namespace sudoku {
namespace {

// Fields 2 to 82, written only by the generator: the 81 givens, 0 for a blank. They must agree
// with field 1's blank count and admit a completion.
Grid GivensOf(const shell::LevelRecord& record) {
  std::vector<int> fields = record.IntsFrom(2);
  if (fields.size() != kCells)
    throw shell::RecordError(
        2, "sudoku: " + std::to_string(fields.size()) + " givens, a generated puzzle has 81");
  Grid g{};
  int blanks = 0;
  for (int k = 0; k < kCells; ++k) {
    if (fields[k] < 0 || fields[k] > kSide)
      throw shell::RecordError(2 + k, "sudoku: given " + std::to_string(k) + " is not 0 to 9");
    g[k] = fields[k];
    blanks += g[k] == 0;
  }
  if (blanks != record.Int(1))
    throw shell::RecordError(1, "sudoku: " + record.Text(1) + " blanks named, the givens have " +
                                    std::to_string(blanks));
  if (CountSolutions(g, 1) == 0)
    throw shell::RecordError(2, "sudoku: the givens have no completion");
  return g;
}

}  // namespace
}  // namespace sudoku

shell::PuzzleKind sudoku::Kind() {
  shell::PuzzleKind kind = shell::MakeKind(
      kSudokuType, "sudokuPuzzle", true, [](plat::Node* panel, shell::PuzzleHost& host) {
        SudokuPuzzle* sp = BuildSudokuPanel(panel, host);
        shell::KindHooks hooks = shell::BoardHooks(sp);
        // Field 1: how many cells to blank; a generated puzzle adds its givens.
        hooks.setUp = [sp](const shell::LevelRecord& record) {
          if (record.size() > 2)
            sp->SetGivens(GivensOf(record));
          else
            sp->SetInfo(record.Int(1));
        };
        hooks.onKey = [sp](const std::string& key) { return sp->OnKey(key); };
        return hooks;
      });
  kind.grades = {
      {"Easy", "Singles are enough"},
      {"Medium", "Needs locked candidates or pairs"},
      {"Hard", "Needs triples or an X-wing"},
      {"Expert", "Needs more than an X-wing"},
  };
  kind.name = "Sudoku";
  kind.generate = [](uint64_t seed, int grade) {
    return PuzzleRecord(kSudokuType, GeneratePuzzle(seed, grade));
  };
  return kind;
}
