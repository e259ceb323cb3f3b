#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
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

int Differences(const Pattern& a, const Pattern& b) {
  int d = 0;
  for (size_t j = 0; j < a.size(); ++j) d += a[j] != b[j];
  return d;
}

// Against every pattern of a grid of 4 (3 x 3 lamps): the count of patterns per set of counts,
// and the nearest pattern's distance from what is lit.
TEST(LightRules, PatternCountAndNearestPatternAgreeWithEveryPatternOfAGridOfFour) {
  const int len = 4, m = 3;
  std::map<Counts, std::vector<Pattern>> byCounts;
  for (unsigned bits = 0; bits < 512; ++bits) {
    Pattern p = FromBits(bits, m);
    byCounts[lights::CountsOf(p, len)].push_back(p);
  }
  plat::PortableRandom random(3);
  for (const auto& [counts, patterns] : byCounts) {
    const int n = static_cast<int>(patterns.size());
    ASSERT_EQ(lights::CountPatterns(counts, len, 1000), n);
    ASSERT_EQ(lights::CountPatterns(counts, len, 2), std::min(n, 2)) << "the cap stops the count";
    for (int k = 0; k < 8; ++k) {
      const Pattern lit = FromBits(static_cast<unsigned>(random.Range(0, 512)), m);
      int best = 99;
      for (const Pattern& p : patterns) best = std::min(best, Differences(p, lit));
      std::optional<Pattern> near = lights::NearestPattern(counts, lit, len);
      ASSERT_TRUE(near);
      ASSERT_EQ(lights::CountsOf(*near, len), counts);
      ASSERT_EQ(Differences(*near, lit), best);
      // The hint's lamp is one where the two differ, lit ones first.
      std::optional<lights::LampStep> step = lights::NextLamp(counts, lit, len);
      if (best == 0) {
        ASSERT_FALSE(step);
        continue;
      }
      ASSERT_TRUE(step);
      const size_t j = static_cast<size_t>(step->lamp);
      ASSERT_NE((*near)[j], lit[j]);
      ASSERT_EQ(step->light, !lit[j]);
    }
  }
  // Counts no pattern meets.
  EXPECT_EQ(lights::CountPatterns({3, 0, 0, 0, 0, 0}, len, 2), 0);
  EXPECT_FALSE(lights::NearestPattern({3, 0, 0, 0, 0, 0}, Pattern(9, false), len));
  EXPECT_FALSE(lights::NearestPattern({1, 1}, Pattern(9, false), len)) << "too few counts";
}

TEST(LightRules, ReasoningCellsLeaveOutLinesOfNoneOrAll) {
  struct Case {
    const char* label;
    Counts counts;
    int want;
  } cases[] = {
      {"all dark", {0, 0, 0, 0, 0, 0}, 0},
      {"all lit", {3, 3, 3, 3, 3, 3}, 0},
      {"one open row against open columns", {1, 2, 1, 3, 1, 0}, 3},
      {"every line open", {1, 2, 1, 2, 1, 1}, 9},
      {"a full column cuts its lamps out", {3, 1, 1, 2, 2, 1}, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(lights::ReasoningCells(c.counts, 4), c.want) << c.label;
}

TEST(LightRules, APatternFieldReadsBackAndRefusesWhatDoesNotFit) {
  const Pattern p = {true, false, false, true, true, false, false, false, true};
  EXPECT_EQ(lights::PatternText(p), "100110001");
  EXPECT_EQ(lights::ReadPattern("100110001", 4), p);
  struct Bad {
    const char* label;
    const char* text;
  } bad[] = {{"too short", "10011000"},
             {"too long", "1001100011"},
             {"not a lamp", "1001a0001"},
             {"empty", ""}};
  for (const Bad& b : bad)
    EXPECT_THROW(lights::ReadPattern(b.text, 4), std::invalid_argument) << b.label;
}

// Every grade over a thousand seeds: a record of the grade's size whose pattern meets its own
// counts, counts that no other pattern meets (counted by the solver up to two) and lamps to
// reason about inside the band. One test per grade, so they run side by side.
class LightsGrade : public ::testing::TestWithParam<int> {};

TEST_P(LightsGrade, GivesGridsWithExactlyOnePatternInsideItsBand) {
  const lights::GradeBand& band = lights::kGradeBands[GetParam()];
  std::set<std::string> distinct;
  for (uint64_t seed = 0; seed < 1000; ++seed) {
    const std::string text = lights::Generate(seed, GetParam());
    distinct.insert(text);
    const std::string head = "5," + std::to_string(band.len) + ",";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const Pattern p = lights::ReadPattern(text.substr(head.size()), band.len);
    const Counts counts = lights::CountsOf(p, band.len);
    ASSERT_EQ(lights::CountPatterns(counts, band.len, 2), 1) << text;
    ASSERT_EQ(lights::SolveFromCounts(counts, band.len), p) << text;
    const int reasoning = lights::ReasoningCells(counts, band.len);
    ASSERT_GE(reasoning, band.minReasoning) << text;
    ASSERT_LE(reasoning, band.maxReasoning) << text;
    ASSERT_EQ(lights::Generate(seed, GetParam()), text) << "the same seed, another record";
  }
  EXPECT_GT(distinct.size(), 100u) << "not one grid over and over";
}

INSTANTIATE_TEST_SUITE_P(Grades, LightsGrade, ::testing::Range(0, lights::kGradeCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(lights::kGradeBands[info.param].name);
                         });

TEST(LightRules, AGradeOutOfRangeIsTheNearestOne) {
  EXPECT_EQ(lights::Generate(9, -4), lights::Generate(9, 0));
  EXPECT_EQ(lights::Generate(9, 99), lights::Generate(9, lights::kGradeCount - 1));
  EXPECT_NE(lights::Generate(9, 1), lights::Generate(10, 1));
}

}  // namespace
