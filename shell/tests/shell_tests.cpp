#include <gtest/gtest.h>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/kinds.h"
#include "platform/popup.h"
#include "shell/build_game.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"
#include "shell/uis.h"
#include "tests/support/game_fixture.h"

namespace {
using testkit::GameFixture;
constexpr const char* kLevels = "Canvas/Game/levelScene/LevelContain/";

// The shell's own behaviour, seen with the game's real kinds in its panels.
class Shell : public GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return app::AllKinds(); }
};

TEST_F(Shell, StartThenBackShowsHomeAndTheSameList) {
  Tap("Canvas/Game/homeScene/startBt");
  EXPECT_TRUE(Shown("Canvas/Game/levelScene"));
  EXPECT_TRUE(Shown("Canvas/Game/backBt"));
  Wait(3);
  EXPECT_EQ(Find("Canvas/Game/levelScene/LevelContain")->childCount(), 50);
  Tap("Canvas/Game/backBt");
  EXPECT_TRUE(Shown("Canvas/Game/homeScene"));
  EXPECT_FALSE(Shown("Canvas/Game/backBt"));
  Tap("Canvas/Game/homeScene/startBt");
  Wait(3);
  EXPECT_EQ(Find("Canvas/Game/levelScene/LevelContain")->childCount(), 50);
}

TEST_F(Shell, LevelButtonsAppearOneEveryFiftiethOfASecond) {
  Tap("Canvas/Game/homeScene/startBt");
  plat::Node* list = Find("Canvas/Game/levelScene/LevelContain");
  EXPECT_EQ(list->childCount(), 0);
  Frames(3);  // 0.05 s after the press
  EXPECT_EQ(list->childCount(), 1);
  Frames(3);
  EXPECT_EQ(list->childCount(), 2);
}

TEST_F(Shell, ButtonLabelled12OpensTheRecordOfLevel12) {
  OpenLevelByTaps(12);
  EXPECT_TRUE(Shown("Canvas/Game/gameScene"));
  EXPECT_FALSE(Shown("Canvas/Game/levelScene"));
  EXPECT_EQ(game.gameControl->lv, 12);
  EXPECT_EQ(Find("Canvas/Game/gameScene/title")->text->text, "Lv. 12");
  EXPECT_EQ(shell::GameControl::typeG, 4);
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/types/sudokuPuzzle"));
  EXPECT_FALSE(Shown("Canvas/Game/gameScene/types/enterNumber"));
}

// The button shows on the kinds that have a hint: the answers, matchsticks and lights here.
TEST_F(Shell, HintButtonOnlyOnKindsWithAHint) {
  struct Case {
    int level, type;
    bool hint;
  } cases[] = {{1, 0, true},  {3, 1, true},  {8, 3, true},
               {13, 5, true}, {17, 7, true}, {20, 10, false}};
  for (const Case& c : cases) {
    game.gameControl->ShowGame(c.level - 1);
    Frames(1);
    EXPECT_EQ(shell::GameControl::typeG, c.type) << c.level;
    EXPECT_EQ(Shown("Canvas/Game/gameScene/Hints"), c.hint) << "level " << c.level;
  }
}

TEST_F(Shell, WinSavesProgressTurnsButtonGreenAndOpensResult) {
  OpenLevelByTaps(7);
  game.gameControl->RightStat();
  EXPECT_EQ(Setting("stat7"), 1);
  plat::Node* b7 = Find(std::string(kLevels) + "level7");
  EXPECT_EQ(b7->image->sprite, game.gameControl->greenStat);
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/right"));
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/blockButtons"));
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));
  Wait(1.05);
  EXPECT_FALSE(Shown("Canvas/Game/gameScene/right"));
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
  // Next run: the button is built green.
  Boot();
  Tap("Canvas/Game/homeScene/startBt");
  Wait(3);
  EXPECT_EQ(Find(std::string(kLevels) + "level7")->image->sprite, game.gameControl->greenStat);
  EXPECT_EQ(Find(std::string(kLevels) + "level6")->image->sprite, game.gameControl->redStat);
}

