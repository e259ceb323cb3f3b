#include "shell/level_stats.h"

#include <algorithm>
#include <cmath>

#include "platform/settings.h"

namespace shell {

std::string BestTimeKey(int level) {
  return "best.time" + std::to_string(level);
}
std::string BestMovesKey(int level) {
  return "best.moves" + std::to_string(level);
}
std::string HintsKey(int level) {
  return "hints" + std::to_string(level);
}

namespace {
std::string TwoDigits(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// Keeps the smaller of the stored value and `value`; a stored value below zero is damage and
// gives way.
void KeepLowest(plat::SettingsStore& store, const std::string& key, int value) {
  int old = store.Get(key, -1);
  if (old < 0 || value < old) store.Set(key, value);
}
}  // namespace

std::string ClockText(int seconds) {
  seconds = std::max(0, seconds);
  int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (h > 0) return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  return std::to_string(m) + ":" + TwoDigits(s);
}

std::string SolvedLine(int seconds, std::optional<int> moves) {
  std::string line = "Solved in " + ClockText(seconds);
  if (moves) line += " \u00b7 " + std::to_string(*moves) + (*moves == 1 ? " move" : " moves");
  return line;
}

void LevelStats::Opened(double now) {
  openedAt_ = now;
}

int LevelStats::Stop(plat::SettingsStore& store, double now) {
  if (!openedAt_) return 0;
  // A clock that went backwards counts nothing rather than taking time off.
  int seconds = static_cast<int>(std::floor(std::max(0.0, now - *openedAt_)));
  openedAt_.reset();
  int played = std::max(0, store.Get(kPlayedSecondsKey, 0));
  store.Set(kPlayedSecondsKey, played + seconds);
  return seconds;
}

void LevelStats::Left(plat::SettingsStore& store, double now) {
  if (!openedAt_) return;
  Stop(store, now);
  store.Save();
}

std::optional<std::string> LevelStats::Solved(plat::SettingsStore& store, int level, double now,
                                              std::optional<int> moves) {
  if (!openedAt_) return std::nullopt;
  int seconds = Stop(store, now);
  KeepLowest(store, BestTimeKey(level), seconds);
  if (moves) KeepLowest(store, BestMovesKey(level), std::max(0, *moves));
  store.Save();
  return SolvedLine(seconds, moves);
}

void LevelStats::HintUsed(plat::SettingsStore& store, int level) {
  store.Set(HintsKey(level), std::max(0, store.Get(HintsKey(level), 0)) + 1);
  store.Save();
}

int LevelStats::HintsUsed(const plat::SettingsStore& store, int count) {
  int total = 0;
  for (int n = 1; n <= count; ++n) total += std::max(0, store.Get(HintsKey(n), 0));
  return total;
}

}  // namespace shell
