#include "puzzles/sudoku/rules.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "platform/random.h"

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

// ---- Solving ----

namespace {

using Mask = uint16_t;  // bit d set: digit d (1..9)
constexpr Mask kAllDigits = 0x3FE;

int Count(unsigned m) {
  return std::popcount(m);
}
int Lowest(unsigned m) {
  return std::countr_zero(m);
}

struct Layout {
  std::array<Group, kGroups> cells;               // rows, columns, boxes
  std::array<std::array<int, 3>, kCells> of;      // the three groups of each cell
  std::array<std::array<int, 20>, kCells> peers;  // the other cells those groups hold
};

const Layout& Cells() {
  static const Layout layout = [] {
    Layout l{};
    const GroupTables& t = Groups();
    for (int n = 0; n < kSide; ++n) {
      l.cells[n] = t.hor[n];
      l.cells[kSide + n] = t.ver[n];
      l.cells[2 * kSide + n] = t.squares[n];
    }
    for (int k = 0; k < kCells; ++k) {
      l.of[k] = {RowOf(k), kSide + ColOf(k), 2 * kSide + BoxOf(k)};
      int n = 0;
      for (int o = 0; o < kCells; ++o)
        if (o != k && (RowOf(o) == RowOf(k) || ColOf(o) == ColOf(k) || BoxOf(o) == BoxOf(k)))
          l.peers[k][n++] = o;
    }
    return l;
  }();
  return layout;
}

// A grid with the candidates of its empty cells.
struct Board {
  Grid v{};
  std::array<Mask, kCells> cand{};
  int empty = 0;