TEST_F(Shell, NextOpensTheFollowingLevelAndAfterFiftyReturnsToTheList) {
  OpenLevelByTaps(49);
  game.gameControl->RightStat();
  Wait(1.1);
  Tap("Canvas/Game/resultP/nextBt");
  EXPECT_EQ(game.gameControl->lv, 50);
  EXPECT_FALSE(plat::PopupOpen(game.uis->resultP));  // on its way out at once
  Wait(plat::kPopupCloseSeconds);
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));
  game.gameControl->RightStat();
  Wait(1.1);
  Tap("Canvas/Game/resultP/nextBt");
  EXPECT_TRUE(Shown("Canvas/Game/levelScene"));
  EXPECT_FALSE(Shown("Canvas/Game/gameScene"));
  EXPECT_EQ(Setting("stat50"), 1);
}

TEST_F(Shell, WrongTwiceRestartsTheMarkAndItEndsHidden) {
  game.gameControl->ShowGame(0);
  plat::Node* w = Find("Canvas/Game/gameScene/wrong");
  game.gameControl->WrongStat();
  Wait(0.5);
  EXPECT_GT(w->rect.scale.x, 0.5f);
  game.gameControl->WrongStat();
  EXPECT_EQ(w->rect.scale.x, 0.f);
  EXPECT_TRUE(w->activeSelf());
  Wait(0.6);  // the first tween ends and hides the mark; the second goes on
  Wait(0.5);
  EXPECT_FALSE(w->activeSelf());
}

TEST_F(Shell, RatingPopUpEveryEighthLevelUntilRated) {
  for (int i = 1; i <= 7; ++i) game.gameControl->ShowGame(i - 1);
  EXPECT_FALSE(Shown("Canvas/Game/ratePop"));
  game.gameControl->ShowGame(7);
  EXPECT_TRUE(Shown("Canvas/Game/ratePop"));
  game.gameControl->ShowGame(8);  // a pop-up left open is hidden by the next level
  Wait(plat::kPopupCloseSeconds);
  EXPECT_FALSE(Shown("Canvas/Game/ratePop"));
  for (int i = 0; i < 7; ++i) game.gameControl->ShowGame(i);
  EXPECT_TRUE(Shown("Canvas/Game/ratePop"));
  Wait(plat::kPopupOpenSeconds);
  // Three quick taps: one store page, and the pop-up goes.
  for (int i = 0; i < 3; ++i) {
    Tap("Canvas/Game/ratePop/rateBt");
    Frames(2);
  }
  EXPECT_EQ(Setting("rate"), 1);
  EXPECT_FALSE(plat::PopupOpen(game.gameControl->ratePop));
  Wait(plat::kPopupCloseSeconds);
  EXPECT_FALSE(Shown("Canvas/Game/ratePop"));
  int opened = 0;
  // On the desktop the store is a web page.
  for (auto& l : logLines)
    opened += l.find("open address: https://play.google.com/store/apps/details?id=") == 0;
  EXPECT_EQ(opened, 1);
  for (int i = 0; i < 16; ++i) game.gameControl->ShowGame(i);
  Wait(plat::kPopupCloseSeconds);
  EXPECT_FALSE(Shown("Canvas/Game/ratePop"));
  Boot();  // a run that starts rated never shows it
  for (int i = 0; i < 8; ++i) game.gameControl->ShowGame(i);
  EXPECT_FALSE(Shown("Canvas/Game/ratePop"));
}

TEST_F(Shell, SoundSwitchIsStoredAndRestored) {
  Tap("Canvas/Game/soundBt");
  EXPECT_TRUE(Shown("Canvas/Game/soundBt/muteSymbol"));
  EXPECT_FALSE(engine->audio().enabled());
  EXPECT_EQ(Setting("soundState"), 1);
  Boot();
  EXPECT_TRUE(Shown("Canvas/Game/soundBt/muteSymbol"));
  EXPECT_FALSE(engine->audio().enabled());
  EXPECT_EQ(Setting("soundState"), 1);  // starting does not write it
  Tap("Canvas/Game/soundBt");
  EXPECT_TRUE(engine->audio().enabled());
  EXPECT_EQ(Setting("soundState"), 0);
  Tap("Canvas/Game/soundBt");
  Tap("Canvas/Game/soundBt");
  EXPECT_EQ(Setting("soundState"), 0);
}

