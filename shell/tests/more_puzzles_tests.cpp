/*
 * Checks the daily puzzle's date, seed, grade and streak rules as plain functions, then drives the
 * screens for generated puzzles by taps on a booted game. The fake kinds put their type, seed and
 * grade into the record's text, and their setUp hook notes each record it is given, so a test can
 * tell from the text which puzzle opened. Progress is read back from the settings, which outlast a
 * second Boot() within a test. The daily fixture builds on the other one, but with just two kinds,
 * both generating, and with a date the test sets.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/popup.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "shell/daily.h"
#include "shell/game_control.h"
#include "shell/level_record.h"
#include "shell/more_puzzles.h"
#include "shell/uis.h"
#include "tests/support/game_fixture.h"

namespace {
using shell::CivilDate;
using testkit::GameFixture;

// --- The daily puzzle's rules ---

TEST(DailyDate, ConsecutiveDatesAreConsecutiveDaysWithTheirOwnSeedsAndTheNextKind) {
  // The rows sit where a calendar rule decides the next day: 2000 is a leap year as a multiple of
  // 400, 2100 is not, and the last row steps from day -1 to day 0.
  struct Row {
    const char* label;
    CivilDate day, next;
  } rows[] = {
      {"month end", {2027, 1, 31}, {2027, 2, 1}},
      {"30-day month end", {2027, 4, 30}, {2027, 5, 1}},
      {"year end", {2026, 12, 31}, {2027, 1, 1}},
      {"before a leap day", {2028, 2, 28}, {2028, 2, 29}},
      {"leap day", {2028, 2, 29}, {2028, 3, 1}},
      {"February end, no leap year", {2027, 2, 28}, {2027, 3, 1}},
      {"leap day of a 400th year", {2000, 2, 29}, {2000, 3, 1}},
      {"February end of a century", {2100, 2, 28}, {2100, 3, 1}},
      {"before 1970", {1969, 12, 31}, {1970, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_TRUE(shell::IsValidDate(r.day));
    EXPECT_TRUE(shell::IsValidDate(r.next));
    EXPECT_EQ(shell::DayNumber(r.next), shell::DayNumber(r.day) + 1);
    EXPECT_NE(shell::DailySeed(r.next), shell::DailySeed(r.day));
    // The kind moves on by one place a day and wraps round: with 2 kinds index 1 is followed by 0,
    // and with a single kind it stays 0.
    for (size_t kinds : {1u, 2u, 3u, 5u})
      EXPECT_EQ(shell::DailyKindIndex(r.next, kinds),
                (shell::DailyKindIndex(r.day, kinds) + 1) % kinds)
          << kinds << " kinds";
  }
}

// A date's seed is the first number drawn from a PortableRandom started with the date written as
// year, month and day in one number, so 2 January 2027 starts it with 20270102.
TEST(DailyDate, DayNumbersAndSeedsAreFixedForEveryPlayer) {
  EXPECT_EQ(shell::DayNumber({1970, 1, 1}), 0);
  // 30 years of 365 days make 10950, the leap days from 1972 to 1996 add 7, and January and
  // February 2000 add 31 + 29, which gives 11017.
  EXPECT_EQ(shell::DayNumber({2000, 3, 1}), 11017);
  EXPECT_EQ(shell::DayNumber({1969, 12, 31}), -1);
  // Pinned: a change here would give players of two builds different puzzles on one day.
  EXPECT_EQ(shell::DailySeed({2027, 1, 2}), plat::PortableRandom(20270102).Next());
  // A second call must give the same number: the seed depends on the date alone, with no state
  // carried from one call to the next.
  EXPECT_EQ(shell::DailySeed({2027, 1, 2}), shell::DailySeed({2027, 1, 2}));
}

TEST(DailyDate, TenYearsOfDaysNeverShareASeed) {
  std::set<uint64_t> seeds;
  int days = 0;
  // Each month is tried with 31 days and IsValidDate drops those it does not have, so the count
  // below also checks the month lengths.
  for (int y = 2025; y < 2035; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d)
        if (shell::IsValidDate({y, m, d})) {
          seeds.insert(shell::DailySeed({y, m, d}));
          ++days;
        }
  // Ten years of 365 days and the leap days of 2028 and 2032.
  EXPECT_EQ(days, 3652);
  // A set drops duplicates, so the sizes agree only if no seed came twice.
  EXPECT_EQ(seeds.size(), static_cast<size_t>(days));
}

TEST(DailyDate, ImpossibleDatesAreRefused) {
  // The other half of the date check: the consecutive days above must be accepted, and these, just
  // past a month's end or outside the range of months and days, must not.
  struct Row {
    const char* label;
    CivilDate d;
  } rows[] = {{"leap day of a common year", {2027, 2, 29}},
              {"leap day of a century", {2100, 2, 29}},
              {"31 April", {2027, 4, 31}},
              {"month 13", {2027, 13, 1}},
              {"month 0", {2027, 0, 10}},
              {"day 0", {2027, 5, 0}}};
  for (const Row& r : rows) EXPECT_FALSE(shell::IsValidDate(r.d)) << r.label;
}

TEST(DailyGrade, MediumByNameElseTheMiddleOne) {
  using G = std::vector<shell::Grade>;
  // The second row has Medium at index 2 of three, where the middle would be 1, so the name has to
  // win over the position. Without a Medium, three grades give index 1 and a single one gives 0.
  struct Row {
    const char* label;
    G grades;
    int want;
  } rows[] = {
      {"four grades", G{{"Easy", ""}, {"Medium", ""}, {"Hard", ""}, {"Expert", ""}}, 1},
      {"Medium listed last", G{{"Easy", ""}, {"Hard", ""}, {"Medium", ""}}, 2},
      {"no Medium", G{{"Small", ""}, {"Big", ""}, {"Huge", ""}}, 1},
      {"one grade", G{{"Only", ""}}, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(shell::DailyGrade(r.grades), r.want) << r.label;
}

TEST(DailyStreak, GrowsOnConsecutiveDaysOnlyAndShowsZeroOnceBroken) {
  using shell::Streak;
  // A Streak is written as the solved-before flag, the day number of the last solve and the days
  // in a row. Thus {true, 99, 4} solved on day 100 becomes 5, {true, 100, 4} stays at 4 because
  // the day is already counted, and {true, 98, 4} starts again at 1 because day 99 was missed.
  struct Row {
    const char* label;
    Streak before;
    int64_t today;
    int days;       // after solving today
    int shownNext;  // shown the day after that, unsolved
    int shownGap;   // shown two days after, unsolved
  } rows[] = {
      {"first solve", {false, 0, 0}, 100, 1, 1, 0},
      {"the day after", {true, 99, 4}, 100, 5, 5, 0},
      {"the same day again", {true, 100, 4}, 100, 4, 4, 0},
      {"after a day missed", {true, 98, 4}, 100, 1, 1, 0},
      {"day 0 is a real day", {true, 0, 2}, 1, 3, 3, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    Streak after = shell::AfterSolving(r.before, r.today);
    EXPECT_TRUE(after.solvedBefore);
    EXPECT_EQ(after.last, r.today);
    EXPECT_EQ(after.days, r.days);
    EXPECT_EQ(shell::StreakShown(after, r.today), r.days);
    // The day after a solve the streak still stands, since solving on that day would carry it on.
    // Two days after, a whole day has gone by without a solve and 0 is shown.
    EXPECT_EQ(shell::StreakShown(after, r.today + 1), r.shownNext);
    EXPECT_EQ(shell::StreakShown(after, r.today + 2), r.shownGap);
  }
  // The last solve and today are both 0 here, so only the flag tells a player who never solved
  // from one who solved on day 0.
  EXPECT_EQ(shell::StreakShown({false, 0, 0}, 0), 0) << "never solved";
}

// --- The screens, with fake kinds ---

struct GenCalls {
  // The text of each record given to setUp, in the order the puzzles were opened.
  std::vector<std::string> records;
  // How often the kind was asked to show its hint.
  int hints = 0;
};

// A kind whose generator writes its seed and grade into the record, so a test can see which
// puzzle opened.
shell::PuzzleKind FakeGenerator(int type, const std::string& panel, const std::string& name,
                                std::vector<std::string> grades, bool hasHint, GenCalls* calls) {
  shell::PuzzleKind k;
  k.type = type;
  k.panelName = panel;
  k.name = name;
  k.hasHint = hasHint;
  for (const std::string& g : grades) k.grades.push_back({g, g + " ones"});
  // Field 0 is the type, 1 the seed and 2 the grade's index: type 4 with seed 77 at its third
  // grade gives "4,77,2". The type has to be the kind's own, or the record is refused.
  k.generate = [type](uint64_t seed, int grade) {
    return std::to_string(type) + "," + std::to_string(seed) + "," + std::to_string(grade);
  };
  // The hooks keep the raw pointer, so the GenCalls must stay alive for as long as the game may
  // call them. For a kind without a hint, showHint is left unset.
  k.build = [calls, hasHint](plat::Node*, shell::PuzzleHost&) {
    shell::KindHooks hooks;
    hooks.setUp = [calls](const shell::LevelRecord& r) { calls->records.push_back(r.text()); };
    if (hasHint) hooks.showHint = [calls] { ++calls->hints; };
    return hooks;
  };
  return k;
}

constexpr const char* kMore = "Canvas/Game/moreScene/list/";

// Boots the game with four fake kinds, given as types 1, 5, 4 and 9 so that the sorting by type
// shows. Type 1 has no generator, and type 9 fails in a different way at each of its two grades.
class MoreScreen : public GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override {
    shell::PuzzleKind plain = FakeGenerator(1, "matchPuzzleScr", "Plain", {}, true, &plainCalls);
    plain.generate = nullptr;  // no generator: not listed
    shell::PuzzleKind broken =
        FakeGenerator(9, "mahjongsControl", "Broken", {"Easy", "Odd"}, false, &brokenCalls);
    // Grade 0 throws, while grade 1 returns a well-formed record whose first field is 3 and not 9.
    // Both have to be turned down before a board is set up.
    broken.generate = [](uint64_t, int grade) -> std::string {
      if (grade == 0) throw std::runtime_error("no layout");
      return "3,1";  // another kind's type
    };
    return {plain, FakeGenerator(5, "lightUpScr", "Lights", {"Easy", "Medium"}, false, &lightCalls),
            FakeGenerator(4, "sudokuPuzzle", "Sudoku", {"Easy", "Medium", "Hard", "Expert"}, true,
                          &sudokuCalls),
            broken};
  }
  // Puts a fixed date in place of the source of today's date. Refresh has to follow, because the
  // home screen's daily line was written for the date before.
  void SetToday(CivilDate d) {
    game.more->today = [d] { return d; };
    game.more->Refresh();
  }
  void OpenMore() {
    TapAndSettle("Canvas/Game/homeScene/moreBt");
    ASSERT_TRUE(Shown("Canvas/Game/moreScene"));
  }
  // Reports the right answer straight to the controller, since the fake kinds have no board to
  // solve, and gives the result panel 1.1 s to open. A failed ASSERT in a helper like this ends
  // the helper, not the test that called it.
  void Win() {
    game.gameControl->RightStat();
    Wait(1.1);
    ASSERT_TRUE(plat::PopupOpen(game.uis->resultP));
  }
  std::string Title() { return Find("Canvas/Game/gameScene/title")->text->text; }
  // Mutable because Kinds() is const, yet has to hand out pointers through which the hooks write.
  mutable GenCalls plainCalls, lightCalls, sudokuCalls, brokenCalls;
};

TEST_F(MoreScreen, ListsEachGeneratingKindInTypeOrderWithItsGradesAndBackGoesHome) {
  EXPECT_TRUE(Shown("Canvas/Game/homeScene/moreBt"));
  EXPECT_TRUE(Shown("Canvas/Game/homeScene/dailyBt"));
  OpenMore();
  EXPECT_TRUE(Shown("Canvas/Game/backBt"));
  EXPECT_FALSE(Shown("Canvas/Game/homeScene"));
  plat::Node* list = Find("Canvas/Game/moreScene/list");
  // Three of the four kinds: type 1 is left out, and types 4, 5 and 9 follow in that order
  // although Kinds() gives 5 before 4.
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->child(0)->name, "sudokuPuzzle");
  EXPECT_EQ(list->child(1)->name, "lightUpScr");
  EXPECT_EQ(list->child(2)->name, "mahjongsControl");
  EXPECT_EQ(Find(std::string(kMore) + "sudokuPuzzle/name")->text->text, "Sudoku");
  // The nodes carry the grade's name in lower case, as the settings keys do, while the label shown
  // to the player keeps its capital.
  for (const char* g : {"easy", "medium", "hard", "expert"})
    EXPECT_EQ(Find(std::string(kMore) + "sudokuPuzzle/" + g + "/count")->text->text, "0 solved")
        << g;
  EXPECT_EQ(Find(std::string(kMore) + "sudokuPuzzle/expert/grade")->text->text, "Expert");
  TapAndSettle("Canvas/Game/backBt");
  EXPECT_TRUE(Shown("Canvas/Game/homeScene"));
  EXPECT_FALSE(Shown("Canvas/Game/moreScene"));
  EXPECT_FALSE(Shown("Canvas/Game/backBt"));
  // The second visit leaves by the keyboard: Escape has to lead to the same place as the back
  // button.
  OpenMore();
  PressKey("escape");
  EXPECT_TRUE(Shown("Canvas/Game/homeScene"));
}

TEST_F(MoreScreen, AGradeOpensItsKindsRecordAndTheSamePuzzleUntilSolved) {
  OpenMore();
  TapAndSettle(std::string(kMore) + "sudokuPuzzle/hard");
  // One opening must set up one board; a second record here would mean the puzzle had been set up
  // twice.
  ASSERT_EQ(sudokuCalls.records.size(), 1u);
  std::string first = sudokuCalls.records[0];
  shell::LevelRecord r(0, first);
  EXPECT_EQ(r.Int(0), 4);
  EXPECT_EQ(r.Int(2), 2) << "grade index";
  // The seed is stored under the kind's panel and the grade as soon as the puzzle opens. It must
  // be above 0, since 0 is what a key without a kept seed reads as.
  int seed = Setting("more.sudokuPuzzle.hard.seed");
  EXPECT_GT(seed, 0);
  EXPECT_EQ(r.Text(1), std::to_string(seed));
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/types/sudokuPuzzle"));
  EXPECT_FALSE(Shown("Canvas/Game/moreScene"));
  EXPECT_EQ(Title(), "Hard");
  // A generated puzzle has no level number, and lv is 0 while one is open.
  EXPECT_EQ(game.gameControl->lv, 0);
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/Hints"));
  // Back goes to the screen it came from, and the same grade brings the same puzzle.
  TapAndSettle("Canvas/Game/backBt");
  EXPECT_TRUE(Shown("Canvas/Game/moreScene"));
  EXPECT_FALSE(Shown("Canvas/Game/gameScene"));
  EXPECT_FALSE(Shown("Canvas/Game/levelScene"));
  TapAndSettle(std::string(kMore) + "sudokuPuzzle/hard");
  EXPECT_EQ(sudokuCalls.records.back(), first);
  // Also in the next run, whose random source would give other seeds.
  Boot(2);
  OpenMore();
  TapAndSettle(std::string(kMore) + "sudokuPuzzle/hard");
  // Kinds() hands the same GenCalls to the new run, so back() is the record opened in this run,
  // and equal text means the stored seed was used again.
  EXPECT_EQ(sudokuCalls.records.back(), first);
  // Another grade is another puzzle; a kind without a hint shows no hint button.
  TapAndSettle("Canvas/Game/backBt");
  TapAndSettle(std::string(kMore) + "lightUpScr/easy");
  EXPECT_EQ(shell::LevelRecord(0, lightCalls.records.back()).Int(0), 5);
  EXPECT_EQ(Title(), "Easy");
  EXPECT_FALSE(Shown("Canvas/Game/gameScene/Hints"));
}

TEST_F(MoreScreen, AWinCountsAtItsGradeOnlyAndNextGivesAnotherOfTheSame) {
  OpenMore();
  TapAndSettle(std::string(kMore) + "sudokuPuzzle/easy");
  std::string first = sudokuCalls.records.back();
  Win();
  EXPECT_EQ(Setting("more.sudokuPuzzle.easy"), 1);
  EXPECT_EQ(Setting("more.sudokuPuzzle.easy.seed"), 0) << "solved: no longer kept";
  EXPECT_EQ(Setting("more.sudokuPuzzle.medium"), 0);
  // The keys that start with "stat" hold the numbered levels' progress. rfind with position 0
  // looks only at the start of the key, so a result of 0 means that the key begins with the
  // prefix.
  for (const auto& [key, value] : engine->settings().all())
    EXPECT_NE(key.rfind("stat", 0), 0u) << "a level's progress was written: " << key;
  TapAndSettle("Canvas/Game/resultP/nextBt");
  ASSERT_EQ(sudokuCalls.records.size(), 2u);
  std::string second = sudokuCalls.records.back();
  // The win cleared the kept seed, so Next has to draw a new one, and the new seed alone makes the
  // text differ.
  EXPECT_NE(second, first);
  EXPECT_EQ(shell::LevelRecord(0, second).Int(2), 0) << "same grade";
  EXPECT_EQ(Title(), "Easy");
  Win();
  EXPECT_EQ(Setting("more.sudokuPuzzle.easy"), 2);
  // The result panel's other button goes back to the screen, its count up to date.
  TapAndSettle("Canvas/Game/resultP/mainBt");
  EXPECT_TRUE(Shown("Canvas/Game/moreScene"));
  EXPECT_EQ(Find(std::string(kMore) + "sudokuPuzzle/easy/count")->text->text, "2 solved");
  EXPECT_EQ(Find(std::string(kMore) + "sudokuPuzzle/medium/count")->text->text, "0 solved");
}

TEST_F(MoreScreen, ALevelAfterwardsIsALevelAgain) {
  OpenMore();
  TapAndSettle(std::string(kMore) + "sudokuPuzzle/expert");
  EXPECT_EQ(Title(), "Expert");
  game.gameControl->ShowGame(11);  // level 12, as the level list opens it
  // origin() is set while a generated puzzle is open and null for a numbered level. The checks
  // that follow cover what goes with it: the title, the key the win is written to and the screen
  // that the result panel leads back to.
  EXPECT_EQ(game.gameControl->origin(), nullptr);
  EXPECT_FALSE(Shown("Canvas/Game/moreScene"));
  EXPECT_EQ(Title(), "Lv. 12");
  Win();
  EXPECT_EQ(Setting("stat12"), 1);
  EXPECT_EQ(Setting("more.sudokuPuzzle.expert"), 0);
  TapAndSettle("Canvas/Game/resultP/mainBt");
  EXPECT_TRUE(Shown("Canvas/Game/levelScene"));
  // And from the screen straight to a level (as the automation's `level` does): the screen goes.
  game.gameControl->ShowGame(0);
  Frames(FadeFrames());
  // Twice, because the first tap leads from the game to the level list and the second from the
  // list to the home screen, where OpenMore finds its button.
  TapAndSettle("Canvas/Game/backBt");
  TapAndSettle("Canvas/Game/backBt");
  OpenMore();
  game.gameControl->ShowGame(11);
  Frames(FadeFrames());
  EXPECT_FALSE(Shown("Canvas/Game/moreScene"));
  TapAndSettle("Canvas/Game/backBt");
  EXPECT_TRUE(Shown("Canvas/Game/levelScene"));
}

TEST_F(MoreScreen, AGeneratorThatFailsIsLoggedAndTheScreenStays) {
  OpenMore();
  struct Row {
    const char* label;
    const char* button;
    const char* why;
  } rows[] = {{"throws", "easy", "no layout"}, {"another kind's record", "odd", "kind's type 9"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    // Cleared just before the tap, so that the one line expected below can only come from this
    // failure.
    logLines.clear();
    TapAndSettle(std::string(kMore) + "mahjongsControl/" + r.button);
    EXPECT_TRUE(Shown("Canvas/Game/moreScene"));
    EXPECT_FALSE(Shown("Canvas/Game/gameScene"));
    ASSERT_EQ(logLines.size(), 1u);
    // The log has to give the cause: the exception's own text in the first row, the type that was
    // expected in the second.
    EXPECT_NE(logLines[0].find(r.why), std::string::npos) << logLines[0];
    EXPECT_EQ(Setting(std::string("more.mahjongsControl.") + r.button + ".seed"), 0)
        << "a seed that gives nothing is not kept";
  }
  // Neither grade got as far as setUp, so a refused record never reaches the kind.
  EXPECT_TRUE(brokenCalls.records.empty());
}

TEST_F(MoreScreen, TheHintOnAGeneratedPuzzleGoesToItsKind) {
  OpenMore();
  TapAndSettle(std::string(kMore) + "sudokuPuzzle/medium");
  // The button only opens the hint board; the hint itself comes from ShowHintOfOpenPanel, which
  // the test calls in place of a watched video.
  TapAndSettle("Canvas/Game/gameScene/Hints");
  Wait(0.3);
  EXPECT_TRUE(plat::PopupOpen(game.gameControl->HintBoard));
  EXPECT_EQ(sudokuCalls.hints, 0) << "nothing before the video's reward";
  game.gameControl->ShowHintOfOpenPanel();  // the reward
  EXPECT_EQ(sudokuCalls.hints, 1);
  // The pop-up is closed and given 0.3 s to go before the back button is tapped.
  game.gameControl->HideHintBoard();
  Wait(0.3);
  TapAndSettle("Canvas/Game/backBt");
  ASSERT_TRUE(Shown("Canvas/Game/moreScene"));
  logLines.clear();
  // With no puzzle open the reward must not reach the kind that was open last; it leaves a line in
  // the log instead.
  game.gameControl->ShowHintOfOpenPanel();  // paid after leaving: nothing open
  EXPECT_EQ(sudokuCalls.hints, 1);
  EXPECT_EQ(logLines.size(), 1u);
}

// Two kinds that generate, so the daily rotation alternates between them.
class DailyPuzzle : public MoreScreen {
 protected:
  // Replaces the list of the base fixture, whose failing kind would otherwise take its turn as the
  // daily puzzle.
  std::vector<shell::PuzzleKind> Kinds() const override {
    return {FakeGenerator(5, "lightUpScr", "Lights", {"Easy", "Medium"}, false, &lightCalls),
            FakeGenerator(4, "sudokuPuzzle", "Sudoku", {"Easy", "Medium", "Hard", "Expert"}, true,
                          &sudokuCalls)};
  }
  void SetUp() override {
    MoreScreen::SetUp();
    shell::GameControl::isR = 1;  // rated already: no rating pop-up over the many openings
  }
  std::string Line() { return Find("Canvas/Game/homeScene/dailyBt/line")->text->text; }
  // The type of the open puzzle picks the log: 4 reads the Sudoku records, and otherwise the
  // Lights records are read. The checks for an empty log are needed because back() on an empty
  // vector is undefined.
  std::string LastRecord() {
    std::string s = sudokuCalls.records.empty() ? "" : sudokuCalls.records.back();
    std::string l = lightCalls.records.empty() ? "" : lightCalls.records.back();
    return game.gameControl->origin() && shell::GameControl::typeG == 4 ? s : l;
  }
};

TEST_F(DailyPuzzle, TheDaysKindAtMediumAllDayWithAStreakOfConsecutiveDays) {
  const auto& sources = game.more->sources();
  ASSERT_EQ(sources.size(), 2u);
  // The rows build on one another, as the settings carry over from day to day. Solving on 28
  // February gives 1, so the 29th opens showing 1 day and ends at 2. 1 March is missed, so the 2nd
  // shows no streak and starts again at 1, and the 3rd ends at 2.
  struct Day {
    const char* label;
    CivilDate date;
    const char* lineBefore;  // after the kind's name
    int streakAfter;
  } days[] = {
      {"first day", {2028, 2, 28}, " today", 1},
      {"the leap day after", {2028, 2, 29}, " today \xC2\xB7 streak 1 day", 2},
      {"a day missed", {2028, 3, 2}, " today", 1},
      {"the day after that", {2028, 3, 3}, " today \xC2\xB7 streak 1 day", 2},
  };
  for (const Day& d : days) {
    SCOPED_TRACE(d.label);
    SetToday(d.date);
    const auto& src = sources[shell::DailyKindIndex(d.date, 2)];
    EXPECT_EQ(Line(), src.name + d.lineBefore);
    TapAndSettle("Canvas/Game/homeScene/dailyBt");
    ASSERT_TRUE(Shown("Canvas/Game/gameScene"));
    EXPECT_EQ(shell::GameControl::typeG, src.type);
    EXPECT_EQ(Title(), "Daily");
    std::string record = LastRecord();
    // The grade field is 1 whichever kind has its turn, since Medium comes second in both grade
    // lists.
    EXPECT_EQ(record,
              std::to_string(src.type) + "," + std::to_string(shell::DailySeed(d.date)) + ",1")
        << "the date's seed, grade Medium";
    // Back goes home; the same day gives the same puzzle.
    TapAndSettle("Canvas/Game/backBt");
    EXPECT_TRUE(Shown("Canvas/Game/homeScene"));
    EXPECT_FALSE(Shown("Canvas/Game/backBt"));
    TapAndSettle("Canvas/Game/homeScene/dailyBt");
    EXPECT_EQ(LastRecord(), record);
    Win();
    // The last solve is stored as a day number, which lets the next solve tell consecutive days
    // across the end of a month.
    EXPECT_EQ(Setting("daily.last"), shell::DayNumber(d.date));
    EXPECT_EQ(Setting("daily.streak"), d.streakAfter);
    // Solved again the same day: the streak stays.
    TapAndSettle("Canvas/Game/resultP/mainBt");
    TapAndSettle("Canvas/Game/homeScene/dailyBt");
    Win();
    // The stored last day already equals today, so the second win adds nothing.
    EXPECT_EQ(Setting("daily.streak"), d.streakAfter);
    TapAndSettle("Canvas/Game/resultP/mainBt");
    EXPECT_EQ(Line(), "Solved today \xC2\xB7 streak " + std::to_string(d.streakAfter) +
                          (d.streakAfter == 1 ? " day" : " days"));
  }
  for (const auto& [key, value] : engine->settings().all())
    EXPECT_NE(key.rfind("more.", 0), 0u) << "the daily puzzle counted as a generated one: " << key;
}

TEST_F(DailyPuzzle, NextAfterTheDailyGivesAnotherOfItsKindAndGrade) {
  CivilDate day{2026, 12, 31};
  SetToday(day);
  const auto& src = game.more->sources()[shell::DailyKindIndex(day, 2)];
  TapAndSettle("Canvas/Game/homeScene/dailyBt");
  std::string daily = LastRecord();
  Win();
  TapAndSettle("Canvas/Game/resultP/nextBt");
  ASSERT_NE(game.gameControl->origin(), nullptr);
  // Next leaves the daily puzzle behind: the origin is now "more", so the new puzzle has its grade
  // as title, counts at that grade, and leads back to the list of kinds and not to the home
  // screen.
  EXPECT_EQ(game.gameControl->origin()->name, "more");
  EXPECT_EQ(Title(), "Medium");
  EXPECT_NE(LastRecord(), daily);
  EXPECT_EQ(shell::LevelRecord(0, LastRecord()).Int(2), 1);
  Win();
  // The count is 1 after two wins, because the daily win does not count towards the grade. For the
  // Sudoku kind the key is more.sudokuPuzzle.medium.
  EXPECT_EQ(Setting(shell::MorePuzzles::SolvedKey(src.panel, "Medium")), 1);
  TapAndSettle("Canvas/Game/resultP/mainBt");
  EXPECT_TRUE(Shown("Canvas/Game/moreScene"));
}

// Without a kind that generates, the home screen offers neither.
class NoGenerators : public GameFixture {};

TEST_F(NoGenerators, HomeShowsNoMorePuzzlesAndNoDaily) {
  EXPECT_TRUE(Shown("Canvas/Game/homeScene"));
  EXPECT_FALSE(Shown("Canvas/Game/homeScene/moreBt"));
  EXPECT_FALSE(Shown("Canvas/Game/homeScene/dailyBt"));
  // Called directly, since there is no button to tap. With no kinds there is no index to choose,
  // so the call has to return and leave the home screen in place.
  game.more->OpenDaily();  // nothing to open
  EXPECT_TRUE(Shown("Canvas/Game/homeScene"));
}

}  // namespace
