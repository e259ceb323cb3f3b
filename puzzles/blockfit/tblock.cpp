#include "puzzles/blockfit/tblock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/scene.h"
#include "puzzles/blockfit/block_pz.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace blockfit {
namespace {
using plat::Node;
using plat::Vec2;

// A press becomes a drag once the pointer has travelled this far (canvas units), so a shaky
// tap on a placed piece leaves it where it is.
constexpr float kDragStart = 10;
// Space between the finger and the lowest cell of a lifted piece (canvas units).
constexpr float kFingerGap = 40;

bool OnCanvas(Vec2 screen) {
  return screen.x >= 0 && screen.x <= plat::kCanvasWidth && screen.y >= 0 &&
         screen.y <= plat::kCanvasHeight;
}
}  // namespace

plat::NodeRef Tblock::ChoseO;

void Tblock::SetOripos() {
  oriPos = node()->WorldPosition();
  oriR = node()->rect.anchoredPosition;
}

void Tblock::SetId() {
  Node* a = ori.get();
  if (!a) return;
  const float pitch = node()->rect.scale.x == kDragScale ? kDragPitch : kTrayPitch;
  for (auto& o : others) {
    if (!o) continue;
    Vec2 d = (o->rect.anchoredPosition - a->rect.anchoredPosition) / pitch;
    id.push_back({static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y))});
  }
}

void Tblock::LayOut(float pitch) {
  Node* a = ori.get();
  if (!a) return;
  const Vec2 size{pitch - kPieceSeam, pitch - kPieceSeam};
  a->SetSize(size);
  for (size_t k = 0; k < others.size() && k < id.size(); ++k) {
    Node* o = others[k].get();
    if (!o) continue;
    o->SetAnchoredPosition(a->rect.anchoredPosition +
                           Vec2{static_cast<float>(id[k].dx), static_cast<float>(id[k].dy)} *
                               pitch);
    o->SetSize(size);
  }
}

void Tblock::ClickDown(const plat::PointerEvent& e) {
  ChoseO = node();
  if (oriCollider) oriCollider->SetEnabled(true);
  pressScreen_ = e.screen;
  dragging_ = false;
  // The piece in hand is drawn over every other piece.
  if (Node* slot = node()->parent()) slot->SetSiblingIndex(slot->parent()->childCount() - 1);
}

void Tblock::DragO(const plat::PointerEvent& e) {
  if (!ChoseO || ChoseO.get() != node()) return;
  if (!dragging_ && plat::Distance(e.screen, pressScreen_) < kDragStart) return;
  dragging_ = true;
  Node* self = node();
  if (self->rect.scale != Vec2{kDragScale, kDragScale}) {
    self->SetLocalScale({kDragScale, kDragScale});
    LayOut(kDragPitch);
  }
  // Held above the finger, centred on it, so the finger hides none of it.
  const float cell = kDragPitch * self->WorldMatrix().ScaleOf().x;
  const Extent ex = ExtentOf(id);
  const Vec2 lift{-(ex.minX + ex.maxX) / 2.f * cell, (0.5f - ex.minY) * cell + kFingerGap};
  self->SetWorldPosition(e.world + lift);
  Aim aim = AimNow(e.screen);
  if (aim.cells)
    blockPz->ShowShadow(*aim.cells);
  else
    blockPz->HideShadow();
}

void Tblock::ClickUp(const plat::PointerEvent& e) {
  // A piece put down by an undo while the finger was still on it stays put.
  if (ChoseO.get() != node()) return;
  const std::vector<int> before = nbg;
  SetPosMer(e);
  if (oriCollider) oriCollider->SetEnabled(false);
  dragging_ = false;
  blockPz->HideShadow();
  blockPz->RefreshTags();
  blockPz->CheckWin();
  if (nbg != before) blockPz->Moved(this, before);
}

