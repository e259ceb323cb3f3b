// Sudoku rules as plain functions over a 9x9 value grid: the group tables, the backtracking
// generator, the choice of blank cells and the judge. Nothing here needs a scene.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
