// The cells of the brick field: a brick that takes several hits, and a power-up cell.
#pragma once

#include <vector>

#include "platform/node.h"
#include "platform/physics.h"

namespace bricks {

enum class Sup { col = 0, hor = 1, plus = 2, none = 3 };

class BrickInfo : public plat::Component {
 public:
  // Hits still needed; 0 makes the brick an invisible place holder that balls pass.
  void SetLife(int t);
  int GetLife() const { return life; }
  // One hit from a ball; the last one breaks the brick.
  void ContactBall();

  int life = 0;
  plat::NodeRef countLife;  // the label showing life
  plat::Image* ig = nullptr;
  plat::Collider* col = nullptr;

 private:
  void ShowLife();
};

class pptInfo : public plat::Component {  // NOLINT: lower case like ppt and pp, its templates
 public:
  // -1 is a column power-up, -2 a row one, anything else a plus.
  void SetTyp(int t);
  Sup GetTyp() const { return typ; }

  plat::Image* ig = nullptr;
  Sup typ = Sup::none;
  std::vector<plat::NodeRef> eff;
};

}  // namespace bricks
