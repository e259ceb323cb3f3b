#include "puzzles/lights/circle_object.h"

#include <string>

#include "platform/scene.h"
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
  if (plat::Node* m = main.get(); m && m->image) m->image->enabled = lit;
  // The socket glows under a lit lamp: on and off differ in shape and brightness, not hue only.
  if (plat::Node* b = bg.get(); b && b->image && look)
    b->image->sprite = lit ? look->lampOn : look->lampOff;
  node()->scene().MarkDirty();
}

void CircleObject::ShowCount(int n) {
  if (plat::Node* l = t.get(); l && l->text) l->text->text = std::to_string(n);
  node()->scene().MarkDirty();
}

void CircleObject::ShowMet(bool met) {
  met_ = met;
  if (plat::Node* d = done.get()) d->SetActive(met);
  if (plat::Node* b = bg.get(); b && b->image && look)
    b->image->sprite = met ? look->countMet : look->count;
  if (plat::Node* l = t.get(); l && l->text && look) {
    l->text->fontSize = met ? look->countFontMet : look->countFont;
    l->text->color = met ? look->countInkMet : look->countInk;
    l->rect.anchoredPosition = met ? look->countCornerMet : plat::Vec2{0, 0};
  }
  node()->scene().MarkDirty();
}

}  // namespace lights