TEST_F(Shell, ClicksPlayOnlyWhileSoundIsOn) {
  int before = engine->audio().playsRequested();
  Tap("Canvas/Game/homeScene/startBt");
  EXPECT_EQ(engine->audio().playsRequested(), before + 1);
  game.gameControl->DisableSound();
  before = engine->audio().playsRequested();
  Tap("Canvas/Game/backBt");
  EXPECT_EQ(engine->audio().playsRequested(), before);
}

TEST_F(Shell, BackFromGameKeepsPuzzleAndResultPanelCoversBack) {
  OpenLevelByTaps(3);
  Tap("Canvas/Game/backBt");
  EXPECT_TRUE(Shown("Canvas/Game/levelScene"));
  EXPECT_TRUE(Find("Canvas/Game/gameScene/types/matchPuzzleScr")->activeSelf());
  Frames(FadeFrames());
  // With the result panel open, a tap on the back button's place hits the panel's veil.
  Tap(std::string(kLevels) + "level3");
  game.gameControl->RightStat();
  Wait(1.1);
  Tap("Canvas/Game/backBt");
  EXPECT_TRUE(Shown("Canvas/Game/gameScene"));
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
}

TEST_F(Shell, BadRecordStopsSetUpWithOneLogLineAndGameGoesOn) {
  struct Case {
    std::string record, field;
  } cases[] = {{"x,1,2,21", "field 0"}, {"", "field 0"}, {"-1", "field 0"}, {"1.5,1", "field 0"}};
  for (const Case& c : cases) {
    game.levelsInfo->levelStr[1] = c.record;
    logLines.clear();
    game.gameControl->ShowGame(1);
    ASSERT_EQ(logLines.size(), 1u) << c.record;
    EXPECT_NE(logLines[0].find("level 2"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(c.field), std::string::npos) << logLines[0];
    EXPECT_EQ(game.gameControl->lv, 2);
    Frames(2);
  }
  game.gameControl->ShowGame(0);  // the game goes on
  EXPECT_EQ(game.gameControl->lv, 1);
}

// ----- the registry of kinds

constexpr const char* kTypes = "Canvas/Game/gameScene/types/";

TEST_F(Shell, EveryKindOwnsThePanelOfItsNameAndEveryLevelOpensItsKind) {
  std::set<int> types;
  std::set<std::string> names;
  for (const shell::PuzzleKind& kind : app::AllKinds()) {
    SCOPED_TRACE(kind.panelName);
    ASSERT_GE(kind.type, 0);
    EXPECT_TRUE(types.insert(kind.type).second) << "type " << kind.type << " twice";
    EXPECT_TRUE(names.insert(kind.panelName).second) << "panel name twice";
    plat::Node* panel = Find(kTypes + kind.panelName);
    ASSERT_LT(static_cast<size_t>(kind.type), game.panels.size());
    EXPECT_EQ(panel, game.panels[static_cast<size_t>(kind.type)]);
    EXPECT_TRUE(game.gameControl->kinds[static_cast<size_t>(kind.type)].registered);
  }
  // Each level opens the panel of its record's type, and only that one; every record of the
  // table sets up.
  logLines.clear();
  for (int i = 0; i < game.levelsInfo->count(); ++i) {
    game.gameControl->ShowGame(i);
    int type = shell::GameControl::typeG;
    EXPECT_EQ(types.count(type), 1u) << "level " << i + 1 << " has type " << type;
    for (size_t k = 0; k < game.panels.size(); ++k) {
      if (!game.panels[k]) continue;
      EXPECT_EQ(game.panels[k]->activeSelf(), static_cast<int>(k) == type)
          << "level " << i + 1 << " panel " << k;
    }
  }
  for (const std::string& line : logLines)
    EXPECT_EQ(line.find("cannot be set up"), std::string::npos) << line;
  EXPECT_EQ(scene().Find(std::string(kTypes) + "comingSoon"), nullptr) << "every type has a kind";
}

// A small fake kind that counts what the shell asks of it.
struct Calls {
  int builds = 0, setUps = 0, hints = 0, resets = 0;
  std::vector<std::string> records, keys;
  shell::PuzzleHost* host = nullptr;
};

shell::PuzzleKind FakeKind(int type, const std::string& panel, bool hasHint, Calls* calls) {
  shell::PuzzleKind k;
  k.type = type;
  k.panelName = panel;
  k.hasHint = hasHint;
  k.build = [calls, hasHint](plat::Node*, shell::PuzzleHost& host) {
    ++calls->builds;
    calls->host = &host;
    shell::KindHooks hooks;
    hooks.setUp = [calls](const shell::LevelRecord& r) {
      ++calls->setUps;
      calls->records.push_back(r.text());
    };
    if (hasHint) hooks.showHint = [calls] { ++calls->hints; };
    // Takes digits only, like a number pad would.
    hooks.onKey = [calls](const std::string& key) {
      if (key.size() != 1 || !std::isdigit(static_cast<unsigned char>(key[0]))) return false;
      calls->keys.push_back(key);
      return true;
    };
    return hooks;
  };
  k.resetStatics = [calls] { ++calls->resets; };
  return k;
}

// Types 1 (with a hint) and 4 (without) get fake kinds; the answers' types stay empty.
class FakeKinds : public GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override {
    return {FakeKind(1, "matchPuzzleScr", true, &match),
            FakeKind(4, "sudokuPuzzle", false, &sudoku)};
  }
  mutable Calls match, sudoku;
};

