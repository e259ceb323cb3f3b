#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "puzzles/bricks/ball_scr.h"
#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/brick_info.h"
#include "puzzles/bricks/brick_layouts.h"
#include "puzzles/bricks/kind.h"
#include "puzzles/bricks/rules.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"
#include "tests/support/game_fixture.h"

namespace {
using bricks::BallScr;
using bricks::BreakBricksControl;
using bricks::BrickInfo;
using plat::Node;
using plat::Vec2;

constexpr const char* kPanel = "Canvas/Game/gameScene/types/breakBricksControl";
constexpr const char* kBoard =
    "Canvas/Game/gameScene/types/breakBricksControl/playArea/stage/boardBrick";
constexpr const char* kBalls =
    "Canvas/Game/gameScene/types/breakBricksControl/playArea/stage/ballT";
constexpr const char* kRecall = "Canvas/Game/gameScene/types/breakBricksControl/downBt";

// ----- rules without a scene -------------------------------------------------------------

TEST(BrickRules, AimIsRefusedAtOrBelowTheBallAndEightyDegreesOff) {
  const Vec2 b{0, 0};
  struct Case {
    Vec2 q;
    bool shown;
    float theta;
  } cases[] = {
      {{0, 100}, true, 0},
      {{100, 100}, true, -45},  // right of the ball turns clockwise
      {{-100, 100}, true, 45},
      {{100, 0}, false, 0},  // level with the ball: along the bottom line
      {{-50, -10}, false, 0},
      {{0, -100}, false, 0},
      {{std::tan(79.5f * plat::kDegToRad) * 100, 100}, true, -79.5f},
      {{std::tan(80.2f * plat::kDegToRad) * 100, 100}, false, 0},
      {{-std::tan(80.2f * plat::kDegToRad) * 100, 100}, false, 0},
  };
  for (const Case& c : cases) {
    auto theta = bricks::AimAngle(b, c.q);
    EXPECT_EQ(theta.has_value(), c.shown) << c.q.x << "," << c.q.y;
    if (theta && c.shown) {
      EXPECT_NEAR(*theta, c.theta, 0.01f) << c.q.x << "," << c.q.y;
    }
  }
}

TEST(BrickRules, FlightKeepsItsSpeedAndNeverGoesFlat) {
  const float speed = 900;
  const Vec2 cases[] = {{900, 0},   {-900, 0}, {900, 10}, {-300, -5}, {0, 0},
                        {600, 600}, {0, 450},  {2, -1},   {-880, 120}};
  for (Vec2 v : cases) {
    Vec2 out = bricks::KeepFlying(v, speed);
    EXPECT_NEAR(out.Length(), speed, 0.5f) << v.x << "," << v.y;
    EXPECT_GE(std::fabs(out.y), bricks::kMinVerticalShare * speed - 0.5f) << v.x << "," << v.y;
    if (std::fabs(v.x) > 1) {
      EXPECT_EQ(out.x > 0, v.x > 0) << "kept its side";
    }
  }
  // Steep enough already: only the length changes.
  Vec2 steep = bricks::KeepFlying({300, 400}, 1000);
  EXPECT_NEAR(steep.x, 600, 0.1f);
  EXPECT_NEAR(steep.y, 800, 0.1f);
}

TEST(BrickRules, ColoursRunFromCoolToHot) {
  plat::Color one = bricks::BrickColor(1), many = bricks::BrickColor(30);
  EXPECT_GT(one.b, one.r);    // blue
  EXPECT_GT(many.r, many.b);  // red
  // Each extra hit moves the colour; beyond 30 it stays.
  for (int l = 1; l < 30; ++l) EXPECT_NE(bricks::BrickColor(l), bricks::BrickColor(l + 1)) << l;
  EXPECT_EQ(bricks::BrickColor(30), bricks::BrickColor(45));
}

TEST(BrickRules, FourLayoutsEachParseAndOutOfRangeThrows) {
  ASSERT_EQ(bricks::bricksBreaker.size(), 4u);
  EXPECT_EQ(bricks::GetInfosBricks(3).substr(0, 2), "7/");
  for (const std::string& layout : bricks::bricksBreaker)
    EXPECT_NO_THROW(bricks::ParseBrickString(layout)) << layout;
  EXPECT_THROW(bricks::GetInfosBricks(4), std::out_of_range);
}

TEST(BrickRules, BadBrickStringsNameTheField) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {{"x/1/2", "field 0"},
               {"3/1/a/2", "field 2"},
               {"0/1", "below 1"},
               {"3/1//2", "field 2"},
               {"", "field 0"}};
  for (const Case& c : cases) {
    try {
      bricks::ParseBrickString(c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// ----- the panel in a whole game -----------------------------------------------------------

class Bricks : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return {bricks::Kind()}; }
  BreakBricksControl* Control() { return Find(kPanel)->Get<BreakBricksControl>(); }
  void Open(int level) { OpenLevel(level, RatingPopUp::kHidden); }
  // Logic frames without drawing: long volleys stay quick.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) scene().Advance(plat::kFixedStep);
  }
  Node* Ball(int n) { return Find(std::string(kBalls) + "/" + std::to_string(n)); }
  Node* Brick(const std::string& name) { return Find(std::string(kBoard) + "/" + name); }
  BrickInfo* Info(const std::string& name) { return Brick(name)->Get<BrickInfo>(); }
  Vec2 LaunchScreen() { return plat::WorldToScreen(BreakBricksControl::firstB->WorldPosition()); }
  // Pointer events followed by a logic frame.
  void PressAndRelease(Vec2 screen) {
    QueuePointer(plat::PointerPhase::kDown, screen);
    QueuePointer(plat::PointerPhase::kUp, screen);
    Step();
  }
  void PressAndStep(Vec2 screen) {
    QueuePointer(plat::PointerPhase::kDown, screen);
    Step();
  }
  void ReleaseAndStep(Vec2 screen) {
    QueuePointer(plat::PointerPhase::kUp, screen);
    Step();
  }
  // Puts the launch ball at x on the bottom line and fires straight up.
  void ShootUpFrom(float x) {
    BreakBricksControl::firstB->rect.anchoredPosition = {x, bricks::kBottomY};
    Vec2 s = LaunchScreen();
    PressAndRelease({s.x, s.y - 300});
  }
  // Frames until the volley is over, or -1 past the limit.
  int RunVolley(int limit) {
    for (int f = 0; f < limit; ++f) {
      if (!Control()->isBallMoved) return f;
      Step();
    }
    return -1;
  }
  int VisibleBalls() {
    int n = 0;
    for (auto& c : Find(kBalls)->children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }
  // The field as rows of lives in grid order, "0" for a place holder: "0 16 0|16 16 16".
  std::string Rows(int columns) {
    std::ostringstream out;
    Node* board = Find(kBoard);
    for (int i = 0; i < board->childCount(); ++i) {
      if (i > 0) out << (i % columns == 0 ? "|" : " ");
      auto* b = board->child(i)->Get<BrickInfo>();
      out << (b ? b->GetLife() : -99);
    }
    return out.str();
  }
};

TEST_F(Bricks, TheFourLevelsBuildTheirLayouts) {
  struct Case {
    int level, columns, places, bricks, lives, balls;
    const char* rows;
  } cases[] = {
      {20, 5, 20, 12, 12 * 16, 10, "0 0 0 0 0|16 16 0 16 16|16 16 0 16 16|16 16 0 16 16"},
      {29, 6, 30, 16, 16 * 20, 12,
       "0 0 0 0 0 0|20 20 0 0 20 20|0 20 20 20 20 0|0 20 20 20 20 0|20 20 0 0 20 20"},
      {38, 6, 30, 16, 352, 15,
       "0 0 0 0 0 0|18 18 20 20 18 18|0 0 0 0 0 0|20 20 30 30 20 20|25 25 0 0 25 25"},
      {47, 7, 35, 20, 465, 15,
       "0 0 0 0 0 0 0|0 25 20 20 20 25 0|18 0 22 0 22 0 18|30 25 0 0 0 25 30|"
       "25 25 20 20 25 25 25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level);
    BreakBricksControl* ctl = Control();
    EXPECT_EQ(ctl->g->columns, c.columns);
    EXPECT_EQ(Find(kBoard)->childCount(), c.places);
    EXPECT_EQ(BreakBricksControl::bricks, c.bricks);
    EXPECT_EQ(BreakBricksControl::countB, c.balls);
    EXPECT_EQ(Rows(c.columns), c.rows);
    int lives = 0, standing = 0;
    for (auto& ch : Find(kBoard)->children()) {
      BrickInfo* b = ch->Get<BrickInfo>();
      lives += b->GetLife();
      bool on = b->GetLife() > 0;
      standing += on;
      // Place holders show nothing and let balls through; bricks show their count.
      EXPECT_EQ(b->ig->enabled, on);
      EXPECT_EQ(b->col->enabled(), on);
      EXPECT_EQ(b->countLife->activeSelf(), on);
      if (on) {
        EXPECT_EQ(b->countLife->text->text, std::to_string(b->GetLife()));
      }
      EXPECT_EQ(ch->tag, "brick");
    }
    EXPECT_EQ(lives, c.lives);
    EXPECT_EQ(standing, c.bricks);
    // One launch ball named "1" on the bottom line within reach of the middle.
    EXPECT_EQ(Find(kBalls)->childCount(), 1);
    Node* first = Ball(1);
    ASSERT_EQ(BreakBricksControl::firstB.get(), first);
    EXPECT_FLOAT_EQ(first->rect.anchoredPosition.y, -336);
    EXPECT_LE(std::fabs(first->rect.anchoredPosition.x), 250);
    EXPECT_TRUE(ctl->balls.empty());
    EXPECT_FALSE(Shown(kRecall));
  }
}

// Wherever the launch ball rests (at random along the line), its count sits beside it on the
// field's side: inside the walls, off the ball, and with its letters clear of the bottom line.
TEST_F(Bricks, TheBallCountSitsBesideTheBallInsideTheField) {
  bool left = false, right = false;
  for (int i = 0; i < 12; ++i) {
    Open(20);
    Node* line = Find(std::string(kPanel) + "/playArea/stage/bottomLine");
    float lineTop = line->rect.anchoredPosition.y + line->rect.size.y / 2;
    float x = BreakBricksControl::firstB->rect.anchoredPosition.x;
    (x < 0 ? left : right) = true;
    Node* label = Control()->ballsInfo.get();
    Vec2 at = label->rect.anchoredPosition;
    float halfText = label->text->fontSize * 0.4f;  // half a digit's height
    EXPECT_GT(at.y - halfText, lineTop) << x;
    EXPECT_GT(std::fabs(at.x - x), bricks::kBallRadius + halfText) << x;
    EXPECT_LE(std::fabs(at.x) + 30, bricks::kFieldRight) << x;
  }
  EXPECT_TRUE(left && right);  // both sides were tried
}

TEST_F(Bricks, BricksAreNamedByFieldIndexInGridPlaces) {
  Open(20);
  scene().Layout();
  // Second row, first column of layout 0 is field 6.
  Node* b6 = Brick("6");
  EXPECT_EQ(b6->siblingIndex(), 5);
  EXPECT_EQ(Info("6")->GetLife(), 16);
  EXPECT_FLOAT_EQ(b6->rect.anchoredPosition.x, Brick("1")->rect.anchoredPosition.x);
  EXPECT_FLOAT_EQ(b6->rect.anchoredPosition.y, Brick("1")->rect.anchoredPosition.y - 60);
  // Rebuilding gives the same field and a new launch point.
  float x1 = Ball(1)->rect.anchoredPosition.x;
  std::string rows = Rows(5);
  Open(20);
  EXPECT_EQ(Rows(5), rows);
  EXPECT_NE(Ball(1)->rect.anchoredPosition.x, x1);
}

TEST_F(Bricks, UnknownNegativeCodesTakeNoPlaceAndPowerUpsDo) {
  Open(20);
  BreakBricksControl* c = Control();
  c->ClearStage();
  // -4 makes no cell; -3 goes beside the grid; -1 and -2 hold grid places.
  c->CreateBricks("3/1/-4/2/-3/3/-1/-2/4", 2);
  scene().Layout();
  Node* board = Find(kBoard);
  std::vector<std::string> order;
  for (auto& ch : board->children()) order.push_back(ch->name);
  EXPECT_EQ(order, (std::vector<std::string>{"1", "3", "5", "6", "7", "8"}));
  EXPECT_EQ(BreakBricksControl::bricks, 4);
  auto at = [&](const std::string& n) { return board->Find(n)->rect.anchoredPosition; };
  EXPECT_FLOAT_EQ(at("3").x, at("1").x + 92);   // straight after "1": -4 left no gap
  EXPECT_FLOAT_EQ(at("5").x, at("1").x + 184);  // and -3 took no place either
  EXPECT_FLOAT_EQ(at("6").x, at("1").x);        // the second row starts with a power-up
  EXPECT_FLOAT_EQ(at("6").y, at("1").y - 60);
  struct Ppt {
    const char* name;
    bricks::Sup typ;
    size_t effects;
    const plat::Sprite* picture;
  } ppts[] = {{"6", bricks::Sup::col, 1, c->pp[0]}, {"7", bricks::Sup::hor, 1, c->pp[1]}};
  for (const Ppt& p : ppts) {
    auto* info = board->Find(p.name)->Get<bricks::pptInfo>();
    ASSERT_NE(info, nullptr) << p.name;
    EXPECT_EQ(info->GetTyp(), p.typ);
    EXPECT_EQ(info->eff.size(), p.effects);
    EXPECT_EQ(info->ig->sprite, p.picture);
    EXPECT_EQ(board->Find(p.name)->tag, "ppt");
  }
  Node* plus = board->parent()->Find("4");
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->Get<bricks::pptInfo>()->GetTyp(), bricks::Sup::plus);
  EXPECT_EQ(plus->Get<bricks::pptInfo>()->eff.size(), 2u);
  // The next set-up clears them too.
  c->ClearStage();
  EXPECT_EQ(board->parent()->Find("4"), nullptr);
  EXPECT_EQ(board->childCount(), 0);
}

TEST_F(Bricks, BadBrickStringOrRecordIsLoggedAndTheGameGoesOn) {
  Open(20);
  BreakBricksControl* c = Control();
  c->ClearStage();
  logLines.clear();
  c->CreateBricks("5/16/oops/16", 10);
  EXPECT_EQ(Find(kBoard)->childCount(), 0);
  ASSERT_FALSE(logLines.empty());
  EXPECT_NE(logLines.back().find("field 2"), std::string::npos) << logLines.back();
  // Records pointing past the layouts, lacking the ball count or giving no balls or so many
  // that building them would take gigabytes.
  for (const char* record :
       {"10,9,10", "10,0", "10,x,3", "10,0,0", "10,0,-3", "10,0,51", "10,2,66666664"}) {
    game.levelsInfo->levelStr[19] = record;
    logLines.clear();
    Open(20);
    EXPECT_FALSE(logLines.empty()) << record;
    EXPECT_EQ(Find(kBoard)->childCount(), 0) << record;
  }
  game.levelsInfo->levelStr[19] = "10,0,10";
  Open(20);
  EXPECT_EQ(BreakBricksControl::bricks, 12);
}

TEST_F(Bricks, AimLineTurnsTowardsThePointerAndReachesAWall) {
  Open(20);
  BreakBricksControl* c = Control();
  Node* line = c->lines[0].get();
  struct Case {
    Vec2 offset;  // screen offset from the ball (y down)
    bool shown;
    int sign;  // of the rotation
  } cases[] = {
      {{0, -300}, true, 0},    {{200, -200}, true, -1}, {{-200, -200}, true, 1},
      {{300, 0}, false, 0},    {{-100, 40}, false, 0},  {{300, -40}, false, 0},  // 82 degrees
      {{-300, -40}, false, 0}, {{250, -60}, true, -1},  {{-250, -60}, true, 1},  // 76.5
      {{0, -300}, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.offset.x) + "," + std::to_string(k.offset.y));
    BreakBricksControl::firstB->rect.anchoredPosition = {0, bricks::kBottomY};
    Vec2 ball = LaunchScreen();
    // A shown aim from the previous case must not survive a refused one.
    PressAndStep(ball + k.offset);
    EXPECT_EQ(line->activeSelf(), k.shown);
    if (k.shown) {
      float rot = line->rect.rotation;
      EXPECT_EQ(rot > 0.01f ? 1 : rot < -0.01f ? -1 : 0, k.sign);
      EXPECT_LT(std::fabs(rot), 80);
      // The tip lies on a wall face: x = +-344 or y = 600 in field coordinates.
      Vec2 tip = c->ballT->WorldMatrix().Inverse().Apply(c->point2->WorldPosition());
      bool onWall = std::fabs(std::fabs(tip.x) - 344) < 1 || std::fabs(tip.y - 600) < 1;
      EXPECT_TRUE(onWall) << tip.x << "," << tip.y;
      // And the line points at the pointer.
      Vec2 toPointer = plat::ScreenToWorld(ball + k.offset) - line->WorldPosition();
      Vec2 toTip = c->point2->WorldPosition() - line->WorldPosition();
      EXPECT_LT(plat::AngleDegrees(toPointer, toTip), 0.5f);
    }
    ReleaseAndStep(ball + k.offset);
    // A refused aim fires nothing; a shown one fires.
    EXPECT_EQ(c->isBallMoved, k.shown);
    if (c->isBallMoved) {
      ASSERT_NE(RunVolley(60 * 60), -1);
      Step(30);
    }
  }
}

TEST_F(Bricks, FirstVolleyLaunchesOneBallEveryFifteenHundredths) {
  OpenLevelByTaps(20);
  BreakBricksControl* c = Control();
  ShootUpFrom(0);  // through the empty middle column: nothing comes back for a while
  ASSERT_TRUE(c->isBallMoved);
  EXPECT_EQ(Find(kBalls)->childCount(), 10);
  EXPECT_EQ(c->balls.size(), 10u);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(c->balls[k - 1]->node()->name, std::to_string(k));
  EXPECT_EQ(VisibleBalls(), 1);
  EXPECT_FALSE(c->lines[0]->activeSelf());
  for (int j = 2; j <= 10; ++j) {
    Step(9);  // 0.15 s
    EXPECT_EQ(VisibleBalls(), j) << "after " << j - 1 << " gaps";
    EXPECT_EQ(Shown(kRecall), j == 10);
  }
  // A second release during the volley fires nothing.
  PressAndRelease({360, 700});
  EXPECT_EQ(c->balls.size(), 10u);
  // The volley ends at the tenth ball down: one ball left in view, where the first came down.
  ASSERT_NE(RunVolley(60 * 30), -1);
  EXPECT_EQ(BreakBricksControl::countB, 10);
  EXPECT_FALSE(Shown(kRecall));
  Node* first = BreakBricksControl::firstB.get();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->rect.anchoredPosition.y, -336);
  Step(30);  // the last ones slide over and go
  EXPECT_EQ(VisibleBalls(), 1);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(c->ballsInfo->text->text, "x10");
  // The next volley fires all ten again, from the new launch point.
  Vec2 from = first->WorldPosition();
  Vec2 fs = plat::WorldToScreen(from);
  PressAndRelease({fs.x + 100, fs.y - 300});
  ASSERT_TRUE(c->isBallMoved);
  EXPECT_EQ(BreakBricksControl::firstB.get(), nullptr);
  Step(9);
  EXPECT_TRUE(c->balls[0]->flying);  // balls[0] leaves first, whichever ball it is
  EXPECT_TRUE(c->balls[0]->node()->activeSelf());
  EXPECT_FALSE(c->balls[1]->flying);
  ASSERT_NE(RunVolley(60 * 30), -1);
  EXPECT_EQ(Find(kBalls)->childCount(), 10);
}

