// The win of the level on screen: a right answer is taken once and saved at once, and its
// sequence (an interstitial when one is loaded, then the win sound, the right mark and the
// result panel) runs once, until the next level opens.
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
  // The interstitial shown for the answer closed.
  void AdClosed();
  void Show();
  // Leaving the level drops what the sequence still had to show.
  void Drop();

 private:
  // kOver: shown, or dropped by leaving the level; nothing more comes of this answer.
  enum class State { kNone, kAwaitingAd, kOver };
  GameControl& gc_;
  State state_ = State::kNone;
  plat::TweenHandle tween_;
};

}  // namespace shell
