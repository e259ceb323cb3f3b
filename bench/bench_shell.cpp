// Start-up, level-list frame and still-screen costs of the whole game in a headless engine.
// Figures only; the targets are written in docs/performance.md.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/game.h"
#include "bench/quiet_game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "shell/game_control.h"
#include "shell/shell_scene.h"
#include "tests/support/temp_dir.h"

namespace {

using testkit::TempDir;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double PeakRssMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

size_t CountNodes(const plat::Node* n) {
  size_t k = 1;
  for (auto& c : n->children()) k += CountNodes(c.get());
  return k;
}

// Keeps the engine's log lines off the benchmark table; counts them instead.
struct QuietLog {
  QuietLog() {
    plat::SetLogSink([this](const std::string&) { ++lines; });
  }
  ~QuietLog() { plat::SetLogSink(nullptr); }
  int lines = 0;
};

// A running game, as the player sees it.
struct Game {
  explicit Game(const std::string& dir)
      : engine(plat::Engine::Start(plat::HeadlessConfig(dir))),
        shell(app::BuildGame(*engine, app::GameOptions{})) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunOneFrame(plat::kFixedStep);
  }
  // Pointer down and up on the node's centre, through the scene's input queue.
  void Tap(const std::string& path) {
    engine->scene().Layout();
    plat::Node* n = engine->scene().Find(path);
    if (!n) return;
    plat::Rect r = n->LocalRect();
    plat::Vec2 s = plat::WorldToScreen(n->WorldMatrix().Apply({r.x + r.w / 2, r.y + r.h / 2}));
    fbench::QueueTap(engine->scene(), s);
    Frames(1);
  }
  // Home -> level list, then long enough for all fifty buttons to pop in and settle.
  bool OpenLevelList() {
    // A first run asks about ads before anything else.
    if (plat::Node* prompt = engine->scene().Find("Canvas/Game/GDPR");
        prompt && prompt->activeSelf()) {
      Frames(20);
      Tap("Canvas/Game/GDPR/noBt");
      Frames(20);
    }
    Tap("Canvas/Game/homeScene/startBt");
    Frames(4 * 60);
    plat::Node* list = engine->scene().Find("Canvas/Game/levelScene/LevelContain");
    return list && list->activeInHierarchy() && list->children().size() == 50;
  }

  std::unique_ptr<plat::Engine> engine;
  shell::ShellScene shell;
};

// A quiet game on the level list with all fifty buttons, for the level-list benchmarks.
struct OnLevelList {
  QuietLog quiet;
  TempDir dir;
  Game game{dir.path()};
  bool Ready(benchmark::State& state) {
    if (game.OpenLevelList()) return true;
    state.SkipWithError("the level list did not fill");
    return false;
  }
};

// Peak resident memory of this process once one game has started and drawn a frame.
// Registered first so that the figure is not that of the other benchmarks' games.
void BM_PeakRssAfterStartup(benchmark::State& state) {
  QuietLog quiet;
  TempDir dir;
  for (auto _ : state) {
    Game g(dir.path());
    g.Frames(1);
    benchmark::DoNotOptimize(g.engine->drawn());
  }
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_PeakRssAfterStartup)->Iterations(1)->Unit(benchmark::kMillisecond);

// Launch to the first drawn frame: engine (SDL, renderer, fonts, settings store), the whole
// scene, and one frame with its draw. Arg 1: a fresh data folder each time (first launch);
// arg 0: the folder already holds a store (every later launch).
void BM_StartupToFirstFrame(benchmark::State& state) {
  QuietLog quiet;
  bool fresh = state.range(0) != 0;
  TempDir shared;
  { Game warm(shared.path()); }  // the store exists from here on
  bool drew = true;
  double engineS = 0, sceneS = 0, frameS = 0;
  for (auto _ : state) {
    std::unique_ptr<TempDir> own = fresh ? std::make_unique<TempDir>() : nullptr;
    std::string dir = fresh ? own->path() : shared.path();
    auto t0 = Clock::now();
    auto engine = plat::Engine::Start(plat::HeadlessConfig(dir));
    auto t1 = Clock::now();
    shell::ShellScene shell = app::BuildGame(*engine, app::GameOptions{});
    benchmark::DoNotOptimize(shell.gameControl);
    auto t2 = Clock::now();
    engine->RunOneFrame(plat::kFixedStep);
    auto t3 = Clock::now();
    drew = drew && engine->drawn() == 1;
    state.SetIterationTime(Seconds(t3 - t0));
    engineS += Seconds(t1 - t0);
    sceneS += Seconds(t2 - t1);
    frameS += Seconds(t3 - t2);
    engine.reset();  // tear-down is not part of start-up
  }
  if (!drew) state.SkipWithError("the first frame was not drawn");
  // Where the time goes: engine (SDL, renderer, settings), scene building, the first frame.
  double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineS * 1000 / n;
  state.counters["scene_ms"] = sceneS * 1000 / n;
  state.counters["frame_ms"] = frameS * 1000 / n;
  state.counters["peak_rss_MB"] = PeakRssMb();
  state.counters["log_lines"] = quiet.lines;
}
BENCHMARK(BM_StartupToFirstFrame)
    ->ArgName("fresh")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The level list with its fifty buttons, drawn every frame (as while the window is dragged).
