// Wall times of many single steps (a puzzle opened, a hint computed), reported as the median,
// the 95th percentile and the worst, in milliseconds, on a benchmark's counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

}  // namespace fbench
