// Generated grids, undo, restart and the step hint on the lights grid, through real taps and
// the hooks the shell calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "puzzles/lights/circle_object.h"
#include "puzzles/lights/kind.h"
#include "puzzles/lights/light_up_scr.h"
#include "puzzles/lights/rules.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"
#include "tests/support/game_fixture.h"

namespace {
using lights::Counts;
using lights::LightUpScr;
using lights::Pattern;

const std::string kPanel = "Canvas/Game/gameScene/types/lightUpScr";
const std::string kGrid = kPanel + "/grids/";

class LightsAids : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return {lights::Kind()}; }
  LightUpScr* Grid() { return Find(kPanel)->Get<LightUpScr>(); }
  const shell::KindHooks& Hooks() {
    return game.gameControl->kinds[static_cast<size_t>(lights::kLightsType)].hooks;
  }
  // Level 13 opened with another record in its place.
  void OpenRecord(const std::string& record) {
    game.levelsInfo->levelStr[12] = record;
    OpenLevel(13, RatingPopUp::kHidden);
  }
  int Side() { return Grid()->limit - 1; }
  void TapLamp(int j) {
    Tap(kGrid + "lamp" + std::to_string(j / Side()) + "_" + std::to_string(j % Side()));
  }
  void PayHint() {
    game.gameControl->ShowHintOfOpenPanel();
    Frames(1);
  }
  // The lamps whose hint ring shows.
  std::vector<int> Ringed() {
    std::vector<int> out;
    for (int j = 0; j < Side() * Side(); ++j)
      if (Shown(kGrid + "lamp" + std::to_string(j / Side()) + "_" + std::to_string(j % Side()) +
                "/hintRing"))
        out.push_back(j);
    return out;
  }
  bool Won(int level) {
    Wait(1.5);
    return Setting("stat" + std::to_string(level)) == 1 && Shown("Canvas/Game/resultP");
  }
  // Hints only, each followed by a tap on its lamp, until none is left; then the check.
  void PlayByHints() {
    const int most = Side() * Side() * 2;
    for (int step = 0; step <= most; ++step) {
      PayHint();
      std::vector<int> ringed = Ringed();
      if (ringed.empty()) {
        EXPECT_TRUE(Shown(kPanel + "/checkBt/glow")) << "no ring, so the check is next";
        break;
      }
      EXPECT_FALSE(Shown(kPanel + "/checkBt/glow"));
      ASSERT_EQ(ringed.size(), 1u);
      TapLamp(ringed.front());
      ASSERT_TRUE(Ringed().empty()) << "the ring goes with the tap";
    }
    EXPECT_EQ(lights::Judge(Grid()->countLight, Grid()->LitNow(), Grid()->limit).verdict,
              lights::Verdict::kRight);
    Tap(kPanel + "/checkBt");
  }
};

TEST_F(LightsAids, AGeneratedRecordShowsTheCountsOfItsPattern) {
  for (int grade = 0; grade < lights::kGradeCount; ++grade) {
    SCOPED_TRACE(lights::kGradeBands[grade].name);
    const std::string record = lights::Generate(5, grade);
    const int len = lights::kGradeBands[grade].len;
    OpenRecord(record);
    const Pattern p = lights::ReadPattern(record.substr(record.rfind(',') + 1), len);
    EXPECT_EQ(Grid()->limit, len);
    EXPECT_EQ(Grid()->countLight, lights::CountsOf(p, len));
    EXPECT_EQ(Find(kGrid + "colCount0/t")->text->text, std::to_string(Grid()->countLight[0]));
    EXPECT_TRUE(
        std::none_of(Grid()->lights.begin(), Grid()->lights.end(),
                     [](const plat::NodeRef& r) { return r->Get<lights::CircleObject>()->Lit(); }));
  }
  // Opening it again gives the same counts: the record, not a draw, decides them.
  const std::string record = lights::Generate(6, 2);
  OpenRecord(record);
  const Counts first = Grid()->countLight;
  OpenRecord(record);
  EXPECT_EQ(Grid()->countLight, first);
}

TEST_F(LightsAids, APatternFieldThatDoesNotFitStopsTheSetUpWithALogLine) {
  struct Case {
    const char* label;
    const char* record;
  } cases[] = {{"too few lamps", "5,5,101"}, {"not a lamp", "5,4,10x110001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    logLines.clear();
    OpenRecord(c.record);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
      return l.find("field 2") != std::string::npos;
    }));
  }
}

