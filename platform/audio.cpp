#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>  // constants only: the functions come through Mixer()

#include <algorithm>
#include <chrono>

#include "platform/log.h"
#include "platform/mixer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef FIFTY_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace plat {
namespace {
// Only called once the device is open or a clip loaded, so the mixer is there.
const MixerApi& Mix() {
  return *Mixer();
}

#ifdef __EMSCRIPTEN__
bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0)
    return true;
  // No usable card: fall back to the dummy driver so the mixer still works, silently.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
      Mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
    Log("audio: no sound device, playing silently");
    return true;
  }
  Log(std::string("audio: no audio output (") + SDL_GetError() + "), sound is off");
  return false;
}
#endif

// Why the file cannot be a clip of the game's, read from its RIFF header; empty when it may be.
std::string CheckWavHeader(SDL_RWops* rw) {
  unsigned char head[12];
  if (SDL_RWread(rw, head, 1, 12) != 12 || SDL_memcmp(head, "RIFF", 4) != 0 ||
      SDL_memcmp(head + 8, "WAVE", 4) != 0)
    return "not a WAV file";
  auto le32 = [](const unsigned char* p) {
    return Uint32{p[0]} | (Uint32{p[1]} << 8) | (Uint32{p[2]} << 16) | (Uint32{p[3]} << 24);
  };
  Sint64 at = 12;
  Uint32 byteRate = 0;
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char chunk[16];
    if (SDL_RWseek(rw, at, RW_SEEK_SET) < 0 || SDL_RWread(rw, chunk, 1, 8) != 8) break;
    Uint32 length = le32(chunk + 4);
    if (SDL_memcmp(chunk, "fmt ", 4) == 0 && SDL_RWread(rw, chunk + 8, 1, 8) == 8)
      byteRate = le32(chunk + 8 + 4);
    if (SDL_memcmp(chunk, "data", 4) == 0) {
      if (byteRate == 0) return "a WAV file without its format before the samples";
      if (length / static_cast<double>(byteRate) > kMaxClipSeconds)
        return "longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s";
      return "";
    }
    at += 8 + Sint64{length} + (length & 1);  // chunks are padded to an even length
  }
  return "a WAV file without samples";
}

// Loads the clip's samples once; a clip that fails is logged once and never tried again.
void LoadChunk(Clip& c) {
  if (c.chunk || c.failed) return;
  SDL_RWops* rw = SDL_RWFromFile(c.path.c_str(), "rb");
  std::string why = rw ? CheckWavHeader(rw) : std::string(SDL_GetError());
  if (rw && why.empty() && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0) {
    c.chunk = Mix().LoadWAV_RW(rw, 1);
    rw = nullptr;
    if (!c.chunk) why = SDL_GetError();
  }
  if (rw) SDL_RWclose(rw);
  if (c.chunk) return;
  c.failed = true;
  Log("audio: cannot load " + (c.path.empty() ? "(no assets folder)" : c.path) + ": " +
      (why.empty() ? "unreadable" : why) + "; it stays silent");
}

// Starts a loaded clip; when every channel is busy it takes the oldest rather than drop it.
bool StartChunk(Mix_Chunk* chunk, float volumeScale) {
  int ch = Mix().PlayChannelTimed(-1, chunk, 0, -1);
  if (ch < 0) {
    Mix().HaltChannel(0);
    ch = Mix().PlayChannelTimed(0, chunk, 0, -1);
  }
  if (ch >= 0)
    Mix().Volume(ch, static_cast<int>(std::clamp(volumeScale, 0.f, 1.f) * MIX_MAX_VOLUME));
  return ch >= 0;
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
  for (auto& [file, clip] : clips) LoadChunk(*clip);
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void fifty_audio_gesture() {
  if (g_webDevice != WebDevice::kWaiting) return;
  bool ok = OpenDevice();
  if (ok) Mix().AllocateChannels(16);
  g_webDevice = ok ? WebDevice::kOpen : WebDevice::kFailed;
}
#endif

#ifdef __EMSCRIPTEN__
Audio::Audio(bool silent, double) {
  if (silent) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    open_ = OpenDevice();
    if (open_) Mix().AllocateChannels(16);
    return;
  }
  fifty_audio_wait_for_gesture();
}

Audio::~Audio() {
  fifty_audio_stop_waiting();
  bool open = open_;
  TakeWebDevice(open, clips_);
  if (open) Mix().HaltChannel(-1);
  for (auto& [k, c] : clips_)
    if (c->chunk) Mix().FreeChunk(c->chunk);
  if (open) Mix().CloseAudio();
}

const Clip* Audio::Load(const std::string& file) {
  bool open = open_;
  TakeWebDevice(open, clips_);
  open_ = open;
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
  bool open = open_;
  TakeWebDevice(open, clips_);
  open_ = open;
  if (!open_ || !clip->chunk) return;
  if (StartChunk(clip->chunk, volumeScale)) ++started_;
}

