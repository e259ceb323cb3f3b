// A whole game in an engine (headless unless asked otherwise) with its log silenced: the host of
// the benchmarks that play a level through the shell, and the pointer events they feed it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace fbench {

// A press and its release at one screen point, handled in the scene's next frame.
inline void QueueTap(plat::Scene& scene, plat::Vec2 screen) {
  plat::InputEvent e;
  e.screen = screen;
  e.phase = plat::PointerPhase::kDown;
  scene.Queue(e);
  e.phase = plat::PointerPhase::kUp;
  scene.Queue(e);
}

class QuietGame {
 public:
  explicit QuietGame(uint64_t seed) : QuietGame(plat::HeadlessConfig("", seed)) {}
  // A game in the engine cfg opens (a real window, for the window figures).
  explicit QuietGame(const plat::EngineConfig& cfg) {
    plat::SetLogSink([](const std::string&) {});
    engine = plat::Engine::Start(cfg);
    if (engine) shell = app::BuildGame(*engine, app::GameOptions{});
  }
  ~QuietGame() {
    engine.reset();
    plat::SetLogSink(nullptr);
  }
  QuietGame(const QuietGame&) = delete;
  QuietGame& operator=(const QuietGame&) = delete;

  // One pointer event, then one frame to handle it.
  void Pointer(plat::PointerPhase phase, plat::Vec2 screen) {
    plat::InputEvent e;
    e.phase = phase;
    e.screen = screen;
    engine->scene().Queue(e);
    engine->scene().Advance(plat::kFixedStep);
  }
  // QueueTap on this game's scene.
  void Tap(plat::Vec2 screen) { QueueTap(engine->scene(), screen); }

  std::unique_ptr<plat::Engine> engine;
  shell::ShellScene shell;
};

}  // namespace fbench
