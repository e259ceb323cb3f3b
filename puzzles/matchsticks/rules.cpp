#include "puzzles/matchsticks/rules.h"

#include <algorithm>
#include <stdexcept>

#include "platform/random.h"

#include "shell/level_record.h"

namespace matchsticks {
namespace {
constexpr uint8_t Set(std::initializer_list<int> segments) {
  uint8_t m = 0;
  for (int s : segments) m = static_cast<uint8_t>(m | (1u << (s - 1)));
  return m;
}

struct Shape {
  uint8_t empty;
  int value;
};

// The only shapes that read as a number; everything else is unreadable.
constexpr std::array<Shape, 12> kShapes{{
    {Set({}), 8},
    {Set({kMiddle}), 0},
    {Set({kUpperRight}), 6},
    {Set({kLowerLeft}), 9},
    {Set({kUpperLeft, kLowerRight}), 2},
    {Set({kUpperLeft, kLowerLeft}), 3},
    {Set({kLowerLeft, kUpperRight}), 5},
    {Set({kLowerLeft, kBottom, kTop}), 4},
    {Set({kBottom, kTop, kMiddle}), 11},
    {Set({kUpperLeft, kLowerLeft, kBottom, kMiddle}), 7},
    {Set({kBottom, kLowerRight, kUpperRight, kTop, kMiddle}), 1},
    {Set({kUpperLeft, kLowerLeft, kBottom, kTop, kMiddle}), 1},
}};

uint8_t EmptySegments(Board b, int cell, std::vector<std::string>* log) {
  uint8_t m = 0;
  for (int s = 1; s <= kSegments; ++s) {
    if (IsLit(b, SlotOf(cell, s))) continue;
    m = static_cast<uint8_t>(m | (1u << (s - 1)));
    if (log) log->push_back(std::to_string(s));
  }
  return m;
}

Op OperatorOf(Board b) {
  if (!IsLit(b, kBarSlot)) return Op::kNone;
  return IsLit(b, kUprightSlot) ? Op::kPlus : Op::kMinus;
}

std::string Equation(const std::array<int, kCells>& v, Op op) {
  auto num = [](int x) { return x < 0 ? std::string("?") : std::to_string(x); };
  const char* sign = op == Op::kPlus ? " + " : op == Op::kMinus ? " - " : " ? ";
  return num(v[0]) + sign + num(v[1]) + " = " + num(v[2]);
}

// A set of boards, one bit each: every board of 23 slots fits in a megabyte, and a look-up is
// one memory read, which keeps a three-move search within a few milliseconds.
class BoardSet {
 public:
  BoardSet() : bits_((kAllLit >> 6) + 1, 0) {}
  // True when b was not in the set before.
  bool Insert(Board b) {
    uint64_t& word = bits_[b >> 6];
    uint64_t bit = uint64_t{1} << (b & 63);
    if (word & bit) return false;
    word |= bit;
    return true;
  }
  bool Has(Board b) const { return (bits_[b >> 6] >> (b & 63)) & 1u; }

