// Opening a generated matchstick equation at each grade: the record made from its seed (a
// breadth-first search proves its grade) and set up through the shell, then one frame.
// Budget: 100 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include "bench/step_timings.h"
#include "puzzles/matchsticks/rules.h"

namespace {

void BM_OpenGeneratedMatchsticks(benchmark::State& state) {
  fbench::TimeGeneratedOpens(state, 2, &matchsticks::Generate);
  state.SetLabel(matchsticks::kGradeBands[state.range(0)].name);
}
BENCHMARK(BM_OpenGeneratedMatchsticks)
    ->DenseRange(0, matchsticks::kGradeCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
