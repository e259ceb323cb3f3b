// The lights grid's step hint, from boards of play: every shipped level, every grade and the
// largest grid a record may ask for, each with lamps lit at random (most of them boards no
// pattern keeps). Budget: 50 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/quiet_game.h"
#include "bench/step_timings.h"
#include "platform/random.h"
#include "puzzles/lights/circle_object.h"
#include "puzzles/lights/kind.h"
#include "puzzles/lights/light_up_scr.h"
#include "puzzles/lights/rules.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"

namespace {

constexpr int kSlot = 12;

void BM_LightsHint(benchmark::State& state) {
  fbench::QuietGame game(1);
  auto* grid = game.engine->scene()
                   .Find("Canvas/Game/gameScene/types/lightUpScr")
                   ->Get<lights::LightUpScr>();
  const shell::KindHooks& hooks =
      game.shell.gameControl->kinds[static_cast<size_t>(lights::kLightsType)].hooks;
  std::vector<std::string> records = {"5,5", "5,6", "5," + std::to_string(lights::kMaxLen)};
  for (int grade = 0; grade < lights::kGradeCount; ++grade)
    records.push_back(lights::Generate(3, grade));
  plat::PortableRandom random(8);
  fbench::StepTimings timings;
  for (auto _ : state) {
    for (const std::string& record : records) {
      for (int board = 0; board < 40; ++board) {
        game.shell.levelsInfo->levelStr[kSlot] = record;
        game.shell.gameControl->ShowGame(kSlot);
        for (size_t j = 0; j < grid->lights.size(); ++j)
          grid->Light(static_cast<int>(j))->SetLit(random.Range(0, 3) == 0);
        timings.Time([&] { hooks.showHint(); });
      }
    }
  }
  timings.Report(state);
}
BENCHMARK(BM_LightsHint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
