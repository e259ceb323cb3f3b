#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/log.h"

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
}  // namespace

Audio::Audio(bool silent) {
  if (silent) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  open_ = OpenDevice();
  if (open_) Mix_AllocateChannels(16);
}

Audio::~Audio() {
  if (open_) Mix_HaltChannel(-1);
  for (auto& [k, c] : clips_)
    if (c->chunk) Mix_FreeChunk(c->chunk);
  if (open_) Mix_CloseAudio();
}

const Clip* Audio::Load(const std::string& file) {
  auto it = clips_.find(file);
  if (it != clips_.end()) return it->second.get();
  auto c = std::make_unique<Clip>();
  c->path = file;
  if (open_) {
    c->chunk = Mix_LoadWAV(file.c_str());
    if (!c->chunk) Log("audio: cannot load " + file + ": " + Mix_GetError());
  }
  return (clips_[file] = std::move(c)).get();
}

void Audio::Play(const Clip* clip, float volumeScale) {
  if (!enabled_ || !clip) return;
  ++plays_;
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
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace plat
