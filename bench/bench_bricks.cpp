// The brick breaker's frame cost: one logic frame (physics step, contacts, routines, tweens,
// layout; no drawing) with fifteen balls in flight over layout 3 (level 47). Target: under
// 0.5 ms of CPU time per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/game.h"
#include "bench/quiet_game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "puzzles/bricks/ball_scr.h"
#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/brick_layouts.h"
#include "puzzles/bricks/rules.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"

namespace {
using bricks::BreakBricksControl;

struct BrickGame : fbench::QuietGame {
  BrickGame() : QuietGame(47) {
    shell.gameControl->ShowGame(46);  // level 47: layout 3, 15 balls
    control = BreakBricksControl::instanceB;
    layout = bricks::GetInfosBricks(3);
  }
  void Frame() { engine->scene().Advance(plat::kFixedStep); }
  int Flying() const {
    int n = 0;
    for (bricks::BallScr* b : control->balls) n += b->flying ? 1 : 0;
    return n;
  }
  // A fresh field and a volley fired `degrees` off straight up from x, run until every ball
  // has left.
  void Fire(float x, float degrees) {
    control->ClearStage();
    control->CreateBricks(layout, 15);
    BreakBricksControl::firstB->rect.anchoredPosition = {x, bricks::kBottomY};
    plat::Vec2 s = plat::WorldToScreen(BreakBricksControl::firstB->WorldPosition());
    float a = degrees * plat::kDegToRad;
    Tap({s.x + 300 * std::sin(a), s.y - 300 * std::cos(a)});
    for (int f = 0; f < 14 * 9 + 2; ++f) Frame();
  }

  BreakBricksControl* control = nullptr;
  std::string layout;
};

// All fifteen in the air among the bricks. Balls leave one by one and the first are down
// before the last leave, so the fifteen are set flying from spread points under the bricks,
// as mid-volley, and set again whenever one comes down; the field is rebuilt when worn down.
void BM_BricksFrameFifteenBallsInFlight(benchmark::State& state) {
  BrickGame g;
  int scatters = 0;
  auto scatter = [&] {
    if (!g.control->isBallMoved || BreakBricksControl::bricks < 12) g.Fire(0, 10);
    BreakBricksControl::countB = 0;
    BreakBricksControl::firstB = {};
    for (size_t i = 0; i < g.control->balls.size(); ++i) {
      bricks::BallScr* b = g.control->balls[i];
      float k = static_cast<float>(i);
      g.engine->scene().tweens().Cancel(b->node());
      b->node()->SetActive(true);
      b->rec->anchoredPosition = {-300 + 43 * k, -250 + 40 * static_cast<float>(i % 5)};
      b->r->collider()->SetTrigger(false);
      float a = (-60 + 120 * k / 14) * plat::kDegToRad;
      b->r->SetVelocity(plat::Vec2{std::sin(a), std::cos(a)} * 900);
      b->speed = 900;
      b->flying = true;
    }
    ++scatters;
  };
  scatter();
  for (auto _ : state) {
    if (g.Flying() < 15) {
      state.PauseTiming();
      scatter();
      state.ResumeTiming();
    }
    g.Frame();
  }
  // Frames measured per scatter: how long all fifteen stay up.
  state.counters["frames_per_scatter"] =
      static_cast<double>(state.iterations()) / static_cast<double>(scatters);
}
BENCHMARK(BM_BricksFrameFifteenBallsInFlight)->Unit(benchmark::kMicrosecond);

// Whole volleys into the bricks, as in play: launches, hits, landings and slides together.
void BM_BricksFrameDuringVolley(benchmark::State& state) {
  BrickGame g;
  g.Fire(0, 12);
  for (auto _ : state) {
    if (!g.control->isBallMoved) {
      state.PauseTiming();
      g.Fire(0, 12);
      state.ResumeTiming();
    }
    g.Frame();
  }
}
BENCHMARK(BM_BricksFrameDuringVolley)->Unit(benchmark::kMicrosecond);

}  // namespace