TEST_F(Bricks, VolleyStraightUpBreaksOneBrickPerBall) {
  Open(20);
  BreakBricksControl* c = Control();
  c->ClearStage();
  // One column of five one-hit bricks, first field on top; three balls straight up break the
  // lowest three, one each, even though they meet each other on the way.
  c->CreateBricks("1/1/1/1/1/1", 3);
  Step();
  int plays = Plays();
  ShootUpFrom(0);
  ASSERT_NE(RunVolley(60 * 20), -1);
  EXPECT_EQ(BreakBricksControl::bricks, 2);
  EXPECT_EQ(Rows(1), "1|1|0|0|0");
  EXPECT_EQ(Plays() - plays, 3);  // one contact sound per hit
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));
  EXPECT_EQ(Setting("stat20"), 0);
  // The first ball down stayed where it came down.
  EXPECT_NEAR(BreakBricksControl::firstB->rect.anchoredPosition.x, 0, 0.5f);
}

TEST_F(Bricks, LastBrickSavesTheLevelAndOpensTheResult) {
  OpenLevelByTaps(20);
  BreakBricksControl* c = Control();
  c->ClearStage();
  c->CreateBricks("1/2/1", 3);
  Step();
  Node* button = Find("Canvas/Game/levelScene/LevelContain/level20");
  EXPECT_EQ(button->image->sprite, game.gameControl->redStat);
  int plays = Plays();
  ShootUpFrom(0);
  // Ball 1 breaks the lower brick, balls 2 and 3 wear down the upper one.
  for (int f = 0; f < 60 * 10 && !Shown("Canvas/Game/resultP"); ++f) Step();
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
  EXPECT_EQ(BreakBricksControl::bricks, 0);
  EXPECT_EQ(Setting("stat20"), 1);
  EXPECT_EQ(button->image->sprite, game.gameControl->greenStat);
  EXPECT_EQ(Plays() - plays, 3 + 1);  // three hits and the win
  // Balls still flying come down normally behind the panel.
  EXPECT_NE(RunVolley(60 * 10), -1);
  // Next run: solved.
  Boot();
  EXPECT_EQ(Setting("stat20"), 1);
}

