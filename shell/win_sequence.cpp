#include "shell/win_sequence.h"

#include "platform/log.h"
#include "platform/popup.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/uis.h"

namespace shell {

void WinSequence::RightAnswer() {
  if (state_ != State::kNone) {
    plat::Log("game: " + gc_.OpenName() + " is won already; the answer is not taken again");
    return;
  }
  if (gc_.admobControl && gc_.admobControl->InterstitialLoaded()) {
    // Saved before the ad: the game may end while it covers the screen.
    gc_.RecordSolved();
    state_ = State::kAwaitingAd;
    gc_.admobControl->ShowInads();
    return;
  }
  Show();
}

void WinSequence::AdClosed() {
  // Only the answer of the level still open waits for the close; a level opened or left under
  // the ad has nothing to show, and a close seen twice shows nothing more.
  if (state_ == State::kAwaitingAd) Show();
}

void WinSequence::Show() {
  if (state_ == State::kOver) return;
  if (state_ == State::kAwaitingAd)
    gc_.WinSound();  // saved already at the answer
  else
    gc_.MarkSolved();
  state_ = State::kOver;
  plat::SetShown(gc_.right, true);
  plat::SetShown(gc_.blockButtons, true);
  plat::Node* r = gc_.right.get();
  if (!r) return;
  r->SetLocalScale({0, 0});
  plat::NodeRef rightRef = gc_.right;
  UIs* screens = gc_.uis;
  tween_ = gc_.node()
               ->scene()
               .tweens()
               .Scale(r, {1, 1}, 1.0)
               .SetEase(plat::Ease::kOutBack)
               .OnComplete([rightRef, screens] {
                 plat::SetShown(rightRef, false);
                 screens->ShowResultPanel();
               });
}

void WinSequence::Drop() {
  if (state_ == State::kAwaitingAd) state_ = State::kOver;
  tween_.Cancel();
  plat::SetShown(gc_.right, false);
  plat::SetShown(gc_.blockButtons, false);
  if (gc_.uis) plat::ClosePopup(gc_.uis->resultP);
}

}  // namespace shell
