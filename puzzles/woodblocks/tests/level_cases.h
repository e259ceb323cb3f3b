// The four wood-block levels as a player sees them: record, target and the cells of each block.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/math.h"

namespace woodtest {

struct LevelCase {
  int level;
  const char* record;
  plat::Vec2 target;
  std::vector<std::vector<int>> cells;  // per block, in record order; the first is red
  size_t shortest;                      // slides in a shortest solution
};

inline const std::vector<LevelCase>& Levels() {
  static const std::vector<LevelCase> cases = {
      {16,
       "6,1,43,2103,2110,3104,3250,2200",
       {4, 3},
       {{18, 19}, {1, 2}, {24, 25, 26}, {5, 11, 17}, {0, 6}},
       1},
      {26,
       "6,2,42,2102,2221,3110,3241,3135",
       {4, 2},
       {{12, 13}, {8, 14}, {1, 2, 3}, {10, 16, 22}, {33, 34, 35}},
       4},
      {37,
       "6,1,43,2103,2200,3110,3232,2145,3241",
       {4, 3},
       {{18, 19}, {0, 6}, {1, 2, 3}, {15, 21, 27}, {34, 35}, {10, 16, 22}},
       5},
      {48,
       "6,2,42,2112,3201,3105,2223,3134,3241",
       {4, 2},
       {{13, 14}, {6, 12, 18}, {30, 31, 32}, {20, 26}, {27, 28, 29}, {10, 16, 22}},
       7},
  };
  return cases;
}

}  // namespace woodtest
