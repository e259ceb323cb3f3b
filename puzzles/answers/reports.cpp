/*
 * Passes results and sounds on to the game controller, which is looked up afresh at each call. The
 * two sounds also need the controller to have a sound control, and are silent without one.
 */
#include "puzzles/answers/reports.h"

#include "shell/game_control.h"
#include "shell/sound_control.h"

namespace answers {
namespace {
shell::GameControl* Controller() {
  return shell::GameControl::gameControl;
}
}  // namespace

void ClickSound() {
  if (auto* gc = Controller(); gc && gc->soundControl) gc->soundControl->ClickSound();
}
void CorrectSound() {
  if (auto* gc = Controller(); gc && gc->soundControl) gc->soundControl->CorrectSound();
}
void RightStat() {
  if (auto* gc = Controller()) gc->RightStat();
}
void WrongStat() {
  if (auto* gc = Controller()) gc->WrongStat();
}
void HideWrong() {
  if (auto* gc = Controller()) gc->HideWrong();
}

}  // namespace answers