TEST_F(Bricks, BrickCountsDownAndBreaksOnItsLastHit) {
  Open(20);
  Node* brick = Brick("6");
  BrickInfo* info = brick->Get<BrickInfo>();
  plat::ContactEvent hit{brick, "brick", false};
  int plays = Plays();
  // A trigger touch (a recalled ball) is no hit.
  Ball(1)->Get<BallScr>()->OnContactBegin({brick, "brick", true});
  EXPECT_EQ(info->GetLife(), 16);
  for (int expect = 15; expect >= 1; --expect) {
    Ball(1)->Get<BallScr>()->OnContactBegin(hit);
    EXPECT_EQ(info->countLife->text->text, std::to_string(expect));
    EXPECT_EQ(info->ig->color, bricks::BrickColor(expect));
  }
  EXPECT_TRUE(info->col->enabled());
  Ball(1)->Get<BallScr>()->OnContactBegin(hit);
  EXPECT_EQ(info->GetLife(), 0);
  EXPECT_FALSE(info->countLife->activeSelf());
  EXPECT_FALSE(info->ig->enabled);
  EXPECT_FALSE(info->col->enabled());
  EXPECT_EQ(BreakBricksControl::bricks, 11);
  EXPECT_EQ(Plays() - plays, 16);
  // A broken brick takes no more hits; walls and power-ups change nothing.
  info->ContactBall();
  Ball(1)->Get<BallScr>()->OnContactBegin({brick, "ppt", false});
  Ball(1)->Get<BallScr>()->OnContactBegin({brick, "", false});
  EXPECT_EQ(BreakBricksControl::bricks, 11);
  EXPECT_EQ(info->GetLife(), 0);
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));
}

