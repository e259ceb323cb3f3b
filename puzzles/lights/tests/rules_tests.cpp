#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/random.h"
#include "puzzles/lights/rules.h"

namespace {
using lights::CellKind;
using lights::Counts;
using lights::Pattern;
using lights::Verdict;

// Every pattern of m x m lights, as bits of j.
Pattern FromBits(unsigned bits, int m) {
  Pattern p(static_cast<size_t>(m * m));
  for (int j = 0; j < m * m; ++j) p[static_cast<size_t>(j)] = (bits >> j) & 1u;
  return p;
}

TEST(LightRules, CellsOfAGridOfFive) {
  const int len = 5;
  int corners = 0, columnCounts = 0, rowCounts = 0, lamps = 0;
  for (int i = 0; i < len * len; ++i) {
    switch (lights::KindOf(i, len)) {
      case CellKind::kCorner:
        ++corners;
        break;
      case CellKind::kColumnCount:
        ++columnCounts;
        break;
      case CellKind::kRowCount:
        ++rowCounts;
        break;
      case CellKind::kLight:
        ++lamps;
        break;
    }
  }
  EXPECT_EQ(corners, 1);
  EXPECT_EQ(columnCounts, 4);
  EXPECT_EQ(rowCounts, 4);
  EXPECT_EQ(lamps, 16);
  // Cell 7 is grid row 1, column 2; cell 10 starts row 2 and counts that row.
  EXPECT_EQ(lights::PlaceOf(7, len).row, 1);
  EXPECT_EQ(lights::PlaceOf(7, len).column, 2);
  EXPECT_EQ(lights::KindOf(10, len), CellKind::kRowCount);
  EXPECT_EQ(lights::KindOf(4, len), CellKind::kColumnCount);
  EXPECT_EQ(lights::KindOf(0, 1), CellKind::kCorner);
}

TEST(LightRules, CountsListColumnsThenRows) {
  // 3 x 3 lights (a grid of 4):  x . x / . . x / x x x
  Pattern p = {true, false, true, false, false, true, true, true, true};
  EXPECT_EQ(lights::CountsOf(p, 4), (Counts{2, 1, 3, 2, 1, 3}));
  EXPECT_EQ(lights::CountsOf(Pattern(16, false), 5), Counts(8, 0));
  EXPECT_EQ(lights::CountsOf(Pattern(25, true), 6), Counts(10, 5));
  EXPECT_TRUE(lights::CountsOf({}, 1).empty());
}

TEST(LightRules, CheckTakesAnyPatternWithTheCounts) {
  // Drawn: (0,0) and (1,1) of a 2 x 2; the crossed pair meets every count too.
  const Pattern drawn = {true, false, false, true};
  const Counts target = lights::CountsOf(drawn, 3);
  struct Case {
    Pattern lit;
    Verdict verdict;
    int firstMismatch;
  } cases[] = {
      {drawn, Verdict::kRight, -1},
      {{false, true, true, false}, Verdict::kRight, -1},
      {{false, false, false, false}, Verdict::kWrong, 0},
      {{true, true, true, true}, Verdict::kWrong, 0},
      {{true, false, true, false}, Verdict::kWrong, 0},  // columns 2 and 0
      {{true, true, false, false}, Verdict::kWrong, 2},  // the columns match, row 0 has two
  };
  for (const Case& c : cases) {
    std::string lamps;  // the row's pattern, "1001"
    for (bool on : c.lit) lamps += on ? '1' : '0';
    SCOPED_TRACE(lamps);
    lights::Judgement j = lights::Judge(target, c.lit, 3);
    EXPECT_EQ(j.verdict, c.verdict);
    EXPECT_EQ(j.firstMismatch, c.firstMismatch);
  }
  // All dark against a dark draw is right at once.
  EXPECT_EQ(lights::Judge(Counts(8, 0), Pattern(16, false), 5).verdict, Verdict::kRight);
}

TEST(LightRules, AGridOfOneHasNothingToJudge) {
  EXPECT_EQ(lights::Judge({}, {}, 1).verdict, Verdict::kNone);
  EXPECT_EQ(lights::Judge(lights::CountsOf({}, 1), {}, 1).verdict, Verdict::kNone);
}

TEST(LightRules, MetCountsFollowEachRowAndColumn) {
  const Counts target = {1, 0, 1, 0};  // a 2 x 2 with only (0,0) lit
  EXPECT_EQ(lights::MetCounts(target, {false, false, false, false}, 3),
            (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(lights::MetCounts(target, {true, false, false, false}, 3),
            (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(lights::MetCounts(target, {true, true, false, false}, 3),
            (std::vector<bool>{true, false, false, true}));
}

// The solver against every pattern: for grids up to 4 lights a side, a pattern comes back for
// exactly the count lists some pattern has, and it meets them.
TEST(LightRules, SolverFindsAPatternExactlyWhenOneExists) {
  for (int m = 1; m <= 4; ++m) {
    const int len = m + 1;
    std::set<Counts> possible;
    for (unsigned bits = 0; bits < (1u << (m * m)); ++bits)
      possible.insert(lights::CountsOf(FromBits(bits, m), len));
    // Every list of 2m entries 0..m.
    Counts c(static_cast<size_t>(2 * m), 0);
    for (;;) {
      auto found = lights::SolveFromCounts(c, len);
      ASSERT_EQ(found.has_value(), possible.count(c) == 1) << "m " << m;
      if (found) {
        ASSERT_EQ(lights::Judge(c, *found, len).verdict, Verdict::kRight);
      }
      size_t k = 0;
      while (k < c.size() && ++c[k] > m) c[k++] = 0;
      if (k == c.size()) break;
    }
  }
}

TEST(LightRules, SolverRefusesMalformedCounts) {
  EXPECT_FALSE(lights::SolveFromCounts({1, 1, 1}, 3));     // three entries for a 2 x 2
  EXPECT_FALSE(lights::SolveFromCounts({3, 0, 1, 2}, 3));  // more than a column holds
  EXPECT_FALSE(lights::SolveFromCounts({-1, 1, 0, 0}, 3));
  EXPECT_FALSE(lights::SolveFromCounts({2, 2, 1, 1}, 3));  // four lit down, two across
  EXPECT_EQ(lights::SolveFromCounts({}, 1), Pattern{});    // nothing to light
}

// Every draw is winnable from its counts, and for most the counts allow other patterns too,
// which the check takes as well.
TEST(LightRules, DrawsAreSeededAndAlwaysSolvable) {
  for (int len : {5, 6}) {
    int otherAnswers = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      plat::Random a(seed), b(seed);
      Pattern drawn = lights::DrawPattern(len, a);
      ASSERT_EQ(drawn, lights::DrawPattern(len, b)) << "same seed, same pattern";
      ASSERT_EQ(drawn.size(), static_cast<size_t>((len - 1) * (len - 1)));
      Counts target = lights::CountsOf(drawn, len);
      auto solved = lights::SolveFromCounts(target, len);
      ASSERT_TRUE(solved) << "seed " << seed;
      EXPECT_EQ(lights::Judge(target, *solved, len).verdict, Verdict::kRight);
      if (*solved != drawn) ++otherAnswers;
    }
    EXPECT_GT(otherAnswers, 0) << "the solver only ever found the drawn pattern";
  }
  plat::Random r(7);
  std::set<Pattern> seen;
  for (int k = 0; k < 20; ++k) seen.insert(lights::DrawPattern(5, r));
  EXPECT_GT(seen.size(), 15u) << "successive draws differ";
}

}  // namespace
