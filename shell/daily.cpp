/*
 * Works out the daily puzzle from a calendar date: a day number, a seed, a kind, a grade and the
 * streak. Apart from LocalToday, which reads the clock, results depend on the arguments alone. The
 * rotation of kinds and the streak both count in whole days, so month and year ends need no
 * special case there.
 */
#include "shell/daily.h"

#include <ctime>

#include "platform/random.h"

namespace shell {

namespace {
bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
}  // namespace

bool IsValidDate(CivilDate d) {
  // The month is tested first because DaysInMonth uses it as a table index.
  return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

int64_t DayNumber(CivilDate d) {
  // Counted from 1 March, so that the leap day ends a year (the usual civil-calendar formula).
  int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yearOfEra = y - era * 400;
  int64_t dayOfYear = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01 the year counts as 1969: era 4, year 369, day 306, which sums to 719468 and so
  // gives 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate LocalToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

uint64_t DailySeed(CivilDate d) {
  // The date written as the number yyyymmdd, stirred so that neighbouring days share nothing.
  auto stamp = static_cast<uint64_t>(static_cast<int64_t>(d.year) * 10000 + d.month * 100 + d.day);
  return plat::PortableRandom(stamp).Next();
}

size_t DailyKindIndex(CivilDate d, size_t kindCount) {
  if (kindCount == 0) return 0;
  auto n = static_cast<int64_t>(kindCount);
  // The second remainder keeps dates before 1970 in range: day -1 with three kinds gives -1, then
  // 2.
  return static_cast<size_t>(((DayNumber(d) % n) + n) % n);
}

int DailyGrade(const std::vector<Grade>& grades) {
  for (size_t i = 0; i < grades.size(); ++i)
    if (grades[i].name == "Medium") return static_cast<int>(i);
  return static_cast<int>(grades.size() / 2);
}

Streak AfterSolving(Streak s, int64_t today) {
  if (s.solvedBefore && s.last == today) return s;
  bool yesterday = s.solvedBefore && s.last == today - 1;
  return {true, today, yesterday ? s.days + 1 : 1};
}

int StreakShown(const Streak& s, int64_t today) {
  // A streak that ended yesterday still shows, since today can extend it; a last day in the future
  // shows 0.
  if (!s.solvedBefore || s.last < today - 1 || s.last > today) return 0;
  return s.days;
}

}  // namespace shell
