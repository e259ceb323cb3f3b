// Sudoku rules as plain functions over a 9x9 value grid: the group tables, the backtracking
// generator, the choice of blank cells, the judge, a solution counter, a logic solver that
// grades puzzles and finds the next step, and the graded puzzle generator. Nothing here needs a
// scene.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class PortableRandom;
}

namespace sudoku {

inline constexpr int kSide = 9;
inline constexpr int kCells = 81;

// Cell k = 9 * row + column.
constexpr int RowOf(int k) {
  return k / kSide;
}
constexpr int ColOf(int k) {
  return k % kSide;
}
constexpr int BoxOf(int k) {
  return 3 * (RowOf(k) / 3) + ColOf(k) / 3;
}

using Group = std::array<int, kSide>;  // the nine cell numbers of a row, a column or a box
struct GroupTables {
  std::array<Group, kSide> hor;      // rows 0..8
  std::array<Group, kSide> ver;      // columns 0..8
  std::array<Group, kSide> squares;  // boxes 0..8, three to a band, row by row
};
const GroupTables& Groups();

// Values shown in the cells; 0 (or less) is an empty cell.
using Grid = std::array<int, kCells>;

// A short list of digits in the order they were added; holds at most nine.
class DigitList {
 public:
  int size() const { return n_; }
  bool empty() const { return n_ == 0; }
  int operator[](int i) const { return v_[i]; }
  bool Contains(int d) const {
    for (int i = 0; i < n_; ++i)
      if (v_[i] == d) return true;
    return false;
  }
  // Appends d unless the list already holds it.
  void AddOnce(int d) {
    if (n_ < kSide && !Contains(d)) v_[n_++] = static_cast<int8_t>(d);
  }
  // Removes the first d, keeping the order of the rest.
  void Remove(int d) {
    for (int i = 0; i < n_; ++i)
      if (v_[i] == d) {
        for (int j = i + 1; j < n_; ++j) v_[j - 1] = v_[j];
        --n_;
        return;
      }
  }
  void Clear() { n_ = 0; }

 private:
  std::array<int8_t, kSide> v_{};
  int n_ = 0;
};

// The backtracking generator. Every cell keeps the values it has tried (`passlist`) and the
// values that were allowed when it was first filled (`listnum`); a dead end steps back to the
// nearest earlier cell with untried values, or starts over when there is none.
class GridFiller {
 public:
  // Fills every cell; `rng.Range(a, b)` must give a uniform integer in [a, b).
  template <class Rng>
  void Fill(Rng& rng);

  Grid nums{};
  std::array<DigitList, kCells> passlist;
  std::array<DigitList, kCells> listnum;
  int returnN = 1;
  // How the last fill went: dead ends met, steps back, fresh starts.
  int deadEnds = 0, backtracks = 0, restarts = 0;

  // No value left for cell h: steps back to the nearest earlier cell that has untried values,
  // clearing the cells after it, or clears everything up to h to start over. Returns the cell
  // the fill goes on at.
  int DeadEnd(int h);

