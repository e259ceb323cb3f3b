// The wood-block rules without a scene: codes, cells, limits, snapping and the solver.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "puzzles/woodblocks/generator.h"
#include "puzzles/woodblocks/rules.h"
#include "puzzles/woodblocks/slide_graph.h"
#include "puzzles/woodblocks/tests/level_cases.h"
#include "puzzles/woodblocks/tests/made_worse.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

namespace {
using woodblocks::Block;
using woodblocks::Limits;
using woodblocks::Move;
using woodtest::LevelCase;
using woodtest::Levels;

std::vector<Block> Decode(const std::vector<int>& codes) {
  std::vector<Block> out;
  for (int c : codes) out.push_back(woodblocks::DecodeBlock(c));
  return out;
}

std::vector<Block> BoardOf(const std::string& record) {
  shell::LevelRecord r(0, record);
  return Decode(r.IntsFrom(3));
}

TEST(WoodRules, TheFourLevelsCoverTheirCells) {
  shell::LevelsInfo table;
  for (const LevelCase& c : Levels()) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // The game's own table holds the record as listed here.
    EXPECT_EQ(table.GetLevelInfo(c.level - 1), c.record);
    std::vector<Block> blocks = BoardOf(c.record);
    ASSERT_EQ(blocks.size(), c.cells.size());
    for (size_t i = 0; i < blocks.size(); ++i)
      EXPECT_EQ(woodblocks::Covers(blocks[i]), c.cells[i]) << "block " << i;
    EXPECT_EQ(woodblocks::CheckBoard(blocks), "");
    EXPECT_EQ(woodblocks::ParseTarget(shell::LevelRecord(0, c.record).Text(2)), c.target);
    EXPECT_FALSE(woodblocks::IsWon(blocks, c.target));
  }
}

TEST(WoodRules, CodesReadDigitByDigit) {
  struct Case {
    int code;
    Block block;
    bool horizontal;
    int cells;
    std::vector<int> covers;
  } cases[] = {
      {2103, {2, 1, 0, 3}, true, 2, {18, 19}},
      {2221, {2, 2, 2, 1}, false, 2, {8, 14}},  // drawn upright: column 2, rows 1 and 2
      {3250, {3, 2, 5, 0}, false, 3, {5, 11, 17}},
      {3104, {3, 1, 0, 4}, true, 3, {24, 25, 26}},
      // A direction other than 1 moves as vertical; a length other than 2 is three cells.
      {2300, {2, 3, 0, 0}, false, 2, {0, 6}},
      {4120, {4, 1, 2, 0}, true, 3, {2, 3, 4}},
      {1011, {1, 0, 1, 1}, false, 3, {7, 13, 19}},
  };
  for (const Case& c : cases) {
    Block b = woodblocks::DecodeBlock(c.code);
    EXPECT_EQ(b, c.block) << c.code;
    EXPECT_EQ(b.horizontal(), c.horizontal) << c.code;
    EXPECT_EQ(b.cells(), c.cells) << c.code;
    EXPECT_EQ(woodblocks::Covers(b), c.covers) << c.code;
  }
  EXPECT_THROW(woodblocks::DecodeBlock(-2103), std::invalid_argument);
  EXPECT_THROW(woodblocks::DecodeBlock(12103), std::invalid_argument);
}

TEST(WoodRules, BlocksSitOnTheMiddleOfTheirCells) {
  // Within 1.5 units of the middle of the cells each block covers, for every length, direction
  // and place on the board.
  for (int code : {2100, 2200, 3100, 3200}) {
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 6; ++y) {
        Block b = woodblocks::DecodeBlock(code + 10 * x + y);
        if (!woodblocks::CheckBoard({b}).empty()) continue;
        plat::Vec2 mid{0, 0};
        for (int c : woodblocks::Covers(b)) mid += woodblocks::CellCentre(c % 6, c / 6);
        mid = mid / static_cast<float>(b.cells());
        plat::Vec2 at = woodblocks::LayoutPosition(b);
        EXPECT_LE(std::abs(at.x - mid.x), 1.5f) << code + 10 * x + y;
        EXPECT_LE(std::abs(at.y - mid.y), 1.5f) << code + 10 * x + y;
        // The layout and the axis coordinate of the drag agree.
        EXPECT_FLOAT_EQ(b.horizontal() ? at.x : at.y, woodblocks::AxisCoordinate(b, b.lead()));
      }
  }
}

