#include "puzzles/blockfit/block_pz.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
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

// The hint's cells: the piece's colour, see-through enough to show the cells under them.
constexpr float kHintAlpha = 0.6f;
constexpr plat::Color kTakeBackColour{1, 1, 1, 0.75f};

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
  ver_ = hor_ = 0;
  board_ = Board{};
  history_.Clear();
  HideHint();
  if (Node* t = trayBg.get()) t->SetActive(false);
}

void BlockPz::SetGame(int ver, int hor, const std::string& mergeO, const std::string& hides) {
  ClearBoard();
  board_ = ParseBoard(ver, hor, mergeO, hides);
  ver_ = ver;
  hor_ = hor;
  mergeO_ = mergeO;
  hides_ = hides;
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
  if (!noBl.empty() || history_.sealed() || bg.empty()) return;
  // A covered board is reported once per set-up; the win sequence takes it from there.
  history_.Seal();
  if (gameControl) gameControl->RightStat();
}

void BlockPz::LayOver(Node* group, const std::vector<int>& cells) const {
  if (!group) return;
  group->SetActive(true);
  for (int k = 0; k < group->childCount(); ++k) {
    Node* s = group->child(k);
    Node* c = static_cast<size_t>(k) < cells.size() ? Cell(cells[static_cast<size_t>(k)]) : nullptr;
    s->SetActive(c != nullptr);
    if (c) s->SetWorldPosition(c->WorldPosition());
  }
}

void BlockPz::ShowShadow(const std::vector<int>& cells) {
  LayOver(shadow.get(), cells);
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

Tblock* BlockPz::Piece(int k) const {
  return k >= 0 && static_cast<size_t>(k) < m.size() ? PieceOf(m[static_cast<size_t>(k)]) : nullptr;
}

int BlockPz::IndexOf(const Tblock* t) const {
  for (size_t k = 0; k < m.size(); ++k)
    if (PieceOf(m[k]) == t) return static_cast<int>(k);
  return -1;
}

std::vector<std::vector<int>> BlockPz::Placed() const {
  std::vector<std::vector<int>> out;
  for (const plat::NodeRef& slot : m) {
    const Tblock* t = PieceOf(slot);
    out.push_back(t ? t->covered() : std::vector<int>{});
  }
  return out;
}

void BlockPz::Changed() {
  if (gameControl) gameControl->BoardChanged();
}

void BlockPz::Moved(const Tblock* t, std::vector<int> from) {
  HideHint();
  const int k = IndexOf(t);
  if (k >= 0) history_.Record({k, std::move(from)});
  Changed();
}

bool BlockPz::Undo() {
  if (!CanUndo()) return false;
  // A piece in the player's hand goes back to where it rests before anything else moves.
  if (Tblock* held = Tblock::ChoseO ? Tblock::ChoseO->Get<Tblock>() : nullptr) held->Drop();
  const Move back = *history_.TakeBack();
  HideHint();
  if (Tblock* t = Piece(back.piece)) t->PutOn(back.from);
  RefreshTags();
  Changed();
  return true;
}

void BlockPz::Restart() {
  if (bg.empty()) return;
  const std::string mergeO = mergeO_, hides = hides_;
  // Fields that were read once read again.
  SetGame(ver_, hor_, mergeO, hides);
  Changed();
}

void BlockPz::HideHint() {
  plat::SetShown(hint, false);
  plat::SetShown(hintNote, false);
  plat::SetShown(caption, true);
}

void BlockPz::ShowHintCells(const std::vector<int>& cells, plat::Color colour) {
  LayOver(hint.get(), cells);
  if (Node* h = hint.get())
    for (int k = 0; k < h->childCount(); ++k) h->child(k)->SetColor(colour);
}

bool BlockPz::ShowHint() {
  HideHint();
  if (history_.sealed() || bg.empty()) return false;
  const std::vector<std::vector<int>> placed = Placed();
  const FitHint h = NextPiece(board_, placed);
  const size_t k = static_cast<size_t>(h.piece);
  switch (h.what) {
    case FitHint::What::kPlace: {
      auto cells = WantedCells(h.anchor, board_.shapes[k].others, ver_, hor_);
      if (!cells) return false;
      plat::Color c = colours[k % colours.size()];
      c.a = kHintAlpha;
      ShowHintCells(*cells, c);
      return true;
    }
    case FitHint::What::kTakeBack:
      ShowHintCells(placed[k], kTakeBackColour);
      plat::SetShown(caption, false);
      plat::SetShown(hintNote, true);
      return true;
    case FitHint::What::kNone:
      break;
  }
  plat::Log("blockfit: nothing to hint; the board is covered or the pieces cover it in no way");
  return false;
}

}  // namespace blockfit
