/*
 * Runs a brick field from its set-up through aiming, volleys and recalls. Opening a field
 * remembers its string, ball count and launch place, so that a restart can rebuild it. Aiming
 * turns and stretches a line, and a shot reads direction and scale from that line, so it needs the
 * line to be showing. During a volley one routine launches the balls while another corrects them
 * each frame, until BallScr::Land has counted them all down or the recall button gathers them.
 * isBallMoved bars aiming and shooting meanwhile, and the static members are shared with the
 * balls.
 */
#include "puzzles/bricks/break_bricks_control.h"

#include <cmath>
#include <stdexcept>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "puzzles/bricks/ball_scr.h"
#include "puzzles/bricks/brick_info.h"
#include "puzzles/bricks/rules.h"
#include "shell/puzzle_kind.h"

namespace bricks {

using plat::Node;
using plat::Vec2;

// Between volleys this is the ball waiting at the launch point. Volley empties it, and the first
// ball to land fills it again, which fixes the next launch point.
plat::NodeRef BreakBricksControl::firstB;
float BreakBricksControl::speedB = 3.0f;
// Holds the number of balls to fire until the first volley starts; from then on it counts the
// balls that are down.
int BreakBricksControl::countB = 1;
BreakBricksControl* BreakBricksControl::instanceB = nullptr;
int BreakBricksControl::bricks = 0;

namespace {
constexpr double kLaunchGap = 0.15;
constexpr double kRecallTime = 0.3;
constexpr float kDotStart = 34, kDotGap = 30;  // world units along the aim

// An empty reference is simply passed over, so callers need not check for optional scene nodes.
void Show(const plat::NodeRef& n, bool on) {
  if (Node* p = n.get()) p->SetActive(on);
}
}  // namespace

BreakBricksControl::BreakBricksControl(shell::PuzzleHost& h) : host(h) {}

BreakBricksControl::~BreakBricksControl() {
  // Clears the pointer only if it still names this controller, so destroying an old one cannot
  // unhook a newer one.
  if (instanceB == this) instanceB = nullptr;
}

void BreakBricksControl::ResetStatics() {
  firstB = {};
  speedB = 3.0f;
  countB = 1;
  instanceB = nullptr;
  bricks = 0;
}

void BreakBricksControl::Awake() {
  instanceB = this;
  // The unscaled length of the aim line, against which ChoseDir measures its stretch. It stays 0
  // if an end point is missing, and aiming is then refused.
  if (point1 && point2) fleght = plat::Distance(point2->WorldPosition(), point1->WorldPosition());
  HideLine();
  SetDownBt(false);
  firstB = {};
  Show(ballsInfo, false);
}

void BreakBricksControl::SetDownBt(bool b) {
  Show(downBt, b);
}

void BreakBricksControl::HideLine() {
  for (auto& l : lines) Show(l, false);
}

void BreakBricksControl::StopRoutines() {
  volley_.Cancel();
  guard_.Cancel();
  volley_ = guard_ = {};
}

void BreakBricksControl::ClearStage() {
  plat::Scene& scene = node()->scene();
  StopRoutines();
  // A recall still waiting in DelayedCall compares this number with the one it captured and gives
  // up if the stage has changed.
  ++stage_;
  if (Node* board = boardBrick.get())
    for (int i = board->childCount() - 1; i >= 0; --i) scene.Destroy(board->child(i));
  if (Node* bt = ballT.get())
    for (int i = bt->childCount() - 1; i >= 0; --i) scene.Destroy(bt->child(i));
  // Power-ups beside the grid and their effects belong to the field too.
  for (auto it = besideGrid_.rbegin(); it != besideGrid_.rend(); ++it)
    if (Node* n = it->get()) scene.Destroy(n);
  besideGrid_.clear();
  // These are raw pointers to components of the balls destroyed above, so the list has to be
  // emptied along with them.
  balls.clear();
  countB = 1;
  isBallMoved = false;
  bricks = 0;
  SetDownBt(false);
  HideLine();
  Show(ballsInfo, false);
  // A set-up that fails after this leaves nothing to start over.
  opened_.reset();
}

// Parsing comes first, so a bad string leaves the field and the remembered opening as they were.
// Nothing is cleared here: new nodes and the brick count add to whatever is present, so an earlier
// field must be cleared beforehand.
void BreakBricksControl::CreateBricks(const std::string& lv, int _countB) {
  BrickLayout layout;
  try {
    layout = ParseBrickString(lv);
  } catch (const std::invalid_argument& e) {
    plat::Log("bricks: the brick string \"" + lv + "\" cannot be built: " + e.what());
    return;
  }
  float x = node()->scene().services().random->Range(-kLaunchHalfWidth, kLaunchHalfWidth);
  opened_ = Opened{lv, _countB, x};
  BuildField(layout, _countB, x);
}

void BreakBricksControl::Restart() {
  if (!opened_) return;
  // Copied out first because ClearStage resets opened_; it is put back afterwards so that a
  // further restart works as well.
  Opened o = *opened_;
  ClearStage();
  opened_ = o;
  // The string parsed when it was opened.
  BuildField(ParseBrickString(o.layout), o.balls, o.launchX);
  host.BoardChanged();
}

void BreakBricksControl::BuildField(const BrickLayout& layout, int _countB, float launchX) {
  Node* board = boardBrick.get();
  Node* ballParent = ballT.get();
  if (!board || !ballParent) return;
  Node* besideParent = board->parent();
  if (g) g->columns = layout.columns;
  countB = _countB;
  levelBalls_ = _countB;
  int besideCount = 0;
  for (const BrickCell& cell : layout.cells) {
    int a = cell.code;
    // Codes from 0 up are a brick's life, negative ones are power-ups. A brick of life 0 only
    // holds its place, so it is left out of the count of bricks to break.
    if (a >= 0) {
      Node* b = brick(board);
      b->name = std::to_string(cell.field);
      if (auto* info = b->Get<BrickInfo>()) info->SetLife(a);
      if (a >= 1) ++bricks;
    } else if (a == kCodePlus) {
      if (pp[2] == nullptr) {
        plat::Log("bricks: cell " + std::to_string(cell.field) + " needs the plus picture");
        continue;
      }
      // Places start at x = -300 and go on in steps of 70, so the second plus stands at -230.
      Node* p = ppt(besideParent);
      p->name = std::to_string(cell.field);
      // These nodes hang under the board's parent, which ClearStage does not empty, so it can find
      // them only through this list.
      besideGrid_.push_back(p);
      // Beside the grid: a row under it, one place per plus.
      p->SetAnchoredPosition({-300.f + 70.f * static_cast<float>(besideCount++),
                              board->rect.anchoredPosition.y - board->rect.size.y / 2 - 40});
      auto* info = p->Get<pptInfo>();
      p->SetSprite(pp[2]);
      if (info) info->SetTyp(a);
      for (int k = 0; k < 2; ++k) {
        Node* e = eff(besideParent);
        besideGrid_.push_back(e);
        if (info) info->eff.push_back(e);
      }
    } else {
      const plat::Sprite* pic = pp[a == kCodeHor ? 1 : 0];
      Node* p = ppt(board);
      p->name = std::to_string(cell.field);
      auto* info = p->Get<pptInfo>();
      p->SetSprite(pic);
      if (info) info->SetTyp(a);
      Node* e = eff(besideParent);
      besideGrid_.push_back(e);
      if (info) info->eff.push_back(e);
    }
  }
  // Only the launch ball exists before the first shot; Volley creates the rest.
  Node* b = ball(ballParent);
  firstB = b;
  b->name = "1";
  b->SetAnchoredPosition({launchX, kBottomY});
  ShowBallCount();
  Show(hintLabel, true);
}

void BreakBricksControl::ShowBallCount() {
  Node* label = ballsInfo.get();
  Node* b = firstB.get();
  if (!label || !b) return;
  // Before the first volley the list is still empty, so the number comes from the set-up.
  int n = balls.empty() ? levelBalls_ : static_cast<int>(balls.size());
  label->SetText("x" + std::to_string(n));
  // Beside the ball on the side of the field's middle: below it would sit on the bottom line,
  // above it in the aim line's way.
  float side = b->rect.anchoredPosition.x > 0 ? -1.f : 1.f;
  label->SetWorldPosition(b->WorldPosition() + Vec2{side * 52, 6});
  label->SetActive(true);
}

void BreakBricksControl::ChoseDir() {
  if (isBallMoved) return;
  Node* launch = firstB.get();
  Node* line = lines.empty() ? nullptr : lines[0].get();
  if (!launch || !line || fleght <= 0) return;
  plat::Scene& scene = node()->scene();
  Vec2 B = launch->WorldPosition();
  Vec2 Q = scene.camera().ScreenToWorldPoint(scene.pointerScreen());
  Vec2 up = launch->WorldMatrix().ApplyVector({0, 1});
  std::optional<float> theta = AimAngle(B, Q, up);
  if (!theta) {
    HideLine();
    // Hiding the line also blocks the shot, since ShotBall fires only while the line is active.
    return;
  }
  line->SetWorldPosition(B);
  line->SetRotation(*theta);
  // A scale of zero would draw point2 onto the line's origin and leave the ray below without a
  // direction.
  if (line->rect.scale.y <= 0) line->SetLocalScale({1, 1});
  line->SetActive(true);
  Vec2 R = point2->WorldPosition() - B;
  std::optional<plat::RayHit> hit = scene.physics().RayCast(B, R, "walls");
  if (!hit) {
    plat::Log("bricks: the aim meets no wall; the field is open");
    HideLine();
    return;
  }
  // Stretches the line to end at the wall: with fleght 200 and a wall 500 away the scale becomes
  // 2.5.
  float stretch = plat::Distance(hit->point, B) / fleght;
  line->SetLocalScale({1, stretch});
  PlaceAimDots(stretch);
}

void BreakBricksControl::PlaceAimDots(float stretch) {
  Node* line = lines[0].get();
  if (stretch <= 0) return;
  float length = fleght * stretch;
  float centre = line->RectCentreOffset().y;
  int k = 0;
  for (auto& ref : aimDots) {
    Node* d = ref.get();
    if (!d) continue;
    float at = kDotStart + kDotGap * static_cast<float>(k++);
    // With a length of 100 the dots at 34 and 64 show, while the one at 94 is past the limit of 82
    // and is hidden.
    bool on = at < length - 18;
    d->SetActive(on);
    if (!on) continue;
    // The line is stretched along its y; the dots keep their spacing and stay round.
    d->SetAnchoredPosition({0, at / stretch - centre});
    d->SetLocalScale({1, 1 / stretch});
  }
  if (Node* tip = point2.get()) tip->SetLocalScale({1, 1 / stretch});
}

// Volley uses the line and the launch ball without checking them, so both are checked here.
void BreakBricksControl::ShotBall() {
  Node* line = lines.empty() ? nullptr : lines[0].get();
  if (isBallMoved || !line || !line->activeSelf() || !firstB) return;
  volley_ = node()->scene().StartRoutine(node(), Volley());
}

// The vector need not have unit length: its own length times speedB is the speed.
void BreakBricksControl::MoveBalls(Node* go, Vec2 dir) {
  if (plat::PhysicsBody* body = go->body()) body->SetVelocity(dir * speedB);
}

void BreakBricksControl::Launch(BallScr* b, Vec2 dir, Vec2 from) {
  Node* n = b->node();
  // A ball still sliding to the launch point starts from the launch point.
  node()->scene().tweens().Cancel(n);
  n->SetWorldPosition(from);
  n->SetActive(true);
  // Landing and recall turn the collider into a trigger; without this reset the ball would pass
  // through the bricks.
  if (b->r && b->r->colliderCount() > 0) b->r->collider()->SetTrigger(false);
  MoveBalls(n, dir);
  b->speed = (dir * speedB).Length();
  b->flying = true;
}

plat::Routine BreakBricksControl::Volley() {
  isBallMoved = true;
  // The ball count and the launch ball must be read before they are reset, because Land reuses
  // both members for the balls coming down.
  int c = countB;
  Node* G = firstB.get();
  firstB = {};
  countB = 0;
  Show(ballsInfo, false);
  Show(hintLabel, false);
  Node* line = lines[0].get();
  Vec2 from = G->WorldPosition();
  Vec2 dir = point2->WorldPosition() - from;
  Vec2 P = G->rect.anchoredPosition;
  float s = line->rect.scale.y;
  // The line's scale grows with the distance to the wall. Dividing it out keeps the shot equally
  // fast at any distance: at scale 2.5 the vector shrinks back to the unstretched length.
  Vec2 shot = dir / s;
  bool first = balls.empty();
  if (first) {
    balls.push_back(G->Get<BallScr>());
    Launch(balls.back(), shot, from);
  }
  HideLine();
  guard_ = node()->scene().StartRoutine(node(), Guard());
  if (first) {
    // All balls join the list before the first wait. Land ends the volley when its count equals
    // the list's size, so a quick first ball would otherwise end it alone.
    for (int k = 2; k <= c; ++k) {
      Node* b = ball(ballT.get());
      b->name = std::to_string(k);
      b->SetActive(false);
      b->SetAnchoredPosition(P);
      balls.push_back(b->Get<BallScr>());
    }
    for (int j = 1; j <= c - 1; ++j) {
      co_await plat::WaitSeconds(kLaunchGap);
      Launch(balls[static_cast<size_t>(j)], shot, from);
      // The recall button appears only with the last launch; a recall before that would be undone
      // by the launches still to come.
      if (j == c - 1) SetDownBt(true);
    }
  } else {
    for (size_t j = 0; j < balls.size(); ++j) {
      co_await plat::WaitSeconds(kLaunchGap);
      Launch(balls[j], shot, from);
      if (j + 1 == balls.size()) SetDownBt(true);
    }
  }
  volley_ = {};
}

plat::Routine BreakBricksControl::Guard() {
  // Ends with the volley, or when the panel is put away (the next set-up rebuilds the field).
  while (isBallMoved && node()->activeInHierarchy()) {
    GuardBalls();
    co_await plat::WaitFrame();
  }
  guard_ = {};
}

// Corrects what a physics step let slip. A ball is put back only when it is more than one unit
// past its contact position, so ordinary touches are left to the physics. The sign of the speed is
// forced with fabs rather than flipped, so a ball already heading back keeps its direction.
void BreakBricksControl::GuardBalls() {
  constexpr float r = kBallRadius;
  for (BallScr* b : balls) {
    if (!b || !b->flying || !b->r || !b->node()->activeSelf()) continue;
    Vec2 p = b->rec->anchoredPosition;
    Vec2 v = b->r->velocity();
    if (p.y < kBottomY - 2 * r) {  // through the bottom line: it is down
      b->Land();
      // That was the last ball, and the volley has ended inside Land.
      if (!isBallMoved) return;
      continue;
    }
    bool moved = false;
    if (p.x < kFieldLeft + r - 1) p.x = kFieldLeft + r, v.x = std::fabs(v.x), moved = true;
    if (p.x > kFieldRight - r + 1) p.x = kFieldRight - r, v.x = -std::fabs(v.x), moved = true;
    if (p.y > kFieldTop - r + 1) p.y = kFieldTop - r, v.y = -std::fabs(v.y), moved = true;
    if (moved) b->node()->SetAnchoredPosition(p);
    // Runs after the wall corrections so that it works on the final direction, with the speed
    // stored at launch.
    b->r->SetVelocity(KeepFlying(v, b->speed));
  }
}

void BreakBricksControl::DownBt() {
  host.ClickSound();
  if (!isBallMoved) return;
  SetDownBt(false);
  plat::Scene& scene = node()->scene();
  plat::Tweens& tweens = scene.tweens();
  // If a ball is already down, the others gather at its world position. Otherwise a random spot on
  // the bottom line is chosen in the container's coordinates, which is why the two cases use
  // different moves.
  bool gatherAtFirst = static_cast<bool>(firstB);
  Vec2 target;
  if (gatherAtFirst)
    target = firstB->WorldPosition();
  else
    target = {scene.services().random->Range(-kLaunchHalfWidth, kLaunchHalfWidth), kBottomY};
  for (BallScr* b : balls) {
    Node* n = b->node();
    // Cleared before the slide, so a recalled ball that reaches the bottom is not counted by Land.
    b->flying = false;
    if (b->r) {
      b->r->SetVelocity({0, 0});
      if (b->r->colliderCount() > 0) b->r->collider()->SetTrigger(true);
    }
    tweens.Cancel(n);
    if (gatherAtFirst)
      tweens.MoveWorld(n, target, kRecallTime);
    else
      tweens.MoveLocal(n, target, kRecallTime);
  }
  int stage = stage_;
  tweens.DelayedCall(
      kRecallTime,
      [this, stage, gatherAtFirst] {
        if (stage != stage_ || balls.empty()) return;
        if (!gatherAtFirst) firstB = balls[0]->node();
        // The balls stay see-through until they are launched again, so the ones waiting on
        // the launch point do not push each other.
        for (BallScr* b : balls) b->node()->SetActive(false);
        isBallMoved = false;
        countB = 0;
        // All balls were hidden just above; only the one at the launch point is shown again.
        Show(firstB, true);
        ShowBallCount();
      },
      node());
}

void BreakBricksControl::VolleyOver() {
  ShowBallCount();
}

void BreakBricksControl::BrickBroken(Node* brickNode) {
  Node* parent = boardBrick ? boardBrick->parent() : nullptr;
  if (!parent || !burst) return;
  Node* fx = burst(parent);
  fx->SetWorldPosition(brickNode->WorldPosition());
  plat::Tweens& tweens = node()->scene().tweens();
  tweens.Scale(fx, {1.6f, 1.6f}, 0.25).SetEase(plat::Ease::kOutQuad);
  // The fade outlives this call and the burst may be destroyed meanwhile, so the callback holds a
  // reference it can test instead of a raw pointer.
  plat::NodeRef ref = fx;
  tweens.AlphaTo(fx, 0, 0.25).OnComplete([ref] {
    if (Node* n = ref.get()) n->scene().DestroyAtEndOfFrame(n);
  });
}

void BreakBricksControl::LevelComplete() {
  host.MarkSolved();
  host.ShowResultPanel();
}

}  // namespace bricks
