// The level flow around the puzzles, through taps on a fake kind: the top bar's restart and
// undo, the time and moves of a win, hints counted, Continue and the next level's mark, the
// finale.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/popup.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/level_stats.h"
#include "shell/levels_info.h"
#include "shell/uis.h"
#include "tests/support/game_fixture.h"

namespace {
using testkit::GameFixture;
constexpr const char* kHome = "Canvas/Game/homeScene/";
constexpr const char* kBar = "Canvas/Game/gameScene/";
constexpr const char* kList = "Canvas/Game/levelScene/LevelContain/";
constexpr const char* kFinale = "Canvas/Game/finaleScene";

// A board that is only a count of moves: its move button adds one, its win button answers
// right. What the shell asks of it is written down.
struct Board {
  int moves = 0, restarts = 0, undos = 0;
  bool won = false;
  std::vector<std::string> keys;
};

shell::PuzzleKind CountingKind(int type, const std::string& panelName, bool withUndo,
                               bool countsMoves, Board* b) {
  shell::PuzzleKind k;
  k.type = type;
  k.panelName = panelName;
  k.hasHint = true;
  k.build = [=](plat::Node* panel, shell::PuzzleHost& host) {
    plat::AddButton(panel, "moveBt", nullptr, {0, 100}, {200, 200}, [b, &host] {
      if (b->won) return;
      ++b->moves;
      host.BoardChanged();
    });
    plat::AddButton(panel, "winBt", nullptr, {0, -250}, {200, 200}, [b, &host] {
      b->won = true;
      host.RightStat();
    });
    shell::KindHooks hooks;
    hooks.setUp = [b](const shell::LevelRecord&) { *b = Board{}; };
    hooks.showHint = [] {};
    hooks.onKey = [b](const std::string& key) {
      b->keys.push_back(key);
      return true;
    };
    hooks.restart = [b, &host] {
      ++b->restarts;
      b->moves = 0;
      host.BoardChanged();
    };
    if (withUndo) {
      hooks.canUndo = [b] { return b->moves > 0 && !b->won; };
      hooks.undo = [b, &host] {
        if (b->moves == 0 || b->won) return false;
        ++b->undos;
        --b->moves;
        host.BoardChanged();
        return true;
      };
    }
    if (countsMoves) hooks.moves = [b] { return b->moves; };
    return hooks;
  };
  return k;
}

// Type 1 (levels 3, 7...) can undo and counts moves; type 4 (level 12) only starts over; the
// other types have no kind.
class Flow : public GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override {
    return {CountingKind(1, "matchPuzzleScr", true, true, &board),
            CountingKind(4, "sudokuPuzzle", false, false, &board)};
  }
  void TapPanel(const std::string& button) {
    std::string panel = shell::GameControl::typeG == 1 ? "matchPuzzleScr" : "sudokuPuzzle";
    Tap(std::string(kBar) + "types/" + panel + "/" + button);
  }
  bool Usable(const std::string& button) {
    plat::Node* n = Find(std::string(kBar) + button);
    return n->activeInHierarchy() && n->button->interactable;
  }
  // Stores these levels as solved, and starts a new run on them.
  void BootSolved(const std::set<int>& solved) {
    for (int n : solved) engine->settings().Set(shell::StatKey(n), 1);
    engine->settings().Save();
    Boot();
  }
  mutable Board board;
};

