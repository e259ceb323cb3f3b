// Prints the generated puzzles' records for a table of seeds, every kind and grade, one per
// line. A generator must give the same record on every platform (a daily puzzle is the same
// puzzle on a phone and a desktop), so same_records.sh compares this program's output built for
// the desktop with the same program built for the browser.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/kinds.h"

int main(int argc, char** argv) {
  const uint64_t seeds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 12;
  // Seeds spread over the whole 64-bit range, not only small ones.
  const uint64_t stride = 0x9E3779B97F4A7C15ull;
  for (const shell::PuzzleKind& kind : app::AllKinds()) {
    if (!kind.generate) continue;
    for (int grade = 0; grade < static_cast<int>(kind.grades.size()); ++grade) {
      for (uint64_t i = 0; i < seeds; ++i) {
        const uint64_t seed = i * stride;
        std::printf("%s %d %llu %s\n", kind.panelName.c_str(), grade,
                    static_cast<unsigned long long>(seed), kind.generate(seed, grade).c_str());
      }
    }
  }
  return 0;
}
