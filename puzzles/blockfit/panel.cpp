#include "puzzles/blockfit/panel.h"

#include <string>

#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/blockfit/block_pz.h"
#include "puzzles/blockfit/tblock.h"
#include "shell/style.h"

namespace blockfit {
namespace {
using plat::Color;
using plat::Node;
using plat::Vec2;

// The whole puzzle is drawn in a play area scaled up on the canvas: a board cell of 54 units
// shows 97 canvas units wide, a comfortable target for a finger.
constexpr float kPlayScale = 1.8f;
constexpr int kShadowCells = 5;
// The instruction line, between the title bar and the top of the board's band (canvas units).
constexpr float kCaptionY = 512;
constexpr Color kNoteColour = Color::Rgba(255, 224, 102);

// Colours that stay apart for every kind of colour vision, all much lighter than the slate
// board cells.
constexpr std::array<Color, kPieceColours> kColours = {
    Color::Rgba(230, 159, 0),  Color::Rgba(86, 180, 233), Color::Rgba(0, 158, 115),
    Color::Rgba(240, 228, 66), Color::Rgba(213, 94, 0),   Color::Rgba(204, 121, 167)};

plat::Template PieceTemplate(int family, const plat::Sprite* cellSprite) {
  return [family, cellSprite](Node* parent) {
    plat::Scene& scene = parent->scene();
    Node* slot = plat::AddPanel(parent, "slot");
    Node* piece = plat::AddPanel(slot, "tblock", {0, 0});
    piece->rect.scale = {kTrayScale, kTrayScale};
    auto* t = piece->AddComponent<Tblock>();
    const Vec2 cell{kTrayPitch - kPieceSeam, kTrayPitch - kPieceSeam};
    Node* ori = plat::AddImage(piece, "ori", cellSprite, {}, cell);
    t->ori = ori;
    plat::ColliderDef d;
    d.size = {kDragPitch - kPieceSeam, kDragPitch - kPieceSeam};
    d.isTrigger = true;
    d.layer = kPieceLayer;
    t->oriCollider = scene.physics().AddCollider(ori, d);
    t->oriCollider->SetEnabled(false);
    for (int k = 0; k < TemplateOthers(family); ++k)
      t->others.push_back(plat::AddImage(piece, "other" + std::to_string(k), cellSprite, {}, cell));
    // The template's own layout: its family's first orientation.
    for (const Offset& o : ShapeOf(PieceCode{family, 1, 1}).others) t->SetID(o.dx, o.dy);
    t->LayOut(kTrayPitch);

    piece->pointer.down = [t](const plat::PointerEvent& e) { t->ClickDown(e); };
    piece->pointer.drag = [t](const plat::PointerEvent& e) { t->DragO(e); };
    piece->pointer.up = [t](const plat::PointerEvent& e) { t->ClickUp(e); };
    // A press anywhere in the slot picks up the piece resting in it.
    slot->pointer.down = [t](const plat::PointerEvent& e) {
      if (!t->placed()) t->ClickDown(e);
    };
    slot->pointer.drag = [t](const plat::PointerEvent& e) { t->DragO(e); };
    slot->pointer.up = [t](const plat::PointerEvent& e) {
      if (Tblock::ChoseO.get() == t->node()) t->ClickUp(e);
    };
    return slot;
  };
}
}  // namespace

BlockPz* BuildBlockfitPanel(Node* panel, shell::PuzzleHost& host) {
  plat::Resources& res = *panel->scene().services().resources;
  auto* b = panel->AddComponent<BlockPz>(host);
  b->colours = kColours;

  Node* play = plat::AddPanel(panel, "play", {720 / kPlayScale, 1280 / kPlayScale});
  play->rect.scale = {kPlayScale, kPlayScale};
  Node* tray = plat::AddImage(play, "trayBg", res.GetSprite("Blockfit/tray"), {}, {376, 256});
  tray->image->raycastTarget = false;
  tray->SetActive(false);
  b->trayBg = tray;

  Node* blocks = plat::AddPanel(play, "blocks");
  blocks->grid = plat::GridLayout{};
  blocks->grid->cellSize = {kBoardPitch, kBoardPitch};
  blocks->grid->resizeChildren = false;
  blocks->grid->startCorner = plat::Corner::kUpperLeft;
  b->g = &*blocks->grid;
  b->blocks = blocks;

  Node* shadow = plat::AddPanel(play, "shadow");
  for (int k = 0; k < kShadowCells; ++k) {
    Node* s = plat::AddImage(shadow, std::to_string(k), res.GetSprite("Blockfit/shadow"), {},
                             {kBoardCell, kBoardCell});
    s->image->raycastTarget = false;
  }
  shadow->SetActive(false);
  b->shadow = shadow;

  b->mers = plat::AddPanel(play, "mers", {376, 256});

  // Over the pieces, so it shows on a placed piece to take back too.
  Node* hint = plat::AddPanel(play, "hint");
  for (int k = 0; k < kShadowCells; ++k) {
    // A piece's own cell, see-through: where the piece goes, in its colour.
    Node* s = plat::AddImage(hint, std::to_string(k), res.GetSprite("Blockfit/piece"), {},
                             {kBoardCell - 6, kBoardCell - 6});
    s->image->raycastTarget = false;
  }
  hint->SetActive(false);
  b->hint = hint;

  // The hint's note takes the instruction line's place while it shows.
  Node* caption = plat::AddLabel(panel, "caption", "Cover every cell with the pieces", 32,
                                 {0, kCaptionY}, {680, 44});
  caption->text->outline = shell::kTextShadow;
  b->caption = caption;
  Node* note = plat::AddLabel(panel, "hintNote", "This piece is in the way: take it back", 32,
                              {0, kCaptionY}, {680, 44});
  note->text->outline = shell::kTextShadow;
  note->text->color = kNoteColour;
  note->SetActive(false);
  b->hintNote = note;

  const plat::Sprite* cellSprite = res.GetSprite("Blockfit/cell");
  b->squ = [cellSprite](Node* parent) {
    Node* c = plat::AddImage(parent, "cell", cellSprite, {}, {kBoardCell, kBoardCell});
    c->image->raycastTarget = false;
    plat::ColliderDef d;
    d.size = {kBoardCell, kBoardCell};
    d.isTrigger = true;
    d.layer = kCellLayer;
    parent->scene().physics().AddCollider(c, d);
    return c;
  };
  const plat::Sprite* pieceSprite = res.GetSprite("Blockfit/piece");
  for (int c = 0; c < kFamilies; ++c) b->ts[static_cast<size_t>(c)] = PieceTemplate(c, pieceSprite);
  return b;
}

void SetUpLevel(BlockPz& b, const shell::LevelRecord& record) {
  b.ClearBoard();
  const int ver = record.Int(1), hor = record.Int(2);
  const std::string& mergeO = record.Text(3);
  const std::string& hides = record.Text(4);
  try {
    b.SetGame(ver, hor, mergeO, hides);
  } catch (const FieldError& e) {
    throw shell::RecordError(static_cast<size_t>(e.field), e.what());
  }
}

shell::KindHooks BuildKind(Node* panel, shell::PuzzleHost& host) {
  BlockPz* b = BuildBlockfitPanel(panel, host);
  shell::KindHooks hooks = shell::BoardHooks(b);
  hooks.setUp = [b](const shell::LevelRecord& record) { SetUpLevel(*b, record); };
  return hooks;
}

}  // namespace blockfit
