// The sudoku hint: one step from boards as a player leaves them, on the levels' deals and on
// generated puzzles of every grade, half filled, some with wrong digits. Each board is timed
// alone; the counters give the median and the 95th percentile (target: p95 under 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/random.h"
#include "puzzles/sudoku/rules.h"

namespace {

struct Position {
  sudoku::Grid givens, board;
};

// Puzzles of the grade (grade -1: a level's deal of seven blanks): every fourth one as dealt,
// the others with a random half of the blanks filled from the solution and, on every third
// board, two wrong digits among them.
std::vector<Position> Positions(int grade, int count) {
  std::vector<Position> out;
  for (int n = 0; n < count; ++n) {
    plat::PortableRandom rng(static_cast<uint64_t>(n) * 7919u + 13u);
    sudoku::Grid givens;
    if (grade < 0) {
      givens = sudoku::GenerateGrid(rng);
      for (int k : sudoku::PickBlanks(7, rng)) givens[k] = 0;
    } else {
      givens = sudoku::GeneratePuzzle(static_cast<uint64_t>(n), grade);
    }
    sudoku::Grid solution{};
    sudoku::SolveAny(givens, solution);
    sudoku::Grid board = givens;
    int wrong = n % 3 == 0 ? 2 : 0;
    for (int k = 0; k < sudoku::kCells; ++k) {
      if (givens[k] != 0 || n % 4 == 1 || rng.Range(0, 2) == 0) continue;
      board[k] = solution[k];
      if (wrong > 0) {
        board[k] = solution[k] % 9 + 1;
        --wrong;
      }
    }
    out.push_back({givens, board});
  }
  return out;
}

void BM_SudokuHint(benchmark::State& state) {
  int grade = static_cast<int>(state.range(0));
  std::vector<Position> boards = Positions(grade, 200);
  std::vector<double> ms;
  size_t i = 0;
  for (auto _ : state) {
    const Position& p = boards[i++ % boards.size()];
    auto t0 = std::chrono::steady_clock::now();
    sudoku::Hint h = sudoku::NextStep(p.givens, p.board);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(h);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["max_ms"] = ms.back();
}
// -1: a level's deal; 0 to 3: Easy to Expert.
BENCHMARK(BM_SudokuHint)->DenseRange(-1, 3)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
