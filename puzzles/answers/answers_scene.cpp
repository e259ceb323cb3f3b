#include "puzzles/answers/answers_scene.h"

#include <string>

#include "platform/resources.h"
#include "platform/ui.h"
#include "puzzles/answers/chose_image_scr.h"
#include "puzzles/answers/enter_number.h"
#include "puzzles/answers/find_the_difference.h"
#include "puzzles/answers/words_scr.h"
#include "shell/style.h"

namespace answers {
namespace {
using plat::Color;
using plat::Node;
using plat::Vec2;

using shell::kInk;
using shell::kTextShadow;

// A picture slot that keeps the picture's proportions whatever sprite it gets.
Node* Picture(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
  Node* n = plat::AddImage(parent, name, nullptr, pos, size);
  n->image->preserveAspect = true;
  n->image->raycastTarget = false;
  return n;
}

Node* Decor(Node* parent, const std::string& name, const plat::Sprite* s, Vec2 pos, Vec2 size) {
  Node* n = plat::AddImage(parent, name, s, pos, size);
  n->image->raycastTarget = false;
  return n;
}

Node* Display(Node* parent, const plat::Sprite* s, Vec2 pos, Vec2 size, const std::string& label,
              float fontSize) {
  Node* d = Decor(parent, "display", s, pos, size);
  plat::AddLabel(d, label, "", fontSize, {0, 0}, {size.x - 64, size.y - 20}, kInk);
  return d;
}

// The clear and OK buttons, side by side under the keys, at the same place on the number and
// the letter panels so that a finger finds OK without looking.
void ClearAndOk(Node* panel, plat::Resources& res, std::function<void()> clear,
                std::function<void()> ok) {
  // Above the banner strip at the bottom of the canvas.
  const float y = -465;
  plat::AddButton(panel, "clearBt", res.GetSprite("UI/btn_small_red"), {-150, y}, {270, 104},
                  std::move(clear), "Clear", 46);
  plat::AddButton(panel, "okBt", res.GetSprite("UI/btn_small_green"), {150, y}, {270, 104},
                  std::move(ok), "OK", 52);
}
}  // namespace

EnterNumber* BuildEnterNumber(Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
  auto* en = panel->AddComponent<EnterNumber>(host);
  // The riddle on its card, a 640x560 picture shown at its record's scale. Everything sits
  // above the banner's strip at the bottom of the canvas (y below -530).
  Decor(panel, "card", res.GetSprite("UI/frame"), {0, 230}, {624, 570});
  en->content = Picture(panel, "content", {0, 235}, {588, 515});
  en->resultTex =
      Display(panel, res.GetSprite("UI/display"), {0, -110}, {500, 104}, "resultTex", 66)
          ->Find("resultTex");
  // Keypad: 1 to 5 over 6 to 9 and 0, like a phone's number row.
  Node* keys = plat::AddPanel(panel, "keys", {720, 250}, {0, -290});
  const plat::Sprite* key = res.GetSprite("UI/key");
  for (int i = 0; i < 10; ++i) {
    int slot = i == 0 ? 9 : i - 1;
    Vec2 at{-256.f + 128.f * static_cast<float>(slot % 5), slot < 5 ? 60.f : -60.f};
    plat::AddButton(
        keys, "digit" + std::to_string(i), key, at, {110, 110}, [en, i] { en->EnterTheNumbers(i); },
        std::to_string(i), 58, kInk);
  }
  for (auto& k : keys->children()) k->text->outline = plat::kClear;
  ClearAndOk(
      panel, res, [en] { en->ClearNum(); }, [en] { en->Ok(); });
  return en;
}

ChoseImageScr* BuildChoseImage(Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
  auto* ci = panel->AddComponent<ChoseImageScr>(host);
  Decor(panel, "card", res.GetSprite("Answers/card_choice"), {0, 292}, {712, 432});
  ci->content = Picture(panel, "content", {0, 292}, {640, 360});
  Node* prompt = plat::AddLabel(panel, "prompt", "Tap your answer", 40, {0, 34}, {680, 60});
  prompt->text->outline = kTextShadow;
  // Six answers, three by two; each answer picture is its own button.
  for (int k = 1; k <= 6; ++k) {
    int slot = k - 1;
    Vec2 at{-232.f + 232.f * static_cast<float>(slot % 3), slot < 3 ? -150.f : -390.f};
    Node* b = plat::AddButton(panel, "rss" + std::to_string(slot), nullptr, at, {216, 216},
                              [ci, k] { ci->CheckResult(k); });
    b->image->preserveAspect = true;
    ci->rss[static_cast<size_t>(slot)] = b;
  }
  return ci;
}

WordsScr* BuildWords(Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
  auto* ws = panel->AddComponent<WordsScr>(host);
  Decor(panel, "card", res.GetSprite("Answers/card_word"), {0, 266}, {712, 512});
  ws->content = Picture(panel, "content", {0, 266}, {640, 440});
  ws->res = Display(panel, res.GetSprite("Answers/display_wide"), {0, -78}, {660, 110}, "res", 52)
                ->Find("res");
  // Twelve letter buttons in two rows of six; the letter is the button's own label.
  Node* letters = plat::AddPanel(panel, "str", {720, 240}, {0, -288});
  const plat::Sprite* key = res.GetSprite("UI/key");
  for (int i = 0; i < 12; ++i) {
    Vec2 at{-290.f + 116.f * static_cast<float>(i % 6), i < 6 ? 59.f : -59.f};
    Node* b = plat::AddButton(letters, "letter" + std::to_string(i), key, at, {108, 108}, nullptr,
                              " ", 56, kInk);
    b->text->outline = plat::kClear;
    plat::NodeRef label = b;
    b->button->onClick = [ws, label] { ws->AddText(label); };
    ws->str.push_back(b);
  }
  ClearAndOk(
      panel, res, [ws] { ws->ClearText(); }, [ws] { ws->OkButton(); });
  return ws;
}

void FitCardToPicture(Node* panel) {
  Node* card = panel->Find("card");
  Node* content = panel->Find("content");
  if (card && content) card->SetLocalScale(content->rect.scale);
}

FindTheDifference* BuildFindDifference(Node* panel, plat::Resources& res, shell::PuzzleHost& host) {
  auto* fd = panel->AddComponent<FindTheDifference>(host);
  // Two 560x360 pictures, one over the other, shown 1.2 times larger so that fingers find the
  // spots. Each sits in a 560x360 node with its hot spots, whose positions are in picture units.
  const float kShow = 1.2f;
  auto half = [&](const std::string& name, float y, const std::string& spots) {
    Node* h = plat::AddPanel(panel, name, {560, 360}, {0, y});
    h->rect.scale = {kShow, kShow};
    Decor(h, "card", res.GetSprite("Answers/card_diff"), {0, 0}, {624, 424});
    return std::pair{h, plat::AddPanel(h, spots, {560, 360})};
  };
  auto [top, set1] = half("top", 280, "bt1");
  auto [bottom, set2] = half("bottom", -200, "bt2");
  fd->i1 = Picture(top, "i1", {0, 0}, {560, 360});
  // i2 shows the first picture too; this layout has no place for a third picture, so it is a
  // hidden copy of i1 kept for the puzzle's picture slots.
  fd->i2 = Picture(top, "i2", {0, 0}, {560, 360});
  fd->i2->SetActive(false);
  fd->i3 = Picture(bottom, "i3", {0, 0}, {560, 360});
  // The spot sets come after the pictures so they catch the taps.
  set1->SetSiblingIndex(top->childCount() - 1);
  set2->SetSiblingIndex(bottom->childCount() - 1);
  const plat::Sprite* ring = res.GetSprite("Answers/ring");
  for (int n : {1, 2}) {
    Node* set = n == 1 ? set1 : set2;
    // The set covers its picture; its hot spots, drawn over it, take the taps that find.
    set->button = plat::Button{};
    set->button->onClick = [fd] { fd->Miss(); };
    auto& list = n == 1 ? fd->bt1 : fd->bt2;
    for (int i = 0; i < kSpots; ++i) {
      Node* s = set->AddChild("spot" + std::to_string(i));
      s->rect.size = {80, 80};
      s->button = plat::Button{};
      s->button->onClick = [fd, n, i] { fd->TapSpot(n, i); };
      Node* mark = Decor(s, "found", ring, {0, 0}, {100, 100});
      mark->SetActive(false);
      list[static_cast<size_t>(i)] = s;
    }
  }
  Node* prompt =
      plat::AddLabel(panel, "prompt", "Find the 5 differences", 38, {-70, -488}, {520, 60});
  prompt->text->outline = kTextShadow;
  Node* found = plat::AddLabel(panel, "foundCount", FoundText(0), 38, {260, -488}, {150, 60});
  found->text->outline = kTextShadow;
  fd->foundLabel = found;
  return fd;
}

}  // namespace answers
