// The hint board: offers a hint for a rewarded video, and says so for a moment when there is
// no video to show; without advertising it gives the hint at once.
#pragma once

#include "platform/tween.h"

namespace shell {

class GameControl;

class HintOffer {
 public:
  explicit HintOffer(GameControl& gc) : gc_(gc) {}
  void Show();
  void Hide();
  void Yes();

 private:
  GameControl& gc_;
  plat::TweenHandle noVideoTimer_;
};

}  // namespace shell
