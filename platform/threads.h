#pragma once

#include <functional>
#include <thread>

namespace plat {

// Starts job on a thread of its own and returns it for the caller to join. Where no thread can
// start (none in a browser build without threads, or the system refuses one) the job runs here
// before the return, and the thread returned is not joinable.
std::thread StartBeside(std::function<void()> job);

}  // namespace plat
