// Screens change with a short fade instead of a hard cut: the screen coming in fades up over
// the canvas's ground, and a clear cover over everything keeps fingers off until it is in.
#pragma once

#include "platform/node.h"
#include "platform/tween.h"

namespace shell {

inline constexpr double kScreenFadeSeconds = 0.2;

class ScreenFade {
 public:
  // The cover, as the last child of `game` so it lies over every screen and pop-up.
  void Build(plat::Node* game);
  // `screen` has just been shown: it fades in, and nothing can be tapped until it has.
  void Reveal(const plat::NodeRef& screen);
  bool Running() const;

 private:
  plat::NodeRef cover_, fading_;
  plat::TweenHandle fade_;
};

}  // namespace shell
