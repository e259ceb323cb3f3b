#include "puzzles/bricks/ball_scr.h"

#include "platform/scene.h"
#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/brick_info.h"
#include "puzzles/bricks/rules.h"
#include "shell/puzzle_kind.h"

namespace bricks {

void BallScr::OnContactBegin(const plat::ContactEvent& e) {
  if (e.isTrigger) return;
  if (e.otherTag == "brick") {
    BreakBricksControl* c = BreakBricksControl::instanceB;
    if (c) c->host.BallContactSound();
    if (plat::Node* o = e.other.get())
      if (auto* b = o->Get<BrickInfo>()) b->ContactBall();
  } else if (e.otherTag == "down") {
    Land();
  }
}

void BallScr::Land() {
  BreakBricksControl* c = BreakBricksControl::instanceB;
  // Each ball comes down once per volley; a ball waiting or being recalled is not flying.
  if (!flying || !c) return;
  flying = false;
  if (r) {
    r->SetVelocity({0, 0});
    // Down balls let the others through: the launch point holds several of them.
    if (r->colliderCount() > 0) r->collider()->SetTrigger(true);
  }
  plat::Vec2 at{rec->anchoredPosition.x, kBottomY};
  node()->SetAnchoredPosition(at);
  plat::Tweens& tweens = node()->scene().tweens();
  tweens.MoveLocal(node(), at, 0.1);
  if (!BreakBricksControl::firstB) {
    BreakBricksControl::firstB = node();
  } else {
    plat::NodeRef self = node();
    tweens.MoveWorld(node(), BreakBricksControl::firstB->WorldPosition(), 0.3).OnComplete([self] {
      if (plat::Node* n = self.get()) n->SetActive(false);
    });
  }
  ++BreakBricksControl::countB;
  if (BreakBricksControl::countB == static_cast<int>(c->balls.size())) {
    c->isBallMoved = false;
    c->SetDownBt(false);
    c->VolleyOver();
  }
}

}  // namespace bricks
