// Opening a generated matchstick equation at each grade: the record made from its seed (a
// breadth-first search proves its grade) and set up through the shell, then one frame.
// Budget: 100 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/quiet_game.h"
#include "bench/step_timings.h"
#include "puzzles/matchsticks/rules.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"

namespace {

constexpr int kSlot = 2;  // the level whose record a generated one stands in for

void BM_OpenGeneratedMatchsticks(benchmark::State& state) {
  const int grade = static_cast<int>(state.range(0));
  fbench::QuietGame game(1);
  fbench::StepTimings timings;
  for (auto _ : state) {
    for (uint64_t seed = 0; seed < 200; ++seed) {
      timings.Time([&] {
        game.shell.levelsInfo->levelStr[kSlot] = matchsticks::Generate(seed, grade);
        game.shell.gameControl->ShowGame(kSlot);
        game.engine->scene().Advance(plat::kFixedStep);
      });
    }
  }
  timings.Report(state);
  state.SetLabel(matchsticks::kGradeBands[grade].name);
}
BENCHMARK(BM_OpenGeneratedMatchsticks)
    ->DenseRange(0, matchsticks::kGradeCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
