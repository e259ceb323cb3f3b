// The game's sound effects, one-shot on one output.
#pragma once

#include "platform/audio.h"
#include "platform/node.h"

namespace shell {

// Vibrations, in milliseconds: a tap for a miss, a longer one for a win.
inline constexpr int kWrongBuzzMs = 40, kWinBuzzMs = 120;

class SoundControl : public plat::Component {
 public:
  void ClickSound();
  void CorrectSound();
  void BallContactSound();
  void WinSound();
  // A short vibration, where the device has one, going with the sounds: none while they are
  // switched off.
  void Buzz(int ms);
  void WrongSound();

  plat::Audio* sound = nullptr;
  const plat::Clip* click = nullptr;
  float volume_click = 0.6f;
  const plat::Clip* correct = nullptr;
  float volume_correct = 0.8f;
  const plat::Clip* ballSound = nullptr;
  float volume_balSound = 0.45f;
  const plat::Clip* winSound = nullptr;
  float volume_winSound = 0.9f;
  const plat::Clip* wrong = nullptr;
  float volume_wrong = 0.7f;
};

}  // namespace shell
