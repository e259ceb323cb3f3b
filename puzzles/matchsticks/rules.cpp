#include "puzzles/matchsticks/rules.h"

#include <algorithm>
#include <unordered_map>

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
  struct Came {
    Board from;
    Move move;
  };
  std::unordered_map<Board, Came> seen{{start, {start, {}}}};
  auto path = [&](Board end) {
    std::vector<Move> moves;
    for (Board b = end; b != start; b = seen.at(b).from) moves.push_back(seen.at(b).move);
    std::reverse(moves.begin(), moves.end());
    return moves;
  };
  if (IsRight(start)) return std::vector<Move>{};
  std::vector<Board> layer{start};
  for (int depth = 1; depth <= maxMoves && !layer.empty(); ++depth) {
    std::vector<Board> next;
    for (Board b : layer) {
      for (Move m : LegalMoves(b)) {
        Board to = Apply(b, m);
        if (!seen.emplace(to, Came{b, m}).second) continue;
        if (IsRight(to)) return path(to);
        next.push_back(to);
      }
    }
    layer = std::move(next);
  }
  return std::nullopt;
}

}  // namespace matchsticks
