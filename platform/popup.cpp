#include "platform/popup.h"

#include "platform/scene.h"

namespace plat {
namespace {
constexpr float kClosedScale = 0.92f;
}

bool PopupOpen(const NodeRef& popup) {
  Node* n = popup.get();
  return n && n->activeSelf() && n->catchesPointer;
}

void OpenPopup(const NodeRef& popup) {
  Node* n = popup.get();
  if (!n || PopupOpen(popup)) return;
  Tweens& tweens = n->scene().tweens();
  bool closing = n->activeSelf();
  tweens.Cancel(popup);
  if (!closing) {
    n->SetAlpha(0);
    n->SetLocalScale({kClosedScale, kClosedScale});
  }
  n->catchesPointer = true;
  n->SetActive(true);
  tweens.Scale(popup, {1, 1}, kPopupOpenSeconds).SetEase(Ease::kOutBack);
  tweens.AlphaTo(popup, 1, kPopupOpenSeconds * 0.75).SetEase(Ease::kOutQuad);
}

void ClosePopup(const NodeRef& popup) {
  Node* n = popup.get();
  if (!PopupOpen(popup)) return;
  Tweens& tweens = n->scene().tweens();
  tweens.Cancel(popup);
  n->catchesPointer = false;
  n->scene().MarkDirty();
  tweens.Scale(popup, {kClosedScale, kClosedScale}, kPopupCloseSeconds).SetEase(Ease::kOutQuad);
  tweens.AlphaTo(popup, 0, kPopupCloseSeconds).OnComplete([popup] {
    Node* p = popup.get();
    if (!p || p->catchesPointer) return;  // opened again meanwhile
    p->SetActive(false);
    p->catchesPointer = true;
    p->SetAlpha(1);
    p->SetLocalScale({1, 1});
  });
}

}  // namespace plat
