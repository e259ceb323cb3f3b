#include "platform/engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/stat.h>
#endif

#include "platform/data_dir.h"
#include "platform/log.h"
#include "platform/threads.h"
#include "platform/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace plat {
namespace {
constexpr double kSaveRetrySeconds = 1.0;
// The first screen is prepared on a second thread while the window opens, from a list in the
// data folder: a desktop's. A browser has no second thread for it, and writes its save folder
// back to the browser's storage at every change.
#ifdef __EMSCRIPTEN__
constexpr bool kPreparesFirstScreen = false;
#else
constexpr bool kPreparesFirstScreen = true;
#endif

// The sprites the next frame draws: those of enabled images on nodes that are shown.
void CollectShownSprites(const Node& n, float parentAlpha, std::vector<const Sprite*>& out) {
  if (!n.activeSelf()) return;
  float alpha = parentAlpha * n.alpha;
  if (alpha <= 0.001f) return;
  if (n.image && n.image->enabled && n.image->sprite) out.push_back(n.image->sprite);
  for (const auto& c : n.children()) CollectShownSprites(*c, alpha, out);
}
}  // namespace

EngineConfig HeadlessConfig(const std::string& dataDir, uint64_t seed) {
  EngineConfig cfg;
  cfg.headless = true;
  cfg.silent = true;
  // With the window as large as the canvas, ViewTransform yields scale 1 and no offset, so window
  // pixels and canvas pixels coincide.
  cfg.windowWidth = static_cast<int>(kCanvasWidth);
  cfg.windowHeight = static_cast<int>(kCanvasHeight);
  cfg.dataDir = dataDir;
  cfg.memorySettings = dataDir.empty();
  cfg.seed = seed;
  cfg.logUrls = true;
  return cfg;
}

Engine::Engine(const EngineConfig& cfg) : cfg_(cfg), random_(cfg.seed) {}

// The window's pixels, faulted in some pages at a time by whichever thread comes next.
struct PixelWarming {
  unsigned char* pixels = nullptr;
  size_t bytes = 0;
  std::atomic<size_t> next{0};  // the first byte not taken yet
  std::thread helper;
  // False when every page is taken.
  bool TouchSome();
};

std::unique_ptr<Engine> Engine::Start(const EngineConfig& cfg, std::string* error) {
#if defined(__GLIBC__)
  // Pictures come and go within a budget: decoded ones (over 128 KB) get pages of their own that
  // go back to the system when released. Left to itself glibc raises this threshold after the
  // first free and the heap keeps growing around the gaps (66 MB instead of 43 after every level).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::unique_ptr<Engine> engine(new Engine(cfg));
  std::string why = engine->OpenSdlAndStore();
  if (why.empty()) why = engine->OpenWindow();
  if (why.empty()) why = engine->OpenRenderer();
  if (why.empty()) engine->StartWarmingWindow();
  engine->FinishPreparing();
  if (!why.empty()) {
    Log("engine: " + why);
    if (error) *error = why;
    return nullptr;
  }
  engine->BuildServices();
  return engine;
}

bool Engine::NoSessionBus() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  // Where libdbus looks before starting a bus of its own.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0) return false;
  return true;
#else
  return false;
#endif
}

std::string Engine::OpenSdlAndStore() {
  std::string why = PrepareSdl();
  if (!why.empty()) return why;
  // SDL's start is mostly waiting on the display server and loading libraries: the store
  // opens meanwhile, and the first screen is prepared. Every variable SDL reads is set by now,
  // so neither side changes the environment while the other reads it.
  std::string dataDir = cfg_.memorySettings    ? ""
                        : cfg_.dataDir.empty() ? DefaultDataDir()
                                               : cfg_.dataDir;
  assetsDir_ = FindAssetsDir(cfg_.assetsDir);
  if (kPreparesFirstScreen && cfg_.prepareFirstScreen && !cfg_.headless && !dataDir.empty())
    firstDrawsFile_ = (std::filesystem::path(dataDir) / kFirstDrawsFile).string();
  // Both before the thread: it may decode pictures and render texts.
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  auto openStore = [this, dataDir] {
    if (dataDir.empty() && !cfg_.memorySettings)
      Log("settings: neither HOME nor XDG_DATA_HOME is set, so progress is kept only while the "
          "game runs (--data-dir DIR keeps it in DIR)");
    settings_ = std::make_unique<SettingsStore>(dataDir);
  };
  auto prepare = [this] {
    std::error_code ec;
    // A pipe would block the start for ever: only a plain file is read.
    if (!kPreparesFirstScreen || firstDrawsFile_.empty() ||
        !std::filesystem::is_regular_file(firstDrawsFile_, ec))
      return;
    std::string text;
    if (std::FILE* in = std::fopen(firstDrawsFile_.c_str(), "rb")) {
      text.resize(kMostFirstDrawsBytes);
      text.resize(std::fread(text.data(), 1, text.size(), in));
      std::fclose(in);
    }
    firstDrawsRead_ = FirstDraws::FromText(text);
    prepared_ = PrepareDraws(assetsDir_, firstDrawsRead_);
    preparingDone_ = true;
  };
#if !defined(__EMSCRIPTEN__)
  // The store and the first screen share nothing: opening the one (about 2 ms of SQLite) need not
  // hold back the other. The store may hold the window's size; the first screen is not needed
  // until the window and its renderer are open, so it is waited for after them.
  std::thread store = StartBeside(openStore);
  if (!firstDrawsFile_.empty()) preparing_ = StartBeside(prepare);
  why = OpenSdl();
  if (store.joinable()) store.join();
#else
  why = OpenSdl();
  openStore();
  prepare();
#endif
  return why;
}