TEST_F(FakeKinds, EachKindIsBuiltOnceAndSetUpFromItsRecords) {
  EXPECT_EQ(match.builds, 1);
  EXPECT_EQ(sudoku.builds, 1);
  EXPECT_EQ(match.host, static_cast<shell::PuzzleHost*>(game.gameControl));
  game.gameControl->ShowGame(2);   // level 3: "1,1,1,7,10"
  game.gameControl->ShowGame(11);  // level 12: "4,5"
  EXPECT_EQ(match.records, std::vector<std::string>{"1,1,1,7,10"});
  EXPECT_EQ(sudoku.records, std::vector<std::string>{"4,5"});
  EXPECT_EQ(Find(std::string(kTypes) + "matchPuzzleScr"), game.panels[1]);
  EXPECT_EQ(Find(std::string(kTypes) + "sudokuPuzzle"), game.panels[4]);
}

TEST_F(FakeKinds, OnlyTheKindsGetPanels) {
  plat::Node* types = Find(kTypes);
  ASSERT_EQ(types->childCount(), 2);
  EXPECT_EQ(types->child(0)->name, "matchPuzzleScr");
  EXPECT_EQ(types->child(1)->name, "sudokuPuzzle");
  EXPECT_EQ(game.panels.size(), 5u);  // up to the highest type
  EXPECT_EQ(game.panels[0], nullptr);
}

