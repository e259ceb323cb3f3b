// The game's sound effects, one-shot on one output.
#pragma once

#include "platform/audio.h"
#include "platform/node.h"

namespace shell {

class SoundControl : public plat::Component {
 public:
  void ClickSound();
  void CorrectSound();
  void BallContactSound();
  void WinSound();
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
