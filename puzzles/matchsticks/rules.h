// Rules of the matchstick equations that need no scene: the slots of the equation, reading a
// cell of seven segments, judging the equation, reading a level record and solving a level.
//
// An equation is A op B = C. Slots 1 to 7 are cell A, 8 to 14 cell B, 15 to 21 cell C, 22 the
// operator's lying bar and 23 its upright bar. A board says which slots hold a lit matchstick;
// the others are empty.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/undo_history.h"
#include "shell/level_record.h"

namespace matchsticks {

inline constexpr int kSlots = 23;
inline constexpr int kCells = 3;
inline constexpr int kSegments = 7;
inline constexpr int kBarSlot = 22;      // operator, lying bar (minus)
inline constexpr int kUprightSlot = 23;  // operator, upright bar (with the bar: plus)

// Segments of a cell, numbered 1 to 7.
enum Segment : int {
  kUpperLeft = 1,
  kLowerLeft = 2,
  kBottom = 3,
  kLowerRight = 4,
  kUpperRight = 5,
  kTop = 6,
  kMiddle = 7,
};

// Cell 0, 1 or 2 of a slot 1 to 21; -1 for the operator's slots.
int CellOf(int slot);
// Segment 1 to 7 of a slot 1 to 21 within its cell.
int SegmentOf(int slot);
// Slot number of segment s of cell c.
int SlotOf(int cell, int segment);
// Upright slots: segments 1, 2, 4, 5 of every cell and the operator's upright bar.
bool IsUpright(int slot);

// Value of a cell from the set of its empty segments (bit s - 1 set for empty segment s):
// 0 to 9 or 11 (the four uprights read as two ones side by side), -1 when unreadable.
int DigitValue(uint8_t emptySegments);

// Which slots hold a lit matchstick: bit k for slot k + 1.
using Board = uint32_t;
inline constexpr Board kAllLit = (1u << kSlots) - 1;
inline bool IsLit(Board b, int slot) {
  return (b >> (slot - 1)) & 1u;
}
Board WithLit(Board b, int slot, bool lit);

enum class Op { kPlus, kMinus, kNone };

// What the check makes of a board, and the developer log lines it writes on the way.
struct Verdict {
  bool right = false;
  std::array<int, kCells> values{};  // -1 for an unreadable cell
  Op op = Op::kNone;
  std::vector<std::string> log;
};
Verdict Judge(Board b);
// Judge(b).right, without the log.
bool IsRight(Board b);
// "9 + 2 = 8"; "?" stands for an unreadable cell or a missing operator.
std::string EquationText(Board b);

// A type-1 level record: "1,limit,k,k,..." with the list positions k (0 to 22) of the
// matchsticks that start hidden.
struct MatchLevel {
  int limit = 1;
  std::vector<int> hidden;
};
// Throws shell::RecordError naming the field when one is missing, does not parse or hides a
// position outside 0 to 22.
MatchLevel ReadLevel(const shell::LevelRecord& record);
// The starting board: every slot lit except those of the hidden positions.
Board StartBoard(const MatchLevel& level);

// One move: the lit matchstick at slot `from` goes into the empty slot `to` of the same
// orientation, and the empty slot takes its place.
struct Move {
  int from = 0, to = 0;
  bool operator==(const Move&) const = default;
};
std::vector<Move> LegalMoves(Board b);
Board Apply(Board b, Move m);

// Fewest moves that make the board a right equation, breadth-first up to maxMoves; the moves
// found, or nothing when no right board lies within maxMoves. An already right board needs none.
std::optional<std::vector<Move>> Solve(Board start, int maxMoves);

// Every cell reads a number of the digit table and the operator has its bar: the board shows an
// equation, right or wrong.
bool Readable(Board b);

// How far a board is from right: the fewest moves that fix it and how many distinct right
// boards lie at exactly that many moves. moves is -1 (and count 0) when none lies within
// maxMoves; an already right board has moves 0 and count 1.
struct Fixes {
  int moves = -1;
  int count = 0;
};
Fixes CountFixes(Board start, int maxMoves);

// The moves made on a level, for undo; a win seals it.
using MoveHistory = plat::UndoHistory<Move>;

// Generated equations. A grade asks for a fix of exactly `moves` moves and a number of
// distinct fixes in [minFixes, maxFixes]: more ways to a right equation is easier to find.
struct GradeBand {
  const char* name;
  const char* meaning;
  int moves;
  int minFixes, maxFixes;
};
inline constexpr GradeBand kGradeBands[] = {
    {"Easy", "One move fixes it", 1, 1, 99},
    {"Medium", "Two moves fix it", 2, 1, 99},
    {"Hard", "Three moves fix it, in more than one way", 3, 2, 99},
    {"Expert", "Three moves fix it, in one way only", 3, 1, 1},
};
inline constexpr int kGradeCount = static_cast<int>(std::size(kGradeBands));

// A type-1 record "1,moves,hidden..." of a false equation that reads correctly and whose
// fewest-move fix is in the grade's band; the same seed and grade give the same record. A grade
// out of range is taken as the nearest one.
std::string Generate(uint64_t seed, int grade);

}  // namespace matchsticks
