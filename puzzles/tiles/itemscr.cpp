#include "puzzles/tiles/itemscr.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "puzzles/tiles/levels_m.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/rules.h"
#include "shell/puzzle_kind.h"

namespace tiles {
namespace {
using plat::Node;
using plat::NodeRef;

const std::string kNoName;
}  // namespace

void Itemscr::AddAroundObjects(Node* go) {
  if (!go || go == node()) return;
  auto* t = go->Get<Itemscr>();
  if (!t) return;
  for (const Around& a : objectsAround)
    if (a.tile == t) return;
  objectsAround.push_back({go->ref(), t});
}

Node* Itemscr::SetOnOff() {
  std::erase_if(objectsAround, [](const Around& a) { return !a.node || a.tile->isRMove; });
  bool beside = objectsAround.size() == 1 && objectsAround[0].node->parent() == node()->parent();
  bool free = FreeRule(objectsAround.size(), beside);
  node()->SetInteractable(free);
  plat::Color c = free ? kFreeColour : kBlockedColour;
  Paint(ig.get(), c);
  Paint(igb.get(), c);
  return free ? node() : nullptr;
}

void Itemscr::ClickItem() {
  MahjongsControl* mc = mahjongsControl;
  if (!mc) return;
  if (mc->host) mc->host->ClickSound();
  auto& chosen = mc->ChosenItem;
  if (std::find(chosen.begin(), chosen.end(), NodeRef(node())) != chosen.end()) return;
  if (chosen.size() > 1) return;
  chosen.push_back(node());
  mc->ColorMark(node());
  if (chosen.size() == 2) mc->Check2Objects();
}

const std::string& Itemscr::PictureName() const {
  Node* p = ig.get();
  if (!p || !p->image || !p->image->sprite) return kNoName;
  return p->image->sprite->path;
}

int Itemscr::Layer() const {
  const std::string& n = node()->name;
  return n.empty() ? 0 : std::clamp(n[0] - '1', 0, kMaxLayers - 1);
}

}  // namespace tiles
