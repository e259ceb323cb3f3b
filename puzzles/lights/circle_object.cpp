#include "puzzles/lights/circle_object.h"

#include <string>

#include "shell/puzzle_kind.h"

namespace lights {

void CircleObject::ClickBt() {
  if (host) host->ClickSound();
  SetLit(!Lit());
  if (toggled) toggled();
}

bool CircleObject::Lit() const {
  plat::Node* m = main.get();
  return m && m->image && m->image->enabled;
}

void CircleObject::SetLit(bool lit) {
  if (plat::Node* m = main.get()) m->SetImageEnabled(lit);
  // The socket glows under a lit lamp: on and off differ in shape and brightness, not hue only.
  if (plat::Node* b = bg.get(); b && look) b->SetSprite(lit ? look->lampOn : look->lampOff);
}

void CircleObject::ShowCount(int n) {
  if (plat::Node* l = t.get()) l->SetText(std::to_string(n));
}

void CircleObject::ShowMet(bool met) {
  met_ = met;
  if (plat::Node* d = done.get()) d->SetActive(met);
  if (!look) return;
  if (plat::Node* b = bg.get()) b->SetSprite(met ? look->countMet : look->count);
  if (plat::Node* l = t.get()) {
    l->SetFontSize(met ? look->countFontMet : look->countFont);
    l->SetTextColor(met ? look->countInkMet : look->countInk);
    l->SetAnchoredPosition(met ? look->countCornerMet : plat::Vec2{0, 0});
  }
}

}  // namespace lights
