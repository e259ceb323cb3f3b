#include "platform/threads.h"

#include <SDL.h>

#include <system_error>
#include <utility>

namespace plat {

std::thread StartBeside(std::function<void()> job) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  try {
    return std::thread([job] {
      job();
      // SDL keeps an error text for each thread that set one; only its own threads free it.
      SDL_TLSCleanup();
    });
  } catch (const std::system_error&) {
  }
#endif
  job();
  return {};
}

}  // namespace plat
