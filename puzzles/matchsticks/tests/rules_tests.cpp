#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "puzzles/matchsticks/rules.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

namespace matchsticks {
namespace {

uint8_t Empty(std::initializer_list<int> segments) {
  uint8_t m = 0;
  for (int s : segments) m = static_cast<uint8_t>(m | (1u << (s - 1)));
  return m;
}

// The empty segments of one cell that draw a digit, as the player sees it.
const std::map<std::string, uint8_t> kDrawn = {
    {"8", Empty({})},
    {"0", Empty({kMiddle})},
    {"6", Empty({kUpperRight})},
    {"9", Empty({kLowerLeft})},
    {"2", Empty({kUpperLeft, kLowerRight})},
    {"3", Empty({kUpperLeft, kLowerLeft})},
    {"5", Empty({kLowerLeft, kUpperRight})},
    {"4", Empty({kLowerLeft, kBottom, kTop})},
    {"11", Empty({kBottom, kTop, kMiddle})},
    {"7", Empty({kUpperLeft, kLowerLeft, kBottom, kMiddle})},
    {"1", Empty({kBottom, kLowerRight, kUpperRight, kTop, kMiddle})},  // on the left
    {"1r", Empty({kUpperLeft, kLowerLeft, kBottom, kTop, kMiddle})},   // on the right
    {"blank", Empty({1, 2, 3, 4, 5, 6, 7})},
    {"bar", Empty({1, 2, 3, 4, 5, 6})},  // only the middle lit
};

// A board drawing a op b = c; op is "+", "-", "|" (upright only) or "" (no operator).
Board Draw(const std::string& a, const std::string& op, const std::string& b,
           const std::string& c) {
  Board board = kAllLit;
  const std::string* cells[] = {&a, &b, &c};
  for (int cell = 0; cell < kCells; ++cell) {
    uint8_t empty = kDrawn.at(*cells[cell]);
    for (int s = 1; s <= kSegments; ++s)
      if (empty & (1u << (s - 1))) board = WithLit(board, SlotOf(cell, s), false);
  }
  board = WithLit(board, kBarSlot, op == "+" || op == "-");
  board = WithLit(board, kUprightSlot, op == "+" || op == "|");
  return board;
}

TEST(DigitTable, ReadsExactlyItsTwelveShapes) {
  struct Case {
    std::initializer_list<int> empty;
    int value;
    const char* shape;
  } cases[] = {
      {{}, 8, "all seven lit"},
      {{7}, 0, "all but the middle"},
      {{5}, 6, "all but the upper right"},
      {{2}, 9, "all but the lower left"},
      {{1, 4}, 2, "2"},
      {{1, 2}, 3, "3"},
      {{2, 5}, 5, "5"},
      {{2, 3, 6}, 4, "4"},
      {{3, 6, 7}, 11, "the four uprights"},
      {{1, 2, 3, 7}, 7, "top and the right side"},
      {{3, 4, 5, 6, 7}, 1, "the left side"},
      {{1, 2, 3, 6, 7}, 1, "the right side"},
      // Unreadable look-alikes.
      {{6}, -1, "a 6 without its top"},
      {{2, 3}, -1, "a 9 without its bottom"},
      {{2, 3, 7}, -1, "a 7 with an upper-left segment"},
      {{1, 2, 3, 4, 5, 6, 7}, -1, "nothing lit"},
      {{1, 2, 3, 4, 5, 6}, -1, "only the middle lit"},
      {{2, 3, 4, 5, 6, 7}, -1, "only the upper left lit"},
      {{1, 2, 4, 5, 6, 7}, -1, "only the bottom lit"},
      {{1, 2, 3, 4, 5, 7}, -1, "only the top lit"},
      {{1, 5}, -1, "both upper uprights missing"},
  };
  int readable = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(DigitValue(Empty(c.empty)), c.value) << c.shape;
    readable += c.value >= 0;
  }
  // Every one of the 128 sets outside the table is unreadable.
  int found = 0;
  for (int m = 0; m < 128; ++m) found += DigitValue(static_cast<uint8_t>(m)) >= 0;
  EXPECT_EQ(found, readable);
}

TEST(Slots, NumberCellsSegmentsAndOrientations) {
  EXPECT_EQ(CellOf(1), 0);
  EXPECT_EQ(CellOf(14), 1);
  EXPECT_EQ(CellOf(15), 2);
  EXPECT_EQ(CellOf(22), -1);
  EXPECT_EQ(SegmentOf(15), 1);
  EXPECT_EQ(SegmentOf(14), 7);
  EXPECT_EQ(SlotOf(2, 7), 21);
  std::vector<int> upright;
  for (int s = 1; s <= kSlots; ++s)
    if (IsUpright(s)) upright.push_back(s);
  EXPECT_EQ(upright, (std::vector<int>{1, 2, 4, 5, 8, 9, 11, 12, 15, 16, 18, 19, 23}));
}

TEST(Judge, ReadsTheEquationAndLogsWhatItSaw) {
  struct Case {
    Board board;
    bool right;
    std::vector<std::string> log;
    const char* what;
  } cases[] = {
      {Draw("9", "+", "2", "8"), false, {"2", "1", "4", "9 + 2 = 8"}, "level 3 as it starts"},
      {Draw("6", "+", "2", "8"), true, {"5", "1", "4", "6 + 2 = 8"}, "level 3 solved"},
      {Draw("9", "+", "2", "11"), true, {"2", "1", "4", "3", "6", "7", "9 + 2 = 11"}, "eleven"},
      {Draw("8", "-", "1r", "7"),
       true,
       {"1", "2", "3", "6", "7", "1", "2", "3", "7", "8 - 1 = 7"},
       "right-hand one"},
      {Draw("9", "-", "1", "8"), true, {"2", "3", "4", "5", "6", "7", "9 - 1 = 8"}, "left one"},
      {Draw("blank", "+", "8", "8"),
       false,
       {"1", "2", "3", "4", "5", "6", "7", "wrong -1"},
       "a cell with nothing lit"},
      {Draw("8", "+", "bar", "8"),
       false,
       {"1", "2", "3", "4", "5", "6", "wrong -1"},
       "a cell with one segment lit"},
      {Draw("8", "|", "0", "8"), false, {"7", "wrong |"}, "upright without its bar"},
      {Draw("8", "", "0", "8"), false, {"7", "wrong |"}, "no operator at all"},
      {Draw("1", "-", "2", "1"),
       false,
       {"3", "4", "5", "6", "7", "1", "4", "3", "4", "5", "6", "7", "1 - 2 = 1"},
       "a left side below zero is never right"},
      {Draw("5", "-", "5", "0"), true, {"2", "5", "2", "5", "7", "5 - 5 = 0"}, "zero"},
  };
  for (const Case& c : cases) {
    Verdict v = Judge(c.board);
    EXPECT_EQ(v.right, c.right) << c.what;
    EXPECT_EQ(v.log, c.log) << c.what;
    EXPECT_EQ(IsRight(c.board), c.right) << c.what;
  }
}

TEST(LevelRecords, ReadTheLimitAndTheHiddenPositions) {
  MatchLevel l = ReadLevel(shell::LevelRecord(3, "1,1,1,7,10"));
  EXPECT_EQ(l.limit, 1);
  EXPECT_EQ(l.hidden, (std::vector<int>{1, 7, 10}));
  EXPECT_EQ(ReadLevel(shell::LevelRecord(1, "1,2")).hidden, std::vector<int>{});

  struct Bad {
    const char* record;
    size_t field;
  } bad[] = {{"1", 1}, {"1,x", 1}, {"1,1,3,23", 3}, {"1,1,-1", 2}, {"1,1,2,,4", 3}};
  for (const Bad& b : bad) {
    try {
      ReadLevel(shell::LevelRecord(1, b.record));
      ADD_FAILURE() << b.record << " was read";
    } catch (const shell::RecordError& e) {
      EXPECT_EQ(e.field(), b.field) << b.record << ": " << e.what();
    }
  }
}

TEST(Moves, OnlyIntoEmptySlotsOfTheSameOrientation) {
  Board b = Draw("9", "+", "2", "8");  // empty: 2 (upright), 8 and 11 (upright)
  std::vector<Move> moves = LegalMoves(b);
  EXPECT_EQ(moves.size(), 10u * 3u);  // ten lit uprights, three empty upright slots
  for (Move m : moves) {
    EXPECT_TRUE(IsLit(b, m.from));
    EXPECT_FALSE(IsLit(b, m.to));
    EXPECT_EQ(IsUpright(m.from), IsUpright(m.to));
  }
  Board after = Apply(b, {5, 2});
  EXPECT_EQ(after, Draw("6", "+", "2", "8"));
}

// The shipped levels, read from the level table: each shows its equation, can be made right
// with exactly its move limit and not with fewer.
TEST(Solver, EveryShippedLevelNeedsExactlyItsMoveLimit) {
  shell::LevelsInfo table;
  struct Case {
    int level;
    const char* shown;
    int limit;
  } cases[] = {
      {3, "9 + 2 = 8", 1},  {7, "9 + 1 = 8", 1},  {14, "5 - 9 = 9", 2},
      {30, "7 - 7 = 9", 2}, {49, "8 - 8 = 1", 3},
  };
  for (const Case& c : cases) {
    MatchLevel l = ReadLevel(shell::LevelRecord(c.level, table.GetLevelInfo(c.level - 1)));
    Board start = StartBoard(l);
    EXPECT_EQ(EquationText(start), c.shown) << "level " << c.level;
    EXPECT_EQ(l.limit, c.limit) << "level " << c.level;
    EXPECT_FALSE(Solve(start, l.limit - 1)) << "level " << c.level << " needs fewer moves";
    auto moves = Solve(start, l.limit);
    ASSERT_TRUE(moves) << "level " << c.level << " cannot be solved";
    ASSERT_EQ(static_cast<int>(moves->size()), l.limit) << "level " << c.level;
    Board b = start;
    for (Move m : *moves) {
      ASSERT_TRUE(IsLit(b, m.from) && !IsLit(b, m.to)) << "level " << c.level;
      ASSERT_EQ(IsUpright(m.from), IsUpright(m.to)) << "level " << c.level;
      b = Apply(b, m);
    }
    EXPECT_TRUE(Judge(b).right) << "level " << c.level << " ends at " << EquationText(b);
  }
  // Every type-1 record of the table is one of these five.
  int typeOne = 0;
  for (int i = 0; i < table.count(); ++i) typeOne += table.GetLevelInfo(i).rfind("1,", 0) == 0;
  EXPECT_EQ(typeOne, 5);
}

TEST(Solver, ARightBoardNeedsNoMoveAndANoMoveBoardHasNoSolution) {
  EXPECT_EQ(Solve(Draw("6", "+", "2", "8"), 0), std::vector<Move>{});
  // Everything lit reads 8 + 8 = 8 and nothing can move.
  EXPECT_TRUE(LegalMoves(kAllLit).empty());
  EXPECT_FALSE(Solve(kAllLit, 3));
}

TEST(Fixes, CountTheFewestMovesAndTheRightBoardsAtThatDistance) {
  struct Case {
    const char* label;
    Board board;
    int maxMoves;
    Fixes want;
  } cases[] = {
      {"already right", Draw("6", "+", "2", "8"), 3, {0, 1}},
      // One move away (6 + 2 = 8 among them); the count is checked against a brute force.
      {"level 3", Draw("9", "+", "2", "8"), 1, {1, 0}},
      {"everything lit cannot move", kAllLit, 3, {-1, 0}},
      {"a fix further than allowed", Draw("5", "-", "9", "9"), 1, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fixes f = CountFixes(c.board, c.maxMoves);
    EXPECT_EQ(f.moves, c.want.moves);
    if (c.want.moves == 1) {
      // Counted against every one-move board, one by one.
      std::vector<Board> rights;
      for (Move m : LegalMoves(c.board)) {
        Board b = Apply(c.board, m);
        if (IsRight(b) && std::find(rights.begin(), rights.end(), b) == rights.end())
          rights.push_back(b);
      }
      EXPECT_GE(rights.size(), 1u);
      EXPECT_EQ(f.count, static_cast<int>(rights.size()));
    } else {
      EXPECT_EQ(f.count, c.want.count);
    }
  }
}

TEST(MoveHistory, TakesBackTheLatestFirstAndNothingPastAWin) {
  MoveHistory h;
  EXPECT_FALSE(h.CanTakeBack());
  EXPECT_FALSE(h.TakeBack());
  h.Record({5, 2});
  h.Record({6, 11});
  EXPECT_EQ(h.size(), 2);
  EXPECT_EQ(h.TakeBack(), (Move{6, 11}));
  EXPECT_EQ(h.TakeBack(), (Move{5, 2}));
  EXPECT_FALSE(h.TakeBack());
  h.Record({5, 2});
  h.Seal();
  EXPECT_FALSE(h.CanTakeBack()) << "won";
  EXPECT_FALSE(h.TakeBack());
  EXPECT_EQ(h.size(), 1) << "a refused undo keeps the move";
  h.Clear();
  h.Record({1, 2});
  EXPECT_TRUE(h.CanTakeBack()) << "a restarted level can be undone again";
}

// Every grade over a thousand seeds: the record reads as a level, its equation reads with the
// digit table and is false, the fewest-move fix takes exactly the grade's moves (the solver
// finds none shorter) and the number of distinct fixes is inside the band. One test per grade,
// so they run side by side.
class GeneratorGrade : public ::testing::TestWithParam<int> {};

TEST_P(GeneratorGrade, GivesFalseEquationsFixableInExactlyItsMoves) {
  constexpr int kSeeds = 1000;
  const int grade = GetParam();
  const GradeBand& band = kGradeBands[grade];
  std::set<std::string> distinct;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    const std::string text = Generate(seed, grade);
    distinct.insert(text);
    shell::LevelRecord record(0, text);
    ASSERT_EQ(record.Int(0), 1) << text;
    MatchLevel level = ReadLevel(record);
    ASSERT_EQ(level.limit, band.moves) << text;
    Board start = StartBoard(level);
    ASSERT_TRUE(Readable(start)) << text << " reads " << EquationText(start);
    ASSERT_FALSE(Judge(start).right) << text << " is already right";
    ASSERT_FALSE(Solve(start, band.moves - 1)) << text << " has a shorter fix";
    auto fix = Solve(start, band.moves);
    ASSERT_TRUE(fix) << text;
    ASSERT_EQ(static_cast<int>(fix->size()), band.moves) << text;
    Fixes f = CountFixes(start, band.moves);
    ASSERT_EQ(f.moves, band.moves) << text;
    ASSERT_GE(f.count, band.minFixes) << text;
    ASSERT_LE(f.count, band.maxFixes) << text;
  }
  // Not one equation over and over.
  EXPECT_GT(distinct.size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(Grades, GeneratorGrade, ::testing::Range(0, kGradeCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kGradeBands[info.param].name);
                         });

TEST(Generator, TheSameSeedAndGradeGiveTheSameRecord) {
  for (int grade = 0; grade < kGradeCount; ++grade)
    for (uint64_t seed : {0ull, 1ull, 20270102ull, ~0ull})
      EXPECT_EQ(Generate(seed, grade), Generate(seed, grade)) << grade << " " << seed;
  EXPECT_NE(Generate(7, 0), Generate(7, 1)) << "the grade changes the draw";
  // A grade out of range is the nearest one.
  EXPECT_EQ(Generate(5, -1), Generate(5, 0));
  EXPECT_EQ(Generate(5, kGradeCount + 3), Generate(5, kGradeCount - 1));
}

}  // namespace
}  // namespace matchsticks
