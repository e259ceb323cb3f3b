/*
 * Pins the generator's raw output for one seed, then checks that Range yields values from a up to
 * but not including b, and that Shuffle permutes by seed alone.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// Generated puzzles and the daily puzzle must be the same on every platform, so the sequence
// itself is pinned: splitmix64's published first outputs for seed 0.
TEST(PortableRandom, GivesTheSameSequenceEverywhere) {
  plat::PortableRandom r(0);
  EXPECT_EQ(r.Next(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(r.Next(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(r.Next(), 0x06C45D188009454Full);
}

TEST(PortableRandom, RangesStayInsideAndReachBothEnds) {
  struct Row {
    const char* label;
    int a, b;
  };
  for (Row row : {Row{"one value", 3, 4}, Row{"dice", 1, 7}, Row{"negative", -5, 5},
                  Row{"empty", 9, 9}, Row{"reversed", 9, 2}}) {
    SCOPED_TRACE(row.label);
    plat::PortableRandom r(42);
    // Both start outside the range on the far side, so the first draw replaces them: for dice, lo
    // 7 and hi 0 must end at 1 and 6.
    int lo = row.b, hi = row.a - 1;
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(row.a, row.b);
      // An empty or reversed range gives back its first argument, 9 in both such rows.
      if (row.b <= row.a) {
        ASSERT_EQ(v, row.a);
        continue;
      }
      ASSERT_GE(v, row.a);
      ASSERT_LT(v, row.b);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    if (row.b > row.a) {
      EXPECT_EQ(lo, row.a);
      EXPECT_EQ(hi, row.b - 1);
    }
  }
}

TEST(PortableRandom, ShuffleKeepsEveryElementAndRepeatsForTheSameSeed) {
  std::array<int, 20> a{}, b{};
  std::iota(a.begin(), a.end(), 0);
  b = a;
  plat::PortableRandom r1(7), r2(7);
  r1.Shuffle(a.begin(), a.end());
  r2.Shuffle(b.begin(), b.end());
  EXPECT_EQ(a, b);
  // Once sorted, a lost or doubled element would break the match between value and index.
  std::array<int, 20> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}

}  // namespace
