/*
 * Works out an opening size that fits the display and carries the window's size from one run to
 * the next through two settings keys. RememberWindowSize stores it, RememberedWindowSize reads it
 * back, and FitWindow shrinks it where needed. Plausible is applied on both storing and fitting,
 * so a size out of range counts as none.
 */
#include "platform/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/settings.h"

namespace plat {
namespace {
bool Plausible(WindowSize s) {
  return s.w >= kMinWindowWidth && s.h >= kMinWindowHeight && s.w <= kMaxWindowSide &&
         s.h <= kMaxWindowSide;
}

WindowSize AtLeastMinimum(WindowSize s) {
  return {std::max(s.w, kMinWindowWidth), std::max(s.h, kMinWindowHeight)};
}
}  // namespace

WindowSize FitWindow(WindowSize usable, int titleBar, WindowSize remembered) {
  bool haveRemembered = Plausible(remembered);
  WindowSize room{usable.w, usable.h - std::max(titleBar, 0)};
  // A display that reports nothing useful: the size the game would have had anyway.
  if (usable.w <= 0 || usable.h <= 0)
    return haveRemembered ? remembered : WindowSize{kDefaultWindowWidth, kDefaultWindowHeight};
  if (haveRemembered) {
    // The smaller ratio keeps the shape and 1.0 stops any growth: 1000x1600 in a room of 1200x800
    // gives k = 0.5, so 500x800.
    double k = std::min({1.0, static_cast<double>(room.w) / remembered.w,
                         static_cast<double>(room.h) / remembered.h});
    return AtLeastMinimum({static_cast<int>(remembered.w * k), static_cast<int>(remembered.h * k)});
  }
  if (kDefaultWindowWidth <= room.w && kDefaultWindowHeight <= room.h)
    return {kDefaultWindowWidth, kDefaultWindowHeight};
  // Whole pixels: the width from the height the room allows, then the height from the width.
  int w = std::min(room.w, room.h * 9 / 16);
  // A room of 1366x728 gives w = 409 and a height of 727.
  return AtLeastMinimum({w, w * 16 / 9});
}

WindowSize RememberedWindowSize(const SettingsStore& settings) {
  // Missing keys read as 0, which Plausible rejects, so FitWindow treats it as a first start.
  return {settings.Get(kWindowWidthKey, 0), settings.Get(kWindowHeightKey, 0)};
}

void RememberWindowSize(SDL_Window* window, SettingsStore& settings) {
  if (!window) return;
  Uint32 flags = SDL_GetWindowFlags(window);
  // Returning here, also when minimized, leaves the size stored earlier in place.
  if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
  WindowSize s;
  SDL_GetWindowSize(window, &s.w, &s.h);
  if (!Plausible(s)) return;
  settings.Set(kWindowWidthKey, s.w);
  settings.Set(kWindowHeightKey, s.h);
}

void SetWindowIcon(SDL_Window* window, const std::string& pngFile) {
  if (!window) return;
  SDL_Surface* icon = IMG_Load(pngFile.c_str());
  if (!icon) {
    Log("window: no icon (" + pngFile + ": " + IMG_GetError() + ")");
    return;
  }
  SDL_SetWindowIcon(window, icon);
  // SDL keeps its own copy of the icon, so the surface can go now.
  SDL_FreeSurface(icon);
}

}  // namespace plat