void Engine::FinishPreparing() {
  // While the first screen is still being prepared, the window's pixels are warmed here.
  while (preparing_.joinable() && !preparingDone_ && warming_ && warming_->TouchSome()) {
  }
  if (preparing_.joinable()) preparing_.join();
  // SDL's start is over and no other thread reads the environment now.
  if (noSessionBus_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  noSessionBus_ = false;
}

std::string Engine::PrepareSdl() {
  if (cfg_.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  }
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // SDL opens an X input method, and libX11 then parses the locale's whole Compose table (a
  // quarter of the CPU time to the first frame). The game takes keys, never typed text, so
  // dead keys have nothing to compose; a table the player set is kept.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // The window's class (X11) and app id (Wayland) name the desktop entry, so the desktop puts
  // the window under the entry's icon.
  setenv("SDL_VIDEO_X11_WMCLASS", cfg_.appId.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", cfg_.appId.c_str(), 0);
  // Left alone SDL falls back to drawing off screen: a window nobody can see, which would
  // still store its size. A driver named in SDL_VIDEODRIVER is taken as asked.
  if (!cfg_.headless && !SDL_getenv("SDL_VIDEODRIVER")) {
    auto set = [](const char* name) {
      const char* v = SDL_getenv(name);
      return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
      return "no display: set DISPLAY or run under a desktop session";
    // Outside a Wayland session libwayland would only complain about XDG_RUNTIME_DIR.
    if (!set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
#endif
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  noSessionBus_ = NoSessionBus();
  // SDL connects to the session bus at start-up; with none, libdbus would exec dbus-launch
  // along the PATH (13 failed execs here) to start one. Only SDL's start sees this address.
  if (noSessionBus_) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  return "";
}

std::string Engine::OpenSdl() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    return std::string("SDL cannot start: ") + SDL_GetError();
  return "";
}

std::string Engine::OpenWindow() {
  // The store is open by now: it may hold the size the window was last closed at.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg_.headless) flags |= SDL_WINDOW_HIDDEN;
  if (cfg_.renderer == "opengl") SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  // Left alone, SDL shows a software-drawn window through an OpenGL texture: it loads Mesa
  // (about 130 ms and 90 MB under llvmpipe) only to copy pixels to the screen.
  if (cfg_.renderer == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef __EMSCRIPTEN__
  // A canvas with an alpha channel: the page's picture shows where the game draws nothing.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (cfg_.windowWidth <= 0 || cfg_.windowHeight <= 0) PlaceWindow(x, y);
  window_ = SDL_CreateWindow("Fifty", x, y, cfg_.windowWidth, cfg_.windowHeight, flags);
  if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
  return "";
}

void Engine::PlaceWindow(int& x, int& y) {
  SDL_Rect area{0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(0, &area);
  WindowSize size =
      FitWindow({area.w, area.h}, kTitleBarAllowance,
                cfg_.rememberWindow ? RememberedWindowSize(*settings_) : WindowSize{});
  cfg_.windowWidth = size.w;
  cfg_.windowHeight = size.h;
  // Centred, with its title bar, in the part of the screen that panels leave free. Window
  // managers put the frame's top where the window was asked for, the window below it.
  if (area.w > 0 && area.h > 0) {
    x = area.x + std::max(0, (area.w - size.w) / 2);
    y = area.y + std::max(0, (area.h - kTitleBarAllowance - size.h) / 2);
  }
}

std::string Engine::OpenRenderer() {
  Uint32 rflags = cfg_.renderer == "software" || cfg_.headless ? SDL_RENDERER_SOFTWARE : 0;
  sdl_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_TARGETTEXTURE);
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_) return std::string("no renderer: ") + SDL_GetError();
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  return "";
}

void Engine::StartWarmingWindow() {
#ifndef __EMSCRIPTEN__  // a browser's canvas is drawn through WebGL
  SDL_RendererInfo info;
  if (cfg_.headless || SDL_GetRendererInfo(sdl_, &info) != 0 ||
      !(info.flags & SDL_RENDERER_SOFTWARE))
    return;
  // The software renderer draws into this very surface: asking for it makes nothing new.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || !surface->pixels || surface->pitch <= 0 || surface->h <= 0) return;
  warming_ = std::make_unique<PixelWarming>();
  warming_->pixels = static_cast<unsigned char*>(surface->pixels);
  warming_->bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
  warming_->helper = StartBeside([w = warming_.get()] {
    while (w->TouchSome()) {
    }
  });
#endif
}

bool PixelWarming::TouchSome() {
  constexpr size_t kPage = 4096, kPagesAtOnce = 16;
  size_t first = next.fetch_add(kPage * kPagesAtOnce);
  if (first >= bytes) return false;
  // Nothing else touches the pixels until the warming is over: each page gets back what it had.
  for (size_t at = first; at < std::min(bytes, first + kPage * kPagesAtOnce); at += kPage) {
    volatile unsigned char* p = pixels + at;
    *p = *p;
  }
  return true;
}

void Engine::FinishWarmingWindow() {
  if (!warming_) return;
  // What the helper has not reached yet is done here rather than waited for.
  while (warming_->TouchSome()) {
  }
  if (warming_->helper.joinable()) warming_->helper.join();
  warming_.reset();
}

void Engine::BuildServices() {
  resources_ = std::make_unique<Resources>(sdl_, assetsDir_);
  resources_->Adopt(std::move(prepared_));
  if (!firstDrawsFile_.empty()) resources_->StartNoting();
  renderer_ = std::make_unique<Renderer>(sdl_, *resources_);
  audio_ = std::make_unique<Audio>(cfg_.silent || cfg_.headless);
  scene_ = std::make_unique<Scene>();
  Services& s = scene_->services();
  s.resources = resources_.get();
  s.audio = audio_.get();
  s.settings = settings_.get();
  s.random = &random_;
  s.appId = cfg_.appId;
  bool logOnly = cfg_.logUrls;
  s.openUrl = [logOnly](const std::string& url) {
    if (logOnly) {
      Log("open address: " + url);
      return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log("cannot open address " + url + ": " + SDL_GetError());
  };
}

Engine::~Engine() {
  FinishPreparing();
  FinishWarmingWindow();
  // However the run ends, a save still waiting (the lock or the lack of room may have gone)
  // gets its last try.
  if (settings_ && settings_->waiting()) settings_->Save();
  renderer_.reset();
  scene_.reset();
  resources_.reset();
  audio_.reset();
  settings_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

std::string Engine::rendererName() const {
  SDL_RendererInfo info;
  if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0) return info.name;
  return "none";
}

void Engine::SetDrawStyle(const DrawStyle& style) {
  if (renderer_) renderer_->SetStyle(style);
  forceDraw_ = true;
}

// Fits the whole canvas into the output with one scale for both axes and centres it. For an output
// twice the canvas width but equal in height, the scale is min(2, 1) = 1 and half a canvas width
// is left free on either side.
void Engine::ViewTransform(float& scale, Vec2& offset) const {
  int w = cfg_.windowWidth, h = cfg_.windowHeight;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
  offset = {(w - kCanvasWidth * scale) / 2, (h - kCanvasHeight * scale) / 2};
}

void Engine::UseScreenRoom(Color band) {
  useRoom_ = true;
  roomBand_ = band;
  UpdateRoom();
  forceDraw_ = true;
}

void Engine::UpdateRoom() {
  if (!useRoom_ || !scene_ || !renderer_) return;
  float scale;
  Vec2 off;
  ViewTransform(scale, off);
  // The canvas stays centred: the room above it is the room below it.
  float extra = scale > 0 ? std::max(0.f, off.y / scale) : 0.f;
  scene_->SetRoom({extra, extra});
  renderer_->SetRoom(extra, extra, roomBand_);
}

int Engine::PixelWidth() const {
  int w = cfg_.windowWidth, h = cfg_.windowHeight;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return w;
}

float Engine::PixelRatio() const {
#ifdef __EMSCRIPTEN__
  return static_cast<float>(emscripten_get_device_pixel_ratio());
#else
  int ww = 0, wh = 0;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  // An output 1080 pixels wide behind a window of 540 points gives 2. A missing or zero-width
  // window gives 1 instead of a division by zero.
  return ww > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(ww) : 1.f;
#endif
}

Vec2 Engine::WindowToCanvas(float px, float py) const {
  float scale;
  Vec2 off;
  ViewTransform(scale, off);
  // Window events come in window points; the renderer may have more pixels (high DPI).
  int ww = 1, wh = 1, rw = 1, rh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &rw, &rh);
  // Points become pixels first, because the offset and scale are in pixels. With 1080 pixels over
  // 540 points kx is 2, so x = 270 becomes pixel 540 before the offset is taken off and the scale
  // divided out.
  float kx = ww > 0 ? static_cast<float>(rw) / ww : 1,
        ky = wh > 0 ? static_cast<float>(rh) / wh : 1;
  return {(px * kx - off.x) / scale, (py * ky - off.y) / scale};
}

void Engine::QueuePointer(PointerPhase phase, Vec2 canvas) {
  InputEvent ie;
  ie.kind = InputEvent::kPointer;
  ie.phase = phase;
  ie.screen = canvas;
  scene_->Queue(ie);
}

void Engine::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Quit();
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
      HandleMouseEvent(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFingerEvent(e.tfinger);
      break;
    case SDL_KEYDOWN:
      HandleKeyEvent(e.key);
      break;
    default:
      break;
  }
}

void Engine::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      paused_ = true;
      audio_->SetPaused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      paused_ = false;
      audio_->SetPaused(false);
      forceDraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      forceDraw_ = true;
      break;
    default:
      break;
  }
}

void Engine::HandleMouseEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = true;
        QueuePointer(PointerPhase::kDown, WindowToCanvas(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        QueuePointer(PointerPhase::kMove, WindowToCanvas(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = false;
        QueuePointer(PointerPhase::kUp, WindowToCanvas(e.button.x, e.button.y));
      }
      break;
    default:
      break;
  }
}

void Engine::HandleFingerEvent(const SDL_TouchFingerEvent& e) {
  int ww = cfg_.windowWidth, wh = cfg_.windowHeight;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 c = WindowToCanvas(e.x * ww, e.y * wh);
  PointerPhase ph = e.type == SDL_FINGERDOWN ? PointerPhase::kDown
                    : e.type == SDL_FINGERUP ? PointerPhase::kUp
                                             : PointerPhase::kMove;
  QueuePointer(ph, c);
}

void Engine::HandleKeyEvent(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;
  SDL_Keycode k = e.keysym.sym;
  if (k == SDLK_q && (e.keysym.mod & KMOD_CTRL)) {
    Quit();
    return;
  }
  std::string name = k == SDLK_AC_BACK ? "escape" : SDL_GetKeyName(k);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // Held Ctrl gives a key of its own, so a plain letter never doubles as a shortcut.
  if (e.keysym.mod & KMOD_CTRL) name = "ctrl+" + name;
  InputEvent ie;
  ie.kind = InputEvent::kKey;
  ie.key = name;
  scene_->Queue(ie);
}

void Engine::Quit() {
  if (cfg_.rememberWindow) RememberWindowSize(window_, *settings_);
  settings_->Save();
  quit_ = true;
}

double Engine::IdleFor() const {
  if (forceDraw_) return -1;
  if (paused_) return 1e18;
  double wake = scene_->NextWake();
  return settings_->waiting() ? std::min(wake, std::max(saveRetryIn_, 0.0)) : wake;
}

void Engine::RunOneFrame(double dt) {
  Uint64 start = cfg_.reportFrames > 0 ? SDL_GetPerformanceCounter() : 0;
  // The first picture goes up before the events that came while the window opened are read:
  // none of them is the player's yet, and the first read of them sets up the keyboard (most
  // of a millisecond). They are handled in the same frame, once it is drawn.
  bool eventsAfter = drawn_ == 0 && !cfg_.headless;
  if (!eventsAfter) ReadEvents();
  AdvanceAndDraw(dt, start);
  if (eventsAfter) ReadEvents();
}

void Engine::ReadEvents() {
  FinishWarmingWindow();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Engine::AdvanceAndDraw(double dt, uint64_t start) {
  UpdateRoom();
  ++frames_;
  // While the window is away nothing moves or plays; a window moved across it or a resize still
  // gets its picture back, drawn as it was left.
  if (!paused_) scene_->Advance(dt);
  // A save that could not be written is tried again now and then, never waited for.
  if (settings_->waiting() && (saveRetryIn_ -= dt) <= 0) {
    settings_->Save();
    saveRetryIn_ = kSaveRetrySeconds;
  }
  bool dirty = !paused_ && scene_->TakeDirty();
  if (dirty || forceDraw_) {
    bool forced = forceDraw_;
    forceDraw_ = false;
    float scale;
    Vec2 off;
    ViewTransform(scale, off);
    // The first screen's pictures are decoded side by side rather than one by one as drawn.
    if (drawn_ == 0) {
      std::vector<const Sprite*> shown;
      CollectShownSprites(*scene_->root(), 1.f, shown);
      resources_->Predecode(shown);
    }
    FinishWarmingWindow();
    // False: the window already shows it.
    if (!renderer_->Draw(scene_->root(), nullptr, scale, off, forced)) return;
    renderer_->Present(window_);
    ++drawn_;
    if (cfg_.reportFrames > 0) ReportFrame(start);
    if (drawn_ == 1) KeepFirstDraws();
    // Nobody resizes a window before its first picture: the hint, five round trips to the display
    // server, waits until then.
    if (drawn_ == 1) SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
#ifndef __EMSCRIPTEN__
    // Decoding the icon waits until the player has a picture to look at.
    if (drawn_ == 1 && !cfg_.headless)
      SetWindowIcon(window_, resources_->AssetPath("icon/fifty.png"));
#endif
  }
}

void Engine::KeepFirstDraws() {
  resources_->DropPrepared();
  if (!kPreparesFirstScreen || firstDrawsFile_.empty()) return;
  FirstDraws drawn = resources_->TakeNotes();
  if (drawn == firstDrawsRead_) return;
  // Written whole under another name first: a start never reads half a list.
  std::string part = firstDrawsFile_ + ".part", text = drawn.ToText();
  std::error_code ec;
  // Whatever has that name goes first: a pipe there would block the write.
  std::filesystem::remove(part, ec);
  // Plain stdio: the stream library would add tens of kilobytes to the browser's download.
  bool written = false;
  if (std::FILE* out = std::fopen(part.c_str(), "wb")) {
    written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    written = std::fclose(out) == 0 && written;
  }
  if (written) std::filesystem::rename(part, firstDrawsFile_, ec);
  if (!written || ec) {
    std::filesystem::remove(part, ec);
    Log("engine: cannot keep the list of the first screen's pictures in " + firstDrawsFile_ +
        "; the next start draws them as it goes");
  }
}

// Runs once per presented frame. The first is reported by itself and kept out of the busiest and
// mean figures, as it includes start-up costs. With reportFrames at 3, frames 2 and 3 are summed
// and divided by 2, and then the engine quits.
void Engine::ReportFrame(uint64_t start) {
  double s = static_cast<double>(SDL_GetPerformanceCounter() - start) /
             static_cast<double>(SDL_GetPerformanceFrequency());
  if (drawn_ == 1) {
    // Wall-clock time, so that a script can subtract the moment it started the process.
    double epoch =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "fifty: first frame drawn at %.6f, took %.2f ms, renderer %s\n", epoch,
                 s * 1000, rendererName().c_str());
    if (cfg_.reportFrames == 1) quit_ = true;
    return;
  }
  busiest_ = std::max(busiest_, s);
  drawnSeconds_ += s;
  if (drawn_ < static_cast<uint64_t>(cfg_.reportFrames)) return;
  std::fprintf(stderr, "fifty: %llu frames drawn, busiest %.2f ms, mean %.2f ms after the first\n",
               static_cast<unsigned long long>(drawn_), busiest_ * 1000,
               drawn_ > 1 ? drawnSeconds_ * 1000 / static_cast<double>(drawn_ - 1) : 0.0);
  quit_ = true;
}

std::vector<uint32_t> Engine::WindowPixels(int& width, int& height) {
  FinishWarmingWindow();
  width = height = 0;
  if (SDL_GetRendererOutputSize(sdl_, &width, &height) != 0) return {};
  std::vector<uint32_t> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  SDL_SetRenderTarget(sdl_, nullptr);
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA8888, px.data(), width * 4) != 0)
    px.clear();
  return px;
}