  // False when two givens repeat a digit in a group.
  bool Load(const Grid& g) {
    std::array<Mask, kGroups> used{};
    const Layout& l = Cells();
    empty = 0;
    for (int k = 0; k < kCells; ++k) {
      int d = g[k] >= 1 && g[k] <= kSide ? g[k] : 0;
      v[k] = d;
      cand[k] = 0;
      if (d == 0) {
        ++empty;
        continue;
      }
      for (int grp : l.of[k]) {
        if (used[grp] & (1u << d)) return false;
        used[grp] |= static_cast<Mask>(1u << d);
      }
    }
    for (int k = 0; k < kCells; ++k)
      if (v[k] == 0) {
        const auto& of = l.of[k];
        cand[k] = kAllDigits & ~(used[of[0]] | used[of[1]] | used[of[2]]);
      }
    return true;
  }
  void Place(int k, int d) {
    v[k] = d;
    cand[k] = 0;
    --empty;
    Mask keep = static_cast<Mask>(~(1u << d));
    for (int p : Cells().peers[k]) cand[p] &= keep;
  }
  // Takes the digits of m from cell k; true when it had any.
  bool Remove(int k, Mask m) {
    if (!(cand[k] & m)) return false;
    cand[k] &= static_cast<Mask>(~m);
    return true;
  }
};

// Places every naked and hidden single in view; the count placed, or -1 when the board has a
// cell with no candidate or a group with nowhere for a digit.
int PlaceSingles(Board& b) {
  int placed = 0;
  for (int k = 0; k < kCells; ++k) {
    if (b.v[k] != 0) continue;
    if (b.cand[k] == 0) return -1;
    if (Count(b.cand[k]) == 1) {
      b.Place(k, Lowest(b.cand[k]));
      ++placed;
    }
  }
  for (const Group& grp : Cells().cells) {
    Mask once = 0, twice = 0, done = 0;
    for (int k : grp) {
      if (b.v[k] != 0) done |= static_cast<Mask>(1u << b.v[k]);
      twice |= once & b.cand[k];
      once |= b.cand[k];
    }
    if ((once | done) != kAllDigits) return -1;
    for (Mask hidden = once & ~twice & ~done; hidden; hidden &= hidden - 1) {
      int d = Lowest(hidden);
      for (int k : grp)
        if (b.cand[k] & (1u << d)) {
          b.Place(k, d);
          ++placed;
          break;
        }
    }
  }
  return placed;
}

// A digit confined to one line within a box leaves the rest of the line; a digit confined to one
// box within a line leaves the rest of the box.
bool LockedCandidates(Board& b) {
  const Layout& l = Cells();
  bool progress = false;
  for (int grp = 0; grp < kGroups; ++grp) {
    for (int d = 1; d <= kSide; ++d) {
      Mask bit = static_cast<Mask>(1u << d);
      // The other groups every cell of grp holding d shares: for a box its row or column, for
      // a line its box.
      int shared[3] = {-1, -1, -1};
      bool first = true, any = false;
      for (int k : l.cells[grp]) {
        if (!(b.cand[k] & bit)) continue;
        any = true;
        for (int n = 0; n < 3; ++n) {
          int o = l.of[k][n];
          if (first)
            shared[n] = o;
          else if (shared[n] != o)
            shared[n] = -1;
        }
        first = false;
      }
      if (!any) continue;
      for (int o : shared) {
        if (o < 0 || o == grp || (grp < 2 * kSide && o < 2 * kSide)) continue;
        for (int k : l.cells[o]) {
          const auto& of = l.of[k];
          if (of[0] != grp && of[1] != grp && of[2] != grp) progress |= b.Remove(k, bit);
        }
      }
      if (progress) return true;
    }
  }
  return false;
}

// n cells of a group whose candidates together are n digits: those digits leave the group's
// other cells.
bool NakedSubset(Board& b, int n) {
  for (const Group& grp : Cells().cells) {
    int open[kSide], m = 0;
    for (int i = 0; i < kSide; ++i)
      if (b.v[grp[i]] == 0 && Count(b.cand[grp[i]]) <= n) open[m++] = i;
    if (m < n) continue;
    // `chosen` holds the subset's places within the group, one bit each.
    auto tryUnion = [&](Mask u, unsigned chosen) {
      if (Count(u) != n) return false;
      bool progress = false;
      for (int i = 0; i < kSide; ++i)
        if (b.v[grp[i]] == 0 && !(chosen & (1u << i))) progress |= b.Remove(grp[i], u);
      return progress;
    };
    for (int x = 0; x < m; ++x)
      for (int y = x + 1; y < m; ++y) {
        Mask u2 = b.cand[grp[open[x]]] | b.cand[grp[open[y]]];
        unsigned c2 = (1u << open[x]) | (1u << open[y]);
        if (n == 2) {
          if (tryUnion(u2, c2)) return true;
          continue;
        }
        for (int z = y + 1; z < m; ++z)
          if (tryUnion(u2 | b.cand[grp[open[z]]], c2 | (1u << open[z]))) return true;
      }
  }
  return false;
}

// n digits of a group that only n cells can take: those cells take nothing else.
bool HiddenSubset(Board& b, int n) {
  for (const Group& grp : Cells().cells) {
    std::array<unsigned, kSide + 1> where{};  // bit i: cell grp[i] can take the digit
    int digits[kSide], m = 0;
    for (int i = 0; i < kSide; ++i)
      for (Mask c = b.cand[grp[i]]; c; c &= c - 1) where[Lowest(c)] |= 1u << i;
    for (int d = 1; d <= kSide; ++d)
      if (Count(where[d]) >= 2 && Count(where[d]) <= n) digits[m++] = d;
    auto tryDigits = [&](unsigned cells, Mask keep) {
      if (Count(cells) != n) return false;
      bool progress = false;
      for (int i = 0; i < kSide; ++i)
        if (cells & (1u << i)) progress |= b.Remove(grp[i], static_cast<Mask>(~keep & kAllDigits));
      return progress;
    };
    for (int x = 0; x < m; ++x)
      for (int y = x + 1; y < m; ++y) {
        unsigned c2 = where[digits[x]] | where[digits[y]];
        Mask k2 = static_cast<Mask>((1u << digits[x]) | (1u << digits[y]));
        if (n == 2) {
          if (tryDigits(c2, k2)) return true;
          continue;
        }
        for (int z = y + 1; z < m; ++z)
          if (tryDigits(c2 | where[digits[z]], static_cast<Mask>(k2 | (1u << digits[z]))))
            return true;
      }
  }
  return false;
}

// A digit with two places in each of two rows, in the same two columns: it leaves those columns
// elsewhere. And the same with rows and columns swapped.
bool XWing(Board& b) {
  for (int d = 1; d <= kSide; ++d) {
    Mask bit = static_cast<Mask>(1u << d);
    for (int byRow = 0; byRow < 2; ++byRow) {
      auto cell = [byRow](int line, int across) {
        return byRow ? kSide * line + across : kSide * across + line;
      };
      std::array<unsigned, kSide> at{};
      for (int line = 0; line < kSide; ++line)
        for (int a = 0; a < kSide; ++a)
          if (b.cand[cell(line, a)] & bit) at[line] |= 1u << a;
      for (int p = 0; p < kSide; ++p) {
        if (Count(at[p]) != 2) continue;
        for (int q = p + 1; q < kSide; ++q) {
          if (at[q] != at[p]) continue;
          bool progress = false;
          for (unsigned across = at[p]; across; across &= across - 1)
            for (int line = 0; line < kSide; ++line)
              if (line != p && line != q) progress |= b.Remove(cell(line, Lowest(across)), bit);
          if (progress) return true;
        }
      }
    }
  }
  return false;
}

// One elimination of the given level; true when it took a candidate away.
bool Eliminate(Board& b, int level) {
  if (level == 1) return LockedCandidates(b) || NakedSubset(b, 2) || HiddenSubset(b, 2);
  if (level == 2) return NakedSubset(b, 3) || HiddenSubset(b, 3) || XWing(b);
  return false;
}

struct Counter {
  Grid g;
  std::array<Mask, kGroups> used{};
  int limit = 1, found = 0;
  Grid* out = nullptr;

