// Opening a generated wood-block puzzle at each grade: the record drawn from the catalogue by
// its seed and set up through the shell, as the player's tap on a grade does, then one frame.
// Budget: 100 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include "bench/step_timings.h"
#include "puzzles/woodblocks/generator.h"

namespace {

void BM_OpenGeneratedWoodblocks(benchmark::State& state) {
  fbench::TimeGeneratedOpens(state, 15, &woodblocks::Generate);
  state.SetLabel(woodblocks::kGradeBands[state.range(0)].name);
}
BENCHMARK(BM_OpenGeneratedWoodblocks)
    ->DenseRange(0, woodblocks::kGradeCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