TEST_F(Flow, TheTopBarOffersWhatTheOpenKindHas) {
  struct Case {
    const char* name;
    int level;
    bool restart, undo;
  } cases[] = {{"moves and undo", 3, true, true},
               {"restart only", 12, true, false},
               {"no kind", 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLevel(c.level, RatingPopUp::kHidden);
    EXPECT_EQ(Shown(std::string(kBar) + "restartBt"), c.restart);
    EXPECT_EQ(Shown(std::string(kBar) + "undoBt"), c.undo);
  }
}

TEST_F(Flow, UndoIsDimmedWithNothingToUndoAndStepsBackOneMove) {
  OpenLevelByTaps(3);
  EXPECT_FALSE(Usable("undoBt"));
  TapPanel("moveBt");
  TapPanel("moveBt");
  EXPECT_TRUE(Usable("undoBt"));
  Tap(std::string(kBar) + "undoBt");
  EXPECT_EQ(board.moves, 1);
  Tap(std::string(kBar) + "undoBt");
  EXPECT_EQ(board.moves, 0);
  EXPECT_FALSE(Usable("undoBt"));
  Tap(std::string(kBar) + "undoBt");  // dimmed: the tap does nothing
  EXPECT_EQ(board.undos, 2);
}

TEST_F(Flow, RestartPutsTheBoardBackAndDimsUndo) {
  OpenLevelByTaps(3);
  for (int i = 0; i < 3; ++i) TapPanel("moveBt");
  ASSERT_TRUE(Usable("undoBt"));
  Tap(std::string(kBar) + "restartBt");
  EXPECT_EQ(board.restarts, 1);
  EXPECT_EQ(board.moves, 0);
  EXPECT_FALSE(Usable("undoBt"));
  EXPECT_TRUE(Usable("restartBt"));
}

TEST_F(Flow, CtrlRAndCtrlZAreTheButtonsAndPlainLettersStayWithTheKind) {
  OpenLevelByTaps(3);
  TapPanel("moveBt");
  TapPanel("moveBt");
  PressKey("ctrl+z");
  EXPECT_EQ(board.moves, 1);
  PressKey("ctrl+r");
  EXPECT_EQ(board.restarts, 1);
  EXPECT_EQ(board.moves, 0);
  PressKey("z");
  PressKey("r");
  EXPECT_EQ(board.keys, (std::vector<std::string>{"z", "r"}));
  EXPECT_EQ(board.restarts, 1);
}

TEST_F(Flow, AWinIsNeverUndoneNorStartedOver) {
  OpenLevelByTaps(3);
  TapPanel("moveBt");
  TapPanel("moveBt");
  TapPanel("winBt");
  EXPECT_FALSE(Usable("undoBt"));
  EXPECT_FALSE(Usable("restartBt"));
  Tap(std::string(kBar) + "undoBt");
  Tap(std::string(kBar) + "restartBt");
  PressKey("ctrl+z");
  PressKey("ctrl+r");
  EXPECT_EQ(board.undos, 0);
  EXPECT_EQ(board.restarts, 0);
  EXPECT_EQ(board.moves, 2);
  // The next level opened gets them back.
  Wait(1.1);
  Tap("Canvas/Game/resultP/mainBt");
  Frames(FadeFrames());
  Tap(std::string(kList) + "level7");
  Frames(FadeFrames());
  TapPanel("moveBt");
  EXPECT_TRUE(Usable("undoBt"));
}

TEST_F(Flow, TheResultPanelGivesTimeAndMovesAndTheStoreKeepsTheBest) {
  struct Case {
    const char* name;
    double seconds;
    int moves;
    std::string line;
    int bestTime, bestMoves;
  } cases[] = {
      {"first win", 83.2, 4, "Solved in 1:23 \u00b7 4 moves", 83, 4},
      {"slower, fewer moves", 130, 1, "Solved in 2:10 \u00b7 1 move", 83, 1},
      {"faster, more moves", 9.5, 6, "Solved in 0:09 \u00b7 6 moves", 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLevel(3, RatingPopUp::kHidden);
    for (int i = 0; i < c.moves + 1; ++i) TapPanel("moveBt");
    Tap(std::string(kBar) + "undoBt");  // an undone move is not counted
    Wait(c.seconds - 2.0 / 60);         // the taps took two frames
    TapPanel("winBt");
    Wait(1.1);
    ASSERT_TRUE(plat::PopupOpen(game.uis->resultP));
    EXPECT_EQ(Find("Canvas/Game/resultP/message")->text->text, c.line);
    EXPECT_EQ(Setting("best.time3", -1), c.bestTime);
    EXPECT_EQ(Setting("best.moves3", -1), c.bestMoves);
  }
  // The same win reported twice (a kind that marks its own win) keeps its figures.
  game.gameControl->MarkSolved();
  EXPECT_EQ(Find("Canvas/Game/resultP/message")->text->text, cases[2].line);
  // A kind that counts no moves: the time alone, and no moves kept.
  OpenLevel(12, RatingPopUp::kHidden);
  Wait(5);
  TapPanel("winBt");
  Wait(1.1);
  EXPECT_EQ(Find("Canvas/Game/resultP/message")->text->text, "Solved in 0:05");
  EXPECT_EQ(Setting("best.moves12", -1), -1);
  EXPECT_EQ(Setting("best.time12", -1), 5);
}

TEST_F(Flow, TimePlayedCountsLevelsLeftAndWonButNotTheTimeAfterAWin) {
  OpenLevelByTaps(3);
  Wait(10);
  Tap("Canvas/Game/backBt");  // 10 s, left unsolved
  Wait(50);                   // on the list: not played
  Tap(std::string(kList) + "level12");
  Wait(20);
  TapPanel("winBt");
  Wait(30);  // the result panel, then on to the next level
  Tap("Canvas/Game/resultP/nextBt");
  EXPECT_NEAR(Setting(shell::kPlayedSecondsKey), 30, 1);
}

TEST_F(Flow, EveryHintPaidOutIsCountedForItsLevel) {
  OpenLevel(3, RatingPopUp::kHidden);
  game.gameControl->ShowHintOfOpenPanel();
  game.gameControl->ShowHintOfOpenPanel();
  OpenLevel(12, RatingPopUp::kHidden);
  game.gameControl->ShowHintOfOpenPanel();
  EXPECT_EQ(Setting("hints3"), 2);
  EXPECT_EQ(Setting("hints12"), 1);
  EXPECT_EQ(shell::LevelStats::HintsUsed(engine->settings(), 50), 3);
}

// Continue opens the first unsolved level; the list marks it in words and shows it.
TEST_F(Flow, ContinueOpensTheFirstUnsolvedLevelOverSolvedSets) {
  auto upTo = [](int last) {
    std::set<int> s;
    for (int n = 1; n <= last; ++n) s.insert(n);
    return s;
  };
  std::set<int> allBut17 = upTo(50);
  allBut17.erase(17);
  std::set<int> allBut1 = upTo(50);
  allBut1.erase(1);
  struct Case {
    const char* name;
    std::set<int> solved;
    int next;
    std::string count;
  } cases[] = {
      {"a fresh game", {}, 1, "0 / 50 solved"},
      {"the first three", upTo(3), 4, "3 / 50 solved"},
      {"in any order", {1, 2, 4, 9}, 3, "4 / 50 solved"},
      {"all but one in the middle", allBut17, 17, "49 / 50 solved"},
      {"all but the first", allBut1, 1, "49 / 50 solved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store each time: the store keeps a solved mark whoever writes a 0 over it.
    Shutdown();
    std::filesystem::remove_all(dataDir.path());
    std::filesystem::create_directories(dataDir.path());
    Boot();
    BootSolved(c.solved);
    EXPECT_EQ(Find(std::string(kHome) + "solvedCount")->text->text, c.count);
    ASSERT_TRUE(Shown(std::string(kHome) + "continueBt"));
    Tap(std::string(kHome) + "continueBt");
    Frames(FadeFrames());
    EXPECT_TRUE(Shown("Canvas/Game/gameScene"));
    EXPECT_FALSE(Shown("Canvas/Game/homeScene"));
    EXPECT_EQ(game.gameControl->lv, c.next);
    Tap("Canvas/Game/backBt");
    Wait(3);
    EXPECT_TRUE(Shown("Canvas/Game/levelScene"));
    for (int n = 1; n <= 50; ++n) {
      bool marked = Shown(std::string(kList) + "level" + std::to_string(n) + "/nextMark");
      EXPECT_EQ(marked, n == c.next) << "level " << n;
    }
    plat::Vec2 at = ScreenCentre(Find(std::string(kList) + "level" + std::to_string(c.next)));
    EXPECT_TRUE(at.x > 0 && at.x < 720 && at.y > 120 && at.y < 1190) << at.x << ", " << at.y;
  }
  // All solved: no Continue, the game complete.
  BootSolved(upTo(50));
  EXPECT_FALSE(Shown(std::string(kHome) + "continueBt"));
  EXPECT_EQ(Find(std::string(kHome) + "solvedCount")->text->text, "Game complete! 50 / 50");
}

TEST_F(Flow, TheMarkMovesOnWhenTheNextLevelIsWon) {
  OpenLevelByTaps(3);
  Tap("Canvas/Game/backBt");
  EXPECT_TRUE(Shown(std::string(kList) + "level1/nextMark"));
  BootSolved({1, 2});
  OpenLevelByTaps(3);
  TapPanel("winBt");
  Wait(1.1);
  Tap("Canvas/Game/resultP/mainBt");
  EXPECT_FALSE(Shown(std::string(kList) + "level3/nextMark"));
  EXPECT_TRUE(Shown(std::string(kList) + "level4/nextMark"));
  Frames(FadeFrames());
  Tap("Canvas/Game/backBt");
  EXPECT_EQ(Find(std::string(kHome) + "solvedCount")->text->text, "3 / 50 solved");
}

TEST_F(Flow, TheFinaleComesOnceForTheWinThatLeavesNothingUnsolved) {
  std::set<int> allBut7;
  for (int n = 1; n <= 50; ++n)
    if (n != 7) allBut7.insert(n);
  engine->settings().Set(shell::HintsKey(3), 2);
  engine->settings().Set(shell::kPlayedSecondsKey, 3600 + 120 + 3);
  BootSolved(allBut7);
  OpenLevelByTaps(7);
  game.gameControl->ShowHintOfOpenPanel();
  Wait(10);
  TapPanel("winBt");
  Wait(1.1);
  EXPECT_TRUE(Shown(kFinale));
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));
  EXPECT_EQ(Find(std::string(kFinale) + "/card/levels")->text->text, "50 / 50");
  EXPECT_EQ(Find(std::string(kFinale) + "/card/hints")->text->text, "3");
  EXPECT_EQ(Find(std::string(kFinale) + "/card/time")->text->text, "1:02:13");
  EXPECT_EQ(Setting("finale.seen"), 1);
  PressKey("ctrl+z");  // the finale covers the level
  Wait(0.3);           // the finale fades in before it takes taps
  Tap(std::string(kFinale) + "/homeBt");
  Frames(FadeFrames());
  EXPECT_FALSE(Shown(kFinale));
  EXPECT_TRUE(Shown("Canvas/Game/homeScene"));
  EXPECT_FALSE(Shown("Canvas/Game/backBt"));
  EXPECT_FALSE(Shown(std::string(kHome) + "continueBt"));
  // Winning a level again, in this run or the next, is an ordinary win.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "same run" : "next run");
    OpenLevelByTaps(3);
    TapPanel("winBt");
    Wait(1.1);
    EXPECT_FALSE(Shown(kFinale));
    EXPECT_TRUE(plat::PopupOpen(game.uis->resultP));
    Boot();
  }
}

