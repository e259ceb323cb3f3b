#include "shell/rate_prompt.h"

#include "platform/popup.h"
#include "platform/scene.h"
#include "shell/game_control.h"
#include "shell/sound_control.h"

namespace shell {

void RatePrompt::CountLevelOpened() {
  // The prompt only leads to the store page, which an ad-free build leaves out.
  if (gc_.adFree) return;
  ++gc_.countP;
  if (gc_.countP == kEveryLevels && GameControl::isR == 0) {
    plat::OpenPopup(gc_.ratePop);
    gc_.countP = 0;
  }
}

void RatePrompt::Rate() {
  // A tap while the pop-up is on its way out is one of a volley: the store opened already.
  if (!plat::PopupOpen(gc_.ratePop)) return;
  gc_.soundControl->ClickSound();
  gc_.SaveSetting(kRateKey, 1);
  GameControl::isR = 1;
  plat::ClosePopup(gc_.ratePop);
  auto& s = gc_.node()->scene().services();
  if (s.openUrl) s.openUrl(gc_.storeAddress + s.appId);
}

}  // namespace shell
