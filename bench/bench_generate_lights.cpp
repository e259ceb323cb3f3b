// Opening a generated lights grid at each grade: the record made from its seed and set up
// through the shell, as the player's tap on a grade does, then one frame. Budget: 100 ms at
// the 95th percentile.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/quiet_game.h"
#include "bench/step_timings.h"
#include "puzzles/lights/rules.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"

namespace {

constexpr int kSlot = 12;  // the level whose record a generated one stands in for

void BM_OpenGeneratedLights(benchmark::State& state) {
  const int grade = static_cast<int>(state.range(0));
  fbench::QuietGame game(1);
  fbench::StepTimings timings;
  for (auto _ : state) {
    for (uint64_t seed = 0; seed < 200; ++seed) {
      timings.Time([&] {
        game.shell.levelsInfo->levelStr[kSlot] = lights::Generate(seed, grade);
        game.shell.gameControl->ShowGame(kSlot);
        game.engine->scene().Advance(plat::kFixedStep);
      });
    }
  }
  timings.Report(state);
  state.SetLabel(lights::kGradeBands[grade].name);
}
BENCHMARK(BM_OpenGeneratedLights)
    ->DenseRange(0, lights::kGradeCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
