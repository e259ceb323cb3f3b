#include "puzzles/matchsticks/panel.h"

#include <string>
#include <utility>

#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/matchsticks/match_puzzle_scr.h"
#include "puzzles/matchsticks/matchs_obj.h"
#include "puzzles/matchsticks/rules.h"
#include "shell/puzzle_kind.h"
#include "shell/style.h"

namespace matchsticks {
namespace {
using plat::Node;
using plat::Vec2;

constexpr Vec2 kStickRect{48, 100};  // across, along; the picture leaves room for a shadow
// Two matchsticks touch while their centres are within 40 across and 56 along each other:
// a drop needs the finger near the slot, and no two slots of one orientation touch at rest.
constexpr Vec2 kStickCollider{40, 56};
constexpr float kLying = 90;  // lying matchsticks: a quarter turn, heads to the left
constexpr float kBannerY = 350;
constexpr float kButtonsY = -360;
constexpr plat::Color kSoft = plat::Color::Rgba(220, 232, 255);

// Centre of segment s in a cell centred at c.
Vec2 SegmentAt(Vec2 c, int s) {
  const float h = kPitch / 2;
  switch (s) {
    case kUpperLeft:
      return {c.x - h, c.y + h};
    case kLowerLeft:
      return {c.x - h, c.y - h};
    case kBottom:
      return {c.x, c.y - kPitch};
    case kLowerRight:
      return {c.x + h, c.y - h};
    case kUpperRight:
      return {c.x + h, c.y + h};
    case kTop:
      return {c.x, c.y + kPitch};
    default:
      return c;
  }
}

Vec2 SlotAt(int slot) {
  if (slot == kBarSlot || slot == kUprightSlot) return {kOperatorX, kEquationY};
  return SegmentAt({kGlyphX[CellOf(slot)], kEquationY}, SegmentOf(slot));
}

Node* Decor(Node* parent, const std::string& name, const plat::Sprite* s, Vec2 pos, Vec2 size) {
  Node* n = plat::AddImage(parent, name, s, pos, size);
  n->image->raycastTarget = false;
  return n;
}

Node* Button(Node* panel, const std::string& name, const plat::Sprite* s, float x,
             const std::string& label, std::function<void()> onClick) {
  Node* b = plat::AddButton(panel, name, s, {x, kButtonsY}, {300, 116}, std::move(onClick));
  Node* l = plat::AddLabel(b, "label", label, 42, {34, 4}, {190, 70});
  l->text->outline = shell::kTextShadow;
  return b;
}
}  // namespace

MatchPuzzleScr* BuildMatchPanel(Node* panel, shell::PuzzleHost& host) {
  plat::Resources& res = *panel->scene().services().resources;
  auto* puzzle = panel->AddComponent<MatchPuzzleScr>(host);

  // A press that reaches no matchstick still ends a drag: a second finger may have taken
  // the pointer over from the one holding a matchstick.
  panel->pointer.drag = [](const plat::PointerEvent& e) {
    if (MatchsObj* s = MatchsObj::Picked()) s->MoveM(e);
  };
  panel->pointer.up = [](const plat::PointerEvent& e) {
    if (MatchsObj* s = MatchsObj::Picked()) s->UnChoseMatch(e);
  };

  Decor(panel, "banner", res.GetSprite("Matchsticks/banner"), {0, kBannerY}, {680, 190});
  Node* t = plat::AddLabel(panel, "t", "", 32, {0, kBannerY + 36}, {640, 56}, shell::kInk);
  puzzle->t = t;
  Node* pill = Decor(panel, "counterPill", res.GetSprite("Matchsticks/counter"), {0, kBannerY - 34},
                     {250, 56});
  puzzle->counter = plat::AddLabel(pill, "moves", "", 30, {0, 1}, {230, 50});

  Decor(panel, "board", res.GetSprite("Matchsticks/board"), {0, kEquationY - 4}, {712, 360});
  Decor(panel, "equals", res.GetSprite("Matchsticks/equals"), {kEqualsX, kEquationY}, {84, 56});

  const plat::Sprite* stick = res.GetSprite("Matchsticks/stick");
  const plat::Sprite* liftedUp = res.GetSprite("Matchsticks/stick_lifted_up");
  const plat::Sprite* liftedSide = res.GetSprite("Matchsticks/stick_lifted_side");
  const plat::Sprite* slotMark = res.GetSprite("Matchsticks/slot");
  const plat::Sprite* slotTarget = res.GetSprite("Matchsticks/slot_target");
  const plat::Sprite* glow = res.GetSprite("Matchsticks/stick_glow");
  plat::PhysicsWorld& physics = panel->scene().physics();
  for (int slot = 1; slot <= kSlots; ++slot) {
    Node* n = plat::AddImage(panel, std::to_string(slot), stick, SlotAt(slot), kStickRect);
    n->minHitSize = plat::kFingerSize;  // a thin stick, touched round itself
    bool upright = IsUpright(slot);
    n->rect.rotation = upright ? 0 : kLying;
    auto* obj = n->AddComponent<MatchsObj>();
    obj->puzzle = puzzle;
    obj->litSprite = stick;
    obj->liftedSprite = upright ? liftedUp : liftedSide;
    Node* mark = Decor(n, "slot", slotMark, {}, kStickRect);
    mark->SetActive(false);
    obj->outline = mark;
    Node* halo = Decor(n, "glow", glow, {}, kStickRect);
    halo->SetActive(false);
    obj->glow = halo;
    obj->outlineSprite = slotMark;
    obj->targetSprite = slotTarget;
    obj->bindings.down = [obj](const plat::PointerEvent& e) { obj->ChoseMatch(e); };
    obj->bindings.drag = [obj](const plat::PointerEvent& e) { obj->MoveM(e); };
    obj->bindings.up = [obj](const plat::PointerEvent& e) { obj->UnChoseMatch(e); };
    n->pointer = obj->bindings;
    // Contacts only begin where one body is dynamic; nothing pulls or pushes these.
    plat::BodyDef body;
    body.type = plat::BodyType::kDynamic;
    physics.AddBody(n, body);
    plat::ColliderDef collider;
    collider.size = kStickCollider;
    collider.isTrigger = true;
    collider.layer = "matchs";
    physics.AddCollider(n, collider);
    obj->Awake();
    puzzle->matchs.push_back(n);
  }

  Node* how = plat::AddLabel(panel, "how", "Drag a match onto an empty slot", 30,
                             {0, kEquationY - 220}, {660, 44}, kSoft, false);
  how->text->outline = shell::kTextShadow;
  Node* revert = Button(panel, "revertBt", res.GetSprite("Matchsticks/revert_bt"), -160, "Revert",
                        [puzzle] { puzzle->RevertBt(); });
  Node* check = Button(panel, "checkBt", res.GetSprite("Matchsticks/check_bt"), 160, "Check",
                       [puzzle] { puzzle->CheckResult(); });
  const plat::Sprite* buttonGlow = res.GetSprite("Matchsticks/button_glow");
  for (auto [button, ref] : {std::pair{revert, &puzzle->revertGlow}, {check, &puzzle->checkGlow}}) {
    Node* g = Decor(button, "glow", buttonGlow, {0, 2}, {340, 156});
    g->SetActive(false);
    *ref = g;
  }
  return puzzle;
}

void SetUpLevel(MatchPuzzleScr& puzzle, const shell::LevelRecord& record) {
  puzzle.ResetInfo();
  MatchLevel level = ReadLevel(record);
  puzzle.SetInfo(level.limit, level.hidden);
}

shell::KindHooks BuildMatchKind(Node* panel, shell::PuzzleHost& host) {
  MatchPuzzleScr* puzzle = BuildMatchPanel(panel, host);
  shell::KindHooks hooks = shell::BoardHooks(puzzle);
  hooks.setUp = [puzzle](const shell::LevelRecord& record) { SetUpLevel(*puzzle, record); };
  return hooks;
}

void ResetStatics() {
  MatchsObj::ResetStatics();
  MatchPuzzleScr::ResetStatics();
}

}  // namespace matchsticks
