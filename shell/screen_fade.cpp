#include "shell/screen_fade.h"

#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/style.h"

namespace shell {

void ScreenFade::Build(plat::Node* game) {
  // The canvas's own ground: the screen seems to come up out of it.
  plat::Node* cover =
      plat::AddImage(game, "transition", nullptr, {0, 0}, {720, 1352}, kDrawStyle.ground);
  cover->rect.edge = plat::ScreenEdge::kFill;  // the bar at the screen's top fades in too
  cover->SetActive(false);
  cover_ = cover;
}

void ScreenFade::Reveal(const plat::NodeRef& screen) {
  plat::Node* c = cover_.get();
  if (!screen || !c) return;
  // One veil thinning out over a still screen, rather than every node of the screen fading:
  // the screen beneath is drawn once and kept.
  fade_.Cancel();
  c->SetAlpha(1);
  c->SetActive(true);
  plat::NodeRef cover = cover_;
  fade_ = c->scene()
              .tweens()
              .AlphaTo(cover_, 0, kScreenFadeSeconds)
              .SetEase(plat::Ease::kInOutSine)
              .OnComplete([cover] { plat::SetShown(cover, false); });
}

bool ScreenFade::Running() const {
  return fade_.alive();
}

}  // namespace shell