namespace {
// A growing buffer behind an SDL stream, so a picture is encoded whole before any byte of it
// reaches the file.
struct MemoryStream {
  std::vector<unsigned char> bytes;
  size_t at = 0;
};

// The stream keeps a bare pointer to m, which must outlive it. The callbacks capture nothing, as
// SDL stores them as plain function pointers, and reach the buffer through data1.
SDL_RWops* OpenMemoryStream(MemoryStream& m) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &m;
  rw->size = [](SDL_RWops* r) -> Sint64 {
    return static_cast<Sint64>(static_cast<MemoryStream*>(r->hidden.unknown.data1)->bytes.size());
  };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    auto* m = static_cast<MemoryStream*>(r->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->at)
                                          : static_cast<Sint64>(m->bytes.size());
    // A position before the start is refused and the old one kept; one past the end is accepted.
    // In a buffer of 10 bytes, -4 from the end gives 6 and -11 gives -1.
    if (base + offset < 0) return -1;
    m->at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(m->at);
  };
  rw->read = [](SDL_RWops* r, void* dst, size_t size, size_t n) -> size_t {
    auto* m = static_cast<MemoryStream*>(r->hidden.unknown.data1);
    size_t avail = m->at < m->bytes.size() ? m->bytes.size() - m->at : 0;
    // Whole items only: with 10 bytes left and a size of 4, two items are read and 2 bytes remain.
    // A size of zero reads nothing and avoids the division.
    size_t items = size ? std::min(n, avail / size) : 0;
    std::memcpy(dst, m->bytes.data() + m->at, items * size);
    m->at += items * size;
    return items;
  };
  rw->write = [](SDL_RWops* r, const void* src, size_t size, size_t n) -> size_t {
    auto* m = static_cast<MemoryStream*>(r->hidden.unknown.data1);
    size_t len = size * n;
    // Grows but never shrinks, so an encoder may go back and overwrite earlier bytes. At position
    // 8 of 10, writing 4 bytes extends the buffer to 12. A gap left by seeking past the end is
    // filled with zeros.
    if (m->bytes.size() < m->at + len) m->bytes.resize(m->at + len);
    std::memcpy(m->bytes.data() + m->at, src, len);
    m->at += len;
    return n;
  };
  rw->close = [](SDL_RWops* r) -> int {
    // Frees the stream object alone; the bytes belong to m, and WritePng reads them after the
    // close.
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}
}  // namespace

