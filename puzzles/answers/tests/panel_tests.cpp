// The four answer panels in a whole headless game, played through real pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources.h"
#include "puzzles/answers/chose_image_scr.h"
#include "puzzles/answers/enter_number.h"
#include "puzzles/answers/find_the_difference.h"
#include "puzzles/answers/tests/answers_game.h"
#include "puzzles/answers/words_scr.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"

namespace {

// The panel paths end in a slash so that child names can be added directly; Panel takes the slash
// off again.
const std::string kTypes = "Canvas/Game/gameScene/types/";
const std::string kNumber = kTypes + "enterNumber/";
const std::string kChoice = kTypes + "choseImageScr/";
const std::string kWord = kTypes + "wordsScr/";
const std::string kDiff = kTypes + "findDifference/";
const std::string kWrong = "Canvas/Game/gameScene/wrong";
const std::string kRight = "Canvas/Game/gameScene/right";
const std::string kHints = "Canvas/Game/gameScene/Hints";

class AnswerPanels : public answers_test::AnswersGame {
 protected:
  std::string Text(const std::string& path) { return Find(path)->text->text; }
  std::string SpriteOf(const std::string& path) {
    plat::Node* n = Find(path);
    return n && n->image && n->image->sprite ? n->image->sprite->path : "";
  }
  // The restart the shell's top bar calls, on the kind of the open level.
  void Restart() {
    const shell::KindHooks& hooks =
        game.gameControl->kinds[static_cast<size_t>(shell::GameControl::typeG)].hooks;
    ASSERT_TRUE(hooks.restart) << "type " << shell::GameControl::typeG << " has no restart";
    hooks.restart();
    Frames(1);
  }
  // Where and how large the wrong mark is for a wrong answer that does not place it: level 1
  // opened and answered with nothing typed.
  std::pair<plat::Vec2, plat::Vec2> MiddleMark() {
    OpenLevel(1);
    Tap(kNumber + "okBt");
    plat::Node* mark = Find(kWrong);
    return {mark->WorldPosition(), mark->rect.size};
  }
  template <class T>
  T* Panel(const std::string& path) {
    return Find(path.substr(0, path.size() - 1))->Get<T>();
  }
};

// ----- Number answer

class NumberAnswer : public AnswerPanels {
 protected:
  // Goes through the digit buttons, not the keyboard; Press covers the keys.
  void Type(const std::string& digits) {
    for (char d : digits) Tap(kNumber + "keys/digit" + std::string(1, d));
  }
  std::string Display() { return Text(kNumber + "display/resultTex"); }
};

TEST_F(NumberAnswer, OpeningLevel1ShowsItsRiddleAndClicksOnceMoreForTheClear) {
  Tap("Canvas/Game/homeScene/startBt");
  Wait(3);
  // Taken after the start button, so that its sound is not counted.
  int before = Plays();
  Tap("Canvas/Game/levelScene/LevelContain/level1");
  EXPECT_EQ(Plays() - before, 2);  // the level button and the entry's clear
  EXPECT_TRUE(Shown(kNumber + "content"));
  EXPECT_EQ(SpriteOf(kNumber + "content"), "Levels/1");
  EXPECT_EQ(Find(kNumber + "content")->rect.scale.x, 1.f);
  auto* en = Panel<answers::EnterNumber>(kNumber);
  EXPECT_EQ(en->litmits, 2);
  EXPECT_EQ(en->theResult, 21);
  EXPECT_EQ(Display(), "");
}

TEST_F(NumberAnswer, TwoDigitLimitIgnoresTheThirdPressButStillClicks) {
  OpenLevel(1);
  Type("2");
  EXPECT_EQ(Display(), "2");
  Type("1");
  EXPECT_EQ(Display(), "21");
  int before = Plays();
  Type("7");
  EXPECT_EQ(Plays() - before, 1);
  EXPECT_EQ(Display(), "21");
  Tap(kNumber + "okBt");
  EXPECT_EQ(Setting("stat1"), 1);
  EXPECT_TRUE(Shown(kRight));
  EXPECT_FALSE(Shown(kWrong));
}

TEST_F(NumberAnswer, KeyboardTypesClearsAndAnswers) {
  OpenLevel(1);
  PressKey("2");
  PressKey("keypad 1");
  EXPECT_EQ(Display(), "21");
  PressKey("backspace");
  EXPECT_EQ(Display(), "");
  PressKey("return");
  EXPECT_TRUE(Shown(kWrong));
  PressKey("a");  // not a key of this panel: nothing typed
  EXPECT_EQ(Display(), "");
  PressKey("m");  // left to the shell: the sound switch
  EXPECT_FALSE(engine->audio().enabled());
  PressKey("m");
  for (const char* k : {"2", "1", "keypad enter"}) PressKey(k);
  EXPECT_EQ(Setting("stat1"), 1);
  PressKey("5");  // the level is won: keys no longer reach the panel
  EXPECT_EQ(Display(), "21");
}

TEST_F(NumberAnswer, OkWithNothingTypedIsWrong) {
  OpenLevel(1);
  Tap(kNumber + "okBt");
  EXPECT_TRUE(Shown(kWrong));
  EXPECT_EQ(Setting("stat1"), 0);
}

TEST_F(NumberAnswer, WrongAnswerKeepsTheDigitsUntilCleared) {
  OpenLevel(2);  // answer 35
  Type("53");
  Tap(kNumber + "okBt");
  EXPECT_TRUE(Shown(kWrong));
  EXPECT_EQ(Display(), "53");
  Wait(1.1);
  EXPECT_FALSE(Shown(kWrong));
  Tap(kNumber + "clearBt");
  EXPECT_EQ(Display(), "");
  Type("35");
  Tap(kNumber + "okBt");
  EXPECT_EQ(Setting("stat2"), 1);
}

TEST_F(NumberAnswer, LeadingZerosCountAsDigitsNotInTheValue) {
  OpenLevel(50);  // three digits, answer 51
  Type("0512");
  EXPECT_EQ(Display(), "051");
  Tap(kNumber + "okBt");
  EXPECT_FALSE(Shown(kWrong));
  EXPECT_EQ(Setting("stat50"), 1);
}

TEST_F(NumberAnswer, RightAfterAWrongHidesTheWrongMarkAtOnce) {
  OpenLevel(1);
  Type("12");
  Tap(kNumber + "okBt");
  EXPECT_TRUE(Shown(kWrong));
  Tap(kNumber + "clearBt");
  Type("21");
  Tap(kNumber + "okBt");
  EXPECT_FALSE(Shown(kWrong));
  EXPECT_EQ(Setting("stat1"), 1);
}

TEST_F(NumberAnswer, RecordScaleAndANewLevelClearTheEntry) {
  OpenLevel(11);  // "0,0.9,2,71"
  EXPECT_FLOAT_EQ(Find(kNumber + "content")->rect.scale.x, 0.9f);
  EXPECT_FLOAT_EQ(Find(kNumber + "content")->rect.scale.y, 0.9f);
  Type("7");
  OpenLevel(45);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(SpriteOf(kNumber + "content"), "Levels/45");
  Type("3641");
  EXPECT_EQ(Display(), "364");
}

TEST_F(NumberAnswer, HintShowsTheAnswerButOnlyTypedDigitsAreJudged) {
  OpenLevel(45);
  auto* en = Panel<answers::EnterNumber>(kNumber);
  en->ShowHint();
  EXPECT_EQ(Display(), "364");
  Tap(kNumber + "okBt");
  EXPECT_TRUE(Shown(kWrong));
  Type("3");
  EXPECT_EQ(Display(), "3");
}

TEST_F(NumberAnswer, ClearsBeforeReadingABrokenRecord) {
  OpenLevel(1);
  Type("2");
  game.levelsInfo->levelStr[0] = "0,big,2,21";
  OpenLevel(1);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(SpriteOf(kNumber + "content"), "Levels/1");
  bool logged = std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
    return l.find("level 1") != std::string::npos && l.find("field 1") != std::string::npos;
  });
  EXPECT_TRUE(logged);
}

