// The sudoku generator: one full grid (target: mean under 20 microseconds), a million seeded
// grids checked by a validator of its own, and qqwing's full grid in the same run when the
// library is installed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "platform/random.h"
#include "puzzles/sudoku/rules.h"

#ifdef FIFTY_HAVE_QQWING
#include <qqwing.hpp>

#include <cstdlib>
#endif

namespace {

// Written apart from the generator and its group tables: every row, column and box, found from
// the coordinates, must hold each digit 1 to 9 exactly once.
bool Finished(const sudoku::Grid& g) {
  for (int group = 0; group < 27; ++group) {
    std::array<int, 10> count{};
    for (int n = 0; n < 9; ++n) {
      int i, j;
      if (group < 9) {
        i = group;
        j = n;
      } else if (group < 18) {
        i = n;
        j = group - 9;
      } else {
        int b = group - 18;
        i = (b / 3) * 3 + n / 3;
        j = (b % 3) * 3 + n % 3;
      }
      int v = g[static_cast<size_t>(i * 9 + j)];
      if (v < 1 || v > 9 || ++count[static_cast<size_t>(v)] > 1) return false;
    }
  }
  return true;
}

void BM_SudokuFullGrid(benchmark::State& state) {
  plat::Random rng(12);
  int64_t deadEnds = 0, restarts = 0, grids = 0;
  for (auto _ : state) {
    sudoku::GridFiller f;
    f.Fill(rng);
    benchmark::DoNotOptimize(f.nums);
    deadEnds += f.deadEnds;
    restarts += f.restarts;
    ++grids;
  }
  state.counters["deadEndsPerGrid"] = static_cast<double>(deadEnds) / static_cast<double>(grids);
  state.counters["restartsPerGrid"] = static_cast<double>(restarts) / static_cast<double>(grids);
}
BENCHMARK(BM_SudokuFullGrid)->Unit(benchmark::kMicrosecond);

// One grid per seed 0 .. 999999, as a launch with that --seed would deal it.
void BM_SudokuMillionSeedsChecked(benchmark::State& state) {
  constexpr uint64_t kGrids = 1000000;
  int64_t failures = 0;
  for (auto _ : state) {
    for (uint64_t seed = 0; seed < kGrids; ++seed) {
      plat::Random rng(seed);
      if (!Finished(sudoku::GenerateGrid(rng))) ++failures;
    }
  }
  state.counters["grids"] = static_cast<double>(kGrids);
  state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_SudokuMillionSeedsChecked)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef FIFTY_HAVE_QQWING
// qqwing's way to a random full grid: solve the empty board (it guesses in a shuffled order).
void BM_QqwingFullGrid(benchmark::State& state) {
  std::srand(12);
  qqwing::SudokuBoard board;
  board.setRecordHistory(false);
  std::array<int, 81> empty{};
  int64_t failures = 0;
  for (auto _ : state) {
    board.setPuzzle(empty.data());
    board.solve();
    const int* s = board.getSolution();
    benchmark::DoNotOptimize(s);
    state.PauseTiming();
    sudoku::Grid g{};
    for (size_t k = 0; k < 81; ++k) g[k] = s[k];
    failures += Finished(g) ? 0 : 1;
    state.ResumeTiming();
  }
  state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_QqwingFullGrid)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