TEST_F(FakeKinds, ARecordOfATypeWithoutAKindShowsTheComingSoonCard) {
  const std::string card = std::string(kTypes) + "comingSoon";
  struct Case {
    const char* name;
    int level;
    std::string record;
  } cases[] = {{"type 0, below the kinds", 1, "0,1,2,21"},
               {"type 2, between them", 4, "2,1,6"},
               {"type 11, above them", 2, "11,1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.levelsInfo->levelStr[static_cast<size_t>(c.level - 1)] = c.record;
    logLines.clear();
    game.gameControl->ShowGame(c.level - 1);
    EXPECT_TRUE(logLines.empty());
    EXPECT_TRUE(Shown(card));
    EXPECT_EQ(Find(card + "/notice/heading")->text->text, "Coming soon");
    EXPECT_FALSE(Shown("Canvas/Game/gameScene/Hints"));  // no kind, no hint
    EXPECT_EQ(game.gameControl->lv, c.level);
    EXPECT_FALSE(game.gameControl->KeyToOpenPanel("5"));
  }
  game.gameControl->ShowGame(2);  // a level with a kind hides the card
  EXPECT_FALSE(Shown(card));
  EXPECT_TRUE(Shown(std::string(kTypes) + "matchPuzzleScr"));
  EXPECT_EQ(Find(kTypes)->childCount(), 3) << "one card for every type without a kind";
}

TEST_F(FakeKinds, TheHintButtonFollowsTheKind) {
  struct Case {
    int level;
    bool hint;
  } cases[] = {{3, true}, {12, false}, {1, false}, {7, true}};
  for (const Case& c : cases) {
    game.gameControl->ShowGame(c.level - 1);
    EXPECT_EQ(Shown("Canvas/Game/gameScene/Hints"), c.hint) << "level " << c.level;
  }
}

TEST_F(FakeKinds, ShowHintOfOpenPanelAsksOnlyTheOpenKind) {
  logLines.clear();
  game.gameControl->ShowHintOfOpenPanel();  // home screen: nothing open
  EXPECT_EQ(match.hints, 0);
  EXPECT_EQ(logLines.size(), 1u);
  game.gameControl->ShowGame(2);  // type 1
  game.gameControl->ShowHintOfOpenPanel();
  EXPECT_EQ(match.hints, 1);
  game.gameControl->ShowGame(11);  // type 4 has no hint: logged, nothing called
  logLines.clear();
  game.gameControl->ShowHintOfOpenPanel();
  EXPECT_EQ(match.hints, 1);
  EXPECT_EQ(logLines.size(), 1u);
  game.gameControl->ShowGame(0);  // a type without a kind
  game.gameControl->ShowHintOfOpenPanel();
  EXPECT_EQ(match.hints, 1);
}

// Keys reach the open level's kind first; what it leaves goes to the shell as before, and
// nothing reaches a kind under a pop-up or after the level was won.
TEST_F(FakeKinds, KeysGoToTheOpenKindFirst) {
  auto press = [&](const std::string& key) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::kKey;
    e.key = key;
    scene().Queue(e);
    Frames(1);
  };
  press("5");  // home screen: no level open
  EXPECT_TRUE(match.keys.empty());
  game.gameControl->ShowGame(2);  // level 3, type 1
  press("5");
  press("m");  // left by the kind: the sound switch
  EXPECT_EQ(match.keys, std::vector<std::string>{"5"});
  EXPECT_TRUE(Shown("Canvas/Game/soundBt/muteSymbol"));
  game.gameControl->ShowHintBoard();
  press("7");
  EXPECT_EQ(match.keys, std::vector<std::string>{"5"}) << "the hint board covers the level";
  press("escape");
  Wait(plat::kPopupCloseSeconds);
  EXPECT_FALSE(Shown("Canvas/Game/HintBoard"));
  game.gameControl->ShowWin();
  press("8");
  EXPECT_EQ(match.keys, std::vector<std::string>{"5"}) << "a won level takes no more keys";
  EXPECT_TRUE(sudoku.keys.empty());
}

TEST_F(FakeKinds, EachKindsResetRunsOnceWhenTheSceneGoes) {
  EXPECT_EQ(match.resets, 0);
  Shutdown();
  EXPECT_EQ(match.resets, 1);
  EXPECT_EQ(sudoku.resets, 1);
  EXPECT_EQ(shell::GameControl::gameControl, nullptr);
}

// Kinds that cannot be placed are logged and left out; the rest of the game is built.
class BadKinds : public GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override {
    shell::PuzzleKind noBuild = FakeKind(6, "moveBlocks", false, &calls);
    noBuild.build = nullptr;
    return {FakeKind(-1, "enterNumber", false, &calls),
            FakeKind(3, "", false, &calls),
            FakeKind(9, "mahjongsControl", false, &calls),
            FakeKind(9, "lightUpScr", true, &calls),        // type 9 twice
            FakeKind(5, "mahjongsControl", false, &calls),  // that panel twice
            noBuild};
  }
  mutable Calls calls;
};

