// One cell of the lights grid: a lamp the player switches, a count cell, or the empty corner.
#pragma once

#include <functional>

#include "platform/node.h"

namespace plat {
struct Sprite;
}
namespace shell {
class PuzzleHost;
}

namespace lights {

// The pictures a cell switches between.
struct CellLook {
  const plat::Sprite* lampOff = nullptr;  // an empty socket with a grey bulb
  const plat::Sprite* lampOn = nullptr;   // the socket glowing
  const plat::Sprite* count = nullptr;    // count tile, count not met
  const plat::Sprite* countMet = nullptr;
  float countFont = 60, countFontMet = 28;  // the number shrinks into a corner when met
  plat::Vec2 countCornerMet{0, 0};
  plat::Color countInk = plat::kWhite, countInkMet = plat::kWhite;
};

class CircleObject : public plat::Component {
 public:
  // A tap on a lamp: click, then the lamp switches.
  void ClickBt();

  bool Lit() const;
  void SetLit(bool lit);
  // Count cells: the number wanted, and whether its row or column has it now.
  void ShowCount(int n);
  void ShowMet(bool met);
  bool Met() const { return met_; }

  plat::NodeRef main, bg, t;  // the lamp itself (enabled: lit), the background, the count
  plat::NodeRef done;         // the check mark over a count that is met
  plat::NodeRef ring;         // around a lamp the hint points at
  shell::PuzzleHost* host = nullptr;
  const CellLook* look = nullptr;
  std::function<void()> toggled;  // the grid updates its count cells

 private:
  bool met_ = false;
};

}  // namespace lights
