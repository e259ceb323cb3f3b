#include "platform/engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace plat {
namespace {
constexpr size_t kTextCacheLimit = 600;
// Scaled copies save rescaling the art drawn many times (buttons, icons, keys) and, for a
// full-screen background, let a software window redraw only the places that changed: a
// clipped scaled copy does not land on the same pixels as an unclipped one.
constexpr size_t kScaledCopyMaxBytes = 4 << 20;
constexpr size_t kScaledBytesLimit = 12 << 20;
constexpr uint64_t kScaledKeepFrames = 600;  // unused this many drawn frames: dropped
}  // namespace

std::string DefaultDataDir() {
  std::string dir;
  if (char* p = SDL_GetPrefPath("fifty", "fifty")) {
    dir = p;
    SDL_free(p);
  }
  return dir;
}

EngineConfig HeadlessConfig(const std::string& dataDir, uint64_t seed) {
  EngineConfig cfg;
  cfg.headless = true;
  cfg.silent = true;
  cfg.windowWidth = static_cast<int>(kCanvasWidth);
  cfg.windowHeight = static_cast<int>(kCanvasHeight);
  cfg.dataDir = dataDir;
  cfg.memorySettings = dataDir.empty();
  cfg.seed = seed;
  cfg.logUrls = true;
  return cfg;
}

