// The lights grid's rules, apart from any scene: where each cell of a len x len grid sits, the
// target counts of a pattern, the check, and a solver that works from the counts alone.
//
// A pattern is the (len - 1)^2 lights in row-by-row order, true for lit. Counts list the
// columns first, left to right, then the rows, top to bottom.
#pragma once

#include <optional>
#include <vector>

#include "platform/random.h"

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

}  // namespace lights
