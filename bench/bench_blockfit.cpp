// Block fitting: the cover solver on the largest board (level 40), and one frame of dragging a
// piece over the board (pointer move, the anchor's overlap query, the landing shadow; logic
// only, then with drawing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/quiet_game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "puzzles/blockfit/block_pz.h"
#include "puzzles/blockfit/rules.h"
#include "puzzles/blockfit/tblock.h"
#include "shell/game_control.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

namespace {

blockfit::Board LevelBoard(int level) {
  shell::LevelsInfo info;
  shell::LevelRecord r(level, info.GetLevelInfo(level - 1));
  return blockfit::ParseBoard(r.Int(1), r.Int(2), r.Text(3), r.Text(4));
}

void BM_BlockfitSolveCover(benchmark::State& state) {
  const blockfit::Board b = LevelBoard(40);
  for (auto _ : state) benchmark::DoNotOptimize(blockfit::SolveCover(b));
}
BENCHMARK(BM_BlockfitSolveCover)->Unit(benchmark::kMicrosecond);

struct HeldPiece : fbench::QuietGame {
  HeldPiece() : QuietGame(40) {
    shell.gameControl->ShowGame(39);
    auto* board =
        engine->scene().Find("Canvas/Game/gameScene/types/blockPz")->Get<blockfit::BlockPz>();
    plat::Node* ori = board->m[0]->child(0)->Get<blockfit::Tblock>()->ori.get();
    Pointer(plat::PointerPhase::kDown, plat::WorldToScreen(ori->WorldPosition()));
    a = plat::WorldToScreen(board->Cell(14)->WorldPosition()) + plat::Vec2{0, 200};
    b = a + plat::Vec2{97, 0};
  }
  plat::Vec2 a, b;
};

void BM_BlockfitDragFrame(benchmark::State& state) {
  HeldPiece g;
  bool flip = false;
  for (auto _ : state) {
    g.Pointer(plat::PointerPhase::kMove, flip ? g.a : g.b);
    flip = !flip;
  }
}
BENCHMARK(BM_BlockfitDragFrame)->Unit(benchmark::kMicrosecond);

void BM_BlockfitDragFrameDrawn(benchmark::State& state) {
  HeldPiece g;
  bool flip = false;
  for (auto _ : state) {
    plat::InputEvent e;
    e.phase = plat::PointerPhase::kMove;
    e.screen = flip ? g.a : g.b;
    g.engine->scene().Queue(e);
    g.engine->RunOneFrame(plat::kFixedStep);
    flip = !flip;
  }
}
BENCHMARK(BM_BlockfitDragFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