TEST_F(BadKinds, AreLoggedAndLeftOutAndTheirPanelsShowComingSoon) {
  EXPECT_EQ(calls.builds, 1);  // only the first type-9 kind
  int leftOut = 0;
  for (const std::string& l : logLines) leftOut += l.find("is left out") != std::string::npos;
  EXPECT_EQ(leftOut, 5);
  plat::Node* types = Find(kTypes);
  ASSERT_EQ(types->childCount(), 1);
  EXPECT_EQ(types->child(0)->name, "mahjongsControl");
  game.gameControl->ShowGame(18);  // level 19, type 9: the first kind's set-up, no hint
  EXPECT_EQ(calls.setUps, 1);
  EXPECT_FALSE(Shown("Canvas/Game/gameScene/Hints"));
  Shutdown();
  EXPECT_EQ(calls.resets, 1);  // only the kind that was placed
}

TEST(LevelRecord, FieldsAndLists) {
  shell::LevelRecord r(16, "6,1,43,2103,2110,3104,3250,2200");
  EXPECT_EQ(r.Text(2), "43");
  EXPECT_EQ(r.IntsFrom(3), (std::vector<int>{2103, 2110, 3104, 3250, 2200}));
  EXPECT_TRUE(shell::LevelRecord(1, "1,2").IntsFrom(2).empty());
  EXPECT_TRUE(shell::LevelRecord(1, "6,1,43").IntsFrom(3).empty());
  shell::LevelRecord d(18, "8,6,4,01/11/212/31,0/1/2/4/6/7/12/13");
  EXPECT_EQ(d.Text(3), "01/11/212/31");
  EXPECT_FLOAT_EQ(shell::LevelRecord(11, "0,0.9,2,71").Dec(1), 0.9f);
  EXPECT_EQ(shell::LevelRecord(1, "a,,b").Text(1), "");
  EXPECT_THROW(shell::LevelRecord(1, "0,1 ,2").Int(1), shell::RecordError);
  EXPECT_THROW(shell::LevelRecord(1, "0,1,2").Int(3), shell::RecordError);
}

// The level table against the kinds the game is built with: every record parses to a type
// that has a kind.
TEST(LevelsInfo, EveryRecordNamesATypeThatHasAKind) {
  shell::LevelsInfo info;
  ASSERT_EQ(info.count(), 50);
  EXPECT_THROW(info.GetLevelInfo(info.count()), std::out_of_range);
  EXPECT_THROW(info.GetLevelInfo(-1), std::out_of_range);
  std::set<int> types;
  for (const shell::PuzzleKind& kind : app::AllKinds()) types.insert(kind.type);
  for (int i = 0; i < info.count(); ++i) {
    shell::LevelRecord record(i + 1, info.GetLevelInfo(i));
    SCOPED_TRACE("level " + std::to_string(i + 1) + " \"" + record.text() + "\"");
    int type = -1;
    ASSERT_NO_THROW(type = record.Int(0));
    EXPECT_EQ(types.count(type), 1u) << "type " << type << " has no kind";
  }
}

// A win sequence belongs to the level it started on: back during the right mark, then another
// level, shows no result panel there and saves nothing for it.
TEST_F(FakeKinds, LeavingDuringAWinDropsWhatItStillHadToShow) {
  struct Case {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"back, then level 2",
       [&] {
         Tap("Canvas/Game/backBt");
         game.gameControl->ShowGame(1);
       }},
      {"level 2 at once", [&] { game.gameControl->ShowGame(1); }},
      {"the same level again", [&] { game.gameControl->ShowGame(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.gameControl->ShowGame(0);
    game.gameControl->ShowWin();
    Wait(0.3);
    c.leave();
    Wait(2);
    EXPECT_FALSE(Shown("Canvas/Game/resultP"));
    EXPECT_FALSE(Shown("Canvas/Game/gameScene/right"));
    EXPECT_FALSE(Shown("Canvas/Game/gameScene/blockButtons"));
    EXPECT_EQ(Setting("stat1"), 1) << "the win itself was saved";
    EXPECT_EQ(Setting("stat2"), 0);
  }
  // A win left alone still ends in the result panel.
  game.gameControl->ShowGame(1);
  game.gameControl->ShowWin();
  Wait(1.2);
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
}

}  // namespace
