#include "platform/driver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/scene.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page (and the browser test) learn how the start went: Module.fiftyTimes holds the
// milliseconds after the navigation (performance.now()) at which the save folder was asked for
// (in main) and loaded, the scene was built and the first frame was drawn;
// Module.fiftyFirstFrame the last of them.
EM_JS(void, fifty_mark_time, (const char* whatPtr), {
  var what = UTF8ToString(whatPtr);
  var times = Module.fiftyTimes || (Module.fiftyTimes = {});
  times[what] = performance.now();
  if (what == "firstFrame") {
    Module.fiftyFirstFrame = times[what];
    console.log("fifty: first frame at " + times[what].toFixed(0) + " ms");
    if (Module.fiftyOnFirstFrame) Module.fiftyOnFirstFrame();
  }
});

// The picture drawn under the whole canvas changed: the page continues it into the bands
// round the letter-boxed canvas.
EM_JS(void, fifty_backdrop_changed, (const char* pathPtr), {
  if (Module.fiftyBackdrop) Module.fiftyBackdrop(UTF8ToString(pathPtr));
});

EM_JS(void, fifty_vibrate, (int ms), {
  try {
    if (navigator.vibrate) navigator.vibrate(ms);
  } catch (e) {
  }
});

// IDBFS mirrors an IndexedDB database into the folder; syncfs(true) loads it. Only the tab
// that plays reads it (the page's Module.fiftyWhenPlaying, see web/index.html): two tabs
// writing one database would each overwrite the other's saves. When IndexedDB cannot be
// reached the game plays on from memory, and the page says that progress cannot be kept.
EM_JS(void, fifty_mount_storage, (const char* dirPtr), {
  var dir = UTF8ToString(dirPtr);
  Module.fiftyTimes = Module.fiftyTimes || {};
  Module.fiftyTimes.storageAsked = performance.now();
  function done(trouble, unread) {
    Module.fiftyTimes = Module.fiftyTimes || {};
    Module.fiftyTimes.storageReady = performance.now();
    if (trouble) {
      var s =
          Module.fiftyStorage || (Module.fiftyStorage = {busy : false, again : false, saved : 0});
      s.failed = true;
      s.unread = unread;
      if (Module.fiftyStorageTrouble) Module.fiftyStorageTrouble(true);
    }
    Module["_fifty_storage_ready"]();
  }
  function mount() {
    // Without IndexedDB (blocked, some private modes) mounting would stop the whole runtime.
    var idb;
    try {
      idb = typeof indexedDB != "undefined" && indexedDB;
    } catch (e) {
    }
    if (!idb) {
      console.warn("settings: this browser offers no IndexedDB; progress is not kept");
      done(true, true);
      return;
    }
    try {
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      console.warn("settings: cannot keep progress in this browser (" + e + ")");
      done(true, true);
      return;
    }
    FS.syncfs(
        true, function(err) {
          if (err) console.warn("settings: saved progress could not be read (" + err + ")");
          done(!!err, !!err);
        });
  }
  if (Module.fiftyWhenPlaying)
    Module.fiftyWhenPlaying(mount);
  else
    mount();
});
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
  // A frame never advances the game by more than this, except by the time it slept for a
  // scheduled wait, so that a long wait on a still screen ends on time.
  double maxStep = 0.25;
  while (!engine.quitRequested()) {
    double now = Now();
    double dt = std::clamp(now - last, 0.0, maxStep);
    maxStep = 0.25;
    last = now;
    engine.RunOneFrame(dt);
    if (engine.quitRequested()) break;  // before sleeping: a still screen would never wake
    double idle = engine.IdleFor();
    if (idle > 0) {
      // Still screen: sleep until an event comes or the next scheduled thing is due.
      int ms = idle > 1e9 ? -1 : static_cast<int>(std::ceil(idle * 1000));
      if (ms < 0)
        SDL_WaitEvent(nullptr);
      else if (ms > 0)
        SDL_WaitEventTimeout(nullptr, ms);
      if (ms > 0) maxStep = std::max(maxStep, idle + 0.05);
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
  Engine* engine = nullptr;
  std::function<void()> beforeFrame;
  double last = 0;  // seconds, when the scene last advanced
  bool firstFrameShown = false;
  uint64_t drawnSeen = 0;
  std::string backdrop;  // sprite path of the picture under the whole canvas
};
BrowserLoop g_loop;

bool CoversCanvas(const Node& n) {
  Affine world = n.WorldMatrix();
  if (std::fabs(world.a * world.d - world.b * world.c) < 1e-12f) return false;
  Affine toLocal = world.Inverse();
  Rect r = n.LocalRect();
  for (Vec2 corner : {Vec2{1, 1}, Vec2{kCanvasWidth - 1, 1}, Vec2{1, kCanvasHeight - 1},
                      Vec2{kCanvasWidth - 1, kCanvasHeight - 1}})
    if (!r.Contains(toLocal.Apply(ScreenToWorld(corner)))) return false;
  return true;
}

// The first picture in drawing order that covers the whole canvas: what lies under the screen.
const Sprite* Backdrop(const Node& n) {
  if (!n.activeSelf()) return nullptr;
  if (n.image && n.image->enabled && n.image->sprite && n.image->color.a > 0 && CoversCanvas(n))
    return n.image->sprite;
  for (const auto& c : n.children())
    if (const Sprite* s = Backdrop(*c)) return s;
  return nullptr;
}

void ReportBackdrop(BrowserLoop& l) {
  if (l.engine->drawn() == l.drawnSeen) return;
  l.drawnSeen = l.engine->drawn();
  const Sprite* s = Backdrop(*l.engine->scene().root());
  std::string path = s ? s->path : std::string();
  if (path == l.backdrop) return;
  l.backdrop = path;
  fifty_backdrop_changed(path.c_str());
}

void BrowserFrame() {
  BrowserLoop& l = g_loop;
  double now = emscripten_get_now() / 1000.0;
  if (l.last == 0) l.last = now - 1.0 / 60;
  double since = now - l.last;
  // The browser calls this 60 times a second whatever happens; a still screen with no input
  // waiting must cost next to nothing, so nothing runs until the scene's next wake is due.
  SDL_PumpEvents();
  double idle = l.engine->IdleFor();
  if (idle > since && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  // The time skipped while idle is game time too (a routine's wait ends on time); after a
  // pause or a hidden tab the game resumes instead of jumping.
  double cap = idle > 0 && idle < 60 ? idle + 0.1 : 0.1;
  double dt = std::clamp(since, 0.0, std::max(0.1, cap));
  l.last = now;
  if (l.beforeFrame) l.beforeFrame();
  l.engine->RunOneFrame(dt);
  if (!l.firstFrameShown && l.engine->drawn() > 0) {
    l.firstFrameShown = true;
    fifty_mark_time("firstFrame");
  }
  ReportBackdrop(l);
}

std::function<void()> g_storageReady;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void fifty_storage_ready() {
  if (auto start = std::move(g_storageReady)) {
    g_storageReady = nullptr;
    start();
  }
}

// The browser's back (the page's History API, see web/index.html): the same press as the
// phone's back key, which the game takes as Esc.
extern "C" EMSCRIPTEN_KEEPALIVE void fifty_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
  }
}

void RunBrowser(Engine& engine, std::function<void()> beforeFrame) {
  g_loop.engine = &engine;
  g_loop.beforeFrame = std::move(beforeFrame);
  // A phone taller than the canvas's shape: the top bar and the banner go to the screen's
  // edges, and the page's picture shows through the rest of the room.
  engine.UseScreenRoom(Color{0, 0, 0, 0});
  fifty_mark_time("sceneBuilt");
  emscripten_set_main_loop(BrowserFrame, 0, 0);
}

void WhenStorageReady(const std::string& dir, std::function<void()> start) {
  g_storageReady = std::move(start);
  fifty_mount_storage(dir.c_str());
}

void Vibrate(int ms) {
  fifty_vibrate(ms);
}
#else
void RunBrowser(Engine& engine, std::function<void()>) {
  RunDesktop(engine);
}

void WhenStorageReady(const std::string&, std::function<void()> start) {
  start();
}

void Vibrate(int) {}
#endif

}  // namespace plat
