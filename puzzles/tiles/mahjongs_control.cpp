#include "puzzles/tiles/mahjongs_control.h"

#include <algorithm>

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
using plat::Node;
using plat::NodeRef;

void ShowImage(Node* n, bool shown) {
  if (n) n->SetImageEnabled(shown);
}
}  // namespace

int MahjongsControl::levelNumber = 118;

void MahjongsControl::ClearIndex() {
  ChosenItem.clear();
  isWin = false;
}

void MahjongsControl::ColorMark(Node* go) {
  if (!go || go->childCount() == 0) return;
  // Pulses while the tile is picked and on screen, one round at a time: once the player has
  // left the level the tile stays lit, and the screen shown instead can rest.
  NodeRef tile = go;
  go->scene()
      .tweens()
      .ColorTo(go->child(0), kMarkColour, 0.5)
      .SetLoopPingPong(1)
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
    tw.Scale(n, {0, 0}, kTurnSeconds).SetEase(plat::Ease::kInBack);
    tw.RotateZ(n, n->rect.rotation + kTurnDegrees, kTurnSeconds)
        .SetEase(plat::Ease::kInBack)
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
  if (clb->allItem.empty()) {
    clb->ClearLevelAfterLastPair();
    isWin = true;
    if (host) {
      host->SaveSetting("level" + std::to_string(levelNumber), levelNumber);
      host->RightStat();
    }
    return;
  }
  Evaluate();
  clb->CheckCP();
}

}  // namespace tiles
