// Screens change with a short fade instead of a hard cut: a veil of the canvas's ground over
// everything thins out to show the screen coming in, and keeps fingers off until it has.
#pragma once

#include "platform/node.h"
#include "platform/tween.h"

namespace shell {

inline constexpr double kScreenFadeSeconds = 0.2;

class ScreenFade {
 public:
  // The cover, as the last child of `game` so it lies over every screen and pop-up.
  void Build(plat::Node* game);
  // `screen` has just been shown (null: nothing to show): it fades in, and nothing can be tapped
  // until it has.
  void Reveal(const plat::NodeRef& screen);
  bool Running() const;

 private:
  plat::NodeRef cover_;
  plat::TweenHandle fade_;
};

}  // namespace shell
