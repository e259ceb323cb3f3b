// The busiest levels' whole frames, drawing included (headless software renderer at the
// canvas's size), as the CPU time of each frame: p50, p99 and the longest, in microseconds.
// Bricks: a volley of fifteen balls over level 47's field. Tiles: layout 120 (128 tiles on three
// layers) opening tile by tile, then cleared pair by pair by taps. Target: p99 under 2 ms.
// FIFTY_BENCH_WINDOW=WxH runs them in a real window of that size instead (an X display needed),
// drawn by FIFTY_BENCH_RENDERER (software by default, or opengl): bench/tiles_window.sh.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/quiet_game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/brick_layouts.h"
#include "puzzles/tiles/create_level_board.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/types_of_items.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"

namespace {

double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

plat::Vec2 ScreenCentre(plat::Node* n) {
  plat::Rect r = n->LocalRect();
  return plat::WorldToScreen(n->WorldMatrix().Apply({r.x + r.w / 2, r.y + r.h / 2}));
}

// Headless at the canvas's size, or the window FIFTY_BENCH_WINDOW asks for.
plat::EngineConfig BenchConfig() {
  plat::EngineConfig cfg = plat::HeadlessConfig("", 120);
  int w = 0, h = 0;
  if (const char* size = std::getenv("FIFTY_BENCH_WINDOW");
      size && std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
    cfg.headless = false;
    cfg.windowWidth = w;
    cfg.windowHeight = h;
    if (const char* r = std::getenv("FIFTY_BENCH_RENDERER"); r && *r) cfg.renderer = r;
  }
  return cfg;
}

// A whole game on one level, the consent prompt of a first start answered: left open, it would
// dim the board and take the taps.
struct Game : fbench::QuietGame {
  explicit Game(int level, const std::string& record = "") : QuietGame(BenchConfig()) {
    if (!engine) return;
    if (!record.empty()) shell.levelsInfo->levelStr[static_cast<size_t>(level - 1)] = record;
    shell.gameControl->ShowGame(level - 1);
    for (int i = 0; i < 30; ++i) engine->RunOneFrame(plat::kFixedStep);  // its opening
    if (plat::Node* no = engine->scene().Find("Canvas/Game/GDPR/noBt");
        no && no->activeInHierarchy()) {
      Tap(ScreenCentre(no));
      for (int i = 0; i < 30; ++i) engine->RunOneFrame(plat::kFixedStep);  // and its leaving
    }
  }
};

// Times every frame of the loop body and reports the spread as counters.
class FrameTimes {
 public:
  void Add(double micros) { times_.push_back(micros); }
  // Runs one frame of the engine and keeps the thread's CPU time it took.
  double Frame(plat::Engine& engine) {
    double t0 = ThreadCpuMicros();
    engine.RunOneFrame(plat::kFixedStep);
    const double took = ThreadCpuMicros() - t0;
    Add(took);
    return took;
  }
  void Report(benchmark::State& state) {
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    auto at = [&](double q) {
      size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(times_.size()))) - 1;
      return times_[std::min(i, times_.size() - 1)];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = times_.back();
    state.counters["frames"] = static_cast<double>(times_.size());
  }

 private:
  std::vector<double> times_;
};

void BM_BusiestFrameBricksVolley(benchmark::State& state) {
  Game g(47);  // layout 3, fifteen balls
  if (!g.engine) return state.SkipWithError("the engine did not start");
  auto* control = bricks::BreakBricksControl::instanceB;
  auto fire = [&] {
    if (bricks::BreakBricksControl::bricks < 12) {
      control->ClearStage();
      control->CreateBricks(bricks::GetInfosBricks(3), 15);
    }
    plat::Node* first = bricks::BreakBricksControl::firstB.get();
    if (!first) return;
    plat::Vec2 s = ScreenCentre(first);
    g.Tap({s.x + 60, s.y - 300});  // about 11 degrees off straight up
  };
  FrameTimes times;
  fire();
  for (auto _ : state) {
    if (!control->isBallMoved) {
      state.PauseTiming();
      fire();
      state.ResumeTiming();
    }
    times.Frame(*g.engine);
  }
  times.Report(state);
}
BENCHMARK(BM_BusiestFrameBricksVolley)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// What a tile frame held: the opening still going, the pairs leaving, and the tile copies drawn
// turned or scaled (SDL's slow path in a software window).
struct TileFrameKind {
  bool opening = false;
  int leaving = 0, turned = 0;
};

void CountTiles(plat::Node* n, TileFrameKind& k) {
  if (!n || !n->activeInHierarchy()) return;
  if (auto* t = n->Get<tiles::Itemscr>()) {
    const bool square = std::fmod(n->rect.rotation, 90.f) == 0;
    const bool shown = n->rect.scale.x != 0 && n->rect.scale.y != 0;
    if (shown && (!square || n->rect.scale != plat::Vec2{1, 1})) ++k.turned;
    if (t->isRMove) ++k.leaving;
    return;
  }
  for (int i = 0; i < n->childCount(); ++i) CountTiles(n->child(i), k);
}

