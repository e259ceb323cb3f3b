#include "puzzles/sudoku/rules.h"

namespace sudoku {

const GroupTables& Groups() {
  static const GroupTables tables = [] {
    GroupTables t{};
    std::array<int, kSide> fillH{}, fillV{}, fillS{};
    for (int k = 0; k < kCells; ++k) {
      int i = RowOf(k), j = ColOf(k), b = BoxOf(k);
      t.hor[i][fillH[i]++] = k;
      t.ver[j][fillV[j]++] = k;
      t.squares[b][fillS[b]++] = k;
    }
    return t;
  }();
  return tables;
}

DigitList GridFiller::Allowed(int c) const {
  const GroupTables& g = Groups();
  unsigned seen = 0;
  auto collect = [&](const Group& group) {
    for (int k : group)
      if (k != c && nums[k] >= 1 && nums[k] <= kSide) seen |= 1u << nums[k];
  };
  collect(g.hor[RowOf(c)]);
  collect(g.ver[ColOf(c)]);
  collect(g.squares[BoxOf(c)]);
  DigitList w;
  for (int d = 1; d <= kSide; ++d)
    if (!(seen & (1u << d))) w.AddOnce(d);
  return w;
}

int GridFiller::DeadEnd(int h) {
  ++deadEnds;
  int r = returnN;
  // Cell 0 is never a place to step back to: reaching it means starting over.
  while (r < h) {
    int p = h - r;
    if (passlist[p].size() < listnum[p].size()) {
      for (int k = p + 1; k <= h; ++k) ClearCell(k);
      returnN = 1;
      ++backtracks;
      return p;
    }
    returnN = ++r;
  }
  for (int k = 0; k <= h; ++k) ClearCell(k);
  returnN = 1;
  ++restarts;
  return 0;
}

bool GroupComplete(const Grid& g, const Group& cells) {
  unsigned left = 0x3FE;  // digits 1..9
  for (int k : cells)
    if (g[k] >= 1 && g[k] <= kSide) left &= ~(1u << g[k]);
  return left == 0;
}

Verdict Judge(const Grid& g, const std::vector<int>& blanks) {
  if (blanks.empty()) return Verdict::kNone;
  const GroupTables& t = Groups();
  for (int c : blanks) {
    if (c < 0 || c >= kCells) return Verdict::kWrong;
    if (!GroupComplete(g, t.hor[RowOf(c)]) || !GroupComplete(g, t.ver[ColOf(c)]) ||
        !GroupComplete(g, t.squares[BoxOf(c)]))
      return Verdict::kWrong;
  }
  return Verdict::kRight;
}

bool IsValidSolution(const Grid& g) {
  std::array<unsigned, kSide> rows{}, cols{}, boxes{};
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      int v = g[i * kSide + j];
      if (v < 1 || v > kSide) return false;
      unsigned bit = 1u << v;
      int b = (i / 3) * 3 + j / 3;
      if ((rows[i] | cols[j] | boxes[b]) & bit) return false;
      rows[i] |= bit;
      cols[j] |= bit;
      boxes[b] |= bit;
    }
  return true;
}

}  // namespace sudoku
