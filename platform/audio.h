// One audio output for short one-shot clips that overlap freely. Without a sound device the
// output stays silent and every play is a no-op.
//
// On the desktop the device is opened by a thread of the output's own, at the first play, and
// closed again once nothing has played for a while: an open device wakes its thread dozens of
// times a second, and opening one can take a tenth of a second when there is no card, so
// neither a still screen nor the first frame ever waits on sound.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct Mix_Chunk;
struct SDL_Thread;

namespace plat {

struct Clip {
  std::string path;
  Mix_Chunk* chunk = nullptr;
  bool failed = false;  // could not be loaded: said once, silent from then on
};

// A clip longer than this is refused unread: the game's sounds last a second or two, and a
// header claiming hours would take gigabytes once decoded.
constexpr double kMaxClipSeconds = 30;

class Audio {
 public:
  // silent: never open a device (automation and tests). idleClose: seconds without a clip
  // playing after which the device is closed.
  explicit Audio(bool silent, double idleClose = 2.0);
  ~Audio();
  Audio(const Audio&) = delete;

  const Clip* Load(const std::string& file);
  void Play(const Clip* clip, float volumeScale);
  // The output's switch: a disabled output plays nothing and stops what plays.
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  // Paused while the window is away; resumes where it was.
  void SetPaused(bool paused);
  bool deviceOpen() const { return open_; }
  int playsRequested() const { return plays_; }  // for tests: plays on an enabled output
  // Clips the device has started (desktop); for tests.
  int clipsStarted() const { return started_; }

 private:
  std::atomic<bool> open_ = false;
  bool enabled_ = true;
  int plays_ = 0;
  std::atomic<int> started_ = 0;
  std::map<std::string, std::unique_ptr<Clip>> clips_;
#ifndef __EMSCRIPTEN__
  struct Command {
    enum Kind { kPlay, kHalt, kPause, kResume, kQuit } kind;
    const Clip* clip = nullptr;
    float volume = 1;
  };
  void Post(Command c);
  void Run();                      // the output's thread
  bool EnsureOpen();               // on the output's thread
  void CloseDevice();              // on the output's thread
  void Execute(const Command& c);  // on the output's thread
  bool silent_ = false;
  double idleClose_ = 2.0;
  bool noCard_ = false;  // opening failed once: every play is silent from then on
  bool paused_ = false;
  int specFreq_ = 0, specChannels_ = 0;
  unsigned short specFormat_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Command> queue_;
  SDL_Thread* thread_ = nullptr;
#endif
};

}  // namespace plat
