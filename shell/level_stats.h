// What the player did on each level, kept across runs: the best time and moves of a win, the
// hints paid for, and the time spent in levels altogether.
#pragma once

#include <optional>
#include <string>

namespace plat {
class SettingsStore;
}

namespace shell {

// Settings keys, one per level number where they end in N.
std::string BestTimeKey(int level);   // "best.time" + N: fewest whole seconds of a win
std::string BestMovesKey(int level);  // "best.moves" + N: fewest moves of a win
std::string HintsKey(int level);      // "hints" + N: hints paid out on the level
inline constexpr const char* kPlayedSecondsKey = "played.seconds";

// 83 seconds as "1:23"; an hour or more as "1:02:03".
std::string ClockText(int seconds);
// "Solved in 1:23 · 4 moves", without the moves for a kind that counts none.
std::string SolvedLine(int seconds, std::optional<int> moves);

class LevelStats {
 public:
  // The clock of a level runs from its opening to its win, or until it is left.
  void Opened(double now);
  // Adds the time since opening to the time played, once; nothing when the clock is stopped.
  void Left(plat::SettingsStore& store, double now);
  // A win of `level`: the clock stops, the time played grows, the bests are kept. Returns the
  // result panel's line for this win; nothing for a second report of the same win.
  std::optional<std::string> Solved(plat::SettingsStore& store, int level, double now,
                                    std::optional<int> moves);
  static void HintUsed(plat::SettingsStore& store, int level);
  // Over levels 1 to count.
  static int HintsUsed(const plat::SettingsStore& store, int count);

 private:
  // Whole seconds on the clock, and the clock stopped.
  int Stop(plat::SettingsStore& store, double now);
  std::optional<double> openedAt_;
};

}  // namespace shell
