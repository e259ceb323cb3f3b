// The matchstick panel in a whole headless game, played through real pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "puzzles/matchsticks/match_puzzle_scr.h"
#include "puzzles/matchsticks/matchs_obj.h"
#include "puzzles/matchsticks/panel.h"
#include "puzzles/matchsticks/rules.h"
#include "puzzles/matchsticks/tests/match_fixture.h"

namespace matchsticks {
namespace {
using plat::Vec2;

class MatchPanel : public MatchFixture {};

TEST_F(MatchPanel, Level3ShowsNinePlusTwoIsEightWithItsInstruction) {
  OpenLevel(3);
  EXPECT_EQ(Empty(), (std::vector<std::string>{"2", "8", "11"}));
  EXPECT_EQ(Text("t"), "Move 1 match to fix the equation");
  EXPECT_EQ(Text("counterPill/moves"), "0 / 1 move");
  EXPECT_EQ(EquationText(BoardNow()), "9 + 2 = 8");
  // Slots sit where their numbers say, lying ones turned a quarter turn.
  EXPECT_EQ(Stick("6")->rect.rotation, 90.f);
  EXPECT_EQ(Stick("5")->rect.rotation, 0.f);
  EXPECT_TRUE(Shown(kPanel + "2/slot"));
  EXPECT_FALSE(Shown(kPanel + "5/slot"));

  OpenLevel(14);
  EXPECT_EQ(Text("t"), "Move 2 match to fix the equation");
  EXPECT_EQ(Text("counterPill/moves"), "0 / 2 moves");
  EXPECT_EQ(EquationText(BoardNow()), "5 - 9 = 9");
}

TEST_F(MatchPanel, MovingTheUpperRightIntoTheLowerLeftGivesSixPlusTwoIsEight) {
  OpenLevel(3);
  plat::Node* moved = Stick("5");
  plat::Node* slot = Stick("2");
  Vec2 from = moved->rect.anchoredPosition, to = slot->rect.anchoredPosition;
  DragStick("5", "2");
  // The matchstick stands in the slot under the slot's name; the empty slot took its place
  // and its name.
  EXPECT_EQ(moved->name, "2");
  EXPECT_EQ(slot->name, "5");
  EXPECT_TRUE(Near(moved->rect.anchoredPosition, to));
  EXPECT_TRUE(Near(slot->rect.anchoredPosition, from));
  EXPECT_TRUE(Near(moved->Get<MatchsObj>()->p, to));
  EXPECT_TRUE(Near(slot->Get<MatchsObj>()->p, from));
  EXPECT_EQ(MatchsObj::move, 1);
  EXPECT_EQ(Text("counterPill/moves"), "1 / 1 move");
  EXPECT_EQ(EquationText(BoardNow()), "6 + 2 = 8");

  logLines.clear();
  int plays = Plays();
  TapPanel("checkBt");
  EXPECT_EQ(logLines, (std::vector<std::string>{"5", "1", "4", "6 + 2 = 8"}));
  EXPECT_TRUE(RightShown());
  EXPECT_GE(Plays() - plays, 2);  // the click, then the win
  Wait(1.5);
  EXPECT_EQ(Setting("stat3"), 1);
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
}

TEST_F(MatchPanel, CheckingWithoutAMoveIsWrongAndARightMoveLaterHidesTheWrongMark) {
  OpenLevel(3);
  logLines.clear();
  int plays = Plays();
  TapPanel("checkBt");
  TapPanel("checkBt");  // as often as the player likes; nothing changes on the board
  // Each press: a click and the wrong answer's sound.
  EXPECT_EQ(Plays() - plays, 4);
  EXPECT_TRUE(WrongShown());
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "9 + 2 = 8"), 2);
  EXPECT_EQ(EquationText(BoardNow()), "9 + 2 = 8");
  // Still wrong: the move made right hides the wrong mark at once.
  DragStick("5", "2");
  TapPanel("checkBt");
  EXPECT_FALSE(WrongShown());
  EXPECT_TRUE(RightShown());
  Wait(1.5);
  EXPECT_EQ(Setting("stat3"), 1);
}

