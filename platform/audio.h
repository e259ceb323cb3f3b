// One audio output for short one-shot clips that overlap freely. Without a sound device the
// output stays silent and every play is a no-op.
#pragma once

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace plat {

struct Clip {
  std::string path;
  Mix_Chunk* chunk = nullptr;
};

class Audio {
 public:
  // silent: never open a device (automation and tests).
  explicit Audio(bool silent);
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

 private:
  bool open_ = false;
  bool enabled_ = true;
  int plays_ = 0;
  std::map<std::string, std::unique_ptr<Clip>> clips_;
};

}  // namespace plat
