// One button of the level list: shows its number and solved state, opens its level.
#pragma once

#include "platform/node.h"

namespace plat {
struct Sprite;
}

namespace shell {

class GameControl;

class Levels : public plat::Component {
 public:
  void SetNumberL(int num);
  int GetNumberL() const { return numberlvl; }
  void SetGControl(GameControl* g) { gameControl = g; }
  void SetStat(const plat::Sprite* s);
  // Marks the button as the next level to play.
  void SetNext(bool next);
  void ClickLeVel();

  plat::NodeRef numberL;  // text label
  int numberlvl = 0;
  plat::NodeRef stats;  // image
  plat::NodeRef nextMark;
  GameControl* gameControl = nullptr;
};

}  // namespace shell