TEST(WoodRules, BoardsThatCannotBeBuiltNameTheBlock) {
  struct Case {
    std::vector<int> codes;
    const char* says;
  } cases[] = {
      {{2150}, "block 0 runs off the board"},  // columns 5 and 6
      {{3244}, "block 0 runs off the board"},  // rows 4 to 6
      {{2160}, "block 0 runs off the board"},  // column 6
      {{2106}, "block 0 runs off the board"},  // row 6
      {{2103, 3213}, "block 1 overlaps block 0 at cell 19"},
      {{2103, 2110, 2111, 2100}, "block 3 overlaps block 1 at cell 1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(woodblocks::CheckBoard(Decode(c.codes)), c.says) << c.codes.back();
}

TEST(WoodRules, TargetsAreTwoDigits) {
  EXPECT_EQ(woodblocks::ParseTarget("43"), (plat::Vec2{4, 3}));
  EXPECT_EQ(woodblocks::ParseTarget("05"), (plat::Vec2{0, 5}));
  for (const char* bad : {"", "4", "433", "4x", "-3", " 4", "4 "})
    EXPECT_THROW(woodblocks::ParseTarget(bad), std::invalid_argument) << '"' << bad << '"';
}

TEST(WoodRules, SlideLimitsStopAtTheNextBlockOrTheEdge) {
  struct Case {
    const char* what;
    std::vector<int> codes;
    size_t index;
    Limits limits;
  } cases[] = {
      {"level 16: nothing right of the red block", {2103, 2110, 3104, 3250, 2200}, 0, {0, 4}},
      {"level 16: 2110 meets 2200 on the left, 3250 on the right",
       {2103, 2110, 3104, 3250, 2200},
       1,
       {1, 3}},
      {"level 16: 3250 meets nothing below row 0, the red block's row is free",
       {2103, 2110, 3104, 3250, 2200},
       3,
       {0, 3}},
      {"level 16: 2200 stops under the red block", {2103, 2110, 3104, 3250, 2200}, 4, {0, 1}},
      {"a lone three-cell block", {3122}, 0, {0, 3}},
      {"a lone two-cell block", {2222}, 0, {0, 4}},
      {"touching on both sides cannot move", {2120, 2100, 2140}, 0, {2, 2}},
      {"a gap of one cell each side", {2222, 2120, 2125}, 0, {1, 3}},
      {"another line's blocks do not count", {3100, 3111, 3222}, 0, {0, 3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(woodblocks::SlideLimits(Decode(c.codes), c.index), c.limits) << c.what;
}

TEST(WoodRules, ReleasesSnapToTheNearestCellWithinTheLimits) {
  const Block two = woodblocks::DecodeBlock(2103);  // axis coordinate 77 p - 155
  const Limits all{0, 4};
  struct Case {
    const char* what;
    float a;
    Limits lim;
    int from, lead;
  } cases[] = {
      {"on a cell", -155 + 77 * 2, all, 0, 2},
      {"just short of half a cell past", -155 + 77 * 2 + 38.4f, all, 0, 2},
      {"just beyond half a cell", -155 + 77 * 2 + 38.6f, all, 0, 3},
      {"at the right edge", -155 + 77 * 4, all, 0, 4},
      // Exactly between two cells: towards where it came from, never left in between.
      {"half-way, came from the left", -155 + 77 * 1.5f, all, 0, 1},
      {"half-way, came from the right", -155 + 77 * 1.5f, all, 4, 2},
      {"half-way, came from one of the two", -155 + 77 * 2.5f, all, 3, 3},
      // Beyond a limit (a block in the way) the block rests on the limit cell.
      {"past the upper limit", -155 + 77 * 3.9f, {0, 2}, 0, 2},
      {"past the lower limit", -155 - 77, {1, 4}, 3, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(woodblocks::SnapLead(two, c.a, c.lim, c.from), c.lead) << c.what;
}

// Plays a solution through the same limits a drag gets, checking each slide is allowed.
std::vector<Block> Replay(std::vector<Block> blocks, const std::vector<Move>& moves) {
  for (const Move& m : moves) {
    const Limits lim = woodblocks::SlideLimits(blocks, static_cast<size_t>(m.index));
    EXPECT_GE(m.to, lim.lo) << "block " << m.index;
    EXPECT_LE(m.to, lim.hi) << "block " << m.index;
    EXPECT_NE(m.to, blocks[static_cast<size_t>(m.index)].lead()) << "block " << m.index;
    blocks[static_cast<size_t>(m.index)].SetLead(m.to);
    EXPECT_EQ(woodblocks::CheckBoard(blocks), "");
  }
  return blocks;
}

TEST(WoodSolver, EveryLevelIsSolvable) {
  for (const LevelCase& c : Levels()) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    std::vector<Block> start = BoardOf(c.record);
    auto solution = woodblocks::Solve(start, c.target);
    ASSERT_TRUE(solution.has_value());
    // The same count as the end-to-end player's own search finds.
    EXPECT_EQ(solution->size(), c.shortest);
    EXPECT_TRUE(woodblocks::IsWon(Replay(start, *solution), c.target));
    // The path hangs together: from after its first move the solver finds the rest, one
    // move shorter.
    std::vector<Block> afterFirst = Replay(start, {solution->front()});
    auto rest = woodblocks::Solve(afterFirst, c.target);
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(rest->size() + 1, solution->size());
  }
}

TEST(WoodSolver, KnownBoards) {
  // The red block alone: one slide.
  auto one = woodblocks::Solve(Decode({2103}), {4, 3});
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(*one, (std::vector<Move>{{0, 4}}));
  // Already on the target: nothing to do.
  auto none = woodblocks::Solve(Decode({2143}), {4, 3});
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  // A vertical wall the red block can never get past: column 3 filled by two three-cell blocks.
  EXPECT_FALSE(woodblocks::Solve(Decode({2103, 3230, 3233}), {4, 3}).has_value());
  // A target off the red block's line.
  EXPECT_FALSE(woodblocks::Solve(Decode({2103}), {4, 2}).has_value());
  // One blocker to clear first: 2240 stands in row 3's way until it goes up or down.
  auto two = woodblocks::Solve(Decode({2103, 2242}), {4, 3});
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->size(), 2u);
  EXPECT_EQ(two->front().index, 1);
  // A board that cannot be built has no solution rather than a wrong one.
  EXPECT_FALSE(woodblocks::Solve(Decode({2103, 2113}), {4, 3}).has_value());
}

}  // namespace

namespace {
TEST(WoodNextSlide, ASlideThatBringsTheWinOneNearerOrNothing) {
  struct Case {
    const char* what;
    std::vector<int> codes;
    size_t shortest;  // 0: no slide to give
  };
  const std::vector<Case> cases = {
      {"the red block alone", {2103}, 1},
      {"the blocker goes first", {2103, 2242}, 2},
      {"already won", {2143}, 0},
      {"walled off", {2103, 3230, 3233}, 0},
      {"two blocks on one cell", {2103, 2113}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<woodblocks::Block> blocks;
    for (int code : c.codes) blocks.push_back(woodblocks::DecodeBlock(code));
    auto next = woodblocks::NextSlide(blocks, {4, 3});
    ASSERT_EQ(next.has_value(), c.shortest > 0);
    if (!next) continue;
    const woodblocks::Limits lim =
        woodblocks::SlideLimits(blocks, static_cast<size_t>(next->index));
    EXPECT_TRUE(next->to >= lim.lo && next->to <= lim.hi &&
                next->to != blocks[size_t(next->index)].lead());
    blocks[static_cast<size_t>(next->index)].SetLead(next->to);
    auto rest = woodblocks::Solve(blocks, {4, 3});
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(rest->size() + 1, c.shortest);
  }
}
}  // namespace

namespace {
// The hint's own search stops at the first won position it meets and keeps only first slides;
// the full search keeps every path. On boards near and far from a win, opened and wandered
// off, the hint must be a legal slide after which the full search needs one slide fewer.
TEST(WoodNextSlide, IsTheFirstSlideOfAShortestSolutionByTheFullSearch) {
  struct Case {
    std::string what;
    std::vector<Block> blocks;
    plat::Vec2 target;
  };
  std::vector<Case> cases = {
      // Red stands upright in column 4 and must come down to row 4; 2143 bars the column until
      // it has gone two cells left, where 3221 stands until it goes up: three slides.
      {"an upright red block", Decode({2240, 2143, 3221}), {4, 4}},
      {"a target past the board's end", Decode({2103, 2242}), {5, 3}},
      {"a target beside the red block's line", Decode({2103, 2242}), {4, 2}},
  };
  for (const LevelCase& c : Levels())
    for (int slides : {0, 10, 40})
      cases.push_back(
          {"level " + std::to_string(c.level) + " after " + std::to_string(slides) + " slides",
           woodtest::MadeWorse(BoardOf(c.record), c.target, slides, 7), c.target});
  for (int grade = 0; grade < woodblocks::kGradeCount; ++grade)
    for (uint64_t seed : {0, 1, 2})
      for (int slides : {0, 10, 40}) {
        shell::LevelRecord r(0, woodblocks::Generate(seed, grade));
        const plat::Vec2 target = woodblocks::ParseTarget(r.Text(2));
        cases.push_back({std::string(woodblocks::kGradeBands[grade].name) + " seed " +
                             std::to_string(seed) + " after " + std::to_string(slides) + " slides",
                         woodtest::MadeWorse(Decode(r.IntsFrom(3)), target, slides, seed + 11),
                         target});
      }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto full = woodblocks::Solve(c.blocks, c.target);
    const auto next = woodblocks::NextSlide(c.blocks, c.target);
    ASSERT_EQ(next.has_value(), full && !full->empty());
    if (!next) continue;
    std::vector<Block> after = Replay(c.blocks, {*next});
    const auto rest = woodblocks::Solve(after, c.target);
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(rest->size() + 1, full->size());
  }
}

TEST(WoodKeySet, KeepsEveryKeyOnceThroughItsGrowth) {
  woodblocks::KeySet set;
  // Keys that differ only in their high bits as well as in their low ones, enough of them to
  // grow the table several times over.
  std::vector<uint64_t> keys;
  for (uint64_t i = 0; i < 6000; ++i) keys.push_back(i % 2 ? i << 40 : i);
  for (uint64_t k : keys) EXPECT_TRUE(set.Insert(k)) << "first time " << k;
  for (uint64_t k : keys) EXPECT_FALSE(set.Insert(k)) << "again " << k;
  EXPECT_EQ(set.size(), keys.size());
}
}  // namespace
