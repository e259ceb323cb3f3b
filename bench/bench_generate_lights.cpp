// Opening a generated lights grid at each grade: the record made from its seed and set up
// through the shell, as the player's tap on a grade does, then one frame. Budget: 100 ms at
// the 95th percentile.
#include <benchmark/benchmark.h>

#include "bench/step_timings.h"
#include "puzzles/lights/rules.h"

namespace {

void BM_OpenGeneratedLights(benchmark::State& state) {
  fbench::TimeGeneratedOpens(state, 12, &lights::Generate);
  state.SetLabel(lights::kGradeBands[state.range(0)].name);
}
BENCHMARK(BM_OpenGeneratedLights)
    ->DenseRange(0, lights::kGradeCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
