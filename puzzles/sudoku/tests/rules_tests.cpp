#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/random.h"
#include "puzzles/sudoku/rules.h"

namespace {
using sudoku::Grid;
using sudoku::GridFiller;
using sudoku::Verdict;

Grid FromRows(const std::vector<std::string>& rows) {
  Grid g{};
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) g[9 * i + j] = rows[i][j] - '0';
  return g;
}

// A finished grid with an unavoidable rectangle: cells 1 and 8 of row 0 hold 4 and 5, those
// of row 1 hold 5 and 4, the two pairs in different boxes of one band. With those four cells
// blank, both fillings complete every group.
const std::vector<std::string> kTwoWays = {
    "249368715", "356971824", "781542639", "512783496", "874629153",
    "693154278", "967415382", "425837961", "138296547",
};
const std::vector<int> kRectangle = {1, 8, 10, 17};

// Draws by a fixed rule instead of at random, to drive the generator into its dead ends in
// ways a seed may not.
struct ScriptedRandom {
  enum Rule { kFirst, kLast, kCycle } rule;
  int calls = 0;
  int Range(int a, int b) {
    EXPECT_LT(a, b) << "the generator drew from an empty list";
    ++calls;
    switch (rule) {
      case kFirst:
        return a;
      case kLast:
        return b - 1;
      case kCycle:
        return a + calls % (b - a);
    }
    return a;
  }
};

TEST(SudokuGenerator, EverySeedGivesAValidFullGridWithConsistentLists) {
  for (uint64_t seed : {0ull, 1ull, 2ull, 7ull, 12ull, 41ull, 1000ull, 65535ull, 123456789ull,
                        0xFFFFFFFFFFFFFFFFull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    plat::Random rng(seed);
    GridFiller f;
    f.Fill(rng);
    EXPECT_TRUE(sudoku::IsValidSolution(f.nums));
    EXPECT_EQ(f.returnN, 1);
    for (int k = 0; k < sudoku::kCells; ++k) {
      // The placed value is one the cell tried, and one its candidates allowed.
      EXPECT_TRUE(f.passlist[k].Contains(f.nums[k])) << "cell " << k;
      EXPECT_FALSE(f.listnum[k].empty()) << "cell " << k;
    }
  }
}

TEST(SudokuGenerator, DeadEndsAreResolvedWhateverTheDraws) {
  int deadEnds = 0;
  for (auto rule : {ScriptedRandom::kFirst, ScriptedRandom::kLast, ScriptedRandom::kCycle}) {
    SCOPED_TRACE("rule " + std::to_string(rule));
    ScriptedRandom rng{rule};
    GridFiller f;
    f.Fill(rng);
    EXPECT_TRUE(sudoku::IsValidSolution(f.nums));
    deadEnds += f.deadEnds;
  }
  // Over a few hundred seeds the generator meets dead ends, steps back from them and still
  // finishes every grid.
  for (uint64_t seed = 0; seed < 500; ++seed) {
    plat::Random rng(seed);
    GridFiller f;
    f.Fill(rng);
    ASSERT_TRUE(sudoku::IsValidSolution(f.nums)) << "seed " << seed;
    deadEnds += f.deadEnds;
    EXPECT_EQ(f.deadEnds, f.backtracks + f.restarts);
  }
  EXPECT_GT(deadEnds, 0);
}

TEST(SudokuGenerator, ADeadEndStepsBackToTheNearestCellWithUntriedValuesElseStartsOver) {
  // Cells 1 to 9 filled, each having tried its only candidate; cell 10 has nothing left.
  auto filled = [] {
    GridFiller f;
    for (int k = 0; k <= 9; ++k) {
      f.nums[k] = k % 9 + 1;
      f.listnum[k].AddOnce(k % 9 + 1);
      f.passlist[k].AddOnce(k % 9 + 1);
    }
    return f;
  };
  struct Case {
    std::string what;
    int untried;  // the cell given a second candidate, or -1
    int resume;
    int backtracks, restarts;
  };
  const std::vector<Case> cases = {
      {"the cell just before", 9, 9, 1, 0},
      {"three cells back", 7, 7, 1, 0},
      {"only cell 0: it is never stepped back to", 0, 0, 0, 1},
      {"none", -1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridFiller f = filled();
    if (c.untried >= 0) f.listnum[c.untried].AddOnce(9);
    EXPECT_EQ(f.DeadEnd(10), c.resume);
    EXPECT_EQ(f.backtracks, c.backtracks);
    EXPECT_EQ(f.restarts, c.restarts);
    EXPECT_EQ(f.returnN, 1);
    // Everything after the cell the fill goes on at is cleared; it and those before keep theirs.
    int firstCleared = c.restarts ? 0 : c.resume + 1;
    for (int k = 0; k <= 10; ++k) {
      bool cleared = k >= firstCleared;
      EXPECT_EQ(f.nums[k] == 0, cleared || k == 10) << "cell " << k;
      EXPECT_EQ(f.passlist[k].empty(), cleared || k == 10) << "cell " << k;
    }
  }
}

TEST(SudokuGenerator, SameSeedSameGridOtherSeedOtherGrid) {
  plat::Random a(99), b(99), c(100);
  Grid ga = sudoku::GenerateGrid(a);
  EXPECT_EQ(ga, sudoku::GenerateGrid(b));
  EXPECT_NE(ga, sudoku::GenerateGrid(c));
  // A second grid from the same source differs from the first.
  EXPECT_NE(ga, sudoku::GenerateGrid(a));
}

TEST(SudokuGenerator, DigitListKeepsOrderAndHoldsEachValueOnce) {
  sudoku::DigitList l;
  for (int d : {3, 7, 3, 1, 7, 9}) l.AddOnce(d);
  ASSERT_EQ(l.size(), 4);
  EXPECT_EQ(l[0], 3);
  EXPECT_EQ(l[3], 9);
  l.Remove(7);
  l.Remove(5);  // not held: nothing happens
  ASSERT_EQ(l.size(), 3);
  EXPECT_EQ(l[1], 1);
  EXPECT_EQ(l[2], 9);
}

TEST(SudokuBlanks, ExactlyLimitDistinctCellsInDrawOrder) {
  struct Case {
    int limit;
    size_t expected;
  };
  for (Case c : {Case{5, 5}, Case{6, 6}, Case{7, 7}, Case{1, 1}, Case{81, 81}, Case{0, 0},
                 Case{-4, 0}, Case{200, 81}}) {
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    plat::Random rng(5);
    std::vector<int> picked = sudoku::PickBlanks(c.limit, rng);
    EXPECT_EQ(picked.size(), c.expected);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), c.expected);
    for (int k : picked) EXPECT_TRUE(k >= 0 && k < sudoku::kCells);
  }
  // Every cell can be drawn.
  std::set<int> seen;
  plat::Random rng(3);
  for (int n = 0; n < 400; ++n)
    for (int k : sudoku::PickBlanks(7, rng)) seen.insert(k);
  EXPECT_EQ(seen.size(), 81u);
}