TEST_F(MatchPanel, AReleaseAwayFromEveryFreeSlotOfItsKindPutsTheMatchBack) {
  OpenLevel(3);
  struct Case {
    const char* stick;
    float grab;  // screen x from the stick's centre where the finger takes it
    const char* over;
    const char* what;
  } cases[] = {
      {"5", 0, "4", "over a lit matchstick"},
      {"6", 0, "2", "a lying matchstick over an empty upright slot"},
      // Taken by its end: at the centre the upright bar lies on top of it.
      {"22", 30, "8", "the operator's bar over an empty upright slot"},
      {"5", 0, "equals", "over the equals sign"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::Node* n = Stick(c.stick);
    Vec2 rest = n->rect.anchoredPosition;
    Drag(ScreenOf(c.stick) + Vec2{c.grab, 0}, ScreenOf(c.over));
    EXPECT_EQ(n->siblingIndex(), n->parent()->childCount() - 1) << c.what << ": not picked";
    EXPECT_TRUE(Near(n->rect.anchoredPosition, rest)) << c.what;
    EXPECT_EQ(n->name, c.stick) << c.what;
    EXPECT_EQ(MatchsObj::move, 0) << c.what;
    EXPECT_FALSE(MatchsObj::m) << c.what;
  }
  EXPECT_EQ(Empty(), (std::vector<std::string>{"2", "8", "11"}));
}

TEST_F(MatchPanel, TouchingTwoFreeSlotsDropsOnTheNearerAndOnATieOnTheLaterTouched) {
  // Level 30 starts 7 - 7 = 9: the upper and lower left of the first seven are both empty,
  // one above the other.
  struct Case {
    float approachFrom;  // above (+) or below (-) the point between the two slots
    float endOffset;     // where the finger lets go, from that point
    const char* lands;
    const char* what;
  } cases[] = {
      {+150, +6, "1", "nearer the upper slot"},
      {-150, -6, "2", "nearer the lower slot"},
      {+150, 0, "2", "a tie, coming down: the lower was touched later"},
      {-150, 0, "1", "a tie, coming up: the upper was touched later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenLevel(30);
    ASSERT_EQ(EquationText(BoardNow()), "7 - 7 = 9");
    Vec2 between = (Stick("1")->WorldPosition() + Stick("2")->WorldPosition()) / 2;
    plat::Node* moved = Stick("4");
    Press(ScreenOf("4"));
    MoveTo(plat::WorldToScreen(between + Vec2{0, c.approachFrom}), 6);
    MoveTo(plat::WorldToScreen(between + Vec2{0, c.endOffset}), 12);
    Release(plat::WorldToScreen(between + Vec2{0, c.endOffset}));
    EXPECT_EQ(moved->name, c.lands) << c.what;
    EXPECT_EQ(MatchsObj::move, 1) << c.what;
  }
}

TEST_F(MatchPanel, TheMoveLimitRefusesFurtherPicksUntilRevert) {
  OpenLevel(3);
  DragStick("5", "2");
  ASSERT_EQ(MatchsObj::move, 1);
  plat::Node* other = Stick("4");
  Vec2 rest = other->rect.anchoredPosition;
  Press(ScreenOf("4"));
  EXPECT_FALSE(MatchsObj::m);
  MoveTo(ScreenOf("11"), 8);
  EXPECT_TRUE(Near(other->rect.anchoredPosition, rest));  // dragging moves nothing
  Release(ScreenOf("11"));
  EXPECT_EQ(other->name, "4");
  EXPECT_EQ(MatchsObj::move, 1);

  int plays = Plays();
  TapPanel("revertBt");
  EXPECT_EQ(Plays() - plays, 1);
  EXPECT_EQ(MatchsObj::move, 0);
  EXPECT_EQ(Text("counterPill/moves"), "0 / 1 move");
  EXPECT_EQ(EquationText(BoardNow()), "9 + 2 = 8");
  for (int k = 0; k < kSlots; ++k) {
    plat::Node* n = puzzle->matchs[static_cast<size_t>(k)].get();
    EXPECT_EQ(n->name, std::to_string(k + 1));
    EXPECT_TRUE(Near(n->rect.anchoredPosition, n->Get<MatchsObj>()->originP));
  }
  // The full limit again.
  DragStick("4", "11");
  EXPECT_EQ(MatchsObj::move, 1);
  EXPECT_EQ(Stick("11")->image->enabled, true);
}

TEST_F(MatchPanel, AFreedSlotTakesAMatchAndMovingBackCountsTwice) {
  OpenLevel(14);  // 5 - 9 = 9, two moves
  plat::Node* moved = Stick("8");
  Vec2 home = moved->rect.anchoredPosition;
  DragStick("8", "2");
  // The empty slot now stands where slot 8 was, under its name, and can be filled again.
  plat::Node* freed = Stick("8");
  EXPECT_FALSE(freed->image->enabled);
  EXPECT_TRUE(Near(freed->rect.anchoredPosition, home));
  DragStick("2", "8");
  EXPECT_TRUE(Near(moved->rect.anchoredPosition, home));
  EXPECT_EQ(moved->name, "8");
  EXPECT_EQ(MatchsObj::move, 2);
  EXPECT_EQ(Text("counterPill/moves"), "2 / 2 moves");
  EXPECT_EQ(EquationText(BoardNow()), "5 - 9 = 9");
}

TEST_F(MatchPanel, ASecondPointerPicksNothingWhileOneMatchIsHeld) {
  OpenLevel(3);
  plat::Node* held = Stick("5");
  plat::Node* other = Stick("4");
  Vec2 otherRest = other->rect.anchoredPosition;
  Press(ScreenOf("5"));
  MoveTo(ScreenOf("15"), 4);
  Press(ScreenOf("4"));  // a second finger
  EXPECT_EQ(MatchsObj::m.get(), held);
  // The pointer now drives the held matchstick only, and its release lets that one go.
  MoveTo(ScreenOf("2"), 6);
  Release(ScreenOf("2"));
  EXPECT_EQ(held->name, "2");
  EXPECT_EQ(other->name, "4");
  EXPECT_TRUE(Near(other->rect.anchoredPosition, otherRest));
  EXPECT_FALSE(MatchsObj::m);
  EXPECT_EQ(MatchsObj::move, 1);
}

TEST_F(MatchPanel, LeavingALevelMidDragLeavesNothingPicked) {
  OpenLevel(3);
  Press(ScreenOf("5"));
  MoveTo(ScreenOf("15"), 4);
  ASSERT_TRUE(MatchsObj::m);
  OpenLevel(7);  // the finger never lifted on level 3
  EXPECT_FALSE(MatchsObj::m);
  EXPECT_EQ(EquationText(BoardNow()), "9 + 1 = 8");
  DragStick("16", "2");
  EXPECT_EQ(EquationText(BoardNow()), "8 + 1 = 9");
  TapPanel("checkBt");
  EXPECT_TRUE(RightShown());
}

TEST_F(MatchPanel, AFastDragLandsUnderTheFingerNeverOnASlotItFlewOver) {
  OpenLevel(3);
  // Over the empty slot 2 for a frame, then in one frame away to a lit matchstick and let go.
  Press(ScreenOf("5"));
  MoveTo(ScreenOf("2"), 6);
  QueueMove(ScreenOf("16"));
  Release(ScreenOf("16"));
  EXPECT_TRUE(Near(Stick("5")->rect.anchoredPosition, Stick("5")->Get<MatchsObj>()->originP));
  EXPECT_EQ(MatchsObj::move, 0);
  // Over slot 2 for a frame, then in one frame onto the empty slot 11 and let go there.
  Press(ScreenOf("5"));
  MoveTo(ScreenOf("2"), 6);
  QueueMove(ScreenOf("11"));
  Release(ScreenOf("11"));
  EXPECT_EQ(Stick("11")->image->enabled, true);
  EXPECT_FALSE(Stick("2")->image->enabled);
  TapPanel("revertBt");
  // Pressed, then let go straight over slot 2 without a single drag event.
  Press(ScreenOf("5"));
  Release(ScreenOf("2"));
  EXPECT_EQ(EquationText(BoardNow()), "6 + 2 = 8");
}

TEST_F(MatchPanel, ContactsStillComeAfterTheMatchsticksHaveRestedAWhile) {
  OpenLevel(3);
  Wait(5);  // long enough for resting bodies to fall asleep
  DragStick("5", "2");
  EXPECT_EQ(EquationText(BoardNow()), "6 + 2 = 8");
  Wait(5);
  TapPanel("revertBt");
  Wait(5);
  DragStick("5", "2");
  EXPECT_EQ(MatchsObj::move, 1);
}

TEST_F(MatchPanel, AHeldMatchIsLiftedAndMarksTheSlotItWouldFill) {
  OpenLevel(3);
  plat::Node* n = Stick("5");
  const plat::Sprite* flat = n->image->sprite;
  auto outline = [this](const std::string& slot) {
    return Find(kPanel + slot + "/slot")->image->sprite->path;
  };
  Press(ScreenOf("5"));
  MoveTo(ScreenOf("2"), 8);
  EXPECT_GT(n->rect.scale.x, 1.05f);
  EXPECT_NE(n->image->sprite, flat);
  EXPECT_EQ(n->siblingIndex(), n->parent()->childCount() - 1);  // drawn over the rest
  // The slot it would drop on is marked, and only while it would.
  Frames(1);
  EXPECT_EQ(outline("2"), "Matchsticks/slot_target");
  EXPECT_EQ(outline("8"), "Matchsticks/slot");
  MoveTo(ScreenOf("15"), 8);
  EXPECT_EQ(outline("2"), "Matchsticks/slot");
  Release(ScreenOf("15"));
  Frames(10);
  EXPECT_EQ(n->rect.scale.x, 1.f);
  EXPECT_EQ(n->image->sprite, flat);
  EXPECT_EQ(outline("2"), "Matchsticks/slot");
}

TEST_F(MatchPanel, EmptySlotsTakeNoPresses) {
  OpenLevel(3);
  Press(ScreenOf("2"));
  EXPECT_FALSE(MatchsObj::m);
  Release(ScreenOf("5"));
  EXPECT_EQ(MatchsObj::move, 0);
  // Where the operator's bars cross, an empty upright leaves the bar to be picked.
  OpenLevel(14);  // the upright of the minus is empty
  Press(ScreenOf("22"));
  EXPECT_EQ(MatchsObj::m.get(), Stick("22"));
  Release(ScreenOf("22"));
}

TEST_F(MatchPanel, ABadRecordStopsTheSetUpBeforeAnythingIsHidden) {
  OpenLevel(3);
  logLines.clear();
  OpenRecord("1,1,3,23");
  EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
    return l.find("field 3") != std::string::npos;
  })) << "no log line names the field";
  EXPECT_TRUE(Empty().empty());
}

}  // namespace
}  // namespace matchsticks