TEST_F(Bricks, RecallGathersTheBallsAndAimingComesBack) {
  struct Case {
    const char* what;
    float x;           // launch point, straight up
    bool waitForDown;  // recall once a ball has come down
  } cases[] = {
      {"before any ball is down", 0, false},  // the empty middle column: a long way up
      {"after one is down", -184, true},      // under a brick: back quickly
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Open(20);
    BreakBricksControl* c = Control();
    ShootUpFrom(k.x);
    int f = 0;
    while (f++ < 600 && !(Shown(kRecall) && (!k.waitForDown || BreakBricksControl::firstB))) Step();
    ASSERT_TRUE(Shown(kRecall));
    ASSERT_EQ(static_cast<bool>(BreakBricksControl::firstB), k.waitForDown);
    Node* gatherAt = BreakBricksControl::firstB.get();
    Vec2 expected = gatherAt ? gatherAt->rect.anchoredPosition : Vec2{};
    int plays = Plays();
    Tap(kRecall);
    EXPECT_EQ(Plays() - plays, 1);  // the click
    EXPECT_FALSE(Shown(kRecall));
    EXPECT_TRUE(c->isBallMoved);  // until the balls are back
    Step(18);                     // 0.3 s after the tap's frame, and one to spare
    EXPECT_FALSE(c->isBallMoved);
    EXPECT_EQ(BreakBricksControl::countB, 0);
    Node* first = BreakBricksControl::firstB.get();
    ASSERT_NE(first, nullptr);
    if (!k.waitForDown) {
      EXPECT_EQ(first, c->balls[0]->node());
      expected = first->rect.anchoredPosition;
      EXPECT_FLOAT_EQ(expected.y, -336);
      EXPECT_LE(std::fabs(expected.x), 250);
    } else {
      EXPECT_EQ(first, gatherAt);
    }
    for (BallScr* b : c->balls) {
      EXPECT_NEAR(b->rec->anchoredPosition.x, expected.x, 0.5f) << b->node()->name;
      EXPECT_NEAR(b->rec->anchoredPosition.y, expected.y, 0.5f) << b->node()->name;
      EXPECT_EQ(b->node()->activeSelf(), b->node() == first) << b->node()->name;
      EXPECT_FALSE(b->flying);
    }
    // Nothing moves on, and the next aim fires a whole volley again.
    int standing = BreakBricksControl::bricks;
    Step(120);
    EXPECT_EQ(BreakBricksControl::bricks, standing);
    Vec2 s = LaunchScreen();
    PressAndRelease({s.x + 50, s.y - 300});
    EXPECT_TRUE(c->isBallMoved);
    EXPECT_NE(RunVolley(60 * 30), -1);
  }
}

