// Undo, restart and the step hint on the matchstick panel, through real drags and the hooks
// the shell calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzles/matchsticks/match_puzzle_scr.h"
#include "puzzles/matchsticks/matchs_obj.h"
#include "puzzles/matchsticks/panel.h"
#include "puzzles/matchsticks/rules.h"
#include "puzzles/matchsticks/tests/match_fixture.h"
#include "shell/game_control.h"

namespace matchsticks {
namespace {

constexpr int kShippedLevels[] = {3, 7, 14, 30, 49};
// The fixture's Move is a pointer move; a matchstick's is this.
using StickMove = matchsticks::Move;

class MatchAids : public MatchFixture {
 protected:
  const shell::KindHooks& Hooks() {
    return game.gameControl->kinds[static_cast<size_t>(kMatchType)].hooks;
  }
  // The rewarded video's pay-out, as the shell hands it on.
  void PayHint() {
    game.gameControl->ShowHintOfOpenPanel();
    Frames(1);
  }
  void Drag(StickMove m) { DragStick(std::to_string(m.from), std::to_string(m.to)); }
  // The slots the hint marks: the glowing matchstick and the outlined target; 0 for none.
  struct Marks {
    int stick = 0, slot = 0, glowing = 0, outlined = 0;
  };
  Marks HintMarks() {
    Marks k;
    for (auto& n : puzzle->matchs) {
      if (Shown(kPanel + n->name + "/glow")) k.stick = std::stoi(n->name), ++k.glowing;
      if (Find(kPanel + n->name + "/slot")->image->sprite->path == "Matchsticks/slot_target")
        k.slot = std::stoi(n->name), ++k.outlined;
    }
    return k;
  }
  int MovesLeft() { return MatchPuzzleScr::limitMove - MatchsObj::move; }
  bool Won(int level) {
    Wait(1.5);
    return Setting("stat" + std::to_string(level)) == 1 && Shown("Canvas/Game/resultP");
  }
  // Hints only, each followed by its drag, until the hint points at the check button.
  void PlayByHints(int maxSteps) {
    for (int step = 0; step < maxSteps; ++step) {
      PayHint();
      if (Shown(kPanel + "checkBt/glow")) return;
      Marks k = HintMarks();
      ASSERT_EQ(k.glowing, 1) << "step " << step << " on " << EquationText(BoardNow());
      ASSERT_EQ(k.outlined, 1) << "step " << step;
      Drag({k.stick, k.slot});
    }
    PayHint();
    ASSERT_TRUE(Shown(kPanel + "checkBt/glow")) << EquationText(BoardNow()) << " after hints";
  }
};

// Moves picked among the legal ones by their place in the list, then undone one at a time:
// each undo gives back exactly the board before its move, the counter follows.
TEST_F(MatchAids, UndoTakesTheMovesBackOneAtATime) {
  struct Case {
    const char* label;
    int level;
    std::vector<int> picks;  // index into LegalMoves, from the end when negative
  } cases[] = {
      {"one move", 3, {0}},
      {"two moves, then back", 14, {0, -1}},
      {"three moves on the hardest", 49, {2, 5, -1}},
      {"a move into the slot just freed", 30, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OpenLevel(c.level);
    EXPECT_FALSE(Hooks().canUndo());
    EXPECT_FALSE(Hooks().undo()) << "nothing to undo yet";
    std::vector<Board> before;
    for (int pick : c.picks) {
      Board b = BoardNow();
      std::vector<StickMove> legal = LegalMoves(b);
      StickMove m =
          legal[static_cast<size_t>(pick >= 0 ? pick : static_cast<int>(legal.size()) + pick)];
      before.push_back(b);
      Drag(m);
      ASSERT_EQ(BoardNow(), Apply(b, m)) << "the drag " << m.from << " to " << m.to;
    }
    EXPECT_EQ(Hooks().moves(), static_cast<int>(c.picks.size()));
    while (!before.empty()) {
      ASSERT_TRUE(Hooks().canUndo());
      ASSERT_TRUE(Hooks().undo());
      Frames(1);
      EXPECT_EQ(BoardNow(), before.back());
      before.pop_back();
      EXPECT_EQ(Hooks().moves(), static_cast<int>(before.size()));
      EXPECT_EQ(Text("counterPill/moves").substr(0, 1), std::to_string(before.size()));
    }
    EXPECT_FALSE(Hooks().canUndo());
    // The undone level plays on: the matchsticks rest where an undo put them and take drags.
    StickMove m = LegalMoves(BoardNow()).front();
    Board b = BoardNow();
    Drag(m);
    EXPECT_EQ(BoardNow(), Apply(b, m));
  }
}

TEST_F(MatchAids, AtTheMoveLimitUndoGivesThePickBack) {
  OpenLevel(3);  // one move
  DragStick("5", "8");
  ASSERT_EQ(MatchsObj::move, 1);
  Board wrong = BoardNow();
  DragStick("6", "11");
  EXPECT_EQ(BoardNow(), wrong) << "the limit refuses a second move";
  ASSERT_TRUE(Hooks().undo());
  DragStick("5", "2");
  EXPECT_EQ(EquationText(BoardNow()), "6 + 2 = 8");
}

TEST_F(MatchAids, NothingIsUndoneAfterAWin) {
  OpenLevel(3);
  DragStick("5", "2");
  TapPanel("checkBt");
  EXPECT_TRUE(RightShown());
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  EXPECT_EQ(EquationText(BoardNow()), "6 + 2 = 8");
  EXPECT_EQ(Hooks().moves(), 1) << "the winning move still counts";
  EXPECT_TRUE(Won(3));
  // A wrong check seals nothing.
  OpenLevel(7);
  DragStick("5", "2");
  TapPanel("checkBt");
  EXPECT_TRUE(WrongShown());
  EXPECT_TRUE(Hooks().undo());
}

TEST_F(MatchAids, RestartPutsTheLevelBackAsItOpened) {
  OpenLevel(14);
  const Board start = BoardNow();
  const std::string shown = Text("t");
  std::vector<StickMove> legal = LegalMoves(start);
  Drag(legal.front());
  Drag(LegalMoves(BoardNow()).back());
  PayHint();
  Hooks().restart();
  Frames(1);
  EXPECT_EQ(BoardNow(), start);
  EXPECT_EQ(Hooks().moves(), 0);
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_EQ(Text("counterPill/moves"), "0 / 2 moves");
  EXPECT_EQ(Text("t"), shown);
  EXPECT_EQ(HintMarks().glowing + HintMarks().outlined, 0) << "the hint went with the board";
  EXPECT_FALSE(Shown(kPanel + "revertBt/glow"));
  Drag(legal.front());
  EXPECT_EQ(BoardNow(), Apply(start, legal.front())) << "both moves are there again";
}

// From boards of real play, the hinted matchstick is lit, its slot empty and of its
// orientation, and the fix still fits in the moves left once the player makes it.
TEST_F(MatchAids, TheHintIsOneLegalMoveThatKeepsTheBoardFixable) {
  struct Case {
    const char* label;
    int level;
    std::vector<StickMove> played;
  } cases[] = {
      {"level 3 as opened", 3, {}},
      {"level 7 as opened", 7, {}},
      {"level 14 as opened", 14, {}},
      {"level 30 as opened", 30, {}},
      {"level 49 as opened", 49, {}},
      {"level 49, one move off the path", 49, {{1, 2}}},
      {"level 14, the first move of its fix", 14, {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    OpenLevel(c.level);
    if (std::string(c.label).find("first move") != std::string::npos)
      c.played.push_back(Solve(BoardNow(), 2)->front());
    for (StickMove m : c.played) {
      Board b = BoardNow();
      if (!IsLit(b, m.from) || IsLit(b, m.to)) m = LegalMoves(b).front();
      Drag(m);
    }
    const Board board = BoardNow();
    PayHint();
    Marks k = HintMarks();
    if (!Solve(board, MovesLeft())) {
      EXPECT_TRUE(Shown(kPanel + "revertBt/glow"));
      continue;
    }
    ASSERT_EQ(k.glowing, 1);
    ASSERT_EQ(k.outlined, 1);
    EXPECT_TRUE(IsLit(board, k.stick));
    EXPECT_FALSE(IsLit(board, k.slot));
    EXPECT_EQ(IsUpright(k.stick), IsUpright(k.slot));
    EXPECT_TRUE(Solve(Apply(board, {k.stick, k.slot}), MovesLeft() - 1));
    EXPECT_EQ(BoardNow(), board) << "the hint moves nothing itself";
  }
}

TEST_F(MatchAids, FollowingHintsAloneWinsEveryLevel) {
  for (int level : kShippedLevels) {
    SCOPED_TRACE("level " + std::to_string(level));
    OpenLevel(level, RatingPopUp::kHidden);
    PlayByHints(MatchPuzzleScr::limitMove);
    TapPanel("checkBt");
    EXPECT_TRUE(Won(level));
  }
}

TEST_F(MatchAids, FollowingHintsAloneSolvesAGeneratedEquationOfEveryGrade) {
  for (int grade = 0; grade < kGradeCount; ++grade) {
    SCOPED_TRACE(kGradeBands[grade].name);
    OpenRecord(Generate(11, grade));
    EXPECT_EQ(Text("t"),
              "Move " + std::to_string(kGradeBands[grade].moves) + " match to fix the equation");
    PlayByHints(kGradeBands[grade].moves);
    TapPanel("checkBt");
    EXPECT_TRUE(RightShown());
    Wait(1.5);
  }
}

// A board the moves left cannot fix: the hint points at revert, after which it shows a move.
TEST_F(MatchAids, ABoardMadeWorseGetsTheRevertButtonFirst) {
  OpenLevel(3);
  DragStick("5", "8");  // 9 + 2 = 8 becomes unreadable, and the one move is spent
  ASSERT_FALSE(Solve(BoardNow(), MovesLeft()));
  PayHint();
  EXPECT_TRUE(Shown(kPanel + "revertBt/glow"));
  EXPECT_EQ(HintMarks().glowing, 0);
  TapPanel("revertBt");
  EXPECT_FALSE(Shown(kPanel + "revertBt/glow")) << "the revert ends the hint";
  PayHint();
  EXPECT_EQ(HintMarks().glowing, 1);
  // The marks go with the next move.
  Marks k = HintMarks();
  Drag({k.stick, k.slot});
  EXPECT_EQ(HintMarks().glowing + HintMarks().outlined, 0);
}

}  // namespace
}  // namespace matchsticks
