// Opening a generated tile board at each grade: the record made from its seed (its deal dealt
// backwards and cleared by the solver) and set up through the shell, as the player's tap on a
// grade does, then the three frames that take the old board away and build the new one.
// Budget: 100 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include "bench/step_timings.h"
#include "puzzles/tiles/generator.h"

namespace {

void BM_OpenGeneratedTiles(benchmark::State& state) {
  fbench::TimeGeneratedOpens(state, 18, &tiles::Generate, 3);
  state.SetLabel(tiles::kGradeBands[state.range(0)].name);
}
BENCHMARK(BM_OpenGeneratedTiles)
    ->DenseRange(0, tiles::kGradeCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
