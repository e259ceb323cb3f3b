/*
 * Fills a table of mixer functions once and hands out the same pointer from then on. The browser
 * build takes the addresses of linked functions; elsewhere the library is opened by name and its
 * functions are looked up. A failure gives null and is not retried, so callers must test the
 * pointer.
 */
#include "platform/mixer.h"

#include <SDL_mixer.h>

#include <string>

#include "platform/log.h"

namespace plat {
namespace {
#ifdef __EMSCRIPTEN__
const MixerApi* Load() {
  // Positional: the order must match the fields of MixerApi.
  static const MixerApi api{Mix_OpenAudio,        Mix_CloseAudio,  Mix_AllocateChannels,
                            Mix_QuerySpec,        Mix_LoadWAV_RW,  Mix_FreeChunk,
                            Mix_PlayChannelTimed, Mix_HaltChannel, Mix_Volume,
                            Mix_Playing,          Mix_Pause,       Mix_Resume};
  return &api;
}
#else
template <typename F>
bool Bind(void* lib, const char* name, F& fn, std::string& missing) {
  // The cast takes its type from the field; nothing checks it against the library's real
  // signature.
  fn = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  // Collects the names so that one log line can report them all.
  if (!fn) missing += std::string(missing.empty() ? "" : ", ") + name;
  return fn != nullptr;
}

const MixerApi* Load() {
  static MixerApi api;
  void* lib = nullptr;
  for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
    if ((lib = SDL_LoadObject(name))) break;
  if (!lib) {
    Log(std::string("audio: no sound mixer library (") + SDL_GetError() + "), sound is off");
    return nullptr;
  }
  std::string missing;
  Bind(lib, "Mix_OpenAudio", api.OpenAudio, missing);
  Bind(lib, "Mix_CloseAudio", api.CloseAudio, missing);
  Bind(lib, "Mix_AllocateChannels", api.AllocateChannels, missing);
  Bind(lib, "Mix_QuerySpec", api.QuerySpec, missing);
  Bind(lib, "Mix_LoadWAV_RW", api.LoadWAV_RW, missing);
  Bind(lib, "Mix_FreeChunk", api.FreeChunk, missing);
  Bind(lib, "Mix_PlayChannelTimed", api.PlayChannelTimed, missing);
  Bind(lib, "Mix_HaltChannel", api.HaltChannel, missing);
  Bind(lib, "Mix_Volume", api.Volume, missing);
  Bind(lib, "Mix_Playing", api.Playing, missing);
  Bind(lib, "Mix_Pause", api.Pause, missing);
  Bind(lib, "Mix_Resume", api.Resume, missing);
  if (!missing.empty()) {
    Log("audio: the sound mixer library lacks " + missing + ", sound is off");
    // The pointers already stored in api are dead after this; returning null keeps them from being
    // used.
    SDL_UnloadObject(lib);
    return nullptr;
  }
  return &api;  // kept loaded for the rest of the run
}
#endif
}  // namespace

const MixerApi* Mixer() {
  // A local static is initialized once even when several threads call at the same time; the others
  // wait.
  static const MixerApi* api = Load();
  return api;
}

}  // namespace plat