TEST(SudokuJudge, AcceptsAnyCompletionOfTheBlankGroupsAndNothingElse) {
  Grid solved = FromRows(kTwoWays);
  ASSERT_TRUE(sudoku::IsValidSolution(solved));
  Grid swapped = solved;
  std::swap(swapped[1], swapped[8]);
  std::swap(swapped[10], swapped[17]);
  ASSERT_NE(swapped, solved);
  ASSERT_TRUE(sudoku::IsValidSolution(swapped));

  auto with = [&](std::vector<std::pair<int, int>> edits) {
    Grid g = solved;
    for (auto [k, v] : edits) g[k] = v;
    return g;
  };
  struct Case {
    std::string what;
    Grid grid;
    std::vector<int> blanks;
    Verdict expected;
  };
  const std::vector<Case> cases = {
      {"the generated filling", solved, kRectangle, Verdict::kRight},
      {"the other filling", swapped, kRectangle, Verdict::kRight},
      {"a blank left empty", with({{8, 0}}), kRectangle, Verdict::kWrong},
      {"a digit repeated in its row", with({{1, 5}}), kRectangle, Verdict::kWrong},
      {"half of each filling", with({{1, 5}, {8, 4}}), kRectangle, Verdict::kWrong},
      {"a negative value", with({{17, -1}}), kRectangle, Verdict::kWrong},
      {"a number above nine", with({{10, 14}}), kRectangle, Verdict::kWrong},
      {"no blank cells", with({{40, 0}}), {}, Verdict::kNone},
      // Only groups through a blank cell are judged: cell 76 is in none of them.
      {"a break outside the blank groups", with({{76, 3}}), kRectangle, Verdict::kRight},
  };
  for (const Case& c : cases) EXPECT_EQ(sudoku::Judge(c.grid, c.blanks), c.expected) << c.what;
}

TEST(SudokuValidator, RejectsEachKindOfBrokenGrid) {
  Grid good = FromRows(kTwoWays);
  // Rows and columns are fine in a shifted Latin square; its boxes are not.
  Grid latin{};
  for (int k = 0; k < 81; ++k) latin[k] = (k / 9 + k % 9) % 9 + 1;
  auto with = [&](int k, int v) {
    Grid g = good;
    g[k] = v;
    return g;
  };
  Grid bandRows = good;  // rows 0 and 1 swapped: still finished
  std::swap_ranges(bandRows.begin(), bandRows.begin() + 9, bandRows.begin() + 9);
  Grid twoCells = good;  // the row stays whole, its two columns do not
  std::swap(twoCells[0], twoCells[1]);
  struct Case {
    std::string what;
    Grid grid;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"a finished grid", good, true},
      {"rows swapped within a band", bandRows, true},
      {"an empty cell", with(40, 0), false},
      {"a ten", with(40, 10), false},
      {"a digit twice in a row", with(0, good[1]), false},
      {"two cells of a row swapped", twoCells, false},
      {"boxes broken, rows and columns not", latin, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sudoku::IsValidSolution(c.grid), c.valid) << c.what;
}

}  // namespace
