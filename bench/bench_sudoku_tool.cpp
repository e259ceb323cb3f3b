// Two jobs beside the sudoku benchmarks:
//   fifty_sudoku_tool rate N       rates N of our puzzles per grade with qqwing and prints the
//                                  table of agreement (markdown, as in docs/performance.md)
//   fifty_sudoku_tool catalogue N  prints N Hard puzzles found by the search, the file
//                                  puzzles/sudoku/hard_catalogue.inc
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "puzzles/sudoku/rules.h"

#ifdef FIFTY_HAVE_QQWING
#include <qqwing.hpp>
#endif

namespace {

int Catalogue(int count) {
  std::printf("// Made by: fifty_sudoku_tool catalogue %d > puzzles/sudoku/hard_catalogue.inc\n",
              count);
  std::printf("// clang-format off\n");
  for (int n = 0; n < count; ++n) {
    sudoku::Grid g = sudoku::SearchPuzzle(static_cast<uint64_t>(n), 2);
    std::string text;
    for (int v : g) text += static_cast<char>('0' + v);
    std::printf("    \"%s\",\n", text.c_str());
  }
  std::printf("// clang-format on\n");
  return 0;
}

int Rate(int count) {
#ifdef FIFTY_HAVE_QQWING
  const char* grades[] = {"Easy", "Medium", "Hard", "Expert"};
  std::printf(
      "| our grade | puzzles | qqwing simple | easy | intermediate | expert | unknown | "
      "agreement |\n|---|---|---|---|---|---|---|---|\n");
  for (int grade = 0; grade < sudoku::kGradeCount; ++grade) {
    int seen[5] = {};
    for (int n = 0; n < count; ++n) {
      sudoku::Grid p = sudoku::GeneratePuzzle(static_cast<uint64_t>(n), grade);
      qqwing::SudokuBoard board;
      board.setRecordHistory(true);
      board.setPuzzle(p.data());
      board.solve();
      ++seen[board.getDifficulty()];
    }
    // What qqwing should say: simple or easy for Easy, intermediate for Medium, expert above.
    int agree = grade == 0   ? seen[qqwing::SudokuBoard::SIMPLE] + seen[qqwing::SudokuBoard::EASY]
                : grade == 1 ? seen[qqwing::SudokuBoard::INTERMEDIATE]
                             : seen[qqwing::SudokuBoard::EXPERT];
    std::printf("| %s | %d | %d | %d | %d | %d | %d | %.1f%% |\n", grades[grade], count,
                seen[qqwing::SudokuBoard::SIMPLE], seen[qqwing::SudokuBoard::EASY],
                seen[qqwing::SudokuBoard::INTERMEDIATE], seen[qqwing::SudokuBoard::EXPERT],
                seen[qqwing::SudokuBoard::UNKNOWN], 100.0 * agree / count);
  }
  return 0;
#else
  (void)count;
  std::fprintf(stderr,
               "fifty_sudoku_tool: built without qqwing (libqqwing-dev), nothing to rate\n");
  return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  int count = argc > 2 ? std::atoi(argv[2]) : 0;
  if (argc == 3 && count > 0 && std::strcmp(argv[1], "rate") == 0) return Rate(count);
  if (argc == 3 && count > 0 && std::strcmp(argv[1], "catalogue") == 0) return Catalogue(count);
  std::fprintf(stderr, "usage: fifty_sudoku_tool rate N | catalogue N\n");
  return 2;
}
