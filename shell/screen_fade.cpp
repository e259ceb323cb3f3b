#include "shell/screen_fade.h"

#include "platform/scene.h"
#include "platform/ui.h"

namespace shell {

void ScreenFade::Build(plat::Node* game) {
  plat::Node* cover =
      plat::AddImage(game, "transition", nullptr, {0, 0}, {720, 1352}, plat::kClear);
  cover->SetActive(false);
  cover_ = cover;
}

void ScreenFade::Reveal(const plat::NodeRef& screen) {
  plat::Node* s = screen.get();
  if (!s || !cover_) return;
  // A screen cut off mid-fade by the next one is left fully drawn, never half see-through.
  fade_.Cancel();
  if (plat::Node* before = fading_.get()) before->SetAlpha(1);
  fading_ = screen;
  s->SetAlpha(0);
  plat::SetShown(cover_, true);
  plat::NodeRef cover = cover_;
  fade_ = s->scene()
              .tweens()
              .AlphaTo(screen, 1, kScreenFadeSeconds)
              .SetEase(plat::Ease::kOutQuad)
              .OnComplete([cover] { plat::SetShown(cover, false); });
}

bool ScreenFade::Running() const {
  return fade_.alive();
}

}  // namespace shell
