// A whole game in a headless engine with its log silenced: the host of the benchmarks that play
// a level through the shell, and the pointer events they feed it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace fbench {

class QuietGame {
 public:
  explicit QuietGame(uint64_t seed) {
    plat::SetLogSink([](const std::string&) {});
    engine = std::make_unique<plat::Engine>(plat::HeadlessConfig("", seed));
    shell = app::BuildGame(*engine, app::GameOptions{});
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
  // A press and its release at one point, handled in the next frame.
  void Tap(plat::Vec2 screen) {
    plat::InputEvent e;
    e.screen = screen;
    e.phase = plat::PointerPhase::kDown;
    engine->scene().Queue(e);
    e.phase = plat::PointerPhase::kUp;
    engine->scene().Queue(e);
  }

  std::unique_ptr<plat::Engine> engine;
  shell::ShellScene shell;
};

}  // namespace fbench