TEST_F(NumberAnswer, AHugePictureScaleIsRefusedWithALogLine) {
  game.levelsInfo->levelStr[0] = "0,120,2,21";
  OpenLevel(1);
  EXPECT_LE(Find(kNumber + "content")->rect.scale.x, answers::kMaxPictureScale);
  bool logged = std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
    return l.find("level 1") != std::string::npos &&
           l.find("picture scale 120") != std::string::npos;
  });
  EXPECT_TRUE(logged);
}

// Start over puts the display back empty, whatever filled it; the level then plays as opened.
TEST_F(NumberAnswer, RestartEmptiesTheDisplayAndTheLevelPlaysOn) {
  struct Case {
    const char* what;
    std::function<void()> before;
  } cases[] = {
      {"digits typed", [this] { Type("3"); }},
      {"at the digit limit", [this] { Type("999"); }},
      {"after a wrong answer",
       [this] {
         Type("12");
         Tap(kNumber + "okBt");
       }},
      {"with the hint's answer shown",
       [this] { Panel<answers::EnterNumber>(kNumber)->ShowHint(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenLevel(45);  // three digits, answer 364
    c.before();
    Restart();
    EXPECT_EQ(Display(), "");
    EXPECT_FALSE(Shown(kWrong));
    EXPECT_TRUE(Shown(kNumber + "content"));
    Type("3641");
    EXPECT_EQ(Display(), "364");
    Tap(kNumber + "okBt");
    EXPECT_EQ(Setting("stat45"), 1);
    engine->settings().Set("stat45", 0);
  }
}

// ----- Picture choice

class PictureChoice : public AnswerPanels {};

TEST_F(PictureChoice, Level4OnlyTheSixthPictureIsRight) {
  OpenLevel(4);
  EXPECT_EQ(SpriteOf(kChoice + "content"), "Levels/4");
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(SpriteOf(kChoice + "rss" + std::to_string(k - 1)),
              "Levels/4rs/4rs" + std::to_string(k));
  for (int slot = 0; slot < 5; ++slot) {
    int before = Plays();
    Tap(kChoice + "rss" + std::to_string(slot));
    EXPECT_EQ(Plays() - before, 2);  // the click and the wrong answer's sound
    EXPECT_TRUE(Shown(kWrong)) << "picture " << slot + 1;
    EXPECT_EQ(Setting("stat4"), 0);
  }
  Tap(kChoice + "rss5");
  EXPECT_FALSE(Shown(kWrong));
  EXPECT_EQ(Setting("stat4"), 1);
}

// The wrong mark covers the tapped picture, a little smaller than it; a wrong answer on a
// number level afterwards has it back in the middle at its own size.
TEST_F(PictureChoice, TheWrongMarkSitsOverTheTappedPicture) {
  const auto home = MiddleMark();
  plat::Node* mark = Find(kWrong);
  OpenLevel(4);
  for (int slot : {0, 4}) {
    plat::Node* picture = Find(kChoice + "rss" + std::to_string(slot));
    Tap(picture);
    EXPECT_EQ(mark->WorldPosition(), picture->WorldPosition()) << slot;
    EXPECT_LT(mark->rect.size.x, picture->rect.size.x) << slot;
  }
  EXPECT_EQ(MiddleMark(), home);
}

TEST_F(PictureChoice, SameRecordLoadsEachLevelsOwnPictures) {
  OpenLevel(21);
  EXPECT_EQ(SpriteOf(kChoice + "content"), "Levels/21");
  EXPECT_EQ(SpriteOf(kChoice + "rss2"), "Levels/21rs/21rs3");
  Tap(kChoice + "rss5");
  EXPECT_EQ(Setting("stat21"), 1);
  EXPECT_EQ(Setting("stat4"), 0);
}

TEST_F(PictureChoice, Level10ShowsTheQuestionAtNineTenths) {
  OpenLevel(10);
  plat::Node* c = Find(kChoice + "content");
  EXPECT_FLOAT_EQ(c->rect.scale.x, 0.9f);
  EXPECT_FLOAT_EQ(c->rect.scale.y, 0.9f);
  // Its card shrinks with it, so the picture fills the card.
  EXPECT_FLOAT_EQ(Find(kChoice + "card")->rect.scale.x, 0.9f);
  OpenLevel(4);
  EXPECT_FLOAT_EQ(Find(kChoice + "card")->rect.scale.x, 1.f);
  OpenLevel(10);
  Tap(kChoice + "rss3");  // picture 4
  EXPECT_EQ(Setting("stat10"), 1);
}

// ----- Letter word

class LetterWord : public AnswerPanels {
 protected:
  // The labels of the twelve buttons in button order.
  std::vector<std::string> Letters() {
    std::vector<std::string> out;
    for (int i = 0; i < 12; ++i) out.push_back(Text(kWord + "str/letter" + std::to_string(i)));
    return out;
  }
  // Taps a button for each letter of word, never the same button twice.
  void Spell(const std::string& word) {
    std::vector<std::string> letters = Letters();
    // Holds button indices, not letters: PANCAKE needs two separate buttons that show A.
    std::set<int> used;
    for (char c : word) {
      int at = -1;
      for (int i = 0; i < 12 && at < 0; ++i)
        if (!used.count(i) && letters[static_cast<size_t>(i)] == std::string(1, c)) at = i;
      // A failed ASSERT leaves this helper but not the calling test, which carries on with its own
      // checks.
      ASSERT_GE(at, 0) << "no free button shows " << c;
      used.insert(at);
      Tap(kWord + "str/letter" + std::to_string(at));
    }
  }
  std::string Display() { return Text(kWord + "display/res"); }
};

TEST_F(LetterWord, PancakeHasItsTwoAsOnTwoButtonsAndSpellsRight) {
  OpenLevel(8);
  EXPECT_EQ(SpriteOf(kWord + "content"), "Levels/8");
  std::vector<std::string> letters = Letters();
  std::map<std::string, int> count;
  for (auto& l : letters) {
    ++count[l];
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(l[0] >= 'A' && l[0] <= 'Z') << "not an upper-case letter: " << l;
  }
  EXPECT_GE(count["A"], 2);
  for (const char* l : {"P", "N", "C", "K", "E"}) EXPECT_GE(count[l], 1) << l;
  EXPECT_EQ(Panel<answers::WordsScr>(kWord)->GetResult(), "PANCAKE");
  Spell("PANCAKE");
  EXPECT_EQ(Display(), "PANCAKE");
  Tap(kWord + "okBt");
  EXPECT_FALSE(Shown(kWrong));
  EXPECT_EQ(Setting("stat8"), 1);
}

TEST_F(LetterWord, KeyboardSpellsWithTheDealtLetters) {
  OpenLevel(8);
  auto* ws = Panel<answers::WordsScr>(kWord);
  std::string absent;
  std::vector<std::string> letters = Letters();
  for (char c = 'A'; c <= 'Z' && absent.empty(); ++c)
    if (std::find(letters.begin(), letters.end(), std::string(1, c)) == letters.end())
      absent = std::string(1, static_cast<char>(c - 'A' + 'a'));
  ASSERT_FALSE(absent.empty());
  int before = Plays();
  PressKey(absent);  // no button shows it: nothing typed, no click, and not the shell's key
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(Plays(), before);
  EXPECT_FALSE(ws->TypeLetter(absent[0] - 'a' + 'A'));
  PressKey("p");
  PressKey("a");
  EXPECT_EQ(Display(), "PA");
  PressKey("backspace");
  EXPECT_EQ(Display(), "");
  for (const char* k : {"p", "a", "n", "c", "a", "k", "e"}) PressKey(k);
  EXPECT_EQ(Display(), "PANCAKE");
  PressKey("return");
  EXPECT_FALSE(Shown(kWrong));
  EXPECT_EQ(Setting("stat8"), 1);
}

// With every button showing a letter pressed, typing it again presses one of them again:
// the buttons themselves may be pressed twice.
TEST_F(LetterWord, ATypedLetterMayPressAUsedButtonAgain) {
  OpenLevel(9);
  std::string first = Text(kWord + "str/letter0");
  std::vector<std::string> letters = Letters();
  long shows = std::count(letters.begin(), letters.end(), first);
  for (long i = 0; i <= shows; ++i)
    EXPECT_TRUE(Panel<answers::WordsScr>(kWord)->TypeLetter(first[0]));
  EXPECT_EQ(Display(), std::string(static_cast<size_t>(shows + 1), first[0]));
}

TEST_F(LetterWord, DisplayStopsAtFourteenLettersAndClearEmptiesIt) {
  OpenLevel(9);
  std::string first = Text(kWord + "str/letter0");
  int before = Plays();
  for (int i = 0; i < 16; ++i) Tap(kWord + "str/letter0");
  EXPECT_EQ(Plays() - before, 16);  // the taps past fourteen still click
  EXPECT_EQ(Display(), std::string(14, first[0]));
  Tap(kWord + "okBt");
  EXPECT_TRUE(Shown(kWrong));
  EXPECT_EQ(Display().size(), 14u);  // OK leaves the display as it was
  Tap(kWord + "clearBt");
  EXPECT_EQ(Display(), "");
  Tap(kWord + "str/letter0");
  EXPECT_EQ(Display(), first);
}

TEST_F(LetterWord, FourteenOfTheWidestLetterStillFitOnTheDisplay) {
  OpenLevel(8);
  auto* ws = Panel<answers::WordsScr>(kWord);
  plat::Node* res = Find(kWord + "display/res");
  auto width = [&](const std::string& text) {
    ws->resultS = text;
    ws->ShowHint();
    int px = static_cast<int>(std::lround(res->text->fontSize));
    return engine->resources().GetText(text, px, true, 100000)->width;
  };
  EXPECT_EQ(res->text->fontSize, 52.f);
  EXPECT_LE(width("PANCAKE"), res->rect.size.x);
  EXPECT_EQ(res->text->fontSize, 52.f);  // short words keep the full size
  EXPECT_LE(width(std::string(14, 'W')), res->rect.size.x);
  EXPECT_LE(width(std::string(14, 'M')), res->rect.size.x);
  EXPECT_GE(res->text->fontSize, 32.f);
}

TEST_F(LetterWord, SameLevelDealtTwiceDifferently) {
  OpenLevel(36);  // TIMELINE
  std::vector<std::string> first = Letters();
  Tap(kWord + "str/letter0");
  OpenLevel(36);
  EXPECT_NE(Letters(), first);
  EXPECT_EQ(Display(), "");  // a set-up empties the display
}

// Start over keeps the deal: the same letters on the same buttons, the display empty, and the
// word still spelt from those buttons, by taps or keys.
TEST_F(LetterWord, RestartKeepsTheDealtLettersAndEmptiesTheDisplay) {
  for (bool byKeys : {false, true}) {
    SCOPED_TRACE(byKeys ? "spelt by keys" : "spelt by taps");
    OpenLevel(8);  // PANCAKE
    std::vector<std::string> dealt = Letters();
    Spell("PANC");
    Tap(kWord + "okBt");
    ASSERT_TRUE(Shown(kWrong));
    Restart();
    EXPECT_EQ(Letters(), dealt);
    EXPECT_EQ(Display(), "");
    EXPECT_FALSE(Shown(kWrong));
    Restart();  // twice over changes nothing either
    EXPECT_EQ(Letters(), dealt);
    if (byKeys)
      for (const char* k : {"p", "a", "n", "c", "a", "k", "e"}) PressKey(k);
    else
      Spell("PANCAKE");
    EXPECT_EQ(Display(), "PANCAKE");
    Tap(kWord + "okBt");
    EXPECT_EQ(Setting("stat8"), 1);
    engine->settings().Set("stat8", 0);
  }
}

TEST_F(LetterWord, RecordScaleAndWordIndex) {
  OpenLevel(15);  // "3,0.8,2": carpet
  EXPECT_FLOAT_EQ(Find(kWord + "content")->rect.scale.x, 0.8f);
  EXPECT_EQ(Panel<answers::WordsScr>(kWord)->resultS, "CARPET");
  Spell("CARPE");
  Tap(kWord + "okBt");
  EXPECT_TRUE(Shown(kWrong));
  EXPECT_EQ(Setting("stat15"), 0);
}

TEST_F(LetterWord, HintThenOkIsRight) {
  OpenLevel(44);
  Panel<answers::WordsScr>(kWord)->ShowHint();
  EXPECT_EQ(Display(), "CUISINE");
  Tap(kWord + "okBt");
  EXPECT_EQ(Setting("stat44"), 1);
}

// ----- Find the differences

class Differences : public AnswerPanels {
 protected:
  // Set 1 lies on the top picture and set 2 on the bottom one; the same i is the same difference
  // in both.
  std::string Spot(int set, int i) {
    return kDiff + (set == 1 ? "top/bt1/spot" : "bottom/bt2/spot") + std::to_string(i);
  }
  bool Found(int set, int i) { return Shown(Spot(set, i) + "/found"); }
  // ClickD disables the button of a found spot, so an enabled one is still to be found.
  bool IsOpen(int set, int i) {
    plat::Node* s = Find(Spot(set, i));
    return s->button->enabled;
  }
  answers::FindTheDifference* Fd() { return Panel<answers::FindTheDifference>(kDiff); }
};

TEST_F(Differences, Level17SpotsSitAtTheRecordsPositionsOnBothPictures) {
  OpenLevel(17);
  EXPECT_EQ(SpriteOf(kDiff + "top/i1"), "Levels/17/1_1");
  EXPECT_EQ(Fd()->i2->image->sprite->path, "Levels/17/1_1");
  EXPECT_EQ(SpriteOf(kDiff + "bottom/i3"), "Levels/17/1_2");
  const plat::Vec2 at[] = {
      {90.5f, 28.23f}, {129.7f, -126.5f}, {-47.6f, -62.4f}, {-170.2f, -122.f}, {187.8f, 93.8f}};
  for (int i = 0; i < 5; ++i) {
    for (int set : {1, 2}) {
      plat::Node* s = Find(Spot(set, i));
      EXPECT_FLOAT_EQ(s->rect.anchoredPosition.x, at[i].x) << set << "/" << i;
      EXPECT_FLOAT_EQ(s->rect.anchoredPosition.y, at[i].y) << set << "/" << i;
      EXPECT_TRUE(IsOpen(set, i));
      EXPECT_FALSE(Found(set, i));
    }
  }
  // Both spots of a difference cover the same place of their own picture.
  plat::Vec2 top = ScreenCentre(Find(Spot(1, 0))) - ScreenCentre(Find(kDiff + "top/i1"));
  plat::Vec2 bottom = ScreenCentre(Find(Spot(2, 0))) - ScreenCentre(Find(kDiff + "bottom/i3"));
  EXPECT_NEAR(top.x, bottom.x, 0.01f);
  EXPECT_NEAR(top.y, bottom.y, 0.01f);
}

TEST_F(Differences, ATapOnEitherPictureFindsTheDifferenceOnBothAndCountsOnce) {
  OpenLevel(17);
  int before = Plays();
  Tap(Spot(2, 2));
  EXPECT_EQ(Plays() - before, 1);  // the correct sound
  EXPECT_TRUE(Found(1, 2));
  EXPECT_TRUE(Found(2, 2));
  EXPECT_FALSE(IsOpen(1, 2));
  EXPECT_FALSE(IsOpen(2, 2));
  EXPECT_EQ(Fd()->countF, 1);
  before = Plays();
  Tap(Spot(1, 2));
  Tap(Spot(2, 2));
  EXPECT_EQ(Fd()->countF, 1);
  EXPECT_EQ(Plays(), before);
  Tap(Spot(1, 0));
  EXPECT_TRUE(Found(2, 0));
  EXPECT_EQ(Fd()->countF, 2);
  EXPECT_FALSE(Found(1, 1));
  EXPECT_EQ(Text(kDiff + "foundCount"), "2 / 5");
  OpenLevel(17);
  EXPECT_EQ(Text(kDiff + "foundCount"), "0 / 5");
}

// Level 39's fish and jellyfish are 40.5 units apart: their rings shrink to meet, not cross;
// spots far from the others keep the full ring.
TEST_F(Differences, FoundRingsOfCloseSpotsDoNotReachEachOther) {
  OpenLevel(39);
  auto ring = [&](int i) { return answers::FoundMark(Find(Spot(1, i)))->rect.size.x; };
  EXPECT_LE(ring(3) / 2 + ring(4) / 2, 40.6f);
  EXPECT_EQ(ring(3), ring(4));
  OpenLevel(17);
  EXPECT_EQ(ring(4), 100.f);  // the balloon, far from every other spot
}

// The hint is offered while any difference is left: with four found it finds the fifth, and
// only then does the button go. The win comes one second after the fifth.
TEST_F(Differences, HintStaysOfferedUntilTheLastDifferenceAndTheWinComesASecondLater) {
  OpenLevel(24);
  for (int i = 0; i < 4; ++i) {
    Tap(Spot(i % 2 + 1, i));
    EXPECT_TRUE(Shown(kHints)) << i + 1 << " found";
  }
  Wait(2);
  EXPECT_EQ(Setting("stat24"), 0);  // four are not enough, however long
  EXPECT_TRUE(Shown(kHints));
  Fd()->ShowHint();
  EXPECT_TRUE(Found(2, 4));
  EXPECT_FALSE(Shown(kHints));
  Wait(0.9);
  EXPECT_EQ(Setting("stat24"), 0);
  EXPECT_FALSE(Shown(kRight));
  Wait(0.2);
  EXPECT_EQ(Setting("stat24"), 1);
  EXPECT_TRUE(Shown(kRight));
}

TEST_F(Differences, TheFifthFoundByTapHidesTheHintToo) {
  OpenLevel(17);
  for (int i = 0; i < 5; ++i) Tap(Spot(1, i));
  EXPECT_FALSE(Shown(kHints));
}

// A tap on either picture beside the open hot spots puts a small wrong mark where the finger
// landed; a tap on a found difference or on an open one shows none.
TEST_F(Differences, AMissMarksWhereTheFingerLanded) {
  OpenLevel(17);
  plat::Node* mark = Find(kWrong);
  struct Miss {
    const char* where;
    plat::Vec2 screen;
  } misses[] = {{"top picture, among the clouds", {100, 200}},
                {"top picture, near its corner", {30, 150}},
                {"bottom picture, on the path", {300, 700}},
                {"bottom picture, near its lower edge", {400, 1040}}};
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.where);
    Wait(1.1);
    ASSERT_FALSE(Shown(kWrong));
    TapScreen(m.screen);
    EXPECT_TRUE(Shown(kWrong));
    plat::Vec2 at = mark->WorldPosition(), want = plat::ScreenToWorld(m.screen);
    EXPECT_NEAR(at.x, want.x, 0.5f);
    EXPECT_NEAR(at.y, want.y, 0.5f);
    EXPECT_LT(mark->rect.size.x, Find(Spot(1, 0))->rect.size.x);
    EXPECT_EQ(Fd()->countF, 0);
  }
  Wait(1.1);
  Tap(Spot(1, 2));
  EXPECT_FALSE(Shown(kWrong)) << "an open spot is found, not missed";
  Tap(Spot(2, 2));
  EXPECT_FALSE(Shown(kWrong)) << "a found spot is neither found again nor missed";
  EXPECT_EQ(Fd()->countF, 1);
}

TEST_F(Differences, NoMissIsMarkedOnceAllAreFound) {
  OpenLevel(17);
  for (int i = 0; i < 5; ++i) Tap(Spot(2, i));
  TapScreen({100, 200});
  EXPECT_FALSE(Shown(kWrong));
  Wait(1.1);
  EXPECT_EQ(Setting("stat17"), 1);
}

// The big mark of the other kinds is back in the middle at its own size after a miss.
TEST_F(Differences, AMissLeavesTheBigMarkAsItWasForTheNextWrongAnswer) {
  const auto home = MiddleMark();
  OpenLevel(17);
  TapScreen({100, 200});
  EXPECT_EQ(MiddleMark(), home);
}

TEST_F(Differences, ShowHintFindsTheFirstOpenDifference) {
  OpenLevel(39);
  Tap(Spot(1, 0));
  Tap(Spot(2, 1));
  Fd()->ShowHint();
  EXPECT_TRUE(Found(1, 2));
  EXPECT_TRUE(Found(2, 2));
  EXPECT_EQ(Fd()->countF, 3);
  Tap(Spot(1, 4));
  Fd()->ShowHint();  // 0, 1, 2 and 4 found: the gap at 3 is next
  EXPECT_TRUE(Found(2, 3));
  EXPECT_EQ(Fd()->countF, 5);
  int before = Plays();
  Fd()->ShowHint();
  EXPECT_EQ(Fd()->countF, 5);
  EXPECT_EQ(Plays(), before);
  Wait(1.1);
  EXPECT_EQ(Setting("stat39"), 1);
}

TEST_F(Differences, OverlappingSpotsFindTheDifferenceUnderTheFinger) {
  OpenLevel(39);  // the fish (3) sits inside the jellyfish's (4) spot
  plat::Vec2 fish = ScreenCentre(Find(Spot(1, 3)));
  plat::Vec2 jelly = ScreenCentre(Find(Spot(2, 4)));
  TapScreen(fish);
  EXPECT_TRUE(Found(1, 3));
  EXPECT_FALSE(Found(1, 4));
  TapScreen(fish);  // found already: nothing more
  EXPECT_EQ(Fd()->countF, 1);
  TapScreen(jelly);
  EXPECT_TRUE(Found(2, 4));
  EXPECT_EQ(Fd()->countF, 2);
  // The other way round: a found jellyfish does not hide the fish.
  OpenLevel(39);
  TapScreen(ScreenCentre(Find(Spot(1, 4))));
  TapScreen(fish);
  EXPECT_TRUE(Found(1, 3));
  EXPECT_EQ(Fd()->countF, 2);
}

TEST_F(Differences, ReopeningTheLevelResetsEverySpot) {
  OpenLevel(17);
  for (int i = 0; i < 4; ++i) Tap(Spot(1, i));
  OpenLevel(17);
  EXPECT_EQ(Fd()->countF, 0);
  EXPECT_TRUE(Shown(kHints));
  for (int i = 0; i < 5; ++i)
    for (int set : {1, 2}) {
      EXPECT_TRUE(IsOpen(set, i));
      EXPECT_FALSE(Found(set, i));
    }
}

TEST_F(Differences, LeavingBeforeThePendingWinDropsIt) {
  OpenLevelByTaps(17);
  for (int i = 0; i < 5; ++i) Tap(Spot(1, i));
  // Leaves within the one second delay, while the win is still pending.
  Tap("Canvas/Game/backBt");
  // Past the delay: the delayed call finds the panel inactive and reports nothing.
  Wait(1.5);
  EXPECT_EQ(Setting("stat17"), 0);
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));
}

TEST_F(Differences, BadSpotRecordsAreLoggedNotPlayed) {
  struct Case {
    const char* record;
    const char* field;
  } cases[] = {{"7,1/2,3/4,5/6,7/8", "field 5"}, {"7,1/2,3/4,oops,7/8,9/10", "field 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    logLines.clear();
    game.levelsInfo->levelStr[16] = c.record;
    OpenLevel(17);
    bool logged = std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) {
      return l.find("level 17") != std::string::npos && l.find(c.field) != std::string::npos;
    });
    EXPECT_TRUE(logged) << c.record;
  }
  // More than five: the first five are used.
  game.levelsInfo->levelStr[16] = "7,1/2,3/4,5/6,7/8,9/10,11/12";
  OpenLevel(17);
  EXPECT_FLOAT_EQ(Find(Spot(2, 4))->rect.anchoredPosition.x, 9.f);
}

}  // namespace
