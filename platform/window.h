// The desktop window: the size it opens at and its icon. A first window fits the screen it
// opens on; later ones open at the size the last one was closed at.
#pragma once

#include <string>

struct SDL_Window;

namespace plat {

class SettingsStore;

// SDL keeps a window at least this big; the largest a window may be asked for.
constexpr int kMinWindowWidth = 180, kMinWindowHeight = 320, kMaxWindowSide = 8192;
// The designed size, shown whole where the screen has room for it.
constexpr int kDefaultWindowWidth = 540, kDefaultWindowHeight = 960;
// Window manager frames are only known once a window is shown: this much is kept free for
// the title bar before then.
constexpr int kTitleBarAllowance = 40;

// Settings keys of the size the window was last closed at.
inline const char* const kWindowWidthKey = "windowWidth";
inline const char* const kWindowHeightKey = "windowHeight";

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

// The size a window opens at on a display whose usable area (without panels and docks) is
// `usable`, with `titleBar` pixels of frame above it. With no remembered size: the designed
// size where it fits, else the largest 9:16 size that does. A remembered size is kept as the
// player left it, shrunk (keeping its shape) where the display is smaller. Never below the
// minimum, even on a display too small for it.
WindowSize FitWindow(WindowSize usable, int titleBar, WindowSize remembered = {});

// The remembered size in the store, or 0x0.
WindowSize RememberedWindowSize(const SettingsStore& settings);
// Keeps the window's size for the next start, unless it is maximized or full screen (a
// maximized size is the screen's, not one the player chose). Does not save the store.
void RememberWindowSize(SDL_Window* window, SettingsStore& settings);

// Sets the title bar and task list icon from a PNG; logs and goes on without one.
void SetWindowIcon(SDL_Window* window, const std::string& pngFile);

}  // namespace plat