TEST_F(LightsAids, RestartKeepsTheDealAndPutsEveryLampOut) {
  OpenLevel(13, RatingPopUp::kHidden);  // a drawn pattern: restart must not draw another
  const Counts dealt = Grid()->countLight;
  for (int j : {0, 5, 6, 15}) TapLamp(j);
  PayHint();
  Hooks().restart();
  Frames(1);
  EXPECT_EQ(Grid()->countLight, dealt);
  EXPECT_EQ(Grid()->LitNow(), Pattern(16, false));
  EXPECT_EQ(Hooks().moves(), 0);
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_TRUE(Ringed().empty());
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(Shown(kGrid + "colCount" + std::to_string(k) + "/done"), dealt[k] == 0) << k;
}

// Taps on lamps, then undone one at a time: each undo gives back the lamps before its tap.
TEST_F(LightsAids, UndoSwitchesTheLastLampBack) {
  struct Case {
    const char* label;
    std::vector<int> taps;
  } cases[] = {
      {"one lamp", {3}},
      {"the same lamp on and off", {7, 7}},
      {"a row of lamps", {0, 1, 2, 3}},
      {"back and forth", {4, 9, 4, 15, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OpenLevel(25, RatingPopUp::kHidden);
    EXPECT_FALSE(Hooks().canUndo());
    EXPECT_FALSE(Hooks().undo());
    std::vector<Pattern> before;
    for (int j : c.taps) {
      before.push_back(Grid()->LitNow());
      TapLamp(j);
    }
    EXPECT_EQ(Hooks().moves(), static_cast<int>(c.taps.size()));
    const int plays = Plays();
    while (!before.empty()) {
      ASSERT_TRUE(Hooks().undo());
      Frames(1);
      EXPECT_EQ(Grid()->LitNow(), before.back());
      before.pop_back();
      EXPECT_EQ(Hooks().moves(), static_cast<int>(before.size()));
    }
    EXPECT_EQ(Plays(), plays) << "an undo is not a lamp's click";
    EXPECT_FALSE(Hooks().canUndo());
  }
}

TEST_F(LightsAids, NothingIsUndoneAfterAWin) {
  OpenRecord("5,4,100010001");
  for (int j : {0, 4, 8}) TapLamp(j);
  Tap(kPanel + "/checkBt");
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  EXPECT_EQ(Grid()->LitNow(), lights::ReadPattern("100010001", 4));
  EXPECT_TRUE(Won(13));
}

// From boards of real play, some made worse: the ringed lamp is one switch on the way to a
// pattern that meets the counts, and no further from one than before.
TEST_F(LightsAids, TheHintRingsOneLampOfAPatternThatFitsTheBoardAsItStands) {
  struct Case {
    const char* label;
    std::string record;
    std::vector<int> taps;
  } cases[] = {
      {"a generated grid as opened", lights::Generate(3, 3), {}},
      {"lamps lit that no pattern keeps", "5,5,1000010000100001", {1, 2, 3, 7}},
      {"every lamp lit", "5,4,100010001", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"half right", "5,6,1100011000000000000000011", {0, 1, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OpenRecord(c.record);
    for (int j : c.taps) TapLamp(j);
    const Pattern lit = Grid()->LitNow();
    const Counts& target = Grid()->countLight;
    auto distance = [&](const Pattern& from) {
      const Pattern goal = *lights::NearestPattern(target, from, Grid()->limit);
      int d = 0;
      for (size_t j = 0; j < goal.size(); ++j) d += goal[j] != from[j];
      return d;
    };
    PayHint();
    std::vector<int> ringed = Ringed();
    ASSERT_EQ(ringed.size(), 1u);
    EXPECT_EQ(Grid()->LitNow(), lit) << "the hint switches nothing itself";
    Pattern after = lit;
    after[static_cast<size_t>(ringed[0])] = !after[static_cast<size_t>(ringed[0])];
    EXPECT_EQ(distance(after), distance(lit) - 1);
  }
}

TEST_F(LightsAids, FollowingHintsAloneWinsEveryLevelAndEveryGrade) {
  for (int level : {13, 25, 33, 42}) {
    SCOPED_TRACE("level " + std::to_string(level));
    OpenLevel(level, RatingPopUp::kHidden);
    PlayByHints();
    EXPECT_TRUE(Won(level));
  }
  for (int grade = 0; grade < lights::kGradeCount; ++grade) {
    SCOPED_TRACE(lights::kGradeBands[grade].name);
    OpenRecord(lights::Generate(40, grade));
    TapLamp(0);  // a start that may lead away
    PlayByHints();
    EXPECT_TRUE(Won(13));
  }
}

}  // namespace
