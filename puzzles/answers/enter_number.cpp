/*
 * Keeps the typed number as text in num and copies it to the display; OK compares that text with
 * theResult and tells the host. ShowHint writes to the display alone, so the next accepted digit
 * draws num over the hint.
 */
#include "puzzles/answers/enter_number.h"

#include "platform/scene.h"
#include "puzzles/answers/rules.h"
#include "shell/puzzle_kind.h"

namespace answers {

void EnterNumber::Show(const std::string& text) {
  if (plat::Node* t = resultTex.get()) t->SetText(text);
}

void EnterNumber::EnterTheNumbers(int i) {
  host.ClickSound();
  // With a limit of 2, a third digit clicks but changes nothing.
  if (!AcceptsDigit(num, litmits)) return;
  num += std::to_string(i);
  Show(num);
}

void EnterNumber::ClearNum() {
  host.ClickSound();
  num.clear();
  Show("");
}

void EnterNumber::Restart() {
  num.clear();
  Show("");
  host.HideWrong();
  host.BoardChanged();
}

void EnterNumber::Ok() {
  host.ClickSound();
  if (!IsRightNumber(num, theResult)) {
    host.WrongStat();
    return;
  }
  host.HideWrong();
  host.RightStat();
}

void EnterNumber::SetScaleContent(float s) {
  if (plat::Node* c = content.get()) c->SetLocalScale({s, s});
}

void EnterNumber::SetContent(const plat::Sprite* s) {
  if (plat::Node* c = content.get()) c->SetSprite(s);
}

void EnterNumber::ShowHint() {
  Show(std::to_string(theResult));
}

}  // namespace answers
