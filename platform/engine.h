// The engine: window, input translation and "run one frame". It owns the scene, the renderer
// that draws it and every service the scene's components use. A driver (desktop loop or
// browser animation callback) calls RunOneFrame; nothing in here blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/data_dir.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/settings.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_WindowEvent;
struct SDL_TouchFingerEvent;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace plat {

struct EngineConfig {
  bool headless = false;  // SDL's dummy video driver: no window, drawing still happens
  // 0x0: fit the display, or open as the last window closed when rememberWindow is set.
  int windowWidth = 540, windowHeight = 960;
  bool rememberWindow = false;  // keep the window's size in the settings when it closes
  std::string dataDir;          // settings folder; empty: the per-user data folder
  bool memorySettings = false;  // keep settings in memory only (unit tests)
  uint64_t seed = 0;
  std::string assetsDir;              // empty: found next to the binary
  bool silent = false;                // never open a sound device
  std::string renderer = "software";  // "software" or "opengl" (or "auto": SDL's choice)
  std::string appId = "org.fifty.game";
  std::string storeUrlPrefix;
  bool logUrls = false;  // automation: addresses are logged, not opened
  // A player's window: the pictures and texts the last start drew first are prepared while the
  // window opens, from a list kept in the data folder (kFirstDrawsFile).
  bool prepareFirstScreen = false;
  // Measuring: one stderr line at the first drawn frame, and after this many drawn frames
  // one with the busiest frame, then quit. 0: off.
  int reportFrames = 0;
};

// The list of what a start drew first, in the data folder.
inline constexpr const char* kFirstDrawsFile = "first-screen.txt";

// A run with no window and no sound device, for tests, benchmarks and tools: the canvas at its
// reference size, store and web addresses logged instead of opened. An empty dataDir keeps the
// settings in memory.
EngineConfig HeadlessConfig(const std::string& dataDir = "", uint64_t seed = 1);

struct PixelWarming;

class Engine {
 public:
  // Opens SDL, the window and its renderer and builds the services. Null when any of them
  // cannot start; `error` (when given) then says which and why.
  static std::unique_ptr<Engine> Start(const EngineConfig& cfg, std::string* error = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& scene() { return *scene_; }
  Renderer& renderer() { return *renderer_; }
  // The game's colours for drawing; the next frame is drawn whole with them.
  void SetDrawStyle(const DrawStyle& style);
  Resources& resources() { return *resources_; }
  Audio& audio() { return *audio_; }
  SettingsStore& settings() { return *settings_; }
  Random& random() { return random_; }
  const EngineConfig& config() const { return cfg_; }

  // Steps 1 to 6 of the frame: window events, the scene's frame, drawing if anything changed.
  void RunOneFrame(double dt);
  // On a window taller than the canvas's shape, the bands above and below the canvas become
  // the screen's room: nodes kept at a screen edge (RectTransform::edge) move out into it, and
  // what is left of the bands is cleared to `band` (see-through in the browser, whose page
  // paints under the canvas). Off by default: the bands are the style's letter-box bars.
  void UseScreenRoom(Color band);
  // Draw now, whatever changed (e.g. the window was exposed).
  void ForceRedraw() { forceDraw_ = true; }
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  bool paused() const { return paused_; }
  uint64_t frames() const { return frames_; }
  uint64_t drawn() const { return drawn_; }
  // Drawn frames that redrew only the places that changed.
  uint64_t partialDraws() const { return renderer_->partialDraws(); }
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
  explicit Engine(const EngineConfig& cfg);
  // The steps of Start; each returns the error text, empty when it went well.
  // True when this session has no bus for SDL to reach (none named, none at the usual place).
  static bool NoSessionBus();
  // SDL's start, with the settings store opened and the first screen prepared beside it.
  std::string OpenSdlAndStore();
  // Waits for the first screen's preparing, and gives the environment back its own bus address.
  void FinishPreparing();
  // What SDL reads at its start: hints and environment variables.
  std::string PrepareSdl();
  std::string OpenSdl();
  std::string OpenWindow();
  void PlaceWindow(int& x, int& y);
  std::string OpenRenderer();
  void BuildServices();
  // A software window's pixels are fresh memory, each page faulted in by its first write: a
  // thread of its own takes those faults while the first screen is prepared, the scene built and
  // its textures made, instead of the first frame's clear.
  void StartWarmingWindow();
  // Ends the warming, touching here what the thread has not reached: before anything reads or
  // writes the window's pixels or reads events (a resize replaces the pixels).
  void FinishWarmingWindow();
  // After the first frame: what was prepared and not drawn goes, and the list for the next
  // start is written when it changed.
  void KeepFirstDraws();
  // Input events: one per family.
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleMouseEvent(const SDL_Event& e);
  void HandleFingerEvent(const SDL_TouchFingerEvent& e);
  void HandleKeyEvent(const SDL_KeyboardEvent& e);
  void QueuePointer(PointerPhase phase, Vec2 canvas);
  // What closing the window (or Ctrl+Q) does: keeps the window's size, saves the settings and
  // ends the loop.
  void Quit();
  void ViewTransform(float& scale, Vec2& offset) const;
  // The scene's and the renderer's room, from the window's shape as it is now.
  void UpdateRoom();
  void ReadEvents();
  // The frame after its events: the scene moves on and, when anything changed, is drawn.
  void AdvanceAndDraw(double dt, uint64_t start);
  void ReportFrame(uint64_t start);

  EngineConfig cfg_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<SettingsStore> settings_;
  double saveRetryIn_ = 0;  // seconds until a save that waits (on a lock, on room) is tried again
  Random random_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Renderer> renderer_;
  uint64_t frames_ = 0, drawn_ = 0;
  double busiest_ = 0, drawnSeconds_ = 0;  // for reportFrames
  bool quit_ = false, paused_ = false, forceDraw_ = true;
  bool mouseDown_ = false;
  bool useRoom_ = false;
  Color roomBand_;
  bool noSessionBus_ = false;  // the bus address is SDL's own, for its start only
  std::string assetsDir_;
  std::string firstDrawsFile_;  // empty: nothing is prepared or kept
  FirstDraws firstDrawsRead_;
  PreparedDraws prepared_;
  std::thread preparing_;
  std::atomic<bool> preparingDone_{false};
  std::unique_ptr<PixelWarming> warming_;
};

// Writes a PNG of the surface, checking that every byte reached the file; on failure `error`
// says why.
bool WritePng(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace plat