 private:
  std::vector<uint64_t> bits_;
};

Board WithCell(Board b, int cell, uint8_t empty) {
  for (int s = 1; s <= kSegments; ++s) b = WithLit(b, SlotOf(cell, s), !((empty >> (s - 1)) & 1u));
  return b;
}

// Every board that reads as an equation, right or wrong: a shape of the digit table in each
// cell and a plus or a minus.
const std::vector<Board>& ReadableBoards() {
  static const std::vector<Board> all = [] {
    std::vector<Board> out;
    for (const Shape& a : kShapes)
      for (const Shape& b : kShapes)
        for (const Shape& c : kShapes)
          for (bool plus : {true, false}) {
            Board board = WithCell(WithCell(WithCell(kAllLit, 0, a.empty), 1, b.empty), 2, c.empty);
            out.push_back(WithLit(board, kUprightSlot, plus));
          }
    return out;
  }();
  return all;
}

const BoardSet& RightBoards() {
  static const BoardSet rights = [] {
    BoardSet set;
    for (Board b : ReadableBoards())
      if (IsRight(b)) set.Insert(b);
    return set;
  }();
  return rights;
}

std::string RecordOf(int moves, Board b) {
  std::string record = "1," + std::to_string(moves);
  for (int slot = 1; slot <= kSlots; ++slot)
    if (!IsLit(b, slot)) record += "," + std::to_string(slot - 1);
  return record;
}
}  // namespace

int CellOf(int slot) {
  return slot >= 1 && slot <= kCells * kSegments ? (slot - 1) / kSegments : -1;
}

int SegmentOf(int slot) {
  return slot - kSegments * CellOf(slot);
}

int SlotOf(int cell, int segment) {
  return kSegments * cell + segment;
}

bool IsUpright(int slot) {
  if (slot == kUprightSlot) return true;
  if (slot == kBarSlot) return false;
  int s = SegmentOf(slot);
  return s == kUpperLeft || s == kLowerLeft || s == kLowerRight || s == kUpperRight;
}

int DigitValue(uint8_t emptySegments) {
  for (const Shape& s : kShapes)
    if (s.empty == emptySegments) return s.value;
  return -1;
}

Board WithLit(Board b, int slot, bool lit) {
  Board bit = 1u << (slot - 1);
  return lit ? (b | bit) : (b & ~bit);
}

Verdict Judge(Board b) {
  Verdict v;
  for (int c = 0; c < kCells; ++c)
    v.values[static_cast<size_t>(c)] = DigitValue(EmptySegments(b, c, &v.log));
  if (std::find(v.values.begin(), v.values.end(), -1) != v.values.end()) {
    v.log.push_back("wrong -1");
    return v;
  }
  v.op = OperatorOf(b);
  if (v.op == Op::kNone) {
    v.log.push_back("wrong |");
    return v;
  }
  v.log.push_back(Equation(v.values, v.op));
  auto [x, y, z] = v.values;
  v.right = v.op == Op::kPlus ? x + y == z : x - y == z;
  return v;
}

bool IsRight(Board b) {
  std::array<int, kCells> v{};
  for (int c = 0; c < kCells; ++c) {
    v[static_cast<size_t>(c)] = DigitValue(EmptySegments(b, c, nullptr));
    if (v[static_cast<size_t>(c)] < 0) return false;
  }
  Op op = OperatorOf(b);
  return op == Op::kPlus ? v[0] + v[1] == v[2] : op == Op::kMinus && v[0] - v[1] == v[2];
}

std::string EquationText(Board b) {
  std::array<int, kCells> values{};
  for (int c = 0; c < kCells; ++c)
    values[static_cast<size_t>(c)] = DigitValue(EmptySegments(b, c, nullptr));
  return Equation(values, OperatorOf(b));
}

MatchLevel ReadLevel(const shell::LevelRecord& record) {
  MatchLevel level;
  level.limit = record.Int(1);
  level.hidden = record.IntsFrom(2);
  for (size_t i = 0; i < level.hidden.size(); ++i) {
    int k = level.hidden[i];
    if (k < 0 || k >= kSlots)
      throw shell::RecordError(i + 2, "field " + std::to_string(i + 2) + ": matchstick " +
                                          std::to_string(k) + " is not one of 0 to 22");
  }
  return level;
}

Board StartBoard(const MatchLevel& level) {
  Board b = kAllLit;
  for (int k : level.hidden) b = WithLit(b, k + 1, false);
  return b;
}

std::vector<Move> LegalMoves(Board b) {
  std::vector<Move> out;
  for (int from = 1; from <= kSlots; ++from) {
    if (!IsLit(b, from)) continue;
    for (int to = 1; to <= kSlots; ++to)
      if (!IsLit(b, to) && IsUpright(to) == IsUpright(from)) out.push_back({from, to});
  }
  return out;
}

Board Apply(Board b, Move m) {
  return WithLit(WithLit(b, m.from, false), m.to, true);
}

std::optional<std::vector<Move>> Solve(Board start, int maxMoves) {
  const BoardSet& rights = RightBoards();
  if (rights.Has(start)) return std::vector<Move>{};
  // The search tree in one array, layer after layer; each board keeps the move that reached it.
  struct Reached {
    Board board;
    int parent;
    Move move;
  };
  std::vector<Reached> tree{{start, -1, {}}};
  auto path = [&](int from, Move last) {
    std::vector<Move> moves{last};
    for (int i = from; tree[static_cast<size_t>(i)].parent >= 0;
         i = tree[static_cast<size_t>(i)].parent)
      moves.push_back(tree[static_cast<size_t>(i)].move);
    std::reverse(moves.begin(), moves.end());
    return moves;
  };
  BoardSet seen;
  seen.Insert(start);
  size_t begin = 0;
  for (int depth = 1; depth <= maxMoves && begin < tree.size(); ++depth) {
    const size_t end = tree.size();
    for (size_t i = begin; i < end; ++i) {
      const Board b = tree[i].board;
      for (Move m : LegalMoves(b)) {
        Board to = Apply(b, m);
        if (!seen.Insert(to)) continue;
        if (rights.Has(to)) return path(static_cast<int>(i), m);
        // The last layer is only looked at, never searched on from.
        if (depth < maxMoves) tree.push_back({to, static_cast<int>(i), m});
      }
    }
    begin = end;
  }
  return std::nullopt;
}

bool Readable(Board b) {
  for (int c = 0; c < kCells; ++c)
    if (DigitValue(EmptySegments(b, c, nullptr)) < 0) return false;
  return OperatorOf(b) != Op::kNone;
}

Fixes CountFixes(Board start, int maxMoves) {
  const BoardSet& rights = RightBoards();
  if (rights.Has(start)) return {0, 1};
  BoardSet seen;
  seen.Insert(start);
  std::vector<Board> layer{start};
  for (int depth = 1; depth <= maxMoves && !layer.empty(); ++depth) {
    std::vector<Board> next;
    int found = 0;
    for (Board b : layer) {
      for (Move m : LegalMoves(b)) {
        Board to = Apply(b, m);
        if (!seen.Insert(to)) continue;
        if (rights.Has(to)) {
          ++found;
        } else if (depth < maxMoves) {
          next.push_back(to);
        }
      }
    }
    if (found > 0) return {depth, found};
    layer = std::move(next);
  }
  return {};
}

std::string Generate(uint64_t seed, int grade) {
  grade = std::clamp(grade, 0, kGradeCount - 1);
  const GradeBand& band = kGradeBands[grade];
  plat::PortableRandom random(seed * kGradeCount + static_cast<uint64_t>(grade));
  const std::vector<Board>& boards = ReadableBoards();
  // Equations drawn at random until one is in the band. Every band holds hundreds of the 3,456
  // readable equations, so this ends after a few dozen draws; the bound only keeps a broken
  // band from hanging the game.
  for (int attempt = 0; attempt < 100000; ++attempt) {
    Board b = boards[static_cast<size_t>(random.Range(0, static_cast<int>(boards.size())))];
    if (IsRight(b)) continue;
    Fixes f = CountFixes(b, band.moves);
    if (f.moves == band.moves && f.count >= band.minFixes && f.count <= band.maxFixes)
      return RecordOf(band.moves, b);
  }
  throw std::logic_error("matchsticks: no equation of grade " + std::string(band.name));
}

}  // namespace matchsticks
