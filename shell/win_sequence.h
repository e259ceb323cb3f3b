// The win of the level on screen: a right answer is taken once, and its sequence (an
// interstitial when one is loaded, the right mark, then the result panel) runs once, until the
// next level opens.
#pragma once

#include "platform/tween.h"

namespace shell {

class GameControl;

class WinSequence {
 public:
  explicit WinSequence(GameControl& gc) : gc_(gc) {}
  // A new level opens: no answer taken yet.
  void Reset() { state_ = State::kNone; }
  void RightAnswer();
  void Show();
  // Leaving the level drops what the sequence still had to show.
  void Drop();

 private:
  enum class State { kNone, kAwaitingAd, kShown };
  GameControl& gc_;
  State state_ = State::kNone;
  plat::TweenHandle tween_;
};

}  // namespace shell
