#include "puzzles/woodblocks/move_blocks.h"

#include <stdexcept>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/woodblocks/rules.h"
#include "puzzles/woodblocks/wood_scr.h"
#include "shell/puzzle_kind.h"

namespace woodblocks {

using plat::Node;
using plat::Vec2;

std::vector<plat::NodeRef> MoveBlocks::listWoods;

namespace {
constexpr plat::Color kRed{1, 0, 0, 1};
constexpr float kFrame = 29;  // width of the board's frame around the 6 x 6 cells
constexpr double kSlideOut = 0.5;
// The hint's arrow: bright on the wood and on the red block, larger than the red block's chevrons.
constexpr plat::Color kHintColour{1, 0.86f, 0.1f, 1};
constexpr plat::Vec2 kHintArrow{62, 42};

// +1 when the target cells touch the board's far edge along the red block's axis, -1 for the
// near edge, 0 when the target is inside the board (no way out to draw).
int ExitSide(const Block& atTarget) {
  if (atTarget.lead() + atTarget.cells() == kSide) return 1;
  if (atTarget.lead() == 0) return -1;
  return 0;
}
}  // namespace

void MoveBlocks::ResetStatics() {
  listWoods.clear();
}

void MoveBlocks::SetPosWin(const std::string& s) {
  posWin = ParseTarget(s);
}

std::vector<WoodScr*> MoveBlocks::Woods() const {
  std::vector<WoodScr*> out;
  for (const plat::NodeRef& r : listWoods)
    if (Node* n = r.get())
      if (auto* w = n->Get<WoodScr>()) out.push_back(w);
  return out;
}

WoodScr* MoveBlocks::Red() const {
  Node* n = redGo.get();
  return n ? n->Get<WoodScr>() : nullptr;
}

void MoveBlocks::ClearBoard() {
  plat::Scene& scene = node()->scene();
  for (const plat::NodeRef& r : listWoods)
    if (Node* n = r.get()) scene.Destroy(n);
  listWoods.clear();
  redGo = {};
  goj = {};
  history_.Clear();
  plat::SetShown(hintGoal, false);
  plat::SetShown(target, false);
  plat::SetShown(exitGate, false);
}

void MoveBlocks::SetGame(int _bg, const std::vector<int>& obj) {
  ClearBoard();
  if (Node* b = bg.get()) b->SetSprite(_bg == 1 ? bg1 : bg2);

  // Every code is read before anything is built: a bad one leaves an empty board, not half a
  // level.
  if (obj.empty()) throw std::invalid_argument("no block codes");
  std::vector<Block> blocks;
  for (int c : obj) blocks.push_back(DecodeBlock(c));
  if (std::string bad = CheckBoard(blocks); !bad.empty()) throw std::invalid_argument(bad);
  startBg_ = _bg;
  startCodes_ = obj;

  Node* parent = boardWood.get();
  if (!parent || !prfgo2 || !prfgo3) return;
  for (size_t n = 0; n < blocks.size(); ++n) {
    const int c = obj[n];
    const Block& k = blocks[n];
    Node* copy = (c >= 2000 && c <= 2999 ? prfgo2 : prfgo3)(parent);
    goj = copy;
    auto* w = copy->Get<WoodScr>();
    copy->name = "wood" + std::to_string(n);
    // Any block that is moved as vertical is drawn upright too.
    copy->SetRotation(k.horizontal() ? 0.f : 90.f);
    copy->SetAnchoredPosition(LayoutPosition(k));
    w->SetCovers(Covers(k));
    if (n == 0) {
      copy->SetColor(kRed);
      copy->tag = "red";
      redGo = copy;
    } else {
      copy->tag = "wood";
    }
    w->kt = k.kt;
    w->hg = k.hg;
    w->vtx = k.x;
    w->vty = k.y;
    w->moveBlocks = this;
    listWoods.push_back(copy);
  }
  PlaceTarget();
}

void MoveBlocks::PlaceTarget() {
  const WoodScr* red = Red();
  if (!red) return;
  Block goal = red->AsBlock();
  const int across = goal.horizontal() ? goal.y : goal.x;
  const float targetAcross = goal.horizontal() ? posWin.y : posWin.x;
  const float targetLead = goal.horizontal() ? posWin.x : posWin.y;
  if (targetAcross != static_cast<float>(across) || targetLead < 0 ||
      targetLead + static_cast<float>(goal.cells()) > kSide) {
    plat::Log("wood blocks: the target " + std::to_string(static_cast<int>(posWin.x)) +
              std::to_string(static_cast<int>(posWin.y)) +
              " is not on the red block's line; the level cannot be won");
    return;
  }
  goal.SetLead(static_cast<int>(targetLead));
  const Vec2 centre = LayoutPosition(goal);
  if (Node* t = target.get()) {
    t->SetAnchoredPosition(centre);
    t->SetSize({kPitch * static_cast<float>(goal.cells()) - 4, kPitch - 4});
    t->SetRotation(goal.horizontal() ? 0.f : 90.f);
    t->SetActive(true);
  }
  const int side = ExitSide(goal);
  if (Node* e = exitGate.get(); e && side != 0) {
    const float out = (kSide * kPitch / 2 + kFrame / 2) * static_cast<float>(side);
    e->SetAnchoredPosition(goal.horizontal() ? Vec2{out, centre.y} : Vec2{centre.x, out});
    e->SetRotation((goal.horizontal() ? 0.f : 90.f) + (side < 0 ? 180.f : 0.f));
    e->SetActive(true);
  }
  if (side != 0 && arrow) {
    Node* a = plat::AddImage(red->node(), "arrow", arrow, {}, {46, 31});
    a->image->raycastTarget = false;
    a->SetRotation(side < 0 ? 180.f : 0.f);
  }
}

void MoveBlocks::SlideOut(WoodScr* red) {
  const Block b = red->AsBlock();
  const int side = ExitSide(b);
  if (side == 0) return;
  Node* n = red->node();
  const float along =
      (static_cast<float>(b.cells()) * kPitch + 2 * kFrame) * static_cast<float>(side);
  Vec2 rest = LayoutPosition(b);
  Vec2 gone = b.horizontal() ? Vec2{rest.x + along, rest.y} : Vec2{rest.x, rest.y + along};
  plat::Tweens& tw = n->scene().tweens();
  // After the glide onto the target, out through the gate.
  tw.MoveLocal(n, gone, kSlideOut).SetDelay(kGlideSeconds).SetEase(plat::Ease::kInBack);
  tw.AlphaTo(n, 0, kSlideOut * 0.6).SetDelay(kGlideSeconds + kSlideOut * 0.4);
}

void MoveBlocks::CheckWin() {
  WoodScr* red = Red();
  if (!red || red->GetPos() != posWin) return;
  // A block let go after the player has left the level (the back key mid-drag) wins nothing.
  if (!node()->activeInHierarchy()) return;
  // The first release on the target wins; later ones (the win sequence is already running)
  // report nothing more.
  if (history_.sealed()) return;
  history_.Seal();
  SlideOut(red);
  if (host) host->RightStat();
}

std::vector<Block> MoveBlocks::Blocks() const {
  std::vector<Block> out;
  for (const WoodScr* w : Woods()) out.push_back(w->AsBlock());
  return out;
}

void MoveBlocks::Changed() {
  if (host) host->BoardChanged();
}

void MoveBlocks::Slid(WoodScr* w, int from) {
  HideHint();
  const std::vector<WoodScr*> woods = Woods();
  for (size_t i = 0; i < woods.size(); ++i)
    if (woods[i] == w) history_.Record({static_cast<int>(i), from});
  // The win first, so the shell, told of the change, already finds nothing to undo.
  CheckWin();
  Changed();
}

bool MoveBlocks::Undo() {
  if (!CanUndo()) return false;
  const std::vector<WoodScr*> woods = Woods();
  // A block in the player's hand goes back to its cell first, so no two blocks share one.
  for (WoodScr* w : woods) w->CancelHold();
  const Move back = *history_.TakeBack();
  HideHint();
  if (back.index >= 0 && static_cast<size_t>(back.index) < woods.size())
    woods[static_cast<size_t>(back.index)]->GlideTo(back.to);
  Changed();
  return true;
}

void MoveBlocks::Restart() {
  if (startCodes_.empty()) return;
  // Codes that were read once read again.
  SetGame(startBg_, std::vector<int>(startCodes_));
  Changed();
}

void MoveBlocks::HideHint() {
  plat::SetShown(hintGoal, false);
  for (WoodScr* w : Woods())
    if (Node* n = w->node()->Find("hint")) node()->scene().Destroy(n);
}

bool MoveBlocks::ShowHint() {
  HideHint();
  if (history_.sealed()) return false;
  const std::optional<Move> next = NextSlide(Blocks(), posWin);
  const std::vector<WoodScr*> woods = Woods();
  if (!next || static_cast<size_t>(next->index) >= woods.size()) {
    plat::Log("wood blocks: no slide to hint; the red block cannot reach the target from here");
    return false;
  }
  WoodScr* w = woods[static_cast<size_t>(next->index)];
  Block at = w->AsBlock();
  // The arrow lies along the block, which is itself turned for an upright block.
  Node* a = plat::AddImage(w->node(), "hint", arrow, {}, kHintArrow);
  a->image->raycastTarget = false;
  a->SetColor(kHintColour);
  a->SetRotation(next->to > at.lead() ? 0.f : 180.f);
  at.SetLead(next->to);
  if (Node* g = hintGoal.get()) {
    g->SetAnchoredPosition(LayoutPosition(at));
    g->SetSize({kPitch * static_cast<float>(at.cells()) - 4, kPitch - 4});
    g->SetRotation(at.horizontal() ? 0.f : 90.f);
    g->SetActive(true);
  }
  return true;
}

}  // namespace woodblocks
