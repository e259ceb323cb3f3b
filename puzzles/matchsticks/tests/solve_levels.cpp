// Prints, for every matchstick level of the level table, the fewest moves that solve it, one
// JSON object a line: {"level":3,"limit":1,"shown":"9 + 2 = 8","moves":[[5,2]]}. The
// end-to-end test replays these moves as drags on the real game.
#include <cstdio>
#include <string>

#include "puzzles/matchsticks/rules.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

int main() {
  shell::LevelsInfo table;
  int failures = 0;
  for (int i = 0; i < table.count(); ++i) {
    shell::LevelRecord record(i + 1, table.GetLevelInfo(i));
    if (record.Int(0) != 1) continue;
    matchsticks::MatchLevel level = matchsticks::ReadLevel(record);
    matchsticks::Board start = matchsticks::StartBoard(level);
    auto moves = matchsticks::Solve(start, level.limit);
    if (!moves) {
      std::fprintf(stderr, "level %d: no solution within %d moves\n", i + 1, level.limit);
      ++failures;
      continue;
    }
    std::string list;
    for (const matchsticks::Move& m : *moves) {
      if (!list.empty()) list += ",";
      list += "[" + std::to_string(m.from) + "," + std::to_string(m.to) + "]";
    }
    std::printf("{\"level\":%d,\"limit\":%d,\"shown\":\"%s\",\"moves\":[%s]}\n", i + 1, level.limit,
                matchsticks::EquationText(start).c_str(), list.c_str());
  }
  return failures == 0 ? 0 : 1;
}
