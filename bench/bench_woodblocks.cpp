// The wood blocks: how long the breadth-first solver takes to prove each level solvable, and what
// opening a level and one drag frame cost in the whole game (logic only, no drawing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/quiet_game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "puzzles/woodblocks/rules.h"
#include "shell/game_control.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

namespace {

void BM_WoodSolve(benchmark::State& state) {
  shell::LevelsInfo table;
  const int level = static_cast<int>(state.range(0));
  shell::LevelRecord record(level, table.GetLevelInfo(level - 1));
  std::vector<woodblocks::Block> blocks;
  for (int code : record.IntsFrom(3)) blocks.push_back(woodblocks::DecodeBlock(code));
  const plat::Vec2 target = woodblocks::ParseTarget(record.Text(2));
  size_t moves = 0;
  for (auto _ : state) {
    auto solution = woodblocks::Solve(blocks, target);
    moves = solution ? solution->size() : 0;
    benchmark::DoNotOptimize(moves);
  }
  state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_WoodSolve)->Arg(16)->Arg(26)->Arg(37)->Arg(48)->Unit(benchmark::kMicrosecond);

constexpr const char* kBoardWood = "Canvas/Game/gameScene/types/moveBlocks/board/boardWood";

struct WoodGame : fbench::QuietGame {
  WoodGame() : QuietGame(48) {}
};

// Level 48: the old blocks destroyed, six new ones built and placed, target and exit set.
void BM_WoodOpenLevel(benchmark::State& state) {
  WoodGame g;
  for (auto _ : state) g.shell.gameControl->ShowGame(47);
  plat::Node* board = g.engine->scene().Find(kBoardWood);
  state.counters["blocks"] = board ? board->childCount() : -1;
}
BENCHMARK(BM_WoodOpenLevel)->Unit(benchmark::kMicrosecond);

// One frame of a drag on level 48: the pointer moves, the held block follows it.
void BM_WoodDragFrame(benchmark::State& state) {
  WoodGame g;
  g.shell.gameControl->ShowGame(47);
  // The three-cell block at row 5 (3105): screen centre of cells 30 to 32.
  const plat::Vec2 at{60 + 100.1f * 1.5f, 340 + 100.1f * 0.5f};
  g.Pointer(plat::PointerPhase::kDown, at);
  float dx = 0;
  for (auto _ : state) {
    dx = dx > 250 ? 0 : dx + 7;
    g.Pointer(plat::PointerPhase::kMove, {at.x + dx, at.y});
  }
  plat::Node* held = g.engine->scene().Find(std::string(kBoardWood) + "/wood2");
  state.counters["held_x"] = held ? held->rect.anchoredPosition.x : 0;
  g.Pointer(plat::PointerPhase::kUp, at);
}
BENCHMARK(BM_WoodDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