void Audio::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled && open_) Mix().HaltChannel(-1);
}

void Audio::SetPaused(bool paused) {
  bool open = open_;
  TakeWebDevice(open, clips_);
  open_ = open;
  if (!open_) return;
  if (paused)
    Mix().Pause(-1);
  else
    Mix().Resume(-1);
}

#else
Audio::Audio(bool silent, double idleClose) : silent_(silent), idleClose_(idleClose) {
  // An SDL thread, so that SDL's per-thread state (its error text) is freed when it ends.
  if (!silent)
    thread_ = SDL_CreateThread(
        [](void* self) {
          static_cast<Audio*>(self)->Run();
          return 0;
        },
        "fifty-audio", this);
}

Audio::~Audio() {
  if (thread_) {
    Post({Command::kQuit});
    SDL_WaitThread(thread_, nullptr);
  }
  for (auto& [k, c] : clips_)
    if (c->chunk) Mix().FreeChunk(c->chunk);
}

const Clip* Audio::Load(const std::string& file) {
  std::lock_guard lock(mutex_);
  auto it = clips_.find(file);
  if (it != clips_.end()) return it->second.get();
  auto c = std::make_unique<Clip>();
  c->path = file;
  return (clips_[file] = std::move(c)).get();
}

void Audio::Play(const Clip* clip, float volumeScale) {
  if (!enabled_ || !clip) return;
  ++plays_;
  Post({Command::kPlay, clip, volumeScale});
}

void Audio::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) Post({Command::kHalt});
}

void Audio::SetPaused(bool paused) {
  Post({paused ? Command::kPause : Command::kResume});
}

void Audio::Post(Command c) {
  if (!thread_) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(c);
  }
  wake_.notify_one();
}

void Audio::Run() {
  using Clock = std::chrono::steady_clock;
  auto lastBusy = Clock::now();
  std::unique_lock lock(mutex_);
  while (true) {
    if (queue_.empty()) {
      if (!open_) {
        // Closed: sleep until told otherwise, waking for nothing.
        wake_.wait(lock, [this] { return !queue_.empty(); });
      } else {
        wake_.wait_for(lock, std::chrono::milliseconds(250));
        if (!queue_.empty()) continue;
        lock.unlock();
        if (!paused_ && Mix().Playing(-1) > 0) {
          lastBusy = Clock::now();
        } else if (std::chrono::duration<double>(Clock::now() - lastBusy).count() >= idleClose_) {
          CloseDevice();
        }
        lock.lock();
        continue;
      }
    }
    Command c = queue_.front();
    queue_.pop_front();
    lock.unlock();
    if (c.kind == Command::kQuit) {
      CloseDevice();
      return;
    }
    Execute(c);
    lastBusy = Clock::now();
    lock.lock();
  }
}

#ifdef FIFTY_HAVE_ALSA
namespace {
// ALSA writes its own lines on stderr for every step that fails to find a card; the one line
// below says what the player needs to know. SDL loads the same library, so this reaches it.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace
#endif

bool Audio::EnsureOpen() {
  if (open_) return true;
  if (noCard_) return false;
#ifdef FIFTY_HAVE_ALSA
  snd_lib_error_set_handler(QuietAlsa);
#endif
  if (!Mixer()) {
    noCard_ = true;  // logged by Mixer()
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // No usable card: stay silent for the rest of the run rather than try at every click.
    Log(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    noCard_ = true;
    return false;
  }
  Mix().AllocateChannels(16);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix().QuerySpec(&freq, &format, &channels);
  // Clips are converted to the device's format when loaded: a device that opens differently
  // needs them again.
  if (freq != specFreq_ || format != specFormat_ || channels != specChannels_) {
    std::lock_guard lock(mutex_);
    for (auto& [k, c] : clips_)
      if (c->chunk) {
        Mix().FreeChunk(c->chunk);
        c->chunk = nullptr;
      }
    specFreq_ = freq;
    specFormat_ = format;
    specChannels_ = channels;
  }
  open_ = true;
  return true;
}

void Audio::CloseDevice() {
  if (!open_) return;
  Mix().HaltChannel(-1);
  Mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

void Audio::Execute(const Command& c) {
  switch (c.kind) {
    case Command::kPlay: {
      if (paused_ || !EnsureOpen()) return;
      // Only this thread touches a clip's samples once the output runs.
      auto* clip = const_cast<Clip*>(c.clip);
      LoadChunk(*clip);
      if (clip->chunk && StartChunk(clip->chunk, c.volume)) ++started_;
      return;
    }
    case Command::kHalt:
      if (open_) Mix().HaltChannel(-1);
      return;
    case Command::kPause:
      paused_ = true;
      if (open_) Mix().Pause(-1);
      return;
    case Command::kResume:
      paused_ = false;
      if (open_) Mix().Resume(-1);
      return;
    case Command::kQuit:
      return;
  }
}
#endif

}  // namespace plat
