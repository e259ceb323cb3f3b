// Drivers call the engine's "run one frame". The desktop driver loops, paces itself to 60 frames
// a second while anything moves and sleeps in SDL_WaitEvent while the screen is still; the
// browser driver is called by the page's animation callback and never blocks.
#pragma once

#include <functional>
#include <string>

namespace plat {

class Engine;

// Runs until the window is closed or the engine is asked to quit.
void RunDesktop(Engine& engine);
// Hands the loop to the browser; returns at once. beforeFrame runs first in every callback
// that runs a frame. A still screen returns from the callback without touching the scene.
void RunBrowser(Engine& engine, std::function<void()> beforeFrame = {});

// Calls start once the settings folder dir can be read. On the desktop that is at once; in the
// browser dir is an IndexedDB-backed folder whose saved files are loaded first (start also
// runs, with an empty folder, when the browser keeps no storage).
void WhenStorageReady(const std::string& dir, std::function<void()> start);

// A short buzz of ms milliseconds where the device has one (a phone's browser); nothing
// elsewhere.
void Vibrate(int ms);

}  // namespace plat
