#include "puzzles/woodblocks/panel.h"

#include <stdexcept>
#include <string>

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/woodblocks/move_blocks.h"
#include "puzzles/woodblocks/rules.h"
#include "puzzles/woodblocks/wood_scr.h"
#include "shell/style.h"

namespace woodblocks {
namespace {
using plat::Node;
using plat::Vec2;

constexpr float kBoardScale = 1.3f;  // 77 board units a cell, 100 canvas units on screen
constexpr float kBoardY = -20;
constexpr float kFrameSide = kSide * kPitch + 2 * 29;  // cells and frame, in board units
constexpr float kGap = 3;                              // between a block's edge and its cells' edge
constexpr plat::Color kHintGoalColour{1, 0.86f, 0.1f, 1};

Node* Decor(Node* parent, const std::string& name, const plat::Sprite* s, Vec2 pos, Vec2 size) {
  Node* n = plat::AddImage(parent, name, s, pos, size);
  n->image->raycastTarget = false;
  return n;
}

plat::Template BlockTemplate(const plat::Sprite* sprite, int cells) {
  return [sprite, cells](Node* parent) {
    const Vec2 size{kPitch * static_cast<float>(cells) - 2 * kGap, kPitch - 2 * kGap};
    Node* b = plat::AddImage(parent, "wood", sprite, {}, size);
    auto* w = b->AddComponent<WoodScr>();
    w->rec = &b->rect;
    // Not drawn: the covered cells, for whoever reads the scene.
    b->text = plat::Text{};
    b->text->enabled = false;
    b->pointer.down = [w](const plat::PointerEvent&) { w->SetBfMove(); };
    b->pointer.drag = [w](const plat::PointerEvent&) { w->MoveWood(); };
    b->pointer.up = [w](const plat::PointerEvent&) { w->SetAfMove(); };
    return b;
  };
}
}  // namespace

MoveBlocks* BuildPanel(Node* panel, shell::PuzzleHost& host) {
  plat::Resources& res = *panel->scene().services().resources;
  auto* m = panel->AddComponent<MoveBlocks>(host);
  m->bg1 = res.GetSprite("Woodblocks/bg1");
  m->bg2 = res.GetSprite("Woodblocks/bg2");

  Node* caption =
      plat::AddLabel(panel, "caption", "Slide the red block out", 40, {0, 400}, {660, 60});
  caption->text->outline = shell::kTextShadow;

  // Everything on the board is in its own units (77 a cell), shown at kBoardScale.
  Node* board = plat::AddPanel(panel, "board", {kFrameSide, kFrameSide}, {0, kBoardY});
  board->rect.scale = {kBoardScale, kBoardScale};
  m->bg = Decor(board, "bg", m->bg1, {}, {kFrameSide, kFrameSide});
  m->target = Decor(board, "target", res.GetSprite("Woodblocks/target"), {}, {150, 73});
  m->arrow = res.GetSprite("Woodblocks/arrow");
  m->exitGate = Decor(board, "exit", res.GetSprite("Woodblocks/exit"), {}, {29, 73});
  m->target->SetActive(false);
  m->exitGate->SetActive(false);
  m->boardWood = plat::AddPanel(board, "boardWood", {kSide * kPitch, kSide * kPitch});
  // Over the blocks, so it shows on the cells the hinted block is to slide over.
  m->hintGoal = Decor(board, "hintGoal", res.GetSprite("Woodblocks/target"), {}, {150, 73});
  m->hintGoal->SetColor(kHintGoalColour);
  m->hintGoal->SetActive(false);

  m->prfgo2 = BlockTemplate(res.GetSprite("Woodblocks/block2"), 2);
  m->prfgo3 = BlockTemplate(res.GetSprite("Woodblocks/block3"), 3);
  return m;
}

void SetUpLevel(MoveBlocks& m, const shell::LevelRecord& record) {
  m.ClearBoard();
  const int bg = record.Int(1);
  try {
    m.SetPosWin(record.Text(2));
  } catch (const std::invalid_argument& e) {
    throw shell::RecordError(2, std::string("field 2: ") + e.what());
  }
  const std::vector<int> obj = record.IntsFrom(3);
  try {
    m.SetGame(bg, obj);
  } catch (const std::invalid_argument& e) {
    throw shell::RecordError(3, std::string("fields 3 on: ") + e.what());
  }
}

shell::KindHooks BuildKind(Node* panel, shell::PuzzleHost& host) {
  MoveBlocks* m = BuildPanel(panel, host);
  shell::KindHooks hooks = shell::BoardHooks(m);
  hooks.setUp = [m](const shell::LevelRecord& record) { SetUpLevel(*m, record); };
  return hooks;
}

}  // namespace woodblocks
