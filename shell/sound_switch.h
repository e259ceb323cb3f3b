// The sound switch: the mute symbol, the audio output and the stored choice move together.
#pragma once

namespace shell {

class GameControl;

class SoundSwitch {
 public:
  explicit SoundSwitch(GameControl& gc) : gc_(gc) {}
  // Shows the stored choice without writing it again.
  void Restore(bool off);
  void Set(bool off);
  void Toggle();

 private:
  void Apply(bool off);
  GameControl& gc_;
};

}  // namespace shell
