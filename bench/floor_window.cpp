// The least a program linked like the game can do: load the same libraries, open a 540x960
// software window and present one cleared frame. The game's start is measured against it
// (bench/measure_window.sh); it prints its present like `fifty --frame-report 1`.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "box2d/box2d.h"

int main(int argc, char** argv) {
  // One call into each library keeps it among those the program loads, as the game does.
  if (argc > 1 && std::strcmp(argv[1], "--versions") == 0) {
    std::printf("SDL_image %d.%d, SDL_ttf %d.%d, SQLite %s, Box2D %d.%d\n",
                IMG_Linked_Version()->major, IMG_Linked_Version()->minor,
                TTF_Linked_Version()->major, TTF_Linked_Version()->minor, sqlite3_libversion(),
                b2_version.major, b2_version.minor);
    return 0;
  }
  // What the game sets for its own start as well (platform/engine.cpp): no Compose table, no
  // frame buffer through OpenGL, and no bus started where the session has none.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "floor: SDL cannot start: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 960, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "floor: no window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 22, 60, 74, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  double epoch =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "floor: first frame drawn at %.6f\n", epoch);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