TEST_F(Bricks, RecallOutsideAVolleyOnlyClicks) {
  Open(20);
  BreakBricksControl* c = Control();
  Node* first = BreakBricksControl::firstB.get();
  Vec2 at = first->rect.anchoredPosition;
  int plays = Plays();
  c->DownBt();
  Step(30);
  EXPECT_EQ(Plays() - plays, 1);
  EXPECT_EQ(BreakBricksControl::firstB.get(), first);
  EXPECT_EQ(first->rect.anchoredPosition, at);
  EXPECT_FALSE(c->isBallMoved);
}

TEST_F(Bricks, LeavingOrReopeningMidVolleyLeavesNothingRunning) {
  Open(20);
  BreakBricksControl* c = Control();
  ShootUpFrom(0);
  Step(9 * 9 + 2);
  c->DownBt();  // a recall pending when the level is rebuilt must do nothing
  Open(20);
  Step(60);
  EXPECT_FALSE(c->isBallMoved);
  EXPECT_EQ(Find(kBalls)->childCount(), 1);
  EXPECT_EQ(BreakBricksControl::firstB.get(), Ball(1));
  EXPECT_TRUE(Ball(1)->activeSelf());
  // Off to another level mid-volley: the hidden field stops asking for frames.
  ShootUpFrom(0);
  Step(20);
  Open(1);
  Step(60);
  EXPECT_TRUE(scene().routines().empty());
}