Engine::Engine(const EngineConfig& cfg) : cfg_(cfg), random_(cfg.seed) {
  if (cfg.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  }
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log(std::string("engine: SDL cannot start: ") + SDL_GetError());
    return;
  }
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg.headless) flags |= SDL_WINDOW_HIDDEN;
  if (cfg.renderer == "opengl") SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  // Left alone, SDL shows a software-drawn window through an OpenGL texture: it loads Mesa
  // (about 130 ms and 90 MB under llvmpipe) only to copy pixels to the screen.
  if (cfg.renderer == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow("Fifty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             cfg.windowWidth, cfg.windowHeight, flags);
  if (!window_) {
    Log(std::string("engine: cannot open a window: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  Uint32 rflags = cfg.renderer == "software" || cfg.headless ? SDL_RENDERER_SOFTWARE : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Log(std::string("engine: no renderer: ") + SDL_GetError());
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    white_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
  }
  resources_ = std::make_unique<Resources>(renderer_, FindAssetsDir(cfg.assetsDir));
  audio_ = std::make_unique<Audio>(cfg.silent || cfg.headless);
  std::string dataDir = cfg.memorySettings    ? ""
                        : cfg.dataDir.empty() ? DefaultDataDir()
                                              : cfg.dataDir;
  settings_ = std::make_unique<SettingsStore>(dataDir);
  scene_ = std::make_unique<Scene>();
  Services& s = scene_->services();
  s.resources = resources_.get();
  s.audio = audio_.get();
  s.settings = settings_.get();
  s.random = &random_;
  s.appId = cfg.appId;
  bool logOnly = cfg.logUrls;
  s.openUrl = [logOnly](const std::string& url) {
    if (logOnly) {
      Log("open address: " + url);
      return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log("cannot open address " + url + ": " + SDL_GetError());
  };
}

Engine::~Engine() {
  DropScaledCopies();
  scene_.reset();
  resources_.reset();
  audio_.reset();
  settings_.reset();
  if (white_) SDL_DestroyTexture(white_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

std::string Engine::rendererName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
  return "none";
}

void Engine::ViewTransform(float& scale, Vec2& offset) const {
  int w = cfg_.windowWidth, h = cfg_.windowHeight;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
  offset = {(w - kCanvasWidth * scale) / 2, (h - kCanvasHeight * scale) / 2};
}

int Engine::PixelWidth() const {
  int w = cfg_.windowWidth, h = cfg_.windowHeight;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

float Engine::PixelRatio() const {
#ifdef __EMSCRIPTEN__
  return static_cast<float>(emscripten_get_device_pixel_ratio());
#else
  int ww = 0, wh = 0;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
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
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &rw, &rh);
  float kx = ww > 0 ? static_cast<float>(rw) / ww : 1,
        ky = wh > 0 ? static_cast<float>(rh) / wh : 1;
  return {(px * kx - off.x) / scale, (py * ky - off.y) / scale};
}

void Engine::HandleEvent(const SDL_Event& e) {
  auto pointer = [&](PointerPhase ph, Vec2 canvas) {
    InputEvent ie;
    ie.kind = InputEvent::kPointer;
    ie.phase = ph;
    ie.screen = canvas;
    scene_->Queue(ie);
  };
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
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
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = true;
        pointer(PointerPhase::kDown, WindowToCanvas(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        pointer(PointerPhase::kMove, WindowToCanvas(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = false;
        pointer(PointerPhase::kUp, WindowToCanvas(e.button.x, e.button.y));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = cfg_.windowWidth, wh = cfg_.windowHeight;
      if (window_) SDL_GetWindowSize(window_, &ww, &wh);
      Vec2 c = WindowToCanvas(e.tfinger.x * ww, e.tfinger.y * wh);
      PointerPhase ph = e.type == SDL_FINGERDOWN ? PointerPhase::kDown
                        : e.type == SDL_FINGERUP ? PointerPhase::kUp
                                                 : PointerPhase::kMove;
      pointer(ph, c);
      break;
    }
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      SDL_Keycode k = e.key.keysym.sym;
      std::string name = k == SDLK_AC_BACK ? "escape" : SDL_GetKeyName(k);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      InputEvent ie;
      ie.kind = InputEvent::kKey;
      ie.key = name;
      scene_->Queue(ie);
      break;
    }
    default:
      break;
  }
}

double Engine::IdleFor() const {
  if (forceDraw_) return -1;
  if (paused_) return 1e18;
  return scene_->NextWake();
}

void Engine::RunOneFrame(double dt) {
  if (!ok()) return;
  Uint64 start = cfg_.reportFrames > 0 ? SDL_GetPerformanceCounter() : 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  scene_->Advance(dt);
  ++frames_;
  bool dirty = scene_->TakeDirty();
  if (paused_) return;  // nothing is drawn while the window is away
  if (dirty || forceDraw_) {
    bool forced = forceDraw_;
    forceDraw_ = false;
    float scale;
    Vec2 off;
    ViewTransform(scale, off);
    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!Draw(nullptr, scale, off, w, h, forced)) return;  // the window already shows it
    SDL_RenderPresent(renderer_);
    ++drawn_;
    if (cfg_.reportFrames > 0) ReportFrame(start);
  }
}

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

SDL_Texture* Engine::ScaledCopy(SDL_Texture* source, int w, int h) {
  if (static_cast<size_t>(w) * h * 4 > kScaledCopyMaxBytes) return nullptr;
  ScaledKey key{source, w, h};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastDrawn = drawn_;
    return it->second.texture;
  }
  uint64_t& asked = asked_[key];
  if (asked == drawn_) toScale_.push_back(key);  // asked in the frame before as well
  asked = drawn_ + 1;
  return nullptr;
}

void Engine::BuildScaledCopies() {
  std::erase_if(asked_, [&](const auto& a) { return a.second < drawn_; });
  std::erase_if(scaled_, [&](auto& e) {
    if (e.second.lastDrawn + kScaledKeepFrames >= drawn_) return false;
    scaledBytes_ -= static_cast<size_t>(e.first.w) * e.first.h * 4;
    SDL_DestroyTexture(e.second.texture);
    return true;
  });
  if (toScale_.empty()) return;
  for (const ScaledKey& k : toScale_) {
    size_t bytes = static_cast<size_t>(k.w) * k.h * 4;
    if (scaledBytes_ + bytes > kScaledBytesLimit) break;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, k.w, k.h);
    if (!t || SDL_SetRenderTarget(renderer_, t) != 0) {
      if (t) SDL_DestroyTexture(t);
      break;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copy the pixels, alpha included, through the same linear scaling the frame would use.
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetTextureBlendMode(k.source, &blend);
    SDL_GetTextureColorMod(k.source, &r, &g, &b);
    SDL_GetTextureAlphaMod(k.source, &a);
    SDL_SetTextureBlendMode(k.source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(k.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(k.source, 255);
    SDL_RenderCopy(renderer_, k.source, nullptr, nullptr);
    SDL_SetTextureBlendMode(k.source, blend);
    SDL_SetTextureColorMod(k.source, r, g, b);
    SDL_SetTextureAlphaMod(k.source, a);
    SDL_SetTextureBlendMode(t, blend);
    scaled_[k] = {t, drawn_};
    scaledBytes_ += bytes;
  }
  toScale_.clear();
  SDL_SetRenderTarget(renderer_, nullptr);
}

void Engine::DropScaledCopies() {
  for (auto& [k, e] : scaled_) SDL_DestroyTexture(e.texture);
  scaled_.clear();
  asked_.clear();
  toScale_.clear();
  scaledBytes_ = 0;
}

bool Engine::DrawItem::operator==(const DrawItem& o) const {
  return content == o.content && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
         dst.h == o.dst.h && mod == o.mod && angle == o.angle && rotated == o.rotated &&
         flipped == o.flipped;
}

namespace {
// Window pixels an item can touch: a turned copy reaches out to its half diagonal.
SDL_Rect Reach(const Rect& d, bool rotated) {
  float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
  float hx = d.w / 2, hy = d.h / 2;
  if (rotated) hx = hy = std::sqrt(hx * hx + hy * hy);
  int x0 = static_cast<int>(std::floor(cx - hx)) - 1,
      y0 = static_cast<int>(std::floor(cy - hy)) - 1;
  int x1 = static_cast<int>(std::ceil(cx + hx)) + 1, y1 = static_cast<int>(std::ceil(cy + hy)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

void Grow(SDL_Rect& acc, bool& any, const SDL_Rect& r) {
  if (!any) {
    acc = r;
    any = true;
  } else {
    SDL_UnionRect(&acc, &r, &acc);
  }
}

uint64_t Mix(uint64_t h, uint64_t v) {
  return (h ^ v) * 0x100000001b3ull;
}
}  // namespace

bool Engine::Draw(SDL_Texture* target, float scale, Vec2 offset, int outW, int outH, bool full) {
  // Each text colour is a texture of its own; a colour tween must not fill memory with them.
  resources_->TrimTextCache(kTextCacheLimit);
  if (software_) BuildScaledCopies();
  items_.clear();
  DrawNode(scene_->root(), Affine{}, 1.f, scale, offset);

  SDL_Rect canvasClip{static_cast<int>(std::floor(offset.x)),
                      static_cast<int>(std::floor(offset.y)),
                      static_cast<int>(std::ceil(kCanvasWidth * scale)),
                      static_cast<int>(std::ceil(kCanvasHeight * scale))};
  // A software window keeps its pixels between frames: only the places where the list of
  // copies changed are drawn again (a pressed button, a tweened mark), not the whole screen.
  bool partial = !full && target == nullptr && software_ && windowShown_;
  SDL_Rect region = canvasClip;
  if (partial) {
    bool any = false;
    size_t n = std::max(items_.size(), shownItems_.size());
    for (size_t i = 0; i < n; ++i) {
      bool inNew = i < items_.size(), inOld = i < shownItems_.size();
      if (inNew && inOld && items_[i] == shownItems_[i]) continue;
      if (inNew) Grow(region, any, Reach(items_[i].dst, items_[i].rotated));
      if (inOld) Grow(region, any, Reach(shownItems_[i].dst, shownItems_[i].rotated));
    }
    if (!any) return false;
    if (!SDL_IntersectRect(&region, &canvasClip, &region)) return false;
    for (const DrawItem& it : items_) {
      SDL_Rect reach = Reach(it.dst, it.rotated);
      if (!it.exact && SDL_HasIntersection(&reach, &region)) {
        partial = false;  // a scaled or turned copy cut by the clip would not match
        region = canvasClip;
        break;
      }
    }
  }
  SDL_SetRenderTarget(renderer_, target);
  if (!partial) {
    SDL_SetRenderDrawColor(renderer_, 12, 34, 44, 255);  // letter-box bars
    SDL_RenderClear(renderer_);
  }
  SDL_RenderSetClipRect(renderer_, &region);
  SDL_FRect canvas{offset.x, offset.y, kCanvasWidth * scale, kCanvasHeight * scale};
  SDL_SetRenderDrawColor(renderer_, 22, 60, 74, 255);
  // Opaque: with blending on, the software renderer blends every pixel of this fill.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &canvas);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Play(region);
  SDL_RenderSetClipRect(renderer_, nullptr);
  (void)outW;
  (void)outH;
  if (target == nullptr) {
    shownItems_.swap(items_);
    windowShown_ = true;
    if (partial) ++partialDraws_;
  }
  return true;
}

void Engine::Play(const SDL_Rect& clip) {
  for (const DrawItem& it : items_) {
    SDL_Rect reach = Reach(it.dst, it.rotated);
    if (!SDL_HasIntersection(&reach, &clip)) continue;
    SDL_SetTextureColorMod(it.texture, static_cast<Uint8>(it.mod >> 24),
                           static_cast<Uint8>(it.mod >> 16), static_cast<Uint8>(it.mod >> 8));
    SDL_SetTextureAlphaMod(it.texture, static_cast<Uint8>(it.mod));
    SDL_FRect d{it.dst.x, it.dst.y, it.dst.w, it.dst.h};
    if (it.solid) {
      SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(it.mod >> 24),
                             static_cast<Uint8>(it.mod >> 16), static_cast<Uint8>(it.mod >> 8),
                             static_cast<Uint8>(it.mod));
      SDL_RenderFillRectF(renderer_, &d);
      continue;
    }
    // The software renderer's rotating copy goes through scratch surfaces: use it only
    // when something is turned or mirrored.
    if (!it.rotated && !it.flipped)
      SDL_RenderCopyF(renderer_, it.texture, nullptr, &d);
    else
      SDL_RenderCopyExF(renderer_, it.texture, nullptr, &d, it.angle, nullptr,
                        it.flipped ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
}

void Engine::DrawNode(Node* n, const Affine& parentWorld, float parentAlpha, float scale,
                      Vec2 offset) {
  if (!n->activeSelf()) return;
  float alpha = parentAlpha * n->alpha;
  if (alpha <= 0.001f) return;
  Affine world = n->parent() ? parentWorld * n->LocalMatrix() : n->LocalMatrix();
  Rect lr = n->LocalRect();
  Vec2 centreWorld = world.Apply({lr.x + lr.w / 2, lr.y + lr.h / 2});
  Vec2 ws = world.ScaleOf();
  Vec2 cs = WorldToScreen(centreWorld) * scale + offset;
  float angle = -world.RotationDegrees();

  if (n->image && n->image->enabled) {
    const Image& im = *n->image;
    Color c = im.color;
    if (n->button) {
      if (!n->button->interactable)
        c = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a * 0.8f};
      else if (n->button->pressed)
        c = {c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a};
    }
    float w = lr.w * ws.x * scale, h = lr.h * ws.y * scale;
    SDL_Texture* tex = im.sprite ? resources_->Texture(*im.sprite) : white_;
    if (im.sprite && im.preserveAspect && im.sprite->width > 0 && im.sprite->height > 0) {
      float k = std::min(w / im.sprite->width, h / im.sprite->height);
      w = im.sprite->width * k;
      h = im.sprite->height * k;
    }
    if (tex && c.a * alpha > 0.001f) {
      bool plain = !world.Flipped() && std::fabs(angle) < 0.01f;
      SDL_FRect dst{cs.x - w / 2, cs.y - h / 2, w, h};
      // The software renderer truncates the size as well: the copy is drawn pixel for pixel.
      int iw = static_cast<int>(w), ih = static_cast<int>(h);
      if (software_ && plain && im.sprite && !im.sprite->placeholder && iw > 0 && ih > 0 &&
          (iw != im.sprite->width || ih != im.sprite->height)) {
        if (SDL_Texture* copy = ScaledCopy(tex, iw, ih)) {
          tex = copy;
          dst.w = static_cast<float>(iw);
          dst.h = static_cast<float>(ih);
        }
      }
      auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255); };
      DrawItem item;
      item.texture = tex;
      item.content = im.sprite ? reinterpret_cast<uintptr_t>(im.sprite) : 1;
      item.dst = {dst.x, dst.y, dst.w, dst.h};
      item.mod = ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | ch(c.a * alpha);
      item.angle = angle;
      item.rotated = !plain && std::fabs(angle) >= 0.01f;
      item.flipped = world.Flipped();
      int tw = 0, th = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
      item.solid = tex == white_ && !item.rotated && !item.flipped;
      item.exact = item.solid || (!item.rotated && !item.flipped && static_cast<int>(dst.w) == tw &&
                                  static_cast<int>(dst.h) == th);
      Emit(item);
    }
  }
  if (n->text && n->text->enabled && !n->text->text.empty()) {
    const Text& t = *n->text;
    int px = static_cast<int>(std::lround(t.fontSize * ws.y * scale));
    int wrap = static_cast<int>(lr.w * ws.x * scale);
    auto rgba = [](Color c) {
      auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255); };
      return ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | ch(c.a);
    };
    if (auto* tt = resources_->GetText(t.text, px, t.bold, std::max(8, wrap), rgba(t.color))) {
      float w = static_cast<float>(tt->width), h = static_cast<float>(tt->height);
      float boxW = lr.w * ws.x * scale;
      float x = t.align == HAlign::kLeft    ? cs.x - boxW / 2
                : t.align == HAlign::kRight ? cs.x + boxW / 2 - w
                                            : cs.x - w / 2;
      SDL_FRect dst{x, cs.y - h / 2, w, h};
      // The text's own colour and alpha are in the texture; only fades modulate it.
      Uint8 fade = static_cast<Uint8>(std::clamp(alpha, 0.f, 1.f) * 255);
      uint64_t key = std::hash<std::string>{}(t.text);
      key = Mix(Mix(Mix(key, static_cast<uint64_t>(px)), static_cast<uint64_t>(wrap)), t.bold);
      auto blit = [&](const Resources::TextTexture* tex, uint32_t colour, float dx, float dy) {
        if (!tex) return;
        DrawItem item;
        item.texture = tex->texture;
        item.content = Mix(key, colour) | 1ull << 63;  // never a sprite's address
        item.dst = {dst.x + dx, dst.y + dy, dst.w, dst.h};
        item.mod = 0xFFFFFF00u | fade;
        item.angle = angle;
        item.rotated = std::fabs(angle) >= 0.01f;
        item.exact = !item.rotated;
        Emit(item);
      };
      if (t.outline.a > 0)
        blit(resources_->GetText(t.text, px, t.bold, std::max(8, wrap), rgba(t.outline)),
             rgba(t.outline), 0, std::max(1.f, 3 * scale));
      blit(tt, rgba(t.color), 0, 0);
    }
  }
  for (auto& c : n->children()) DrawNode(c.get(), world, alpha, scale, offset);
}

std::vector<uint32_t> Engine::WindowPixels(int& width, int& height) {
  width = height = 0;
  if (!ok() || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return {};
  std::vector<uint32_t> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  SDL_SetRenderTarget(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, px.data(), width * 4) != 0)
    px.clear();
  return px;
}

bool Engine::Screenshot(const std::string& file) {
  if (!ok()) return false;
  scene_->Layout();
  int w = static_cast<int>(kCanvasWidth), h = static_cast<int>(kCanvasHeight);
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    Log(std::string("screenshot: no render target: ") + SDL_GetError());
    return false;
  }
  Draw(target, 1.f, {0, 0}, w, h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels,
                                      s->pitch) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_DestroyTexture(target);
  if (ok) ok = IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) Log("screenshot: cannot write " + file + ": " + SDL_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace plat
