#include "shell/sound_control.h"

#include "platform/driver.h"

namespace shell {

void SoundControl::ClickSound() {
  if (sound) sound->Play(click, volume_click);
}
void SoundControl::CorrectSound() {
  if (sound) sound->Play(correct, volume_correct);
}
void SoundControl::BallContactSound() {
  if (sound) sound->Play(ballSound, volume_balSound);
}
void SoundControl::WinSound() {
  if (sound) sound->Play(winSound, volume_winSound);
  Buzz(kWinBuzzMs);
}
void SoundControl::Buzz(int ms) {
  if (sound && sound->enabled()) plat::Vibrate(ms);
}
void SoundControl::WrongSound() {
  if (sound) sound->Play(wrong, volume_wrong);
}

}  // namespace shell
