// Graded sudoku puzzles beside qqwing's in the same run: each puzzle is timed alone, and the
// counters give the median and the 95th percentile per puzzle. qqwing makes a puzzle of a
// difficulty the way its own program does: generate, solve, rate, again until the rating
// matches. Ours: Easy against its "easy" (hidden singles allowed, like ours), Medium against
// "intermediate", Hard and Expert against "expert" (it has no technique past pairs, so it rates
// both of ours expert). Target: our median at most half of qqwing's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "puzzles/sudoku/rules.h"

#ifdef FIFTY_HAVE_QQWING
#include <qqwing.hpp>

#include <cstdlib>
#endif

namespace {

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
}

void BM_SudokuGenerate(benchmark::State& state) {
  int grade = static_cast<int>(state.range(0));
  std::vector<double> ms;
  uint64_t seed = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    sudoku::Grid p = sudoku::GeneratePuzzle(seed++, grade);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(p);
  }
  Percentiles(state, ms);
}
// 0 to 3: Easy to Expert.
BENCHMARK(BM_SudokuGenerate)->DenseRange(0, 3)->Iterations(300)->Unit(benchmark::kMillisecond);

// The search behind Hard, which the catalogue spares at run time.
void BM_SudokuSearchHard(benchmark::State& state) {
  std::vector<double> ms;
  uint64_t seed = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    sudoku::Grid p = sudoku::SearchPuzzle(seed++, 2);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(p);
  }
  Percentiles(state, ms);
}
BENCHMARK(BM_SudokuSearchHard)->Iterations(50)->Unit(benchmark::kMillisecond);

#ifdef FIFTY_HAVE_QQWING
void BM_QqwingGenerate(benchmark::State& state) {
  auto wanted = static_cast<qqwing::SudokuBoard::Difficulty>(state.range(0));
  std::srand(12);
  qqwing::SudokuBoard board;
  board.setRecordHistory(true);
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    do {
      board.generatePuzzle();
      board.solve();
    } while (board.getDifficulty() != wanted);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(board.getPuzzle());
  }
  Percentiles(state, ms);
}
BENCHMARK(BM_QqwingGenerate)
    ->Arg(qqwing::SudokuBoard::EASY)
    ->Arg(qqwing::SudokuBoard::INTERMEDIATE)
    ->Arg(qqwing::SudokuBoard::EXPERT)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