void BM_LevelListFrameDrawn(benchmark::State& state) {
  OnLevelList list;
  if (!list.Ready(state)) return;
  Game& g = list.game;
  uint64_t drawn0 = g.engine->drawn();
  for (auto _ : state) {
    g.engine->ForceRedraw();
    g.engine->RunOneFrame(plat::kFixedStep);
  }
  state.counters["drawn_per_frame"] =
      static_cast<double>(g.engine->drawn() - drawn0) / static_cast<double>(state.iterations());
  state.counters["nodes"] = static_cast<double>(CountNodes(g.engine->scene().root()));
}
BENCHMARK(BM_LevelListFrameDrawn)->Unit(benchmark::kMicrosecond);

// The level list while a finger presses and releases a level button: the frames a player
// makes there. A software window redraws only the button, not the screen.
void BM_LevelListFramePressedButton(benchmark::State& state) {
  OnLevelList list;
  if (!list.Ready(state)) return;
  Game& g = list.game;
  plat::Node* button = g.engine->scene().Find("Canvas/Game/levelScene/LevelContain/level20");
  if (!button) {
    state.SkipWithError("no level button 20");
    return;
  }
  // Pressed on one frame, moved off on the next: the button darkens and comes back, no click.
  plat::InputEvent e;
  e.screen = plat::WorldToScreen(button->WorldPosition());
  g.engine->ForceRedraw();
  g.engine->RunOneFrame(plat::kFixedStep);
  uint64_t drawn0 = g.engine->drawn(), partial0 = g.engine->partialDraws();
  bool down = false;
  for (auto _ : state) {
    down = !down;
    e.phase = down ? plat::PointerPhase::kDown : plat::PointerPhase::kUp;
    e.screen.x = down ? plat::WorldToScreen(button->WorldPosition()).x : 700;
    g.engine->scene().Queue(e);
    g.engine->RunOneFrame(plat::kFixedStep);
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["drawn_per_frame"] = static_cast<double>(g.engine->drawn() - drawn0) / n;
  state.counters["partial_per_frame"] =
      static_cast<double>(g.engine->partialDraws() - partial0) / n;
}
BENCHMARK(BM_LevelListFramePressedButton)->Unit(benchmark::kMicrosecond);

// The same frame with nothing to draw: game logic only.
void BM_LevelListFrameLogic(benchmark::State& state) {
  OnLevelList list;
  if (!list.Ready(state)) return;
  Game& g = list.game;
  uint64_t drawn0 = g.engine->drawn();
  for (auto _ : state) g.engine->RunOneFrame(plat::kFixedStep);
  state.counters["drawn_per_frame"] =
      static_cast<double>(g.engine->drawn() - drawn0) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelListFrameLogic)->Unit(benchmark::kMicrosecond);

// A still screen: 600 frames must draw nothing. The counters are the engine's own: frames run
// and frames drawn during the 600, then the cost of one still frame.
void BM_IdleFrame(benchmark::State& state) {
  QuietLog quiet;
  TempDir dir;
  Game g(dir.path());
  g.Frames(60);  // the home screen settles
  uint64_t f0 = g.engine->frames(), d0 = g.engine->drawn();
  g.Frames(600);
  double frames600 = static_cast<double>(g.engine->frames() - f0);
  double drawn600 = static_cast<double>(g.engine->drawn() - d0);
  for (auto _ : state) g.engine->RunOneFrame(plat::kFixedStep);
  state.counters["frames"] = frames600;
  state.counters["drawn"] = drawn600;
  // 1: nothing is scheduled, the desktop loop sleeps until an event comes.
  state.counters["sleeps"] = g.engine->IdleFor() > 1e9 ? 1 : 0;
  if (drawn600 != 0) state.SkipWithError("a still screen was drawn again");
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// Reopening a level after another one: its first frame (the screen built and drawn, pictures
// decoded if they had to be). budget_MB: the decoded-picture budget; 0 releases every picture of
// the level left, 1024 keeps them all, -1 is the game's own budget.
void BM_ReopenLevel(benchmark::State& state) {
  QuietLog quiet;
  TempDir dir;
  Game g(dir.path());
  g.Frames(2);
  plat::Resources& res = g.engine->resources();
  if (state.range(0) >= 0) res.SetPictureBudget(static_cast<size_t>(state.range(0)) << 20);
  const int level = 17 - 1, other = 4 - 1;  // both with full-screen pictures of their own
  g.shell.gameControl->ShowGame(level);
  g.Frames(30);
  size_t decoded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g.shell.gameControl->ShowGame(other);
    g.Frames(30);
    decoded = res.decodedBytes();
    state.ResumeTiming();
    g.shell.gameControl->ShowGame(level);
    g.engine->ForceRedraw();
    g.engine->RunOneFrame(plat::kFixedStep);
  }
  state.counters["decoded_MB_before"] = static_cast<double>(decoded) / (1 << 20);
}
BENCHMARK(BM_ReopenLevel)
    ->ArgName("budget_MB")
    ->Arg(1024)
    ->Arg(12)
    ->Arg(0)
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