TEST_F(Bricks, EveryVolleyEndsAndNoBallLeavesTheField) {
  // Many seeded aims over the four layouts, the field kept between volleys as in play.
  std::mt19937 rng(20);
  std::uniform_real_distribution<float> angle(-79.f, 79.f);
  const int levels[] = {20, 29, 38, 47};
  int worst = 0, volleys = 0;
  for (int aim = 0; aim < 200; ++aim) {
    if (aim % 50 == 0 || Shown("Canvas/Game/resultP")) {
      Find("Canvas/Game/resultP")->SetActive(false);
      Open(levels[(aim / 50) % 4]);
    }
    BreakBricksControl* c = Control();
    Vec2 s = LaunchScreen();
    float a = angle(rng) * plat::kDegToRad;
    // The press must land on the canvas: nearer the ball when it sits by a side wall.
    float reach = 200;
    if (std::fabs(std::sin(a)) > 1e-3f)
      reach = std::min(reach, ((std::sin(a) > 0 ? 718 : 2) - s.x) / std::sin(a));
    PressAndRelease({s.x + reach * std::sin(a), s.y - reach * std::cos(a)});
    ASSERT_TRUE(c->isBallMoved) << "aim " << aim;
    int frames = 0;
    while (c->isBallMoved && frames < 60 * 60) {
      Step();
      ++frames;
      for (BallScr* b : c->balls) {
        if (!b->node()->activeSelf() || !b->flying) continue;
        Vec2 p = b->rec->anchoredPosition;
        ASSERT_GE(p.x, -344 - 1) << "aim " << aim;
        ASSERT_LE(p.x, 344 + 1) << "aim " << aim;
        ASSERT_LE(p.y, 600 + 1) << "aim " << aim;
        ASSERT_GE(p.y, -336 - 2 * bricks::kBallRadius - 1) << "aim " << aim;
        float vy = std::fabs(b->r->velocity().y);
        ASSERT_GE(vy, bricks::kMinVerticalShare * b->speed - 1) << "aim " << aim;
      }
    }
    ASSERT_FALSE(c->isBallMoved) << "aim " << aim << " still flying after a minute";
    worst = std::max(worst, frames);
    ++volleys;
    Step(20);
  }
  EXPECT_EQ(volleys, 200);
  RecordProperty("longest_volley_frames", worst);
}

