// The lights grid in a headless game, played through real pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/resources.h"
#include "puzzles/lights/circle_object.h"
#include "puzzles/lights/kind.h"
#include "puzzles/lights/light_up_scr.h"
#include "puzzles/lights/rules.h"
#include "shell/game_control.h"
#include "tests/support/game_fixture.h"

namespace {
using lights::Counts;
using lights::LightUpScr;
using lights::Pattern;

const std::string kPanel = "Canvas/Game/gameScene/types/lightUpScr";
const std::string kGrid = kPanel + "/grids/";
const std::string kCheck = kPanel + "/checkBt";
const std::string kWrong = "Canvas/Game/gameScene/wrong";

std::string Lamp(int r, int c) {
  return kGrid + "lamp" + std::to_string(r) + "_" + std::to_string(c);
}

// The first seed from 1 up whose draw for a grid of len is the given pattern.
uint64_t SeedDrawing(const Pattern& wanted, int len) {
  for (uint64_t seed = 1;; ++seed) {
    plat::Random r(seed);
    if (lights::DrawPattern(len, r) == wanted) return seed;
  }
}

class LightsPanel : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return {lights::Kind()}; }
  LightUpScr* Grid() { return Find(kPanel)->Get<LightUpScr>(); }
  // Level n opened as its button does; the rating pop-up kept out of the way.
  void Open(int level) { OpenLevel(level, RatingPopUp::kHidden); }
  // A grid of len drawn from the given seed, on the panel of level 13.
  void Deal(int len, uint64_t seed) {
    Open(13);
    engine->random().Seed(seed);
    Grid()->SetUp(len);
    Frames(1);
  }
  bool LampLit(int r, int c) {
    plat::Node* main = Find(Lamp(r, c) + "/main");
    plat::Node* bg = Find(Lamp(r, c) + "/bg");
    bool lit = main->image->enabled;
    EXPECT_EQ(bg->image->sprite->path, lit ? "Lights/lamp_on" : "Lights/lamp_off");
    return lit;
  }
  std::string CountText(const std::string& cell) { return Find(kGrid + cell + "/t")->text->text; }
  bool CountMet(const std::string& cell) { return Shown(kGrid + cell + "/done"); }
  void Light(const Pattern& p, int len) {
    int m = len - 1;
    for (int j = 0; j < m * m; ++j)
      if (p[static_cast<size_t>(j)]) Tap(Lamp(j / m, j % m));
  }
  bool Won(int level) {
    Wait(1.5);
    return Setting("stat" + std::to_string(level)) == 1 && Shown("Canvas/Game/resultP");
  }
};

TEST_F(LightsPanel, EveryPictureOfTheGridIsReal) {
  for (const char* path : {"Lights/lamp_off", "Lights/lamp_on", "Lights/bulb", "Lights/count",
                           "Lights/count_met", "Lights/check", "Lights/tray", "UI/btn_green"}) {
    const plat::Sprite* s = engine->resources().GetSprite(path);
    ASSERT_NE(s, nullptr) << path;
    EXPECT_FALSE(s->placeholder()) << path;
  }
}

TEST_F(LightsPanel, LevelsOpenAGridOfTheirSizeWithEveryLampDark) {
  struct Case {
    int level, len;
  } cases[] = {{13, 5}, {25, 5}, {33, 6}, {42, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level);
    LightUpScr* g = Grid();
    const int m = c.len - 1;
    EXPECT_EQ(g->limit, c.len);
    EXPECT_EQ(Find(kPanel + "/grids")->childCount(), c.len * c.len) << "level " << c.level;
    EXPECT_EQ(g->lights.size(), static_cast<size_t>(m * m));
    EXPECT_EQ(g->countLight.size(), static_cast<size_t>(2 * m));
    EXPECT_FALSE(Shown(kGrid + "corner/bg"));
    for (int r = 0; r < m; ++r)
      for (int col = 0; col < m; ++col) EXPECT_FALSE(LampLit(r, col));
    // Both sizes fill the same board, with lamps big enough for a finger.
    plat::Node* grid = Find(kPanel + "/grids");
    EXPECT_NEAR(grid->rect.size.x * grid->rect.scale.x, 640, 1) << c.level;
    EXPECT_GE(Find(Lamp(0, 0))->LocalRect().w * grid->rect.scale.x, 96) << c.level;
  }
}

TEST_F(LightsPanel, CountsShownAreThoseOfTheDrawnPattern) {
  for (uint64_t seed : {3u, 77u, 1234u}) {
    for (int len : {5, 6}) {
      Deal(len, seed);
      plat::Random again(seed);
      const Pattern drawn = lights::DrawPattern(len, again);
      const Counts want = lights::CountsOf(drawn, len);
      ASSERT_EQ(Grid()->countLight, want);
      const int m = len - 1;
      for (int k = 0; k < m; ++k) {
        EXPECT_EQ(CountText("colCount" + std::to_string(k)), std::to_string(want[k]));
        EXPECT_EQ(CountText("rowCount" + std::to_string(k)), std::to_string(want[m + k]));
        // A count of 0 is met before anything is lit.
        EXPECT_EQ(CountMet("colCount" + std::to_string(k)), want[k] == 0);
      }
      // Lighting the drawn pattern meets every count.
      Light(drawn, len);
      for (int k = 0; k < m; ++k) {
        EXPECT_TRUE(CountMet("colCount" + std::to_string(k))) << k;
        EXPECT_TRUE(CountMet("rowCount" + std::to_string(k))) << k;
      }
    }
  }
}