// SDL's file stream does not report a write that fails when the file is closed (a full disk,
// /dev/full): the PNG is made in memory and every step of writing it out is checked.
bool WritePng(SDL_Surface* s, const std::string& file, std::string& error) {
  MemoryStream m;
  SDL_RWops* rw = OpenMemoryStream(m);
  // The final 1 has SDL close the stream, so rw must not be used after this call.
  if (!rw || IMG_SavePNG_RW(s, rw, 1) != 0 || m.bytes.empty()) {
    error = SDL_GetError();
    return false;
  }
  // Opening truncates an existing file, so it waits until encoding has succeeded; a picture that
  // cannot be encoded leaves the old file alone.
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(m.bytes.data(), 1, m.bytes.size(), f) == m.bytes.size();
  // The flush stands left of && so that it runs even after a short write. It pushes buffered bytes
  // out, which is where a full disk may first show.
  ok = std::fflush(f) == 0 && ok;
  if (!ok) error = std::strerror(errno);
  // The file is closed in every case, but a close error is recorded only if nothing failed
  // earlier, so the first cause is the one reported.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  return ok;
}

bool Engine::Screenshot(const std::string& file) {
  FinishWarmingWindow();
  scene_->Layout();
  int w = static_cast<int>(kCanvasWidth), h = static_cast<int>(kCanvasHeight);
  SDL_Texture* target =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    Log(std::string("screenshot: no render target: ") + SDL_GetError());
    return false;
  }
  renderer_->Draw(scene_->root(), target, 1.f, {0, 0});
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  bool ok =
      s && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_DestroyTexture(target);
  std::string error = SDL_GetError();
  if (ok) ok = WritePng(s, file, error);
  if (!ok) Log("screenshot: cannot write " + file + ": " + error);
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace plat