TEST_F(Flow, AWrongAnswerSoundsOnlyWhileSoundIsOn) {
  OpenLevel(3, RatingPopUp::kHidden);
  int before = Plays();
  game.gameControl->WrongStat();
  game.gameControl->WrongStatAt({0, 0}, 100);
  EXPECT_EQ(Plays() - before, 2);
  game.gameControl->DisableSound();
  before = Plays();
  game.gameControl->WrongStat();
  EXPECT_EQ(Plays(), before);
}

// Each screen change fades the screen in over 0.2 s; a tap meanwhile lands on nothing, and once
// it is in, a still screen draws no more frames.
TEST_F(Flow, ScreensFadeInTakeNoTapsMidwayThenDrawNothing) {
  auto alpha = [&](const char* path) { return Find(path)->alpha; };
  auto expectStill = [&](const char* where) {
    uint64_t drawn = engine->drawn();
    Frames(30);
    EXPECT_EQ(engine->drawn(), drawn) << where;
  };
  Tap(std::string(kHome) + "startBt");
  EXPECT_GT(alpha("Canvas/Game/transition"), 0.f);
  EXPECT_LT(alpha("Canvas/Game/transition"), 1.f);
  Tap("Canvas/Game/backBt");  // mid-fade: lost
  EXPECT_TRUE(Shown("Canvas/Game/levelScene"));
  EXPECT_FALSE(Shown("Canvas/Game/homeScene"));
  Wait(3);
  EXPECT_FALSE(Shown("Canvas/Game/transition"));
  expectStill("the level list");
  // Level to level.
  Tap(std::string(kList) + "level3");
  Frames(FadeFrames());
  TapPanel("winBt");
  Wait(1.1);
  Tap("Canvas/Game/resultP/nextBt");
  EXPECT_EQ(game.gameControl->lv, 4);
  game.gameControl->ShowGame(2);  // a fade cut short by the next starts again
  Frames(3);
  game.gameControl->ShowGame(6);
  Frames(1);
  TapPanel("moveBt");
  EXPECT_EQ(board.moves, 0) << "a tap mid-fade reaches no board";
  Frames(FadeFrames());
  TapPanel("moveBt");
  EXPECT_EQ(board.moves, 1);
  EXPECT_FALSE(Shown("Canvas/Game/transition"));
  expectStill("the game screen");
}

TEST(ClockText, MinutesAndSecondsThenHours) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{0, "0:00"},       {9, "0:09"},       {83, "1:23"}, {3599, "59:59"},
               {3600, "1:00:00"}, {3723, "1:02:03"}, {-5, "0:00"}};
  for (const Case& c : cases) EXPECT_EQ(shell::ClockText(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(shell::SolvedLine(61, std::nullopt), "Solved in 1:01");
  EXPECT_EQ(shell::SolvedLine(61, 1), "Solved in 1:01 \u00b7 1 move");
}

}  // namespace