// The opening of layout 120, then a free pair tapped every pairEvery frames until the board is
// empty (the ad between two levels opens, and is closed once up), then built again.
// FIFTY_BENCH_SLOW_US=N prints every frame over N microseconds, and what it held, on stderr.
void TileFrames(benchmark::State& state, int pairEvery) {
  Game g(19, "9,120");
  if (!g.engine) return state.SkipWithError("the engine did not start");
  plat::Node* panel = g.shell.panels[9];
  auto* control = panel->GetInChildren<tiles::MahjongsControl>();
  const char* slowEnv = std::getenv("FIFTY_BENCH_SLOW_US");
  const double slow = slowEnv ? std::atof(slowEnv) : 0;
  FrameTimes times;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % pairEvery == 0 && control && control->clb) {
      state.PauseTiming();
      const auto& on = control->clb->GetItemsOn();
      plat::Node* ad = g.engine->scene().Find("Canvas/Game/ad");
      plat::Node* close = g.engine->scene().Find("Canvas/Game/ad/interstitial/closeBt");
      if (ad && ad->activeInHierarchy()) {
        // The ad between two levels is closed once it is up, as a player closes it; the next
        // board opens when it has gone, so that board is seen rather than hidden under it.
        if (close && close->activeInHierarchy() && ad->alpha >= 1) g.Tap(ScreenCentre(close));
      } else if (control->clb->GetAllItem().empty()) {
        g.shell.gameControl->ShowGame(18);
      } else {
        for (size_t i = 0; i < on.size(); ++i) {
          auto* a = on[i] ? on[i]->Get<tiles::Itemscr>() : nullptr;
          for (size_t j = i + 1; a && j < on.size(); ++j) {
            auto* b = on[j] ? on[j]->Get<tiles::Itemscr>() : nullptr;
            if (b && a->PictureName() == b->PictureName()) {
              g.Tap(ScreenCentre(on[i].get()));
              g.Tap(ScreenCentre(on[j].get()));
              i = on.size();
              break;
            }
          }
        }
      }
      state.ResumeTiming();
    }
    const uint64_t drawn = g.engine->drawn(), partial = g.engine->partialDraws();
    const double us = times.Frame(*g.engine);
    if (slow > 0 && us > slow && control && control->clb) {
      state.PauseTiming();
      TileFrameKind k;
      k.opening = !control->isFirstAni;
      CountTiles(control->clb->node(), k);
      const char* drew = g.engine->drawn() == drawn            ? "nothing drawn"
                         : g.engine->partialDraws() != partial ? "drawn in part"
                                                               : "drawn whole";
      std::fprintf(stderr, "slow frame %d: %.0f us, %s, %s, %d tiles leaving, %d turned copies\n",
                   frame, us, drew, k.opening ? "opening" : "clearing", k.leaving, k.turned);
      state.ResumeTiming();
    }
  }
  times.Report(state);
}

void BM_BusiestFrameTilesLayout120(benchmark::State& state) {
  TileFrames(state, 6);
}
BENCHMARK(BM_BusiestFrameTilesLayout120)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// The same board at a player's pace, a pair every half second: one pair leaving at a time, and
// no win within its frames (the tile frames alone, a figure beside the one above).
void BM_PlayerPaceTilesLayout120(benchmark::State& state) {
  TileFrames(state, 30);
}
BENCHMARK(BM_PlayerPaceTilesLayout120)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// A player's clicks on the opened board of layout 120: forty at four a second, as matched pairs
// and wrong pairs, ten seconds of frames at 60 a second. cpu_ms_per_s is the game's CPU time
// per second of play (Xvfb's share in a window comes on top); drawn and partial count frames.
void BM_TileClicksLayout120(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Game g(19, "9,120");
    if (!g.engine) {
      state.SkipWithError("the engine did not start");
      break;
    }
    plat::Node* panel = g.shell.panels[9];
    auto* control = panel->GetInChildren<tiles::MahjongsControl>();
    // The opening: a tile every tenth of a second, about thirteen seconds for this board.
    for (int i = 0; i < 1200 && control && !control->isFirstAni; ++i)
      g.engine->RunOneFrame(plat::kFixedStep);
    if (!control || !control->isFirstAni) {
      state.SkipWithError("the board did not open");
      break;
    }
    uint64_t drawn0 = g.engine->drawn(), partial0 = g.engine->partialDraws();
    state.ResumeTiming();
    double t0 = ThreadCpuMicros();
    std::vector<plat::Node*> queue;
    int clicks = 0;
    for (int frame = 0; frame < 600; ++frame) {
      if (frame % 15 == 0 && clicks < 40 && control && control->clb) {
        if (queue.empty()) {
          // A matched pair, then a wrong pair, among the free tiles.
          const auto& on = control->clb->GetItemsOn();
          std::vector<plat::Node*> free;
          for (const auto& n : on)
            if (n && n->Get<tiles::Itemscr>()) free.push_back(n.get());
          for (size_t i = 0; i < free.size() && queue.empty(); ++i)
            for (size_t j = i + 1; j < free.size(); ++j)
              if (free[i]->Get<tiles::Itemscr>()->PictureName() ==
                  free[j]->Get<tiles::Itemscr>()->PictureName()) {
                queue = {free[i], free[j]};
                break;
              }
          for (size_t i = 0; i + 1 < free.size(); ++i)
            if (free[i]->Get<tiles::Itemscr>()->PictureName() !=
                free[i + 1]->Get<tiles::Itemscr>()->PictureName()) {
              queue.push_back(free[i + 1]);
              queue.push_back(free[i]);
              break;
            }
          std::reverse(queue.begin(), queue.end());
        }
        if (!queue.empty()) {
          g.Tap(ScreenCentre(queue.back()));
          queue.pop_back();
          ++clicks;
        }
      }
      g.engine->RunOneFrame(plat::kFixedStep);
    }
    double cpu = ThreadCpuMicros() - t0;
    state.counters["cpu_ms_per_s"] = cpu / 1000 / 10;
    state.counters["clicks"] = clicks;
    state.counters["drawn"] = static_cast<double>(g.engine->drawn() - drawn0);
    state.counters["partial"] = static_cast<double>(g.engine->partialDraws() - partial0);
  }
}
BENCHMARK(BM_TileClicksLayout120)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