  void Set(int k, int d, bool on) {
    g[k] = on ? d : 0;
    for (int grp : Cells().of[k]) used[grp] ^= static_cast<Mask>(1u << d);
  }
  void Run() {
    const Layout& l = Cells();
    int best = -1, bestCount = kSide + 1;
    Mask bestMask = 0;
    for (int k = 0; k < kCells; ++k) {
      if (g[k] != 0) continue;
      const auto& of = l.of[k];
      Mask m = kAllDigits & ~(used[of[0]] | used[of[1]] | used[of[2]]);
      int c = Count(m);
      if (c == 0) return;
      if (c < bestCount) {
        best = k;
        bestCount = c;
        bestMask = m;
        if (c == 1) break;
      }
    }
    if (best < 0) {
      if (found++ == 0 && out) *out = g;
      return;
    }
    for (Mask m = bestMask; m && found < limit; m &= m - 1) {
      int d = Lowest(m);
      Set(best, d, true);
      Run();
      Set(best, d, false);
    }
  }
};

int Solve(const Grid& g, int limit, Grid* out) {
  Board check;
  if (limit < 1 || !check.Load(g)) return 0;
  Counter c;
  c.g = check.v;
  c.limit = limit;
  c.out = out;
  for (int k = 0; k < kCells; ++k)
    if (c.g[k] != 0)
      for (int grp : Cells().of[k]) c.used[grp] |= static_cast<Mask>(1u << c.g[k]);
  c.Run();
  return c.found;
}

std::vector<int> Members(int group) {
  const Group& g = Cells().cells[group];
  return {g.begin(), g.end()};
}

std::vector<int> RowColumnAndBox(int k) {
  std::vector<int> lit;
  for (int o = 0; o < kCells; ++o)
    if (RowOf(o) == RowOf(k) || ColOf(o) == ColOf(k) || BoxOf(o) == BoxOf(k)) lit.push_back(o);
  return lit;
}

// The easiest single on the board: the last cell of a group, then a digit with one place in a
// box, a row, a column, then a cell with one candidate. Boxes are searched first in each case,
// as a player scans them.
bool EasiestSingle(const Board& b, Hint& h) {
  static constexpr int kBoxesFirst[kGroups] = {18, 19, 20, 21, 22, 23, 24, 25, 26, 0,  1,  2,  3, 4,
                                               5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17};
  const Layout& l = Cells();
  for (int grp : kBoxesFirst) {
    int last = -1, open = 0;
    for (int k : l.cells[grp])
      if (b.v[k] == 0) {
        last = k;
        ++open;
      }
    if (open == 1 && Count(b.cand[last]) == 1) {
      h = {last, Lowest(b.cand[last]), Technique::kFullHouse, Members(grp)};
      return true;
    }
  }
  for (int grp : kBoxesFirst)
    for (int d = 1; d <= kSide; ++d) {
      int at = -1, places = 0;
      for (int k : l.cells[grp])
        if (b.cand[k] & (1u << d)) {
          at = k;
          ++places;
        }
      if (places == 1) {
        h = {at, d, Technique::kHiddenSingle, Members(grp)};
        return true;
      }
    }
  for (int k = 0; k < kCells; ++k)
    if (b.v[k] == 0 && Count(b.cand[k]) == 1) {
      h = {k, Lowest(b.cand[k]), Technique::kNakedSingle, RowColumnAndBox(k)};
      return true;
    }
  return false;
}

}  // namespace

const Group& GroupCells(int group) {
  return Cells().cells[group];
}