 private:
  // The values cell c may take from its row, column and box right now, ascending.
  DigitList Allowed(int c) const;
  void ClearCell(int k) {
    passlist[k].Clear();
    listnum[k].Clear();
    nums[k] = 0;
  }
};

// A full valid grid drawn from rng.
template <class Rng>
Grid GenerateGrid(Rng& rng) {
  GridFiller f;
  f.Fill(rng);
  return f.nums;
}

// Distinct cells drawn uniformly, in the order drawn; none for limit < 1, all 81 at most.
template <class Rng>
std::vector<int> PickBlanks(int limit, Rng& rng) {
  std::vector<int> picked;
  if (limit < 1) return picked;
  if (limit > kCells) limit = kCells;
  std::vector<int> pool(kCells);
  for (int k = 0; k < kCells; ++k) pool[k] = k;
  for (int n = 0; n < limit; ++n) {
    int idx = rng.Range(0, static_cast<int>(pool.size()));
    picked.push_back(pool[idx]);
    pool.erase(pool.begin() + idx);
  }
  return picked;
}

// True when the nine cells hold each of 1 to 9.
bool GroupComplete(const Grid& g, const Group& cells);

enum class Verdict { kNone, kRight, kWrong };
// The OK button's judgement: every row, column and box holding one of `blanks` must be complete.
// No blank cells: nothing to judge.
Verdict Judge(const Grid& g, const std::vector<int>& blanks);

// An independent check that g is a finished sudoku: 1 to 9 in every cell, no digit twice in
// any row, column or box. Uses bit masks, not the group tables above.
bool IsValidSolution(const Grid& g);

// The cells that hold a digit some other cell of the same row, column or box also holds,
// ascending: what a wrong answer shows. Empty cells never clash.
std::vector<int> ClashingCells(const Grid& g);

// The three groups of a cell, as indices into one list of all 27: rows 0..8, columns 9..17,
// boxes 18..26.
inline constexpr int kGroups = 27;
const Group& GroupCells(int group);

// ---- Solving ----

// How many ways the empty cells (0) can be filled, counting no further than `limit`. Givens that
// already repeat a digit give 0.
int CountSolutions(const Grid& g, int limit);
// One completion of g, when there is one.
bool SolveAny(const Grid& g, Grid& out);

// The logic solver's techniques, easiest first, each with the level it belongs to: 0 singles,
// 1 locked candidates and pairs, 2 triples and the X-wing. kGuess stands for anything past them.
enum class Technique : int8_t {
  kFullHouse,     // the last empty cell of a group
  kHiddenSingle,  // the only cell of a group that can take a digit
  kNakedSingle,   // a cell that can take one digit only
  kLockedCandidates,
  kNakedPair,
  kHiddenPair,
  kNakedTriple,
  kHiddenTriple,
  kXWing,
  kGuess,
};
int LevelOf(Technique t);
inline constexpr int kTopLogicLevel = 2;

struct Rating {
  bool solved = false;  // the techniques up to the level asked fill every cell
  int level = 0;        // the hardest level they needed
};
// Solves g with the techniques of `maxLevel` and below. A grid it solves has exactly one
// solution; one it cannot may have one, none or many.
Rating RateLogic(const Grid& g, int maxLevel = kTopLogicLevel);

// One step from the board as it stands: a cell to fill (or, when the board has gone wrong, a
// digit of the player's to take back) and the cells that show why.
struct Hint {
  int cell = -1;  // -1: nothing to do, every cell is filled
  int digit = 0;  // what goes in the cell; 0 means empty it
  Technique why = Technique::kNakedSingle;
  std::vector<int> lit;  // the row, column or box (or all three) that make the step plain
};
// `givens` are the cells the player cannot change; `board` is what the cells show now. The
// step is the easiest single the logic solver reaches (eliminating with the harder techniques
// on the way when no single shows); past them, a cell of a completion. When no completion keeps
// the player's digits, the step takes back one of them: a repeated one first.
Hint NextStep(const Grid& givens, const Grid& board);

// ---- Graded puzzles ----

inline constexpr int kGradeCount = 4;  // Easy, Medium, Hard, Expert
struct GivensBand {
  int least, most;
};
// How many givens a puzzle of the grade keeps.
GivensBand BandOf(int grade);
// A puzzle with exactly one solution whose hardest needed technique is of the grade's level
// (Expert: beyond the logic solver's techniques), in the grade's band of givens. A pure
// function of its arguments, the same on every platform; a grade outside 0..3 is taken as the
// nearest one. Hard ones are drawn from HardCatalogue() and rearranged.
Grid GeneratePuzzle(uint64_t seed, int grade);
// The search behind it: blank the cells of a fresh grid in a random order while the puzzle stays
// unique, until one of the grade turns up. Any grade; slow for Hard.
Grid SearchPuzzle(uint64_t seed, int grade);
// The same puzzle in another guise: digits renamed, bands, stacks and the lines within them
// shuffled, perhaps turned over its diagonal. Solutions, uniqueness and the techniques needed
// all carry over.
Grid Rearranged(const Grid& g, plat::PortableRandom& rng);
// Hard puzzles found by SearchPuzzle, each in the Hard band.
const std::vector<Grid>& HardCatalogue();
// The puzzle as a level record of the given type: the type, the blank count, then the 81 givens
// (0 for a blank).
std::string PuzzleRecord(int type, const Grid& givens);

// ---- template bodies ----

template <class Rng>
void GridFiller::Fill(Rng& rng) {
  deadEnds = backtracks = restarts = 0;
  returnN = 1;
  int h = 0;
  while (h < kCells) {
    nums[h] = 0;
    // First visit: a fresh list of what the groups allow. Revisit: the cell's own candidate
    // list, which loses the tried values for good below.
    bool first = listnum[h].empty();
    DigitList fresh;
    if (first) fresh = Allowed(h);
    DigitList& w = first ? fresh : listnum[h];
    const DigitList& tried = passlist[h];
    for (int i = 0; i < tried.size(); ++i) w.Remove(tried[i]);
    if (w.empty()) {
      h = DeadEnd(h);
      continue;
    }
    int v = w[rng.Range(0, w.size())];
    nums[h] = v;
    passlist[h].AddOnce(v);
    if (first)
      for (int i = 0; i < w.size(); ++i) listnum[h].AddOnce(w[i]);
    ++h;
  }
}

}  // namespace sudoku
