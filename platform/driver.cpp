#include "platform/driver.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace plat {
namespace {
double Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

void RunDesktop(Engine& engine) {
  double last = Now();
  double nextFrame = last;
  while (!engine.quitRequested()) {
    double now = Now();
    double dt = std::clamp(now - last, 0.0, 0.25);
    last = now;
    engine.RunOneFrame(dt);
    double idle = engine.IdleFor();
    if (idle > 0) {
      // Still screen: sleep until an event comes or the next scheduled thing is due.
      int ms = idle > 1e9 ? -1 : static_cast<int>(std::ceil(idle * 1000));
      if (ms < 0)
        SDL_WaitEvent(nullptr);
      else if (ms > 0)
        SDL_WaitEventTimeout(nullptr, ms);
      // The time slept passes for the game's waits too (dt is clamped at the top).
      nextFrame = Now();
      continue;
    }
    nextFrame += 1.0 / 60;
    double wait = nextFrame - Now();
    if (wait > 0)
      SDL_Delay(static_cast<Uint32>(wait * 1000));
    else if (wait < -0.1)
      nextFrame = Now();
  }
}

#ifdef __EMSCRIPTEN__
namespace {
struct BrowserLoop {
  Engine* engine;
  std::function<void()> beforeFrame;
  double last = 0;
};
BrowserLoop* g_loop = nullptr;
void BrowserFrame() {
  double now = emscripten_get_now() / 1000.0;
  double dt = g_loop->last == 0 ? 1.0 / 60 : std::clamp(now - g_loop->last, 0.0, 0.1);
  g_loop->last = now;
  if (g_loop->beforeFrame) g_loop->beforeFrame();
  g_loop->engine->RunOneFrame(dt);
}
}  // namespace

void RunBrowser(Engine& engine, std::function<void()> beforeFrame) {
  static BrowserLoop loop;
  loop.engine = &engine;
  loop.beforeFrame = std::move(beforeFrame);
  g_loop = &loop;
  emscripten_set_main_loop(BrowserFrame, 0, 0);
}
#else
void RunBrowser(Engine& engine, std::function<void()>) {
  RunDesktop(engine);
}
#endif

}  // namespace plat
