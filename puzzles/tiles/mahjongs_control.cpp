#include "puzzles/tiles/mahjongs_control.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "puzzles/tiles/create_level_board.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/levels_m.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/rules.h"
#include "shell/puzzle_kind.h"

namespace tiles {
namespace {
using plat::Color;
using plat::Node;
using plat::NodeRef;

constexpr double kPulseSeconds = 0.5;  // the face to the mark's colour, then as long back
constexpr int kPulseSteps = 8;         // colours each way
constexpr int kSpinSteps = 15;         // places of a leaving tile, half the frames of its spin

void ShowImage(Node* n, bool shown) {
  if (n) n->SetImageEnabled(shown);
}
}  // namespace

int MahjongsControl::levelNumber = 118;

void MahjongsControl::ClearIndex() {
  ChosenItem.clear();
  isWin = false;
  removed_.clear();
  moves_ = 0;
  hinted_.clear();
}

void MahjongsControl::ColorMark(Node* go) {
  if (!go || go->childCount() == 0) return;
  // Pulses while the tile is picked and on screen, one round at a time: once the player has
  // left the level the tile stays lit, and the screen shown instead can rest.
  NodeRef tile = go, face = go->child(0);
  const Color from = face->image ? face->image->color : kFreeColour;
  // The fade goes in steps, the tile's place redrawn only when its colour changes (the frames
  // between two steps draw nothing): a smooth fade at every frame cost more than the rest of a
  // click.
  go->scene()
      .tweens()
      .Value(face, 0, 1, kPulseSeconds)
      .SetLoopPingPong(1)
      .OnUpdateChanged([face, from](float e) {
        Node* f = face.get();
        if (!f || !f->image) return false;
        const float k = std::round(e * kPulseSteps) / kPulseSteps;
        auto mix = [k](float a, float b) { return a + (b - a) * k; };
        const Color before = f->image->color;
        Paint(f, {mix(from.r, kMarkColour.r), mix(from.g, kMarkColour.g),
                  mix(from.b, kMarkColour.b), mix(from.a, kMarkColour.a)});
        return f->image->color != before;
      })
      .OnComplete([this, tile] {
        Node* t = tile.get();
        if (!t || std::find(ChosenItem.begin(), ChosenItem.end(), tile) == ChosenItem.end()) return;
        if (t->activeInHierarchy())
          ColorMark(t);
        else
          Paint(t->child(0), kMarkColour);
      });
}

void MahjongsControl::Unmark(Node* go) {
  if (!go || go->childCount() == 0) return;
  go->scene().tweens().Cancel(go->child(0));
  Paint(go->child(0), kFreeColour);
}

void MahjongsControl::Evaluate() {
  clb->itemsOn.clear();
  for (const NodeRef& r : clb->allItem)
    if (Node* t = r.get())
      if (Node* free = t->Get<Itemscr>()->SetOnOff()) clb->itemsOn.push_back(free);
}

void MahjongsControl::Check2Objects() {
  if (ChosenItem.size() < 2) return;
  Node* first = ChosenItem[0].get();
  Node* second = ChosenItem[1].get();
  if (!first || !second) {
    std::erase_if(ChosenItem, [](const NodeRef& r) { return !r; });
    return;
  }
  auto* a = first->Get<Itemscr>();
  auto* b = second->Get<Itemscr>();
  if (a->PictureName() != b->PictureName()) {
    Unmark(first);
    ChosenItem.erase(ChosenItem.begin());
    return;
  }
  if (host) host->CorrectSound();
  plat::Tweens& tw = node()->scene().tweens();
  for (Itemscr* t : {a, b}) {
    Node* n = t->node();
    t->SetIRMove();
    tw.Cancel(n->child(0));           // the highlight would otherwise loop on a tile that is gone
    Paint(n->child(0), kMarkColour);  // both leave lit, wherever the pulse was
    tw.Cancel(n);
    NodeRef ig = t->ig, igb = t->igb, self = n;
    // A turned tile is drawn through SDL's slowest copies: the spin moves on every other frame,
    // both tiles of the pair at the same step, and the frame between draws nothing of it.
    const float turnedFrom = n->rect.rotation, turnedTo = turnedFrom + kTurnDegrees;
    const plat::Vec2 grown = n->rect.scale;
    tw.Value(n, 0, 1, kTurnSeconds)
        .OnUpdateChanged([self, grown, turnedFrom, turnedTo](float p) {
          Node* s = self.get();
          if (!s) return false;
          const float e =
              plat::ApplyEase(plat::Ease::kInBack, std::floor(p * kSpinSteps + 1e-3f) / kSpinSteps);
          const plat::Vec2 scaleBefore = s->rect.scale;
          const float rotationBefore = s->rect.rotation;
          s->SetLocalScale({grown.x + (0 - grown.x) * e, grown.y + (0 - grown.y) * e});
          s->SetRotation(turnedFrom + (turnedTo - turnedFrom) * e);
          return s->rect.scale != scaleBefore || s->rect.rotation != rotationBefore;
        })
        .OnComplete([ig, igb, self] {
          ShowImage(ig.get(), false);
          ShowImage(igb.get(), false);
          // Gone from sight and from the pointer: a node shrunk to nothing would still
          // catch presses.
          if (Node* s = self.get()) s->SetActive(false);
        });
    n->SetInteractable(false);
    n->SetButtonEnabled(false);
    std::erase(clb->allItem, NodeRef(n));
    std::erase(clb->itemsOn, NodeRef(n));
  }
  ChosenItem.clear();
  clb->itemsOn.clear();
  HideHint();
  removed_.push_back({first->ref(), second->ref()});
  ++moves_;
  if (clb->allItem.empty()) {
    clb->ClearLevelAfterLastPair();
    isWin = true;
    if (host) {
      host->SaveSetting("level" + std::to_string(levelNumber), levelNumber);
      host->RightStat();
    }
    Changed();
    return;
  }
  Evaluate();
  const int deals = clb->deals();
  clb->CheckCP();
  // A new deal changed the pictures under every earlier pair: none of them can come back.
  if (clb->deals() != deals) removed_.clear();
  Changed();
}

void MahjongsControl::Changed() {
  if (host) host->BoardChanged();
}

bool MahjongsControl::Undo() {
  if (!CanUndo()) return false;
  for (const NodeRef& r : ChosenItem) Unmark(r.get());
  ChosenItem.clear();
  HideHint();
  const std::array<NodeRef, 2> pair = removed_.back();
  removed_.pop_back();
  --moves_;
  plat::Tweens& tw = node()->scene().tweens();
  for (const NodeRef& r : pair) {
    Node* n = r.get();
    if (!n) continue;
    auto* t = n->Get<Itemscr>();
    // Stopped wherever its spin away had got to, and back as it stood.
    tw.Cancel(n);
    if (n->childCount() > 0) tw.Cancel(n->child(0));
    n->SetActive(true);
    n->SetLocalScale({1, 1});
    n->SetRotation(kTurnDegrees);
    ShowImage(t->ig.get(), true);
    ShowImage(t->igb.get(), true);
    t->isRMove = false;
    n->SetButtonEnabled(true);
    clb->allItem.push_back(r);
  }
  clb->Relink();
  Evaluate();
  Changed();
  return true;
}

void MahjongsControl::Restart() {
  clb->Restart();
  Changed();
}

void MahjongsControl::HideHint() {
  for (const NodeRef& r : hinted_)
    if (Node* n = r.get(); n && n->childCount() > 0 &&
                           std::find(ChosenItem.begin(), ChosenItem.end(), r) == ChosenItem.end())
      Paint(n->child(0), n->Get<Itemscr>()->isRMove ? kMarkColour : kFreeColour);
  hinted_.clear();
}

Dealt MahjongsControl::DealtNow() const {
  Dealt d;
  d.standing = clb->StandingNow();
  std::vector<std::string_view> names;
  for (int l = 0; l < kMaxLayers; ++l)
    d.picture[static_cast<size_t>(l)].assign(d.standing.tile[static_cast<size_t>(l)].size(), -1);
  for (const NodeRef& r : clb->allItem) {
    auto* t = r->Get<Itemscr>();
    auto& pictures = d.picture[static_cast<size_t>(t->Layer())];
    if (static_cast<size_t>(t->PosIndex) >= pictures.size()) continue;
    auto at = std::find(names.begin(), names.end(), t->PictureName());
    if (at == names.end()) at = names.insert(names.end(), t->PictureName());
    pictures[static_cast<size_t>(t->PosIndex)] = static_cast<int>(at - names.begin());
  }
  return d;
}

bool MahjongsControl::ShowHint() {
  HideHint();
  if (isWin || clb->allItem.size() < 2) return false;
  const auto pair = ClearingPair(DealtNow());
  if (!pair) {
    plat::Log("tiles: no free pair to hint");
    return false;
  }
  for (TileAt at : {pair->first, pair->second}) {
    Node* n = clb->TileIn(at.first, at.second);
    if (!n || n->childCount() == 0) continue;
    // A picked tile keeps its pulse; the other is lit.
    if (std::find(ChosenItem.begin(), ChosenItem.end(), NodeRef(n)) == ChosenItem.end())
      Paint(n->child(0), kHintColour);
    hinted_.push_back(n);
  }
  return true;
}

}  // namespace tiles
