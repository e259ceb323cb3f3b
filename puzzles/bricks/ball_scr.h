// A ball of the volley: hits bricks, and stops on the bottom line.
#pragma once

#include "platform/node.h"
#include "platform/physics.h"

namespace bricks {

class BallScr : public plat::Component {
 public:
  void OnContactBegin(const plat::ContactEvent& e) override;
  // The ball has come down on the bottom line.
  void Land();

  plat::PhysicsBody* r = nullptr;
  plat::RectTransform* rec = nullptr;  // in the coordinates of the ball container
  // Launched and not yet down or recalled, and the speed it keeps while it flies.
  bool flying = false;
  float speed = 0;
};

}  // namespace bricks