std::vector<int> ClashingCells(const Grid& g) {
  std::vector<bool> clash(kCells, false);
  for (const Group& grp : Cells().cells)
    for (int a = 0; a < kSide; ++a)
      for (int c = a + 1; c < kSide; ++c)
        if (g[grp[a]] >= 1 && g[grp[a]] <= kSide && g[grp[a]] == g[grp[c]])
          clash[grp[a]] = clash[grp[c]] = true;
  std::vector<int> out;
  for (int k = 0; k < kCells; ++k)
    if (clash[k]) out.push_back(k);
  return out;
}

int CountSolutions(const Grid& g, int limit) {
  return Solve(g, limit, nullptr);
}

bool SolveAny(const Grid& g, Grid& out) {
  return Solve(g, 1, &out) == 1;
}

int LevelOf(Technique t) {
  switch (t) {
    case Technique::kFullHouse:
    case Technique::kHiddenSingle:
    case Technique::kNakedSingle:
      return 0;
    case Technique::kLockedCandidates:
    case Technique::kNakedPair:
    case Technique::kHiddenPair:
      return 1;
    case Technique::kNakedTriple:
    case Technique::kHiddenTriple:
    case Technique::kXWing:
      return 2;
    case Technique::kGuess:
      break;
  }
  return kTopLogicLevel + 1;
}

Rating RateLogic(const Grid& g, int maxLevel) {
  Board b;
  if (!b.Load(g)) return {false, kTopLogicLevel + 1};
  int level = 0;
  while (b.empty > 0) {
    int placed = PlaceSingles(b);
    if (placed < 0) return {false, kTopLogicLevel + 1};
    if (placed > 0) continue;
    bool progress = false;
    for (int lv = 1; lv <= std::min(maxLevel, kTopLogicLevel) && !progress; ++lv)
      if (Eliminate(b, lv)) {
        progress = true;
        level = std::max(level, lv);
      }
    if (!progress) return {false, kTopLogicLevel + 1};
  }
  return {true, level};
}

Hint NextStep(const Grid& givens, const Grid& board) {
  auto mine = [&](int k) { return givens[k] == 0 && board[k] != 0; };
  // A repeated digit of the player's goes first, lit with the group it repeats in.
  for (int k : ClashingCells(board)) {
    if (!mine(k)) continue;
    for (int grp : Cells().of[k])
      for (int o : Cells().cells[grp])
        if (o != k && board[o] == board[k]) return {k, 0, Technique::kGuess, Members(grp)};
  }
  if (std::find(board.begin(), board.end(), 0) == board.end()) return {};
  Grid completion{};
  if (!SolveAny(board, completion)) {
    // The player's digits admit no completion: take back the first that differs from one of
    // the givens' completions.
    Grid fromGivens{};
    if (SolveAny(givens, fromGivens))
      for (int k = 0; k < kCells; ++k)
        if (mine(k) && board[k] != fromGivens[k])
          return {k, 0, Technique::kGuess, RowColumnAndBox(k)};
    for (int k = 0; k < kCells; ++k)
      if (mine(k)) return {k, 0, Technique::kGuess, RowColumnAndBox(k)};
    return {};
  }
  Board b;
  b.Load(board);
  Hint h;
  for (;;) {
    if (EasiestSingle(b, h)) return h;
    bool progress = false;
    for (int lv = 1; lv <= kTopLogicLevel && !progress; ++lv) progress = Eliminate(b, lv);
    if (!progress) break;
  }
  // Past the techniques: the cell with the fewest candidates, from a completion.
  int best = -1;
  for (int k = 0; k < kCells; ++k)
    if (b.v[k] == 0 && (best < 0 || Count(b.cand[k]) < Count(b.cand[best]))) best = k;
  return {best, completion[best], Technique::kGuess, Members(Cells().of[best][2])};
}

// ---- Graded puzzles ----

GivensBand BandOf(int grade) {
  static constexpr GivensBand kBands[kGradeCount] = {{36, 40}, {30, 35}, {26, 31}, {22, 26}};
  return kBands[std::clamp(grade, 0, kGradeCount - 1)];
}

