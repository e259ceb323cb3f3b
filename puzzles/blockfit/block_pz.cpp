#include "puzzles/blockfit/block_pz.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "puzzles/blockfit/tblock.h"
#include "shell/puzzle_kind.h"

namespace blockfit {
namespace {
using plat::Node;
using plat::Vec2;

// The band the puzzle may use, in the units of the play area (scaled 1.8 on the canvas): below
// the title bar, above the banner strip.
constexpr float kBandTop = 272, kBandBottom = -290;
constexpr float kTrayGap = 24;
constexpr float kSlot = 110;  // one tray slot, square

Tblock* PieceOf(const plat::NodeRef& slot) {
  Node* s = slot.get();
  return s && s->childCount() > 0 ? s->child(0)->Get<Tblock>() : nullptr;
}

int TrayColumns(size_t pieces) {
  return pieces <= 2 ? static_cast<int>(std::max<size_t>(pieces, 1)) : pieces <= 4 ? 2 : 3;
}
}  // namespace

Node* BlockPz::Cell(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= bg.size()) return nullptr;
  return bg[static_cast<size_t>(index)].get();
}

void BlockPz::ClearBoard() {
  plat::Scene& scene = node()->scene();
  for (auto& c : bg)
    if (Node* n = c.get()) scene.Destroy(n);
  bg.clear();
  for (auto& p : m)
    if (Node* n = p.get()) scene.Destroy(n);
  m.clear();
  hasBl.clear();
  noBl.clear();
  Tblock::ChoseO = {};
  HideShadow();
  reported_ = false;
  ver_ = hor_ = 0;
  board_ = Board{};
  if (Node* t = trayBg.get()) t->SetActive(false);
}

void BlockPz::SetGame(int ver, int hor, const std::string& mergeO, const std::string& hides) {
  ClearBoard();
  board_ = ParseBoard(ver, hor, mergeO, hides);
  ver_ = ver;
  hor_ = hor;
  Node* cells = blocks.get();
  g->columns = ver;
  g->cellSize = {kBoardPitch, kBoardPitch};
  cells->SetSize({ver * kBoardPitch, hor * kBoardPitch});

  const int trayRows =
      static_cast<int>((board_.shapes.size() + TrayColumns(board_.shapes.size()) - 1) /
                       static_cast<size_t>(TrayColumns(board_.shapes.size())));
  const float total = hor * kBoardPitch + kTrayGap + trayRows * kSlot;
  const float top = (kBandTop + kBandBottom) / 2 + total / 2;
  cells->SetAnchoredPosition({0, top - hor * kBoardPitch / 2});
  mers->SetAnchoredPosition({0, top - hor * kBoardPitch - kTrayGap - trayRows * kSlot / 2});

  for (int i = 0; i < ver * hor; ++i) {
    Node* c = squ(cells);
    c->name = std::to_string(i);
    bg.push_back(c);
    noBl.push_back(i);
  }

  for (size_t k = 0; k < board_.shapes.size(); ++k) {
    const PieceCode& code = board_.pieces[k];
    const Shape& shape = board_.shapes[k];
    Node* slot = ts[static_cast<size_t>(code.c)](mers.get());
    slot->name = std::to_string(k);
    m.push_back(slot);
    Tblock* t = PieceOf(slot);
    t->oriCollider->SetEnabled(false);
    t->id.clear();
    for (const Offset& o : shape.others) t->SetID(o.dx, o.dy);
    if (shape.laidOut) t->LayOut(kTrayPitch);
    // Centred in its slot whatever its shape.
    Extent e = ExtentOf(t->id);
    t->node()->SetAnchoredPosition(Vec2{(e.minX + e.maxX) / 2.f, (e.minY + e.maxY) / 2.f} *
                                   (-kTrayPitch * kTrayScale));
    plat::Color colour = colours[k % colours.size()];
    if (Node* o = t->ori.get()) o->SetColor(colour);
    for (auto& o : t->others)
      if (o) o->SetColor(colour);
    t->blockPz = this;
  }
  PlaceTray();
  for (auto& slot : m)
    if (Tblock* t = PieceOf(slot)) t->SetOripos();

  for (int i : board_.hidden) {
    Node* c = Cell(i);
    c->SetImageEnabled(false);
    if (c->body()) c->body()->collider()->SetEnabled(false);
    noBl.erase(std::remove(noBl.begin(), noBl.end(), i), noBl.end());
  }
  RefreshTags();
  // Cells get their places now, so a piece can be dropped before the next frame.
  node()->scene().Layout();
}

void BlockPz::PlaceTray() {
  const int n = static_cast<int>(m.size());
  const int cols = TrayColumns(m.size());
  const int rows = (n + cols - 1) / cols;
  for (int k = 0; k < n; ++k) {
    int row = k / cols, col = k % cols;
    int inRow = std::min(cols, n - row * cols);  // a short last row is centred too
    Node* s = m[static_cast<size_t>(k)].get();
    s->SetSize({kSlot, kSlot});
    s->SetAnchoredPosition({(col - (inRow - 1) / 2.f) * kSlot, ((rows - 1) / 2.f - row) * kSlot});
  }
  if (Node* t = trayBg.get()) {
    t->SetAnchoredPosition(mers->rect.anchoredPosition);
    t->SetSize({cols * kSlot + 16, rows * kSlot + 16});
  }
}

void BlockPz::CheckWin() {
  if (!noBl.empty() || reported_ || bg.empty()) return;
  // A covered board is reported once per set-up; the win sequence takes it from there.
  reported_ = true;
  if (gameControl) gameControl->RightStat();
}

void BlockPz::ShowShadow(const std::vector<int>& cells) {
  Node* sh = shadow.get();
  if (!sh) return;
  sh->SetActive(true);
  for (int k = 0; k < sh->childCount(); ++k) {
    Node* s = sh->child(k);
    Node* c = static_cast<size_t>(k) < cells.size() ? Cell(cells[static_cast<size_t>(k)]) : nullptr;
    s->SetActive(c != nullptr);
    if (c) s->SetWorldPosition(c->WorldPosition());
  }
}

void BlockPz::HideShadow() {
  if (Node* sh = shadow.get()) sh->SetActive(false);
}

void BlockPz::RefreshTags() {
  for (size_t i = 0; i < bg.size(); ++i) {
    Node* c = bg[i].get();
    if (!c) continue;
    int idx = static_cast<int>(i);
    if (!c->image->enabled)
      c->tag = "hidden";
    else if (std::find(hasBl.begin(), hasBl.end(), idx) != hasBl.end())
      c->tag = "covered";
    else
      c->tag = "free";
  }
  bool waiting = false;
  for (auto& slot : m)
    if (Tblock* t = PieceOf(slot)) {
      t->node()->tag = t->placed() ? "placed" : "tray";
      waiting = waiting || !t->placed();
    }
  // The tray goes once nothing rests in it, and comes back with the first piece returned.
  if (Node* t = trayBg.get()) t->SetActive(waiting);
}

}  // namespace blockfit
