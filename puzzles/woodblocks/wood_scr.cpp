/*
 * Slides one block along its own axis. A press fixes the limits and the offset between pointer and
 * block, each drag event clamps the picture to those limits, and a release picks a lead coordinate
 * and hands it to GlideTo. held_ ties the three together: drag and release do nothing unless a
 * press has set it. During a drag just the picture moves; vtx, vty and covers keep the old cell
 * until GlideTo writes them.
 */
#include "puzzles/woodblocks/wood_scr.h"

#include <algorithm>
#include <string>

#include "platform/scene.h"
#include "puzzles/woodblocks/move_blocks.h"
#include "shell/puzzle_kind.h"

namespace woodblocks {

using plat::Node;

namespace {
constexpr double kLift = 0.06;  // a held block rises a little off the board
constexpr float kLifted = 1.04f;
}  // namespace

void WoodScr::SetInfo(int _hg, int _kt, int _vtx, int _vty, MoveBlocks* m) {
  kt = _kt;
  hg = _hg;
  vtx = _vtx;
  vty = _vty;
  moveBlocks = m;
}

void WoodScr::SetCovers(std::vector<int> n) {
  covers.clear();
  covers = std::move(n);
  if (Node* self = node(); self && self->text) {
    std::string cells;
    for (int c : covers) cells += (cells.empty() ? "" : " ") + std::to_string(c);
    self->SetText(cells);
  }
}

plat::Vec2 WoodScr::GetPos() const {
  return {static_cast<float>(vtx), static_cast<float>(vty)};
}

plat::Vec2 WoodScr::PointerAnchored() const {
  plat::Scene& scene = node()->scene();
  plat::Vec2 world = scene.camera().ScreenToWorldPoint(scene.pointerScreen());
  const plat::Node* parent = node()->parent();
  if (!parent) return world;
  // The inverse matrix puts the point in the parent's local space; taking off the centre offset
  // makes it comparable with rec->anchoredPosition.
  return parent->WorldMatrix().Inverse().Apply(world) - parent->RectCentreOffset();
}

void WoodScr::SetBfMove() {
  held_ = false;
  if (!rec || !moveBlocks || moveBlocks->won()) return;
  // A block still gliding to its last cell is taken from where it is now.
  node()->scene().tweens().Cancel(node());
  std::vector<bool> occupied(kSide * kSide, false);
  for (WoodScr* w : moveBlocks->Woods()) {
    // The block's own cells stay free, or it would stand in its own way.
    if (w == this) continue;
    for (int c : w->covers)
      if (c >= 0 && c < kSide * kSide) occupied[static_cast<size_t>(c)] = true;
  }
  const Limits lim = SlideLimits(AsBlock(), occupied);
  numLimit = {static_cast<float>(lim.lo), static_cast<float>(lim.hi)};
  // With the block at 100 and the pointer at 130, grab_ is -30, so a pointer at 150 later puts the
  // block at 120.
  grab_ = Axis(rec->anchoredPosition) - Axis(PointerAnchored());
  held_ = true;
  if (Node* parent = node()->parent()) node()->SetSiblingIndex(parent->childCount() - 1);
  node()->scene().tweens().Scale(node(), {kLifted, kLifted}, kLift).SetEase(plat::Ease::kOutQuad);
}

void WoodScr::MoveWood() {
  if (!held_ || !rec) return;
  const Block b = AsBlock();
  const float lo = AxisCoordinate(b, static_cast<int>(numLimit.x));
  const float hi = AxisCoordinate(b, static_cast<int>(numLimit.y));
  // The limits come from the press, so however far the pointer jumps between two events the
  // block stops at the first block in its way, or at the board's edge.
  const float a = std::clamp(Axis(PointerAnchored()) + grab_, lo, hi);
  plat::Vec2 at = rec->anchoredPosition;
  (horizontal() ? at.x : at.y) = a;
  node()->SetAnchoredPosition(at);
}

void WoodScr::SetAfMove() {
  if (!held_ || !rec) return;
  held_ = false;
  const Limits lim{static_cast<int>(numLimit.x), static_cast<int>(numLimit.y)};
  // Read before GlideTo overwrites vtx and vty, because Slid needs the lead the block came from.
  const int from = AsBlock().lead();
  const int i = SnapLead(AsBlock(), Axis(rec->anchoredPosition), lim, from);
  GlideTo(i);
  if (i != from && moveBlocks && moveBlocks->host) moveBlocks->host->ClickSound();
  if (!moveBlocks) return;
  if (i != from)
    moveBlocks->Slid(this, from);
  else
    moveBlocks->CheckWin();
}

void WoodScr::CancelHold() {
  if (!held_) return;
  held_ = false;
  GlideTo(AsBlock().lead());
}

void WoodScr::GlideTo(int p) {
  if (!rec) return;
  Block b = AsBlock();
  b.SetLead(p);
  const float t = AxisCoordinate(b, p);
  plat::Vec2 rest = rec->anchoredPosition;
  (horizontal() ? rest.x : rest.y) = t;
  plat::Tweens& tweens = node()->scene().tweens();
  tweens.Cancel(node());
  tweens.MoveLocal(node(), rest, kGlideSeconds).SetEase(plat::Ease::kOutQuad);
  tweens.Scale(node(), {1, 1}, kGlideSeconds).SetEase(plat::Ease::kOutQuad);
  // The cells change while the picture is still travelling, so a block pressed during the glide
  // already gets its limits from the final cells.
  vtx = b.x;
  vty = b.y;
  SetCovers(Covers(b));
}

}  // namespace woodblocks