void Tblock::Drop() {
  if (ChoseO.get() == node()) ChoseO = {};
  if (oriCollider) oriCollider->SetEnabled(false);
  dragging_ = false;
  if (blockPz) blockPz->HideShadow();
  PutOn(std::vector<int>(nbg));
}

void Tblock::PutOn(const std::vector<int>& cells) {
  Node* anchor = cells.empty() || !blockPz ? nullptr : blockPz->Cell(cells.front());
  if (!anchor) {
    ReturnToTray();
    ReleaseCells();
    return;
  }
  ReleaseCells();
  Node* self = node();
  self->SetLocalScale({kDragScale, kDragScale});
  LayOut(kDragPitch);
  oPos = anchor->WorldPosition();
  self->SetWorldPosition(oPos);
  auto& no = blockPz->noBl;
  for (int i : cells) {
    no.erase(std::remove(no.begin(), no.end(), i), no.end());
    blockPz->hasBl.push_back(i);
    nbg.push_back(i);
  }
}

Tblock::Aim Tblock::AimNow(Vec2 pointerScreen) const {
  Aim aim;
  Node* a = ori.get();
  if (!a || !oriCollider || !blockPz || !OnCanvas(pointerScreen)) return aim;
  const Node* cells = blockPz->blocks.get();
  const Vec2 at = a->WorldPosition();
  float best = std::numeric_limits<float>::max();
  for (const plat::NodeRef& hit : node()->scene().physics().Overlapping(oriCollider)) {
    Node* c = hit.get();
    // Only board cells count; the drop never meets anything else, but says so twice.
    if (!c || c->parent() != cells || !c->body() || c->body()->collider()->layer() != kCellLayer)
      continue;
    float d = plat::Distance(c->WorldPosition(), at);
    if (d < best) best = d, aim.target = hit;  // the first of equals stays
  }
  if (!aim.target) return aim;
  aim.onBoard = true;
  int anchor = -1;
  try {
    anchor = shell::ParseInt(aim.target->name);
  } catch (const std::invalid_argument&) {
    plat::Log("blockfit: a board cell named '" + aim.target->name + "' has no index");
    return aim;
  }
  auto wanted = WantedCells(anchor, id, blockPz->columns(), blockPz->rows());
  if (!wanted) return aim;
  const std::vector<int>& noBl = blockPz->noBl;
  for (int i : *wanted) {
    bool free = std::find(noBl.begin(), noBl.end(), i) != noBl.end() ||
                std::find(nbg.begin(), nbg.end(), i) != nbg.end();
    if (!free) return aim;
  }
  aim.cells = std::move(wanted);
  return aim;
}

void Tblock::ReleaseCells() {
  for (int i : nbg) {
    auto& has = blockPz->hasBl;
    has.erase(std::remove(has.begin(), has.end(), i), has.end());
    blockPz->noBl.push_back(i);
  }
  nbg.clear();
}

void Tblock::ReturnToTray() {
  Node* self = node();
  self->SetAnchoredPosition(oriR);
  self->SetLocalScale({kTrayScale, kTrayScale});
  LayOut(kTrayPitch);
}

void Tblock::SetPosMer(const plat::PointerEvent& e) {
  Aim aim = AimNow(e.screen);
  if (!aim.onBoard) {
    // Off the board (or off the screen): back to the tray, giving up any cells it held.
    plat::Log("blockfit: piece " + node()->parent()->name + " back to the tray");
    ReturnToTray();
    ReleaseCells();
  } else if (aim.cells) {
    plat::Log("blockfit: piece " + node()->parent()->name + " on cell " + aim.target->name);
    PutOn(*aim.cells);
    if (blockPz->gameControl) blockPz->gameControl->ClickSound();
  } else {
    plat::Log("blockfit: piece " + node()->parent()->name + " does not fit on cell " +
              aim.target->name);
    if (nbg.empty())
      ReturnToTray();
    else
      node()->SetWorldPosition(oPos);
  }
  ChoseO = {};
}

}  // namespace blockfit
