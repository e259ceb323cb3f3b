#include "tests/fuzz/headless_game.h"

#include <cstdlib>

#include "platform/log.h"

namespace fuzz {

HeadlessGame& Game() {
  static HeadlessGame* g = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::SetLogSink([](const std::string&) {});
    auto* h = new HeadlessGame;
    plat::EngineConfig cfg = plat::HeadlessConfig("", 1);
    cfg.assetsDir = FIFTY_FUZZ_ASSETS;
    h->engine = plat::Engine::Start(cfg);
    if (!h->engine) std::abort();
    h->game = app::BuildGame(*h->engine, app::GameOptions{});
    h->automation = std::make_unique<app::Automation>(*h->engine, h->game);
    h->Run("frames 2");
    return h;
  }();
  return *g;
}

}  // namespace fuzz
