// Opening a generated block-fitting board at each grade: the record made from its seed (its
// cover proved, and at Expert proved the only one) and set up through the shell, as the
// player's tap on a grade does, then one frame. Budget: 100 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include "bench/step_timings.h"
#include "puzzles/blockfit/generator.h"

namespace {

void BM_OpenGeneratedBlockfit(benchmark::State& state) {
  fbench::TimeGeneratedOpens(state, 17, &blockfit::Generate);
  state.SetLabel(blockfit::kGradeBands[state.range(0)].name);
}
BENCHMARK(BM_OpenGeneratedBlockfit)
    ->DenseRange(0, blockfit::kGradeCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
