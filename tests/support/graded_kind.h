// What every kind with generated puzzles promises of its registration, checked alike for each.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shell/puzzle_kind.h"

namespace testkit {

// The kind lists `grades` grades, easiest first, with names and meanings, and its generator is
// `generate`; a grade out of range is taken as the nearest one; another seed, another record.
inline void ExpectGradedKind(const shell::PuzzleKind& kind, int grades,
                             std::string (*generate)(uint64_t seed, int grade)) {
  ASSERT_EQ(kind.grades.size(), static_cast<size_t>(grades));
  EXPECT_EQ(kind.grades.front().name, "Easy");
  EXPECT_EQ(kind.grades.back().name, "Expert");
  for (const shell::Grade& g : kind.grades) EXPECT_FALSE(g.meaning.empty()) << g.name;
  ASSERT_TRUE(kind.generate);
  for (int grade = 0; grade < grades; ++grade)
    EXPECT_EQ(kind.generate(4, grade), generate(4, grade)) << kind.grades[size_t(grade)].name;
  EXPECT_EQ(generate(9, -4), generate(9, 0));
  EXPECT_EQ(generate(9, 99), generate(9, grades - 1));
  EXPECT_NE(generate(9, 1), generate(10, 1));
  EXPECT_EQ(generate(9, 1).substr(0, 2), std::to_string(kind.type) + ",");
}

}  // namespace testkit
