// The sound mixer's functions. On the desktop its library (and the codec libraries it brings,
// about a dozen) is loaded at the first sound, not at start-up: the first frame never waits for
// it. The browser build links it.
#pragma once

#include <SDL.h>

struct Mix_Chunk;

namespace plat {

struct MixerApi {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
  void (*CloseAudio)();
  int (*AllocateChannels)(int channels);
  int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freeSrc);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*HaltChannel)(int channel);
  int (*Volume)(int channel, int volume);
  int (*Playing)(int channel);
  void (*Pause)(int channel);
  void (*Resume)(int channel);
};

// Loaded at the first call, from any thread; null (logged once) when the library or one of its
// functions is missing: the game is then silent.
const MixerApi* Mixer();

}  // namespace plat
