#include "platform/popup.h"

#include "platform/scene.h"

namespace plat {
namespace {
// Opening slides the pop-up up by this much as it fades in. It moves rather than grows: a
// growing pop-up would draw its texts afresh at every size on the way.
constexpr float kRise = 30;

// Where the pop-up rests when open, kept on it from its first opening.
struct PopupRest : Component {
  explicit PopupRest(Vec2 p) : at(p) {}
  Vec2 at;
};

Vec2 RestOf(Node* n) {
  if (auto* r = n->Get<PopupRest>()) return r->at;
  return n->AddComponent<PopupRest>(n->rect.anchoredPosition)->at;
}
}  // namespace

bool PopupOpen(const NodeRef& popup) {
  Node* n = popup.get();
  return n && n->activeSelf() && n->catchesPointer;
}

void OpenPopup(const NodeRef& popup) {
  Node* n = popup.get();
  if (!n || PopupOpen(popup)) return;
  Vec2 rest = RestOf(n);
  Tweens& tweens = n->scene().tweens();
  bool closing = n->activeSelf();
  tweens.Cancel(popup);
  if (!closing) {
    n->SetAlpha(0);
    n->SetAnchoredPosition({rest.x, rest.y - kRise});
  }
  n->catchesPointer = true;
  n->SetActive(true);
  tweens.MoveLocal(popup, rest, kPopupOpenSeconds).SetEase(Ease::kOutBack);
  tweens.AlphaTo(popup, 1, kPopupOpenSeconds * 0.75).SetEase(Ease::kOutQuad);
}

void ClosePopup(const NodeRef& popup) {
  Node* n = popup.get();
  if (!PopupOpen(popup)) return;
  Vec2 rest = RestOf(n);
  Tweens& tweens = n->scene().tweens();
  tweens.Cancel(popup);
  n->catchesPointer = false;
  n->scene().MarkDirty();
  tweens.AlphaTo(popup, 0, kPopupCloseSeconds).OnComplete([popup, rest] {
    Node* p = popup.get();
    if (!p || p->catchesPointer) return;  // opened again meanwhile
    p->SetActive(false);
    p->catchesPointer = true;
    p->SetAlpha(1);
    p->SetAnchoredPosition(rest);
  });
}

}  // namespace plat