Grid SearchPuzzle(uint64_t seed, int grade) {
  grade = std::clamp(grade, 0, kGradeCount - 1);
  const bool expert = grade == kGradeCount - 1;
  const GivensBand band = BandOf(grade);
  // Blanking this many cells of a full grid at once leaves a puzzle of singles nearly always;
  // one check for the lot saves a check per cell where nothing is at stake.
  constexpr int kAtOnce = kCells - 44;
  plat::PortableRandom rng(seed);
  for (;;) {
    Grid full = GenerateGrid(rng);
    // Where to stop: Hard at the first one in its band (they are rare), Expert at 24 to 26 (fewer
    // givens come seldom), the others anywhere in their band.
    int target = grade == 2   ? band.most
                 : grade == 3 ? rng.Range(band.most - 2, band.most + 1)
                              : rng.Range(band.least, band.most + 1);
    std::array<int, kCells> order{};
    std::iota(order.begin(), order.end(), 0);
    rng.Shuffle(order.begin(), order.end());
    Grid p = full;
    int start = 0;
    for (int n = 0; n < kAtOnce; ++n) p[order[n]] = 0;
    if (RateLogic(p, 0).solved)
      start = kAtOnce;
    else
      p = full;
    int givens = kCells - start;
    // Then one by one, keeping each blank only while the puzzle stays unique (Easy and Medium:
    // solvable with their own techniques), until it sits in its band and needs its grade's
    // hardest technique.
    for (int n = start; n < kCells; ++n) {
      int k = order[n];
      int keep = p[k];
      p[k] = 0;
      bool unique, matches;
      if (grade >= 2) {
        Rating r = RateLogic(p, kTopLogicLevel);
        unique = r.solved || CountSolutions(p, 2) == 1;
        matches = expert ? !r.solved : r.solved && r.level == grade;
      } else {
        Rating r = RateLogic(p, grade);
        unique = r.solved;
        matches = r.level == grade;
      }
      if (!unique) {
        p[k] = keep;
        continue;
      }
      --givens;
      if (givens <= target && matches) return p;
      if (givens <= band.least) break;
    }
  }
}

Grid Rearranged(const Grid& g, plat::PortableRandom& rng) {
  std::array<int, kSide + 1> digit{};
  std::iota(digit.begin(), digit.end(), 0);
  rng.Shuffle(digit.begin() + 1, digit.end());
  // Bands, then rows within each band; stacks, then columns within each stack.
  auto lines = [&rng] {
    std::array<int, 3> outer{0, 1, 2};
    rng.Shuffle(outer.begin(), outer.end());
    std::array<int, kSide> out{};
    for (int b = 0; b < 3; ++b) {
      std::array<int, 3> inner{0, 1, 2};
      rng.Shuffle(inner.begin(), inner.end());
      for (int n = 0; n < 3; ++n) out[3 * b + n] = 3 * outer[b] + inner[n];
    }
    return out;
  };
  std::array<int, kSide> row = lines(), col = lines();
  bool turn = rng.Range(0, 2) == 1;
  Grid out{};
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      int from = turn ? kSide * col[j] + row[i] : kSide * row[i] + col[j];
      int v = g[from];
      out[kSide * i + j] = v >= 1 && v <= kSide ? digit[v] : 0;
    }
  return out;
}

namespace {
// Hard puzzles turn up in about one search in forty, too slowly to make one on demand; these
// were found by SearchPuzzle (bench/bench_sudoku_tool.cpp catalogue) and each opening draws
// one, rearranged. The tests rate every entry.
constexpr const char* kHardCatalogue[] = {
#include "puzzles/sudoku/hard_catalogue.inc"
};
}  // namespace

const std::vector<Grid>& HardCatalogue() {
  static const std::vector<Grid> grids = [] {
    std::vector<Grid> out;
    for (const char* text : kHardCatalogue) {
      Grid g{};
      for (int k = 0; k < kCells; ++k) g[k] = text[k] - '0';
      out.push_back(g);
    }
    return out;
  }();
  return grids;
}

Grid GeneratePuzzle(uint64_t seed, int grade) {
  grade = std::clamp(grade, 0, kGradeCount - 1);
  if (grade != 2) return SearchPuzzle(seed, grade);
  const std::vector<Grid>& hard = HardCatalogue();
  plat::PortableRandom rng(seed);
  const Grid& base = hard[rng.Range(0, static_cast<int>(hard.size()))];
  return Rearranged(base, rng);
}

std::string PuzzleRecord(int type, const Grid& givens) {
  std::string fields;
  int blanks = 0;
  for (int v : givens) {
    fields += ',' + std::to_string(v);
    blanks += v == 0;
  }
  return std::to_string(type) + ',' + std::to_string(blanks) + fields;
}

}  // namespace sudoku
