// The lights grid's rules, apart from any scene: where each cell of a len x len grid sits, the
// target counts of a pattern, the check, and a solver that works from the counts alone.
//
// A pattern is the (len - 1)^2 lights in row-by-row order, true for lit. Counts list the
// columns first, left to right, then the rows, top to bottom.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/undo_history.h"

namespace lights {

// Grid sizes a record may ask for: a single corner cell up to a board that still fits a phone.
inline constexpr int kMinLen = 1;
inline constexpr int kMaxLen = 10;

enum class CellKind { kCorner, kColumnCount, kRowCount, kLight };

// Cell i of the grid, filled row by row.
struct CellPlace {
  int row = 0, column = 0;
};
CellPlace PlaceOf(int i, int len);
CellKind KindOf(int i, int len);

using Pattern = std::vector<bool>;
using Counts = std::vector<int>;

// One fair coin per light, in light order.
Pattern DrawPattern(int len, plat::Random& random);

// Lit lights per light column, then per light row: 2 * (len - 1) entries.
Counts CountsOf(const Pattern& lit, int len);

// Which target entries the pattern meets right now (a count cell shows its check mark).
std::vector<bool> MetCounts(const Counts& target, const Pattern& lit, int len);

// The check: right when every entry matches, wrong at the first one that does not; a grid
// with no counts at all (len 1) gives neither.
enum class Verdict { kRight, kWrong, kNone };
struct Judgement {
  Verdict verdict = Verdict::kNone;
  int firstMismatch = -1;  // entry that made it wrong
};
Judgement Judge(const Counts& target, const Pattern& lit, int len);

// Some pattern that meets every count, or none when no pattern can. Each row takes its lights
// in the columns that still want the most; that greedy choice finds a pattern whenever one
// exists.
std::optional<Pattern> SolveFromCounts(const Counts& target, int len);

// How many patterns meet every count, counted up to `cap` (2 tells one from many).
int CountPatterns(const Counts& target, int len, int cap);

// Of the patterns that meet every count, one that differs from `lit` in the fewest lamps;
// none when no pattern meets them.
std::optional<Pattern> NearestPattern(const Counts& target, const Pattern& lit, int len);

// The step hint: one lamp to switch on the way from `lit` to the nearest pattern that meets
// the counts, a dark one to light when there is one, else a lit one to put out. None when `lit`
// meets every count already (or nothing can).
struct LampStep {
  int lamp = -1;  // light order
  bool light = true;
};
std::optional<LampStep> NextLamp(const Counts& target, const Pattern& lit, int len);

// Lamps a player has to think about: those whose row and column counts are both neither 0
// nor the whole line (a 0 or a full count settles its lamps at a glance).
int ReasoningCells(const Counts& target, int len);

// The lamps switched on a level, for undo; a win seals it.
using LampHistory = plat::UndoHistory<int>;

// A generated record's trailing field: one '1' (lit) or '0' per lamp, in light order.
std::string PatternText(const Pattern& lit);
// Throws std::invalid_argument unless the text is (len - 1)^2 characters of '0' and '1'.
Pattern ReadPattern(const std::string& text, int len);

// Generated grids. A grade is a size and a range of lamps to reason about; every generated
// grid's counts admit exactly one pattern.
struct GradeBand {
  const char* name;
  const char* meaning;
  int len;
  int minReasoning, maxReasoning;
};
inline constexpr GradeBand kGradeBands[] = {
    {"Easy", "3 by 3 lamps, up to 4 to think about", 4, 2, 4},
    {"Medium", "4 by 4 lamps, 6 to 9 to think about", 5, 6, 9},
    {"Hard", "5 by 5 lamps, 10 to 16 to think about", 6, 10, 16},
    {"Expert", "6 by 6 lamps, 18 or more to think about", 7, 18, 36},
};
inline constexpr int kGradeCount = static_cast<int>(std::size(kGradeBands));

// A type-5 record "5,len,pattern" of the grade; the same seed and grade give the same record.
// A grade out of range is taken as the nearest one.
std::string Generate(uint64_t seed, int grade);

}  // namespace lights
