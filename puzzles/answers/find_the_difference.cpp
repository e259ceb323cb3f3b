/*
 * Keeps two sets of hot spots in step, so that finding a difference closes and rings its spot on
 * both pictures. Taps and hints end in ClickD, which counts the find and, at the last one,
 * schedules the win. Whether a spot is still open is read from its button's enabled flag, which
 * SetPosBt turns on and ClickD turns off. SetImage resets the count and SetPosBt the spots, so a
 * set-up needs both.
 */
#include "puzzles/answers/find_the_difference.h"

#include <stdexcept>

#include "platform/log.h"
#include "platform/scene.h"
#include "shell/game_control.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace answers {

// Null for a missing spot or one without children; SetMark and the ring sizing then skip it.
plat::Node* FoundMark(plat::Node* spot) {
  return spot && spot->childCount() > 0 ? spot->child(0) : nullptr;
}

namespace {
void SetButton(const plat::NodeRef& spot, bool on) {
  if (plat::Node* s = spot.get()) s->SetButtonEnabled(on);
}
void SetMark(const plat::NodeRef& spot, bool on) {
  plat::Node* m = FoundMark(spot.get());
  if (!m) return;
  m->SetActive(on);
  if (on) {
    // The ring pops in where the difference was.
    m->SetLocalScale({0.3f, 0.3f});
    m->scene().tweens().Scale(m, {1, 1}, 0.3).SetEase(plat::Ease::kOutBack);
  }
}
void SetSprite(const plat::NodeRef& slot, const plat::Sprite* s) {
  if (plat::Node* n = slot.get()) n->SetSprite(s);
}
}  // namespace

void FindTheDifference::ShowFound() {
  if (plat::Node* l = foundLabel.get()) l->SetText(FoundText(countF));
}

void FindTheDifference::SetImage(const plat::Sprite* s1, const plat::Sprite* s2) {
  countF = 0;
  ShowFound();
  ++setUps_;
  SetSprite(i1, s1);
  SetSprite(i2, s1);
  SetSprite(i3, s2);
}

void FindTheDifference::SetPosBt(const std::vector<std::string>& pos) {
  // Tested before the loop, so a record that is too short moves no spot. Entry 0 is field 1, so
  // four entries report field 5.
  if (pos.size() < static_cast<size_t>(kSpots))
    throw shell::RecordError(pos.size() + 1, "field " + std::to_string(pos.size() + 1) +
                                                 " is missing: a differences level needs " +
                                                 std::to_string(kSpots) + " spots");
  for (int i = 0; i < kSpots; ++i) {
    auto k = static_cast<size_t>(i);
    plat::Vec2 at;
    try {
      at = ParseSpot(pos[k]);
    } catch (const std::invalid_argument& e) {
      throw shell::RecordError(k + 1, "field " + std::to_string(k + 1) + ": " + e.what());
    }
    plat::Node* a = bt1[k].get();
    plat::Node* b = bt2[k].get();
    if (a) a->SetAnchoredPosition(at);
    if (a && b) b->SetAnchoredPosition(a->rect.anchoredPosition);
    SetMark(bt1[k], false);
    SetMark(bt2[k], false);
    SetButton(bt1[k], true);
    SetButton(bt2[k], true);
  }
  std::array<plat::Vec2, kSpots> centres;
  // The far-off centre keeps an absent spot from shrinking its neighbours' rings.
  for (size_t k = 0; k < centres.size(); ++k)
    centres[k] = bt1[k] ? bt1[k]->rect.anchoredPosition : plat::Vec2{1e9f, 1e9f};
  // Needs every spot in its new place, since a ring's size depends on the distance to the others.
  std::array<float, kSpots> rings = RingSizes(centres, ringSize, ringSizeMin);
  for (size_t k = 0; k < rings.size(); ++k)
    for (const plat::NodeRef& spot : {bt1[k], bt2[k]})
      if (plat::Node* m = FoundMark(spot.get())) m->SetSize({rings[k], rings[k]});
}

// Counts a find without asking whether i was found before, so the caller must pass an open spot.
void FindTheDifference::ClickD(int i) {
  if (i < 0 || i >= kSpots) {
    plat::Log("findDifference: there is no hot spot " + std::to_string(i));
    return;
  }
  auto k = static_cast<size_t>(i);
  host.CorrectSound();
  SetButton(bt1[k], false);
  SetButton(bt2[k], false);
  // A found spot goes behind the others, so that an open one overlapping it gets the taps.
  for (plat::Node* s : {bt1[k].get(), bt2[k].get()})
    if (s) s->SetSiblingIndex(0);
  ++countF;
  ShowFound();
  SetMark(bt1[k], true);
  SetMark(bt2[k], true);
  if (countF == kSpots) {
    // Offered while any difference is left: the last one is where a player gets stuck.
    host.SetHintShown(false);
    int setUp = setUps_;
    node()->scene().tweens().DelayedCall(
        kWinDelaySeconds,
        [this, setUp] {
          // Not when the player has left the level or opened it again meanwhile.
          if (setUp == setUps_ && node()->activeInHierarchy()) host.RightStat();
        },
        node());
  }
}

void FindTheDifference::TapSpot(int set, int i) {
  const auto& spots = set == 1 ? bt1 : bt2;
  plat::Node* tapped = i >= 0 && i < kSpots ? spots[static_cast<size_t>(i)].get() : nullptr;
  plat::Node* parent = tapped ? tapped->parent() : nullptr;
  if (!parent) {
    ClickD(i);
    return;
  }
  // Spots that are gone or elsewhere sit far away, out of every tap's reach.
  std::array<plat::Vec2, kSpots> centres;
  centres.fill({1e9f, 1e9f});
  for (size_t k = 0; k < spots.size(); ++k)
    if (plat::Node* s = spots[k].get(); s && s->parent() == parent)
      centres[k] = s->rect.anchoredPosition;
  // The inverse matrix brings the pointer into the parent's own units, in which the spot positions
  // are kept, so the enlargement of the picture drops out.
  plat::Vec2 p = parent->WorldMatrix().Inverse().Apply(node()->scene().pointerWorld());
  int j = SpotAt(p, centres, tapped->rect.size);
  // No spot's box holds the pointer: the button that took the tap decides.
  if (j < 0) j = i;
  plat::Node* s = spots[static_cast<size_t>(j)].get();
  // j may differ from i, so it is j's own button that must still be open.
  if (s && s->button && s->button->enabled) ClickD(j);
}

void FindTheDifference::Miss() {
  if (countF >= kSpots) return;
  host.WrongStatAt(node()->scene().pointerWorld(), missMarkSize);
}

void FindTheDifference::ShowHint() {
  std::array<bool, kSpots> open{};
  for (size_t k = 0; k < open.size(); ++k) {
    plat::Node* s = bt1[k].get();
    // Looking at set 1 is enough, because both sets open and close together.
    open[k] = s && s->button && s->button->enabled;
  }
  int i = HintSpot(countF, open);
  if (i >= 0) ClickD(i);
}

}  // namespace answers