TEST_F(LightsPanel, TapsSwitchALampBothWaysWithAClick) {
  Deal(5, 9);
  int before = Plays();
  Tap(Lamp(2, 3));
  EXPECT_TRUE(LampLit(2, 3));
  EXPECT_EQ(Plays() - before, 1);
  EXPECT_FALSE(LampLit(2, 2)) << "only the tapped lamp";
  Tap(Lamp(2, 3));
  EXPECT_FALSE(LampLit(2, 3));
  EXPECT_EQ(Plays() - before, 2);
  // Count cells and the corner take no taps.
  const Counts counts = Grid()->countLight;
  Tap(kGrid + "colCount1");
  Tap(kGrid + "rowCount0");
  Tap(kGrid + "corner");
  EXPECT_EQ(Plays() - before, 2);
  EXPECT_EQ(Grid()->countLight, counts);
  EXPECT_FALSE(Find(kGrid + "colCount1/main")->image->enabled);
}

TEST_F(LightsPanel, ACountTurnsToACheckMarkExactlyWhileItIsMet) {
  // Column 0 of this draw wants two lamps: (0,0) and (1,0), the rest of the column dark.
  Deal(5, SeedDrawing({true, false, false, false, true, false, false, false,  //
                       false, false, false, false, false, false, false, false},
                      5));
  EXPECT_FALSE(CountMet("colCount0"));
  EXPECT_EQ(CountText("colCount0"), "2");
  Tap(Lamp(3, 0));
  EXPECT_FALSE(CountMet("colCount0"));
  Tap(Lamp(2, 0));
  EXPECT_TRUE(CountMet("colCount0")) << "any two lamps of the column";
  EXPECT_EQ(CountText("colCount0"), "2") << "the number stays readable";
  EXPECT_FALSE(CountMet("rowCount3")) << "row 3 wants none";
  Tap(Lamp(1, 0));
  EXPECT_FALSE(CountMet("colCount0")) << "three is too many";
  Tap(Lamp(3, 0));
  EXPECT_TRUE(CountMet("colCount0"));
  EXPECT_TRUE(CountMet("rowCount3"));
}

// The drawn pair is (0,0) and (1,1); the crossed pair meets the same counts and wins too.
TEST_F(LightsPanel, CheckTakesAnyPatternWithTheCounts) {
  const Pattern diagonal = {true, false, false, true};
  Deal(3, SeedDrawing(diagonal, 3));
  ASSERT_EQ(Grid()->countLight, (Counts{1, 1, 1, 1}));
  Tap(Lamp(0, 1));
  Tap(Lamp(1, 0));
  Tap(kCheck);
  EXPECT_FALSE(Shown(kWrong));
  EXPECT_TRUE(Won(13));
}

TEST_F(LightsPanel, AWrongCheckChangesNothingAndTheGridCanStillBeWon) {
  Deal(5, 21);
  const Counts target = Grid()->countLight;
  ASSERT_NE(target, Counts(8, 0)) << "pick a seed that lights something";
  int before = Plays();
  Tap(kCheck);
  EXPECT_TRUE(Shown(kWrong));
  EXPECT_GE(Plays() - before, 1);
  EXPECT_EQ(Setting("stat13"), 0);
  EXPECT_EQ(Grid()->countLight, target);
  auto answer = lights::SolveFromCounts(target, 5);
  ASSERT_TRUE(answer);
  Light(*answer, 5);
  Tap(kCheck);
  EXPECT_TRUE(Won(13));
}

TEST_F(LightsPanel, AllDarkIsRightWhenNothingIsToBeLit) {
  Deal(5, SeedDrawing(Pattern(16, false), 5));
  EXPECT_EQ(Grid()->countLight, Counts(8, 0));
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(CountMet("rowCount" + std::to_string(k)));
  Tap(kCheck);
  EXPECT_TRUE(Won(13));
}

TEST_F(LightsPanel, AGridOfOneHasNoCountsAndItsCheckReportsNothing) {
  Deal(1, 5);
  EXPECT_EQ(Find(kPanel + "/grids")->childCount(), 1);
  EXPECT_TRUE(Grid()->countLight.empty());
  EXPECT_TRUE(Grid()->lights.empty());
  int before = Plays();
  Tap(kCheck);
  EXPECT_EQ(Plays() - before, 1) << "the click only";
  EXPECT_FALSE(Shown(kWrong));
  Wait(1.5);
  EXPECT_EQ(Setting("stat13"), 0);
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));
}

TEST_F(LightsPanel, ASecondSetUpLeavesNoCellOfTheFirst) {
  Open(13);
  std::vector<plat::NodeRef> first = Grid()->Co;
  ASSERT_EQ(first.size(), 25u);
  Tap(Lamp(0, 0));
  Open(33);
  for (const plat::NodeRef& r : first) EXPECT_FALSE(r) << "a cell of the first grid is left";
  EXPECT_EQ(Find(kPanel + "/grids")->childCount(), 36);
  EXPECT_EQ(Grid()->lights.size(), 25u);
  EXPECT_FALSE(LampLit(0, 0)) << "the new grid starts dark";
  // The same record twice: a new grid each time.
  Open(25);
  Open(25);
  EXPECT_EQ(Find(kPanel + "/grids")->childCount(), 25);
}

TEST_F(LightsPanel, ASizeOutOfRangeLogsAndShowsNoGrid) {
  for (int len : {0, -3, lights::kMaxLen + 1, 1000}) {
    Open(13);
    logLines.clear();
    Grid()->SetUp(len);
    Frames(1);
    EXPECT_EQ(Find(kPanel + "/grids")->childCount(), 0) << len;
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
      return l.find("lights:") != std::string::npos && l.find("no grid") != std::string::npos;
    })) << len;
    Tap(kCheck);
    EXPECT_FALSE(Shown(kWrong)) << len;
  }
}

}  // namespace