TEST_F(Bricks, FlatOrEscapedBallsAreBroughtBack) {
  Open(20);
  BreakBricksControl* c = Control();
  ShootUpFrom(0);
  Step(9 * 9 + 1);  // all ten away
  ASSERT_EQ(c->balls.size(), 10u);
  // One skims along level, one is pushed out through the side, one below the bottom line.
  BallScr* flat = c->balls[9];
  flat->r->SetVelocity({900, 0});
  BallScr* out = c->balls[8];
  out->rec->anchoredPosition = {520, 0};
  BallScr* under = c->balls[7];
  under->rec->anchoredPosition = {under->rec->anchoredPosition.x, -500};
  Step();
  EXPECT_GE(std::fabs(flat->r->velocity().y), bricks::kMinVerticalShare * flat->speed - 1);
  EXPECT_LE(out->rec->anchoredPosition.x, 344 - bricks::kBallRadius);
  EXPECT_FALSE(under->flying);  // counted as down
  EXPECT_FLOAT_EQ(under->rec->anchoredPosition.y, -336);
  EXPECT_NE(RunVolley(60 * 30), -1);
  EXPECT_EQ(BreakBricksControl::countB, 10);
}

// What a player sees of the field, to compare a restart with the opening.
struct FieldView {
  std::string rows;
  int bricks = 0, ballNodes = 0, countB = 0;
  float launchX = 0;
  std::string ballCount;
  bool hint = false, recall = false, moving = false;
  bool operator==(const FieldView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const FieldView& v) {
  return out << v.rows << " bricks " << v.bricks << " balls " << v.ballNodes << "/" << v.countB
             << " at " << v.launchX << " " << v.ballCount << (v.hint ? " hint" : "")
             << (v.recall ? " recall" : "") << (v.moving ? " moving" : "");
}

class BricksRestart : public Bricks {
 protected:
  FieldView View() {
    FieldView v;
    v.rows = Rows(Control()->g->columns);
    v.bricks = BreakBricksControl::bricks;
    v.ballNodes = Find(kBalls)->childCount();
    v.countB = BreakBricksControl::countB;
    if (Node* b = BreakBricksControl::firstB.get()) v.launchX = b->rect.anchoredPosition.x;
    v.ballCount = Shown(std::string(kPanel) + "/playArea/stage/ballsInfo")
                      ? Find(std::string(kPanel) + "/playArea/stage/ballsInfo")->text->text
                      : "";
    v.hint = Shown(std::string(kPanel) + "/playArea/stage/hint");
    v.recall = Shown(kRecall);
    v.moving = Control()->isBallMoved;
    return v;
  }
  void Restart() {
    const shell::KindHooks& hooks = game.gameControl->kinds[bricks::kBricksType].hooks;
    ASSERT_TRUE(hooks.restart);
    hooks.restart();
    Step();
  }
};

// Start over from any moment of play: the field, the balls and the launch ball's place are as
// the level opened, nothing keeps running, and the level plays on to a win.
TEST_F(BricksRestart, PutsTheFieldBackAsOpenedFromAnyMoment) {
  struct Case {
    const char* when;
    std::function<void()> play;
  } cases[] = {
      {"before the first shot", [] {}},
      {"mid-volley, balls in the air",
       [this] {
         ShootUpFrom(-184);
         Step(40);
       }},
      {"with a recall under way",
       [this] {
         ShootUpFrom(-184);
         while (!Shown(kRecall)) Step();
         Tap(kRecall);
       }},
      {"after two whole volleys",
       [this] {
         for (float x : {-184.f, 184.f}) {
           ShootUpFrom(x);
           ASSERT_NE(RunVolley(60 * 30), -1);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Open(29);
    Step();
    const FieldView opened = View();
    c.play();
    Restart();
    EXPECT_EQ(View(), opened);
    EXPECT_TRUE(Control()->balls.empty());
    Step(60);  // a recall or a launch pending from before does nothing
    EXPECT_EQ(View(), opened);
    EXPECT_TRUE(scene().routines().empty());
    Restart();  // again at once: still the same
    EXPECT_EQ(View(), opened);
  }
  // It plays on: a field of two easy bricks restarted mid-volley is won by the next volley.
  Open(20);
  Control()->ClearStage();
  Control()->CreateBricks("1/1/1", 2);
  Step();
  ShootUpFrom(300);  // beside both bricks: nothing breaks
  Step(5);
  Restart();
  ShootUpFrom(0);
  for (int f = 0; f < 60 * 10 && !Shown("Canvas/Game/resultP"); ++f) Step();
  EXPECT_EQ(Setting("stat20"), 1);
}

// A level whose set-up failed has no field to go back to: a restart builds nothing, not the
// field of the level before.
TEST_F(BricksRestart, AfterABrokenRecordBuildsNothing) {
  Open(20);
  game.levelsInfo->levelStr[28] = "10,0,0";  // level 29: no balls
  Open(29);
  ASSERT_EQ(Find(kBoard)->childCount(), 0);
  Restart();
  EXPECT_EQ(Find(kBoard)->childCount(), 0);
  EXPECT_EQ(Find(kBalls)->childCount(), 0);
  EXPECT_EQ(BreakBricksControl::bricks, 0);
}

TEST_F(Bricks, TheInstructionLineSaysWhatWinsAndStaysThroughTheVolleys) {
  const std::string line = std::string(kPanel) + "/instruction";
  Open(20);
  EXPECT_EQ(Find(line)->text->text, "Break every brick to win");
  ShootUpFrom(-184);
  while (!Shown(kRecall)) Step();
  EXPECT_TRUE(Shown(line));
  // Under the field and clear of the recall button beside it (canvas units, y up).
  Node* text = Find(line);
  Node* recall = Find(kRecall);
  EXPECT_LT(text->WorldPosition().x + text->rect.size.x / 2,
            recall->WorldPosition().x - recall->rect.size.x / 2);
  Node* bottom = Find(std::string(kPanel) + "/playArea/stage/bottomLine");
  EXPECT_LT(text->WorldPosition().y + text->rect.size.y / 2, bottom->WorldPosition().y);
}

TEST_F(Bricks, ClassWideFieldsAreResetWhenTheSceneGoes) {
  Open(20);
  ShootUpFrom(0);
  ASSERT_EQ(BreakBricksControl::countB, 0);
  BreakBricksControl::speedB = 5;
  Shutdown();
  EXPECT_EQ(BreakBricksControl::instanceB, nullptr);
  EXPECT_EQ(BreakBricksControl::countB, 1);
  EXPECT_EQ(BreakBricksControl::bricks, 0);
  EXPECT_FLOAT_EQ(BreakBricksControl::speedB, 3);
  EXPECT_FALSE(BreakBricksControl::firstB);
  Boot();
  EXPECT_NE(BreakBricksControl::instanceB, nullptr);
  EXPECT_FLOAT_EQ(Control()->fleght, 300);
}

}  // namespace
