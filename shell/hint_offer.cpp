#include "shell/hint_offer.h"

#include "platform/popup.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/sound_control.h"

namespace shell {

namespace {
constexpr double kNoVideoSeconds = 2.0;
}

void HintOffer::Show() {
  gc_.soundControl->ClickSound();
  noVideoTimer_.Cancel();
  plat::SetShown(gc_.noVideo, false);
  plat::OpenPopup(gc_.HintBoard);
}

void HintOffer::Hide() {
  gc_.soundControl->ClickSound();
  plat::ClosePopup(gc_.HintBoard);
}

void HintOffer::Yes() {
  gc_.soundControl->ClickSound();
  if (gc_.adFree) {
    plat::ClosePopup(gc_.HintBoard);
    gc_.ShowHintOfOpenPanel();
    return;
  }
  if (gc_.admobControl && gc_.admobControl->RewardedReady()) {
    gc_.admobControl->ShowRewarded();
    return;
  }
  // No video to show: say so for a moment; the board stays open and can be closed.
  plat::Node* note = gc_.noVideo.get();
  if (!note) return;
  note->SetActive(true);
  noVideoTimer_.Cancel();
  plat::NodeRef noteRef = gc_.noVideo;
  noVideoTimer_ = gc_.node()->scene().tweens().DelayedCall(
      kNoVideoSeconds, [noteRef] { plat::SetShown(noteRef, false); }, gc_.noVideo);
}

}  // namespace shell
