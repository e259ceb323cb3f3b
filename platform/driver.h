// Drivers call the engine's "run one frame". The desktop driver loops, paces itself to 60 frames
// a second while anything moves and sleeps in SDL_WaitEvent while the screen is still; the
// browser driver is called by the page's animation callback and never blocks.
#pragma once

#include <functional>

namespace plat {

class Engine;

// Runs until the window is closed or the engine is asked to quit.
void RunDesktop(Engine& engine);
// Hands the loop to the browser; returns at once. beforeFrame runs first in every callback.
void RunBrowser(Engine& engine, std::function<void()> beforeFrame = {});

}  // namespace plat
