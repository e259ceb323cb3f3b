#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace plat {
namespace {
bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0)
    return true;
  // No usable card: fall back to the dummy driver so the mixer still works, silently.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
    Log("audio: no sound device, playing silently");
    return true;
  }
  Log(std::string("audio: no audio output (") + Mix_GetError() + "), sound is off");
  return false;
}

void LoadChunk(Clip& c) {
  c.chunk = Mix_LoadWAV(c.path.c_str());
  if (!c.chunk) Log("audio: cannot load " + c.path + ": " + Mix_GetError());
}

#ifdef __EMSCRIPTEN__
// A browser keeps sound suspended until the first touch, click or key, and opening the device
// at start-up costs the first frame tens of milliseconds (the browser's audio service starts).
// So the device opens inside that first gesture (where the browser lets the sound start at
// once); the output takes it over at its next call and loads its clips then. Plays before
// that are dropped: the game plays nothing before the first touch anyway.
enum class WebDevice { kWaiting, kOpen, kFailed };
WebDevice g_webDevice = WebDevice::kWaiting;

EM_JS(void, fifty_audio_wait_for_gesture, (), {
  var events = [ "touchend", "mouseup", "keydown" ];
  function gesture() {
    Module.fiftyAudioStopWaiting();
    Module["_fifty_audio_gesture"]();
  }
  Module.fiftyAudioStopWaiting = function() {
    events.forEach(function(type) { window.removeEventListener(type, gesture, true); });
  };
  events.forEach(function(type) { window.addEventListener(type, gesture, true); });
});

EM_JS(void, fifty_audio_stop_waiting, (), {
  if (Module.fiftyAudioStopWaiting) Module.fiftyAudioStopWaiting();
});

// The device opened by the gesture, taken over by the output on its first call after it.
void TakeWebDevice(bool& open, std::map<std::string, std::unique_ptr<Clip>>& clips) {
  if (open || g_webDevice != WebDevice::kOpen) return;
  open = true;
  for (auto& [file, clip] : clips)
    if (!clip->chunk) LoadChunk(*clip);
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void fifty_audio_gesture() {
  if (g_webDevice != WebDevice::kWaiting) return;
  bool ok = OpenDevice();
  if (ok) Mix_AllocateChannels(16);
  g_webDevice = ok ? WebDevice::kOpen : WebDevice::kFailed;
}
#endif

Audio::Audio(bool silent) {
  if (silent) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
#ifdef __EMSCRIPTEN__
  if (!silent) {
    fifty_audio_wait_for_gesture();
    return;
  }
#endif
  open_ = OpenDevice();
  if (open_) Mix_AllocateChannels(16);
}

Audio::~Audio() {
#ifdef __EMSCRIPTEN__
  fifty_audio_stop_waiting();
  TakeWebDevice(open_, clips_);
#endif
  if (open_) Mix_HaltChannel(-1);
  for (auto& [k, c] : clips_)
    if (c->chunk) Mix_FreeChunk(c->chunk);
  if (open_) Mix_CloseAudio();
}

const Clip* Audio::Load(const std::string& file) {
#ifdef __EMSCRIPTEN__
  TakeWebDevice(open_, clips_);
#endif
  auto it = clips_.find(file);
  if (it != clips_.end()) return it->second.get();
  auto c = std::make_unique<Clip>();
  c->path = file;
  if (open_) LoadChunk(*c);
  return (clips_[file] = std::move(c)).get();
}

void Audio::Play(const Clip* clip, float volumeScale) {
  if (!enabled_ || !clip) return;
  ++plays_;
#ifdef __EMSCRIPTEN__
  TakeWebDevice(open_, clips_);
#endif
  if (!open_ || !clip->chunk) return;
  int ch = Mix_PlayChannel(-1, clip->chunk, 0);
  if (ch < 0) {
    // Every channel busy: take the oldest rather than drop the newest.
    Mix_HaltChannel(0);
    ch = Mix_PlayChannel(0, clip->chunk, 0);
  }
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volumeScale, 0.f, 1.f) * MIX_MAX_VOLUME));
}

void Audio::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled && open_) Mix_HaltChannel(-1);
}

void Audio::SetPaused(bool paused) {
#ifdef __EMSCRIPTEN__
  TakeWebDevice(open_, clips_);
#endif
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace plat
