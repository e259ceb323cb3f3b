// The daily puzzle's rules, pure so they can be checked over a table of dates: the day's seed,
// its kind and grade, and the streak of consecutive days solved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/puzzle_kind.h"

namespace shell {

// Settings keys: the day number of the last daily puzzle solved, and the days in a row.
inline constexpr const char* kDailyLastKey = "daily.last";
inline constexpr const char* kDailyStreakKey = "daily.streak";

// A calendar date as the player's clock shows it; month 1-12, day 1-31.
struct CivilDate {
  int year = 1970, month = 1, day = 1;
  bool operator==(const CivilDate&) const = default;
};

bool IsValidDate(CivilDate d);
// Days since 1970-01-01 (negative before it), so that consecutive dates differ by one across
// month and year ends.
int64_t DayNumber(CivilDate d);
// The local date now.
CivilDate LocalToday();
// The same for every player on that date, whatever their time zone; differs from day to day.
uint64_t DailySeed(CivilDate d);
// Which of `kindCount` generating kinds (in the order of their types) the day gets: they take
// turns, one a day.
size_t DailyKindIndex(CivilDate d, size_t kindCount);
// The grade the daily puzzle is played at: the one named "Medium", else the middle one.
int DailyGrade(const std::vector<Grade>& grades);

struct Streak {
  bool solvedBefore = false;  // false: no daily puzzle solved yet (last means nothing)
  int64_t last = 0;           // day number of the last one solved
  int days = 0;               // consecutive days up to `last`
};
// The streak after solving the daily puzzle of day `today`: one more after yesterday's,
// unchanged on a second solve the same day, else it starts again at one.
Streak AfterSolving(Streak s, int64_t today);
// What the home screen shows on day `today`: a streak whose last day is before yesterday is over.
int StreakShown(const Streak& s, int64_t today);

}  // namespace shell
