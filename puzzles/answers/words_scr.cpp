#include "puzzles/answers/words_scr.h"

#include "platform/resources.h"
#include "platform/scene.h"
#include "puzzles/answers/rules.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace answers {

plat::Node* FirstLabel(plat::Node* n) {
  if (!n) return nullptr;
  if (n->text) return n;
  for (auto& c : n->children())
    if (plat::Node* t = FirstLabel(c.get())) return t;
  return nullptr;
}

WordsScr::WordsScr(shell::PuzzleHost& h)
    : host(h), apb(kFillerAlphabet.begin(), kFillerAlphabet.end()) {}

std::string WordsScr::Shown() const {
  plat::Node* t = res.get();
  return t && t->text ? t->text->text : std::string();
}

void WordsScr::Show(const std::string& text) {
  if (plat::Node* t = res.get()) {
    t->SetText(text);
    t->SetFontSize(FitFontSize(text.size(), t->rect.size.x, resFontSize));
  }
}

void WordsScr::SetInfo(int lv, float _scale, const std::string& _result) {
  plat::Scene& scene = node()->scene();
  if (plat::Node* c = content.get(); c && c->image) {
    c->SetSprite(scene.services().resources->GetSprite(LevelPicture(lv)));
    c->SetLocalScale({_scale, _scale});
  }
  Show("");
  ForgetPresses();
  resultS = ToUpperAscii(_result);
  std::vector<plat::Node*> labels;
  for (const plat::NodeRef& b : str)
    if (plat::Node* l = FirstLabel(b.get())) labels.push_back(l);
  if (resultS.size() > labels.size()) {
    // Field 2 chose the word; the level cannot be dealt.
    throw shell::RecordError(2, "the answer " + resultS + " has more letters than the " +
                                    std::to_string(labels.size()) + " letter buttons");
  }
  std::vector<std::string> letters =
      DealLetters(resultS, labels.size(), apb, *scene.services().random);
  for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(letters[i]);
}

void WordsScr::AddText(plat::NodeRef t) {
  host.ClickSound();
  std::string shown = Shown();
  if (!AcceptsLetter(shown)) return;
  plat::Node* l = t.get();
  if (!l || !l->text) return;
  Show(shown + l->text->text);
  for (size_t i = 0; i < str.size() && i < pressed.size(); ++i)
    if (FirstLabel(str[i].get()) == l) pressed[i] = true;
}

void WordsScr::ClearText() {
  host.ClickSound();
  Show("");
  ForgetPresses();
}

void WordsScr::Restart() {
  Show("");
  ForgetPresses();
  host.HideWrong();
  host.BoardChanged();
}

bool WordsScr::TypeLetter(char letter) {
  const std::string wanted(1, letter);
  int first = -1, unused = -1;
  for (size_t i = 0; i < str.size() && unused < 0; ++i) {
    plat::Node* l = FirstLabel(str[i].get());
    if (!l || l->text->text != wanted) continue;
    if (first < 0) first = static_cast<int>(i);
    if (i >= pressed.size() || !pressed[i]) unused = static_cast<int>(i);
  }
  int at = unused >= 0 ? unused : first;
  if (at < 0) return false;
  AddText(FirstLabel(str[static_cast<size_t>(at)].get()));
  return true;
}

void WordsScr::OkButton() {
  host.ClickSound();
  if (Shown() != resultS) {
    host.WrongStat();
    return;
  }
  host.HideWrong();
  host.RightStat();
}

void WordsScr::ShowHint() {
  Show(resultS);
}

}  // namespace answers
