// Wall times of many single steps (a puzzle opened, a hint computed), reported as the median,
// the 95th percentile and the worst, in milliseconds, on a benchmark's counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/quiet_game.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"

namespace fbench {

class StepTimings {
 public:
  // Runs f once and keeps how long it took.
  template <class F>
  void Time(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    ms_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  void Report(benchmark::State& state) {
    if (ms_.empty()) return;
    std::sort(ms_.begin(), ms_.end());
    auto at = [this](double q) {
      return ms_[static_cast<size_t>(q * static_cast<double>(ms_.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms_.back();
    state.counters["steps"] = static_cast<double>(ms_.size());
  }

 private:
  std::vector<double> ms_;
};

// Opening 200 generated puzzles of one grade: each record made from its seed and set up through
// the shell in the place of level slot + 1, as a tap on a grade does, then `frames` frames (a
// kind whose board builds over frames needs more than one to show it).
template <class Generate>
void TimeGeneratedOpens(benchmark::State& state, int slot, Generate generate, int frames = 1) {
  const int grade = static_cast<int>(state.range(0));
  QuietGame game(1);
  StepTimings timings;
  for (auto _ : state) {
    for (uint64_t seed = 0; seed < 200; ++seed) {
      timings.Time([&] {
        game.shell.levelsInfo->levelStr[static_cast<size_t>(slot)] = generate(seed, grade);
        game.shell.gameControl->ShowGame(slot);
        for (int f = 0; f < frames; ++f) game.engine->scene().Advance(plat::kFixedStep);
      });
    }
  }
  timings.Report(state);
}

}  // namespace fbench
