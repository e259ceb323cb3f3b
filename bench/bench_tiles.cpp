// The tile board's costs: building the largest layout (120: 168 cells, 128 tiles on three
// layers), target under 1 ms; and the check after every removed pair, every tile through the
// free rule and a look for two free tiles with one picture, target under 20 microseconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "puzzles/tiles/create_level_board.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/panel.h"
#include "puzzles/tiles/types_of_items.h"

namespace {

struct QuietHost : shell::PuzzleHost {
  void RightStat() override {}
  void WrongStat() override {}
  void HideWrong() override {}
  void MarkSolved() override {}
  void ShowResultPanel() override {}
  void ClickSound() override {}
  void CorrectSound() override {}
  void BallContactSound() override {}
  void WinSound() override {}
  void SetHintShown(bool) override {}
  void SaveSetting(const std::string&, int) override {}
};

struct TileGame {
  TileGame() {
    plat::SetLogSink([](const std::string&) {});
    engine = plat::Engine::Start(plat::HeadlessConfig("", 9));
    plat::Node* panel = plat::AddPanel(engine->scene().root(), tiles::kPanelName);
    tiles::BuildTilesPanel(panel, host);
    control = tiles::ControlOf(panel);
    board = control->clb;
  }
  ~TileGame() {
    engine.reset();
    tiles::ResetStatics();
    plat::SetLogSink(nullptr);
  }
  // Empties the board and lets the end of the frame take the old tiles away.
  void Clear() {
    board->ClearLevel();
    engine->scene().Advance(plat::kFixedStep);
    engine->scene().routines().Clear();
    engine->scene().tweens().Clear();
  }
  QuietHost host;
  std::unique_ptr<plat::Engine> engine;
  tiles::MahjongsControl* control = nullptr;
  tiles::CreateLevelBoard* board = nullptr;
};

void BM_TilesBuildLayout120(benchmark::State& state) {
  TileGame g;
  for (auto _ : state) {
    g.board->Build(120);
    state.PauseTiming();
    g.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TilesBuildLayout120)->Unit(benchmark::kMicrosecond);

void BM_TilesFreePairCheckLayout120(benchmark::State& state) {
  TileGame g;
  g.board->Build(120);
  for (auto _ : state) {
    g.control->Evaluate();
    benchmark::DoNotOptimize(g.board->FreePairShown());
  }
  state.counters["tiles"] = static_cast<double>(g.board->allItem.size());
  state.counters["free"] = static_cast<double>(g.board->itemsOn.size());
}
BENCHMARK(BM_TilesFreePairCheckLayout120)->Unit(benchmark::kMicrosecond);

}  // namespace
