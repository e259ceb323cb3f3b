// The engine: window, renderer, drawing of the scene, input translation and "run one frame".
// It owns the scene and every service the scene's components use. A driver (desktop loop or
// browser animation callback) calls RunOneFrame; nothing in here blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/settings.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;

namespace plat {

struct EngineConfig {
  bool headless = false;  // SDL's dummy video driver: no window, drawing still happens
  int windowWidth = 540, windowHeight = 960;
  std::string dataDir;          // settings folder; empty: the per-user data folder
  bool memorySettings = false;  // keep settings in memory only (unit tests)
  uint64_t seed = 0;
  std::string assetsDir;              // empty: found next to the binary
  bool silent = false;                // never open a sound device
  std::string renderer = "software";  // "software" or "opengl" (or "auto": SDL's choice)
  std::string appId = "org.fifty.game";
  std::string storeUrlPrefix;
  bool logUrls = false;  // automation: addresses are logged, not opened
  // Measuring: one stderr line at the first drawn frame, and after this many drawn frames
  // one with the busiest frame, then quit. 0: off.
  int reportFrames = 0;
};

// A run with no window and no sound device, for tests, benchmarks and tools: the canvas at its
// reference size, store and web addresses logged instead of opened. An empty dataDir keeps the
// settings in memory.
EngineConfig HeadlessConfig(const std::string& dataDir = "", uint64_t seed = 1);

class Engine {
 public:
  explicit Engine(const EngineConfig& cfg);
  ~Engine();
  Engine(const Engine&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  Scene& scene() { return *scene_; }
  Resources& resources() { return *resources_; }
  Audio& audio() { return *audio_; }
  SettingsStore& settings() { return *settings_; }
  Random& random() { return random_; }
  const EngineConfig& config() const { return cfg_; }

  // Steps 1 to 6 of the frame: window events, the scene's frame, drawing if anything changed.
  void RunOneFrame(double dt);
  // Draw now, whatever changed (e.g. the window was exposed).
  void ForceRedraw() { forceDraw_ = true; }
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  bool paused() const { return paused_; }
  uint64_t frames() const { return frames_; }
  uint64_t drawn() const { return drawn_; }
  // Drawn frames that redrew only the places that changed.
  uint64_t partialDraws() const { return partialDraws_; }
  // Seconds until the scene needs a frame (negative: now); the desktop driver sleeps that long.
  double IdleFor() const;
  // What the window shows now, as RGBA pixels (tests compare partial and full redraws).
  std::vector<uint32_t> WindowPixels(int& width, int& height);
  // Writes a PNG of the whole canvas at its reference size.
  bool Screenshot(const std::string& file);
  // Feeds one SDL event (the drivers and tests use it).
  void HandleEvent(const SDL_Event& e);
  // The window's width in pixels, and pixels per window point (above 1 on a high-density
  // screen or a phone's browser).
  int PixelWidth() const;
  float PixelRatio() const;
  // Window pixel to reference canvas pixel.
  Vec2 WindowToCanvas(float px, float py) const;
  std::string rendererName() const;

 private:
  // One copy of a texture, as drawn: the frame is first listed, then played.
  struct DrawItem {
    SDL_Texture* texture = nullptr;
    uint64_t content = 0;       // what is in the texture: same content, same id
    Rect dst;                   // window pixels, top-left corner and size
    uint32_t mod = 0xFFFFFFFF;  // colour and alpha modulation, RGBA
    float angle = 0;
    bool rotated = false, flipped = false;
    bool solid = false;  // a plain rectangle, filled rather than copied
    bool exact = false;  // lands on whole pixels at its own size: safe to draw clipped
    bool operator==(const DrawItem& o) const;
  };
  // full: draw everything; otherwise a software window redraws only where this frame's list
  // differs from the one on screen. Returns false when nothing had to be drawn.
  bool Draw(SDL_Texture* target, float scale, Vec2 offset, int outW, int outH, bool full = true);
  void DrawNode(Node* n, const Affine& parentWorld, float parentAlpha, float scale, Vec2 offset);
  void Emit(const DrawItem& item) { items_.push_back(item); }
  void Play(const SDL_Rect& clip);
  void ViewTransform(float& scale, Vec2& offset) const;
  void ReportFrame(uint64_t start);
  // Software renderer: a picture drawn at a steady size other than its own is scaled once, not
  // every frame (SDL scales through scratch surfaces). Null until the size has held for two
  // drawn frames, so tweens do not fill the cache.
  SDL_Texture* ScaledCopy(SDL_Texture* source, int w, int h);
  void BuildScaledCopies();
  void DropScaledCopies();

  EngineConfig cfg_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* white_ = nullptr;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<SettingsStore> settings_;
  Random random_;
  std::unique_ptr<Scene> scene_;
  struct ScaledKey {
    SDL_Texture* source;
    int w, h;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const {
      return std::hash<const void*>()(k.source) ^ (static_cast<size_t>(k.w) << 20) ^
             static_cast<size_t>(k.h);
    }
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    uint64_t lastDrawn = 0;
  };
  bool software_ = false;
  std::vector<DrawItem> items_;       // the frame being drawn
  std::vector<DrawItem> shownItems_;  // what the window shows now
  bool windowShown_ = false;
  uint64_t partialDraws_ = 0;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  std::unordered_map<ScaledKey, uint64_t, ScaledKeyHash> asked_;  // key: drawn frame + 1
  std::vector<ScaledKey> toScale_;
  size_t scaledBytes_ = 0;
  uint64_t frames_ = 0, drawn_ = 0;
  double busiest_ = 0, drawnSeconds_ = 0;  // for reportFrames
  bool quit_ = false, paused_ = false, forceDraw_ = true;
  bool mouseDown_ = false;
};

// The per-user data folder for settings (SDL_GetPrefPath).
std::string DefaultDataDir();

}  // namespace plat
