#include "puzzles/bricks/panel.h"

#include <string>

#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/bricks/ball_scr.h"
#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/brick_info.h"
#include "puzzles/bricks/brick_layouts.h"
#include "puzzles/bricks/rules.h"
#include "shell/game_control.h"

namespace bricks {
namespace {
using plat::Color;
using plat::Node;
using plat::Vec2;

constexpr Vec2 kCell{86, 54};
constexpr float kStageY = -120;
constexpr Vec2 kCellGap{6, 6};
constexpr float kAimLength = 300;  // fleght: with speedB 3 a ball flies 900 units a second
constexpr int kAimDots = 44;
constexpr Color kShadow{0, 0, 0, 0.45f};
constexpr Color kSoft = Color::Rgba(220, 226, 255);

plat::ColliderDef Bouncy(plat::ShapeKind shape) {
  plat::ColliderDef d;
  d.shape = shape;
  d.friction = 0;
  d.restitution = 1;
  return d;
}

Node* Wall(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
  Node* w = plat::AddPanel(parent, name, size, pos);
  plat::ColliderDef d = Bouncy(plat::ShapeKind::kBox);
  d.size = size;
  d.layer = "walls";
  parent->scene().physics().AddCollider(w, d);
  return w;
}

// The play area takes presses anywhere over the panel; everything on the field shares the
// stage's coordinates, lowered so the field fills the screen from the title bar down (bottom
// line at canvas y = -456).
Node* BuildStage(Node* panel, BreakBricksControl* c) {
  Node* area = plat::AddPanel(panel, "playArea");
  area->pointer.down = [c](const plat::PointerEvent&) { c->ChoseDir(); };
  area->pointer.drag = [c](const plat::PointerEvent&) { c->ChoseDir(); };
  area->pointer.up = [c](const plat::PointerEvent&) { c->ShotBall(); };
  return plat::AddPanel(area, "stage", {720, 1280}, {0, kStageY});
}

// Frame: inner faces at x = +-344 and y = 600; the field picture is drawn to match.
void BuildFrame(Node* stage, plat::Resources& res) {
  plat::AddImage(stage, "fieldBg", res.GetSprite("Bricks/field"), {0, 128}, {704, 976});
  Node* walls = plat::AddPanel(stage, "walls");
  Wall(walls, "left", {kFieldLeft - 20, 120}, {40, 1040});
  Wall(walls, "right", {kFieldRight + 20, 120}, {40, 1040});
  Wall(walls, "top", {0, kFieldTop + 20}, {800, 40});
  // The bottom line: its top face sits 3 units below a resting ball, so a ball launched from
  // the line does not touch it, and a ball coming down meets it at y = -339 and is set on -336.
  plat::AddImage(stage, "bottomLine", res.GetSprite("Bricks/bottom_line"),
                 {0, kBottomY - kBallRadius}, {688, 10});
  Node* down = plat::AddPanel(stage, "down", {688, 20}, {0, kBottomY - kBallRadius - 3 - 10});
  down->tag = "down";
  plat::ColliderDef d = Bouncy(plat::ShapeKind::kBox);
  d.size = {688, 20};
  stage->scene().physics().AddCollider(down, d);
}

// The brick grid, its top against the top wall; the first row of every layout is empty.
void BuildBoard(Node* stage, BreakBricksControl* c) {
  constexpr float kGridHeight = 320;
  Node* board =
      plat::AddPanel(stage, "boardBrick", {688, kGridHeight}, {0, kFieldTop - kGridHeight / 2});
  board->grid = plat::GridLayout{};
  board->grid->cellSize = kCell;
  board->grid->spacing = kCellGap;
  board->grid->startCorner = plat::Corner::kUpperLeft;
  c->boardBrick = board;
  c->g = &*board->grid;
  Node* hint = plat::AddLabel(stage, "hint", "Drag to aim, let go to shoot", 32, {0, -180},
                              {640, 48}, kSoft, false);
  hint->text->outline = kShadow;
  c->hintLabel = hint;
}

// Aim line 0: pivot at its base (the ball), pointing up, stretched along its own y.
void BuildAimLine(Node* stage, plat::Resources& res, BreakBricksControl* c) {
  Node* line = plat::AddPanel(stage, "line", {12, kAimLength});
  line->rect.pivot = {0.5f, 0};
  Node* p1 = plat::AddPanel(line, "point1", {8, 8}, {0, -kAimLength / 2});
  for (int k = 0; k < kAimDots; ++k) {
    Node* d =
        plat::AddImage(line, "dot" + std::to_string(k), res.GetSprite("Bricks/dot"), {}, {12, 12});
    d->alpha = 1.f - 0.55f * static_cast<float>(k) / kAimDots;
    c->aimDots.push_back(d);
  }
  Node* p2 = plat::AddImage(line, "point2", res.GetSprite("Bricks/aim_ring"), {0, kAimLength / 2},
                            {30, 30});
  c->lines = {line};
  c->point1 = p1;
  c->point2 = p2;
}

// The ball container, the ball count beside the launch point and the recall button.
void BuildBallsAndRecall(Node* panel, Node* stage, plat::Resources& res, BreakBricksControl* c) {
  c->ballT = plat::AddPanel(stage, "ballT");
  Node* count = plat::AddLabel(stage, "ballsInfo", "", 26, {}, {120, 36}, kSoft);
  count->text->outline = kShadow;
  c->ballsInfo = count;
  // On the field's lower edge: the strip below it belongs to the banner.
  c->downBt = plat::AddButton(panel, "downBt", res.GetSprite("Bricks/recall"), {236, -492},
                              {176, 74}, [c] { c->DownBt(); });
  // Between the badge and the pill's end, clear of both.
  plat::AddLabel(c->downBt.get(), "label", "Recall", 27, {25, 2}, {112, 48});
  // What the level asks, under the field beside the recall button, for as long as it lasts.
  Node* goal = plat::AddLabel(panel, "instruction", "Break every brick to win", 28, {-92, -516},
                              {440, 48}, kSoft);
  goal->text->outline = kShadow;
}

Node* MakeBrick(plat::Resources& res, Node* parent) {
  Node* b = plat::AddImage(parent, "brick", res.GetSprite("Bricks/brick"), {}, kCell);
  b->tag = "brick";
  auto* info = b->AddComponent<BrickInfo>();
  info->ig = &*b->image;
  Node* l = plat::AddLabel(b, "countLife", "", 30, {0, 1}, kCell);
  l->text->outline = kShadow;
  info->countLife = l;
  plat::ColliderDef d = Bouncy(plat::ShapeKind::kBox);
  d.size = kCell;
  info->col = b->scene().physics().AddCollider(b, d);
  return b;
}

Node* MakeBall(plat::Resources& res, Node* parent) {
  Node* b = plat::AddImage(parent, "ball", res.GetSprite("Bricks/ball"), {},
                           {2 * kBallRadius, 2 * kBallRadius});
  auto* scr = b->AddComponent<BallScr>();
  plat::BodyDef bd;
  bd.type = plat::BodyType::kDynamic;
  bd.bullet = true;
  bd.gravityScale = 0;
  scr->r = b->scene().physics().AddBody(b, bd);
  plat::ColliderDef d = Bouncy(plat::ShapeKind::kCircle);
  d.radius = kBallRadius;
  b->scene().physics().AddCollider(b, d);
  scr->rec = &b->rect;
  return b;
}

Node* MakePowerUp(Node* parent) {
  Node* p = plat::AddImage(parent, "ppt", nullptr, {}, kCell);
  p->tag = "ppt";
  auto* info = p->AddComponent<pptInfo>();
  info->ig = &*p->image;
  plat::ColliderDef d = Bouncy(plat::ShapeKind::kBox);
  d.size = kCell;
  p->scene().physics().AddCollider(p, d);
  return p;
}

// What the controller creates while it plays: bricks, balls, power-ups, their effects, bursts.
void SetTemplates(plat::Resources& res, BreakBricksControl* c) {
  c->pp = {res.GetSprite("Bricks/pp_col"), res.GetSprite("Bricks/pp_row"),
           res.GetSprite("Bricks/pp_plus")};
  c->brick = [&res](Node* parent) { return MakeBrick(res, parent); };
  c->ball = [&res](Node* parent) { return MakeBall(res, parent); };
  c->ppt = [](Node* parent) { return MakePowerUp(parent); };
  c->eff = [&res](Node* parent) {
    // Power-ups have no effect in play yet; their effect objects stay put away.
    Node* e = plat::AddImage(parent, "eff", res.GetSprite("Bricks/eff"), {}, {688, 54});
    e->image->raycastTarget = false;
    e->SetActive(false);
    return e;
  };
  c->burst = [&res](Node* parent) {
    Node* b = plat::AddImage(parent, "burst", res.GetSprite("Bricks/burst"), {}, {110, 110});
    b->image->raycastTarget = false;
    return b;
  };
}
}  // namespace

BreakBricksControl* BuildBricksPanel(Node* panel, shell::PuzzleHost& host) {
  plat::Resources& res = *panel->scene().services().resources;
  auto* c = panel->AddComponent<BreakBricksControl>(host);
  c->gameControl = shell::GameControl::gameControl;
  Node* stage = BuildStage(panel, c);
  BuildFrame(stage, res);
  BuildBoard(stage, c);
  BuildAimLine(stage, res, c);
  BuildBallsAndRecall(panel, stage, res, c);
  SetTemplates(res, c);
  c->Awake();
  return c;
}

void SetUpLevel(BreakBricksControl& c, const shell::LevelRecord& record) {
  c.ClearStage();
  const std::string& layout = GetInfosBricks(record.Int(1));
  int countBalls = record.Int(2);
  if (countBalls < 1 || countBalls > kMaxBalls)
    throw shell::RecordError(2, "field 2: " + std::to_string(countBalls) + " balls, not 1 to " +
                                    std::to_string(kMaxBalls));
  c.CreateBricks(layout, countBalls);
}

}  // namespace bricks
