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

// ---- The solvers, the step finder and the graded generator ----

namespace logic {
using sudoku::Grid;

Grid FromText(const std::string& text) {
  Grid g{};
  for (int k = 0; k < sudoku::kCells; ++k) g[k] = text[k] == '.' ? 0 : text[k] - '0';
  return g;
}
int Givens(const Grid& g) {
  return static_cast<int>(std::count_if(g.begin(), g.end(), [](int v) { return v != 0; }));
}
Grid Solved(const Grid& g) {
  Grid out{};
  EXPECT_TRUE(sudoku::SolveAny(g, out));
  return out;
}

// Needs an X-wing on 7s once singles, locked candidates and pairs run out.
const char* kXWingPuzzle =
    "100000569492056108056109240009640801064010000218035604040500016905061402621000005";

TEST(SudokuSolutionCounter, CountsUpToTheLimit) {
  Grid full = FromRows(kTwoWays);
  Grid rectangle = full;
  for (int k : kRectangle) rectangle[k] = 0;
  Grid clash = full;
  clash[0] = clash[1];
  clash[2] = 0;
  struct Case {
    const char* name;
    Grid g;
    int limit, expected;
  } cases[] = {
      {"a finished grid", full, 2, 1},
      {"an unavoidable rectangle", rectangle, 2, 2},
      {"the rectangle, asked for more", rectangle, 10, 2},
      {"the empty grid stops at the limit", Grid{}, 3, 3},
      {"givens repeating a digit", clash, 2, 0},
      {"a unique puzzle", FromText(kXWingPuzzle), 2, 1},
      {"no limit", rectangle, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sudoku::CountSolutions(c.g, c.limit), c.expected) << c.name;
  Grid out{};
  ASSERT_TRUE(sudoku::SolveAny(rectangle, out));
  EXPECT_TRUE(sudoku::IsValidSolution(out));
  EXPECT_FALSE(sudoku::SolveAny(clash, out));
}

TEST(SudokuClashes, MarksEveryCellOfARepeatAndNoEmptyOne) {
  Grid full = FromRows(kTwoWays);
  struct Case {
    const char* name;
    Grid base;
    std::vector<std::pair<int, int>> writes;  // cell, value
    std::vector<int> expected;
  } cases[] = {
      {"a finished grid", full, {}, {}},
      {"an empty board", Grid{}, {}, {}},
      {"a repeat in a row", Grid{}, {{0, 5}, {8, 5}, {40, 5}}, {0, 8}},
      {"a repeat in a column", Grid{}, {{3, 7}, {75, 7}}, {3, 75}},
      {"a repeat in a box only", Grid{}, {{0, 5}, {20, 5}}, {0, 20}},
      {"three of a digit", Grid{}, {{0, 2}, {1, 2}, {9, 2}}, {0, 1, 9}},
      // Row 0 of the grid holds its 4 at cell 1, column 0 at cell 63.
      {"a wrong digit in a finished grid", full, {{0, 4}}, {0, 1, 63}},
  };
  for (const Case& c : cases) {
    Grid g = c.base;
    for (auto [k, v] : c.writes) g[k] = v;
    EXPECT_EQ(sudoku::ClashingCells(g), c.expected) << c.name;
  }
}

TEST(SudokuLogic, EachGradeOfTechniqueIsNeededWhereItShould) {
  Grid xwing = FromText(kXWingPuzzle);
  struct Case {
    const char* name;
    Grid g;
    int maxLevel;
    bool solved;
    int level;
  } cases[] = {
      {"the X-wing puzzle with singles", xwing, 0, false, 3},
      {"the X-wing puzzle with pairs", xwing, 1, false, 3},
      {"the X-wing puzzle with X-wings", xwing, 2, true, 2},
      {"the X-wing puzzle, nothing said", xwing, sudoku::kTopLogicLevel, true, 2},
      {"a finished grid", FromRows(kTwoWays), 0, true, 0},
      {"two ways to finish",
       [] {
         Grid g = FromRows(kTwoWays);
         for (int k : kRectangle) g[k] = 0;
         return g;
       }(),
       2, false, 3},
  };
  for (const Case& c : cases) {
    sudoku::Rating r = sudoku::RateLogic(c.g, c.maxLevel);
    EXPECT_EQ(r.solved, c.solved) << c.name;
    EXPECT_EQ(r.level, c.level) << c.name;
  }
}

// Follows NextStep from `board` until it is full; false if a step is not a completion's digit.
bool FollowHints(const Grid& givens, Grid board, const Grid& solution, int& steps) {
  steps = 0;
  for (int guard = 0; guard < 200; ++guard) {
    sudoku::Hint h = sudoku::NextStep(givens, board);
    if (h.cell < 0) return board == solution;
    if (givens[h.cell] != 0) return false;
    if (std::find(h.lit.begin(), h.lit.end(), h.cell) == h.lit.end()) return false;
    board[h.cell] = h.digit;
    ++steps;
    if (h.digit != 0 && h.digit != solution[h.cell]) return false;
  }
  return false;
}

TEST(SudokuHint, StepsAreTheSolutionsDigitsAndReachIt) {
  for (int grade = 0; grade < sudoku::kGradeCount; ++grade)
    for (uint64_t seed : {3ull, 17ull}) {
      SCOPED_TRACE("grade " + std::to_string(grade) + " seed " + std::to_string(seed));
      Grid p = sudoku::GeneratePuzzle(seed, grade);
      int steps = 0;
      EXPECT_TRUE(FollowHints(p, p, Solved(p), steps));
      EXPECT_EQ(steps, sudoku::kCells - Givens(p));
    }
}

TEST(SudokuHint, TheEasiestStepComesFirst) {
  Grid solution = FromRows(kTwoWays);
  // One empty cell in a row: that row is the reason.
  Grid g = solution;
  g[40] = 0;
  sudoku::Hint h = sudoku::NextStep(g, g);
  EXPECT_EQ(h.cell, 40);
  EXPECT_EQ(h.digit, solution[40]);
  EXPECT_EQ(h.why, sudoku::Technique::kFullHouse);
  EXPECT_EQ(h.lit.size(), 9u);
  // A full board has no step.
  EXPECT_EQ(sudoku::NextStep(solution, solution).cell, -1);
}

TEST(SudokuHint, ABoardMadeWorseGetsADigitTakenBack) {
  Grid p = sudoku::GeneratePuzzle(5, 1);
  Grid solution = Solved(p);
  std::vector<int> blanks;
  for (int k = 0; k < sudoku::kCells; ++k)
    if (p[k] == 0) blanks.push_back(k);
  ASSERT_GE(blanks.size(), 3u);
  // A digit that repeats one in its row.
  int a = blanks[0];
  int clashing = 0;
  for (int j = 0; j < 9 && !clashing; ++j) {
    int o = 9 * sudoku::RowOf(a) + j;
    if (p[o] != 0) clashing = p[o];
  }
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> writes;
    int takenBack;
  } cases[] = {
      {"a repeated digit", {{blanks[1], solution[blanks[1]]}, {a, clashing}}, a},
  };
  for (const Case& c : cases) {
    Grid board = p;
    for (auto [k, v] : c.writes) board[k] = v;
    sudoku::Hint h = sudoku::NextStep(p, board);
    EXPECT_EQ(h.cell, c.takenBack) << c.name;
    EXPECT_EQ(h.digit, 0) << c.name;
  }
  // Every wrong digit without a repeat: hints take them back, then finish the puzzle.
  Grid board = p;
  int wrong = 0;
  for (int k : blanks) {
    for (int v = 1; v <= 9 && wrong < 3; ++v) {
      if (v == solution[k]) continue;
      board[k] = v;
      if (sudoku::ClashingCells(board).empty()) {
        ++wrong;
        break;
      }
      board[k] = 0;
    }
  }
  ASSERT_GT(wrong, 0);
  ASSERT_EQ(sudoku::CountSolutions(board, 1), 0);
  int steps = 0;
  EXPECT_TRUE(FollowHints(p, board, solution, steps));
  EXPECT_GE(steps, static_cast<int>(blanks.size()) + 1);
}

TEST(SudokuRearranged, KeepsTheRatingAndTheOneSolution) {
  Grid xwing = FromText(kXWingPuzzle);
  for (uint64_t seed = 0; seed < 50; ++seed) {
    plat::PortableRandom rng(seed);
    Grid g = sudoku::Rearranged(xwing, rng);
    EXPECT_EQ(Givens(g), Givens(xwing));
    EXPECT_EQ(sudoku::CountSolutions(g, 2), 1) << seed;
    sudoku::Rating r = sudoku::RateLogic(g);
    EXPECT_TRUE(r.solved) << seed;
    EXPECT_EQ(r.level, 2) << seed;
    EXPECT_TRUE(sudoku::IsValidSolution(sudoku::Rearranged(Solved(xwing), rng)));
  }
}

TEST(SudokuHardCatalogue, EveryEntryIsUniqueHardAndInTheBand) {
  const auto& hard = sudoku::HardCatalogue();
  ASSERT_GE(hard.size(), 64u);
  std::set<Grid> distinct(hard.begin(), hard.end());
  EXPECT_EQ(distinct.size(), hard.size());
  sudoku::GivensBand band = sudoku::BandOf(2);
  for (size_t n = 0; n < hard.size(); ++n) {
    EXPECT_EQ(sudoku::CountSolutions(hard[n], 2), 1) << "entry " << n;
    sudoku::Rating r = sudoku::RateLogic(hard[n]);
    EXPECT_TRUE(r.solved && r.level == 2) << "entry " << n;
    EXPECT_GE(Givens(hard[n]), band.least) << "entry " << n;
    EXPECT_LE(Givens(hard[n]), band.most) << "entry " << n;
  }
}

// A thousand seeds per grade: exactly one solution, the grade's hardest technique needed (and
// no harder), the givens in the band, the same record for the same seed.
TEST(SudokuGradedGenerator, AThousandSeedsPerGradeAreUniqueGradedAndInTheBand) {
  const char* names[] = {"Easy", "Medium", "Hard", "Expert"};
  for (int grade = 0; grade < sudoku::kGradeCount; ++grade) {
    SCOPED_TRACE(names[grade]);
    sudoku::GivensBand band = sudoku::BandOf(grade);
    int outOfBand = 0, notUnique = 0, wrongGrade = 0;
    std::set<Grid> distinct;
    for (uint64_t seed = 0; seed < 1000; ++seed) {
      Grid p = sudoku::GeneratePuzzle(seed, grade);
      distinct.insert(p);
      int n = Givens(p);
      outOfBand += n < band.least || n > band.most;
      notUnique += sudoku::CountSolutions(p, 2) != 1;
      sudoku::Rating r = sudoku::RateLogic(p);
      bool graded = grade == 3 ? !r.solved : r.solved && r.level == grade;
      wrongGrade += !graded;
      if (seed % 250 == 0) {
        EXPECT_EQ(sudoku::GeneratePuzzle(seed, grade), p) << seed;
      }
    }
    EXPECT_EQ(outOfBand, 0);
    EXPECT_EQ(notUnique, 0);
    EXPECT_EQ(wrongGrade, 0);
    EXPECT_GT(distinct.size(), 990u);
  }
}

TEST(SudokuGradedGenerator, RecordsCarryTheBlankCountAndTheGivens) {
  Grid p = sudoku::GeneratePuzzle(9, 0);
  std::string record = sudoku::PuzzleRecord(4, p);
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t comma; (comma = record.find(',', at)) != std::string::npos; at = comma + 1)
    fields.push_back(record.substr(at, comma - at));
  fields.push_back(record.substr(at));
  ASSERT_EQ(fields.size(), 83u);
  EXPECT_EQ(fields[0], "4");
  EXPECT_EQ(fields[1], std::to_string(sudoku::kCells - Givens(p)));
  for (int k = 0; k < sudoku::kCells; ++k) EXPECT_EQ(fields[2 + k], std::to_string(p[k]));
  // A grade out of range is the nearest one.
  EXPECT_EQ(sudoku::GeneratePuzzle(9, -1), sudoku::GeneratePuzzle(9, 0));
  EXPECT_EQ(sudoku::GeneratePuzzle(9, 7), sudoku::GeneratePuzzle(9, 3));
}

}  // namespace logic
