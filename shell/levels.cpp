#include "shell/levels.h"

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/sound_control.h"

namespace shell {

void Levels::SetNumberL(int num) {
  numberlvl = num;
  if (plat::Node* l = numberL.get()) l->SetText(std::to_string(num));
  // Named after its level so tools and tests can find "the button labelled 12".
  node()->name = "level" + std::to_string(num);
}

void Levels::SetStat(const plat::Sprite* s) {
  if (plat::Node* im = stats.get()) im->SetSprite(s);
}

void Levels::SetNext(bool next) {
  plat::SetShown(nextMark, next);
}

void Levels::ClickLeVel() {
  if (!gameControl) return;
  gameControl->soundControl->ClickSound();
  gameControl->ShowGame(numberlvl - 1);
}

}  // namespace shell
