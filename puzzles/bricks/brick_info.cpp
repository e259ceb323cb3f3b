/*
 * Counts a brick's hits down: SetLife gives the starting number and ContactBall takes one off per
 * hit, lowering the controller's shared brick count when none are left.
 */
#include "puzzles/bricks/brick_info.h"

#include <string>

#include "platform/scene.h"
#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/rules.h"

namespace bricks {

void BrickInfo::ShowLife() {
  if (plat::Node* l = countLife.get()) l->SetText(std::to_string(life));
  if (ig) node()->SetColor(BrickColor(life));
}

void BrickInfo::SetLife(int t) {
  life = t;
  ShowLife();
  if (t == 0) {
    if (plat::Node* l = countLife.get()) l->SetActive(false);
    if (ig) node()->SetImageEnabled(false);
    if (col) col->SetEnabled(false);
  }
}

void BrickInfo::ContactBall() {
  // Place holders and broken bricks stop here, so a late contact cannot lower the shared count
  // twice.
  if (life <= 0) return;
  --life;
  plat::Scene& scene = node()->scene();
  if (life >= 1) {
    ShowLife();
    // A short squash says "hit" without moving the collider.
    node()->SetLocalScale({1.08f, 1.08f});
    scene.tweens().Scale(node(), {1, 1}, 0.12).SetEase(plat::Ease::kOutQuad);
    return;
  }
  if (plat::Node* l = countLife.get()) l->SetActive(false);
  if (ig) node()->SetImageEnabled(false);
  if (col) col->SetEnabled(false);
  // The count drops before the controller is called, so the brick that takes it from 1 to 0 ends
  // the level.
  --BreakBricksControl::bricks;
  if (BreakBricksControl* c = BreakBricksControl::instanceB) {
    c->BrickBroken(node());
    if (BreakBricksControl::bricks == 0) c->LevelComplete();
  }
}

void pptInfo::SetTyp(int t) {
  typ = t == kCodeCol ? Sup::col : t == kCodeHor ? Sup::hor : Sup::plus;
}

}  // namespace bricks
