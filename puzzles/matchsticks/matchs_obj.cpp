#include "puzzles/matchsticks/matchs_obj.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "puzzles/matchsticks/match_puzzle_scr.h"
#include "puzzles/matchsticks/rules.h"

namespace matchsticks {
namespace {
using plat::Node;
using plat::Vec2;

constexpr float kLift = 1.12f;  // a picked matchstick grows a little, as if held up
constexpr double kLiftSeconds = 0.08;
constexpr float kTapSlop = 10;          // canvas units a press may wander and still be a tap
constexpr float kSameTurn = 1e-3f;      // rotations this close are the same orientation
constexpr float kSameDistance = 1e-3f;  // distances this close are a tie

// The z component of the node's world rotation as a quaternion (a turn about the screen's
// normal).
float QuatZ(const Node& n) {
  return std::sin(n.WorldMatrix().RotationDegrees() * plat::kDegToRad / 2);
}

Vec2 PointerWorld(const Node& n, const plat::PointerEvent& e) {
  return n.scene().camera().ScreenToWorldPoint(e.screen);
}
}  // namespace

plat::NodeRef MatchsObj::m;
int MatchsObj::move = 0;

void MatchsObj::ResetStatics() {
  m = {};
  move = 0;
}

MatchsObj* MatchsObj::Picked() {
  Node* g = m.get();
  return g ? g->Get<MatchsObj>() : nullptr;
}

void MatchsObj::Unpick() {
  MatchsObj* s = Picked();
  m = {};
  if (!s) return;
  s->releasing_.Cancel();
  s->ShowTarget();
  s->node()->SetAnchoredPosition(s->p);
  s->Lift(false);
}

void MatchsObj::Awake() {
  originP = node()->rect.anchoredPosition;
  p = originP;
  OriginN = node()->name;
}

void MatchsObj::Reset() {
  node()->SetAnchoredPosition(originP);
  p = originP;
  node()->name = OriginN;
}

bool MatchsObj::lit() const {
  return node()->image && node()->image->enabled;
}

void MatchsObj::ShowLit(bool shown) {
  Node* n = node();
  n->SetImageEnabled(shown);
  plat::SetShown(outline, !shown);
  // An empty slot takes no presses: a press there falls through to what lies beneath.
  n->pointer = shown ? bindings : plat::PointerHandlers{};
}

void MatchsObj::ChoseMatch(const plat::PointerEvent& e) {
  if (m || move >= MatchPuzzleScr::limitMove || !lit()) return;
  m = node();
  downAt_ = PointerWorld(*node(), e);
  Lift(true);
}

void MatchsObj::MoveM(const plat::PointerEvent& e) {
  MatchsObj* s = Picked();
  if (!s || s->releasing_.alive()) return;
  s->node()->SetWorldPosition(PointerWorld(*s->node(), e));
  s->ShowTarget();
}

void MatchsObj::UnChoseMatch(const plat::PointerEvent& e) {
  // Whichever matchstick the release reaches, it is the picked one that is let go.
  MatchsObj* s = Picked();
  if (!s || s->releasing_.alive()) return;
  Node* g = s->node();
  // The matchstick lands where the finger left the glass, even when the last drag event
  // was far from there; a press that hardly moved is a tap and leaves it where it is.
  Vec2 at = PointerWorld(*g, e);
  if (plat::Distance(at, s->downAt_) > kTapSlop) g->SetWorldPosition(at);
  s->releasing_ = g->scene().StartRoutine(g, s->Release());
}

plat::Routine MatchsObj::Release() {
  // Contacts arrive after a physics step. Waiting one step with the matchstick where it was
  // let go means the drop sees the slots under the finger, never one it only flew over.
  co_await plat::WaitSeconds(plat::kFixedStep);
  Drop();
}

Node* MatchsObj::Target() {
  // A slot lit since its contact began (a new level was set up) is no longer a target.
  std::erase_if(currentCollisions,
                [](const plat::NodeRef& r) { return !r || !r->image || r->image->enabled; });
  // The nearest touched slot; on equal distance the one touched later.
  Node* t = nullptr;
  float best = 0;
  for (const plat::NodeRef& r : currentCollisions) {
    float d = plat::Distance(r->WorldPosition(), node()->WorldPosition());
    if (!t || d <= best + kSameDistance) t = r.get(), best = d;
  }
  return t;
}

void MatchsObj::ShowTarget() {
  Node* t = m.get() == node() ? Target() : nullptr;
  if (t == shownTarget_.get()) return;
  for (Node* n : {shownTarget_.get(), t}) {
    MatchsObj* o = n ? n->Get<MatchsObj>() : nullptr;
    if (o && o->outline) o->outline->SetSprite(n == t ? o->targetSprite : o->outlineSprite);
  }
  shownTarget_ = t;
}

void MatchsObj::Drop() {
  Node* g = node();
  if (m.get() != g) return;
  Node* t = Target();
  m = {};
  ShowTarget();
  MatchsObj* slot = t ? t->Get<MatchsObj>() : nullptr;
  std::optional<Move> made;
  if (slot) {
    int from = MatchPuzzleScr::SlotNamed(g->name), to = MatchPuzzleScr::SlotNamed(t->name);
    if (from > 0 && to > 0) made = Move{from, to};
    SwapWith(*slot);
    ++move;
  } else {
    g->SetAnchoredPosition(p);
  }
  Lift(false);
  if (!puzzle) return;
  if (made) puzzle->Moved(*made);
  puzzle->ShowMoves();
}

void MatchsObj::SwapWith(MatchsObj& slot) {
  Node* g = node();
  Node* t = slot.node();
  Vec2 rested = p;
  g->SetAnchoredPosition(t->rect.anchoredPosition);
  t->SetAnchoredPosition(rested);
  p = g->rect.anchoredPosition;
  slot.p = t->rect.anchoredPosition;
  std::swap(g->name, t->name);
}

void MatchsObj::Lift(bool up) {
  Node* n = node();
  plat::Tweens& tweens = n->scene().tweens();
  tweens.Cancel(n);
  n->SetSprite(up ? liftedSprite : litSprite);
  // Drawn over everything else of the panel while it is held.
  if (up && n->parent()) n->SetSiblingIndex(n->parent()->childCount() - 1);
  float s = up ? kLift : 1.f;
  tweens.Scale(n, {s, s}, kLiftSeconds).SetEase(plat::Ease::kOutQuad);
}

void MatchsObj::OnContactBegin(const plat::ContactEvent& e) {
  Node* o = e.other.get();
  if (!o || !o->image || o->image->enabled) return;  // lit matchsticks are no target
  if (std::fabs(QuatZ(*node()) - QuatZ(*o)) > kSameTurn) return;
  currentCollisions.push_back(e.other);
  ShowTarget();
}

void MatchsObj::OnContactEnd(const plat::ContactEvent& e) {
  auto it = std::find(currentCollisions.begin(), currentCollisions.end(), e.other);
  if (it != currentCollisions.end()) currentCollisions.erase(it);
  ShowTarget();
}

}  // namespace matchsticks
