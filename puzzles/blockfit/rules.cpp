#include "puzzles/blockfit/rules.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <stdexcept>

#include "shell/level_record.h"

namespace blockfit {

int TemplateOthers(int family) {
  return family >= 4 ? 4 : 3;
}

PieceCode ParsePieceCode(const std::string& code) {
  if (code.size() < 2 || code.size() > 3 ||
      !std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    throw std::invalid_argument("piece code '" + code + "' is not two or three digits");
  PieceCode p;
  p.c = code[0] - '0';
  p.d = code[1] - '0';
  p.f = code.size() >= 3 ? code[2] - '0' : 1;
  if (p.c >= kFamilies)
    throw std::invalid_argument("piece code '" + code + "': there is no piece family " +
                                std::to_string(p.c));
  return p;
}

namespace {
// One orientation of a family: its other cells as offsets from the anchor, and whether they
// are placed at set-up. A count of 0 marks an orientation the family does not have.
struct Orientation {
  int count = 0;
  std::array<Offset, 4> others{};
  bool laidOut = true;
};
using Orientations = std::array<Orientation, 4>;  // orientations 1 to 4

// Families 0 and 1 keep the template's own layout upright.
constexpr std::array<Orientations, kFamilies> kShapes = {{
    {{{3, {{{0, 1}, {0, 2}, {0, 3}}}, false}, {3, {{{-1, 0}, {1, 0}, {2, 0}}}}}},
    {{{3, {{{0, 1}, {1, 0}, {1, 1}}}, false}}},
    {{{3, {{{0, 1}, {1, 0}, {2, 0}}}},
      {3, {{{1, 0}, {0, -1}, {0, -2}}}},
      {3, {{{0, -1}, {-1, 0}, {-2, 0}}}},
      {3, {{{-1, 0}, {0, 1}, {0, 2}}}}}},
    {{{3, {{{1, 0}, {1, 1}, {2, 0}}}},
      {3, {{{0, 1}, {1, 1}, {0, 2}}}},
      {3, {{{0, 1}, {-1, 1}, {1, 1}}}},
      {3, {{{0, 1}, {-1, 1}, {0, 2}}}}}},
    {{{4, {{{-1, 0}, {1, 0}, {0, 1}, {0, 2}}}},
      {4, {{{2, 1}, {1, 1}, {0, 1}, {0, 2}}}},
      {4, {{{-1, 2}, {1, 2}, {0, 1}, {0, 2}}}},
      {4, {{{-1, 1}, {-2, 1}, {0, 1}, {0, 2}}}}}},
    {{{4, {{{1, 0}, {2, 0}, {0, 1}, {0, 2}}}},
      {4, {{{0, 1}, {0, 2}, {1, 2}, {2, 2}}}},
      {4, {{{0, 1}, {0, 2}, {-1, 2}, {-2, 2}}}},
      {4, {{{0, 1}, {0, 2}, {-1, 0}, {-2, 0}}}}}},
}};

// Family 2 mirrored (any mirror choice but 1): the first cell sits two further out.
constexpr Orientations kFamily2Mirrored = {{
    {3, {{{2, 1}, {1, 0}, {2, 0}}}},
    {3, {{{1, -2}, {0, -1}, {0, -2}}}},
    {3, {{{-2, -1}, {-1, 0}, {-2, 0}}}},
    {3, {{{-1, 2}, {0, 1}, {0, 2}}}},
}};
}  // namespace

Shape ShapeOf(const PieceCode& p) {
  const Orientation* o = nullptr;
  if (p.c >= 0 && p.c < kFamilies && p.d >= 1 && p.d <= 4) {
    const Orientations& family = p.c == 2 && p.f != 1 ? kFamily2Mirrored : kShapes[size_t(p.c)];
    o = &family[size_t(p.d - 1)];
  }
  if (!o || o->count == 0)
    throw std::invalid_argument("piece family " + std::to_string(p.c) + " has no orientation " +
                                std::to_string(p.d));
  Shape s;
  s.others.assign(o->others.begin(), o->others.begin() + o->count);
  s.laidOut = o->laidOut;
  return s;
}

std::vector<int> Board::Visible() const {
  std::set<int> hid(hidden.begin(), hidden.end());
  std::vector<int> out;
  for (int i = 0; i < cells(); ++i)
    if (!hid.count(i)) out.push_back(i);
  return out;
}

Board ParseBoard(int ver, int hor, const std::string& mergeO, const std::string& hides) {
  if (ver < 1 || ver > kMaxColumns)
    throw FieldError(1, "a board of " + std::to_string(ver) + " columns (1 to " +
                            std::to_string(kMaxColumns) + ")");
  if (hor < 1 || hor > kMaxRows)
    throw FieldError(
        2, "a board of " + std::to_string(hor) + " rows (1 to " + std::to_string(kMaxRows) + ")");
  Board b;
  b.ver = ver;
  b.hor = hor;
  for (const std::string& code : shell::Split(mergeO, '/')) {
    try {
      PieceCode p = ParsePieceCode(code);
      b.shapes.push_back(ShapeOf(p));
      b.pieces.push_back(p);
      b.codes.push_back(code);
    } catch (const std::invalid_argument& e) {
      throw FieldError(3, e.what());
    }
  }
  for (const std::string& t : shell::Split(hides, '/')) {
    int i = -1;
    try {
      i = shell::ParseInt(t);
    } catch (const std::invalid_argument&) {
      throw FieldError(4, "hidden cell '" + t + "' is not a number");
    }
    if (i < 0 || i >= b.cells())
      throw FieldError(
          4, "hidden cell " + t + " is not on a board of " + std::to_string(b.cells()) + " cells");
    b.hidden.push_back(i);
  }
  return b;
}

std::optional<std::vector<int>> WantedCells(int anchor, const std::vector<Offset>& others, int ver,
                                            int hor) {
  if (ver < 1 || anchor < 0 || anchor >= ver * hor) return std::nullopt;
  const int row = anchor / ver, col = anchor % ver;
  std::vector<int> out{anchor};
  for (const Offset& o : others) {
    const int c = col + o.dx, r = row - o.dy;
    if (c < 0 || c >= ver || r < 0 || r >= hor) return std::nullopt;
    out.push_back(anchor + o.dx - ver * o.dy);
  }
  return out;
}

Extent ExtentOf(const std::vector<Offset>& others) {
  Extent e;
  for (const Offset& o : others) {
    e.minX = std::min(e.minX, o.dx);
    e.maxX = std::max(e.maxX, o.dx);
    e.minY = std::min(e.minY, o.dy);
    e.maxY = std::max(e.maxY, o.dy);
  }
  return e;
}

std::optional<std::vector<int>> SolveCover(const Board& board) {
  return SolveCover(board, {});
}

std::optional<std::vector<int>> SolveCover(const Board& board,
                                           const std::vector<std::vector<int>>& placedCells) {
  const int n = board.cells();
  std::vector<char> free(static_cast<size_t>(n), 0);
  int left = 0;
  for (int i : board.Visible()) free[static_cast<size_t>(i)] = 1, ++left;
  const size_t pieces = board.shapes.size();
  std::vector<int> anchors(pieces, -1);
  int already = 0;
  for (size_t p = 0; p < placedCells.size() && p < pieces; ++p) {
    if (placedCells[p].empty()) continue;
    for (int i : placedCells[p]) {
      if (i < 0 || i >= n || !free[static_cast<size_t>(i)]) return std::nullopt;
      free[static_cast<size_t>(i)] = 0;
      --left;
    }
    anchors[p] = placedCells[p].front();
    ++already;
  }

  // The first free cell has to be covered by some piece; try every unused piece with every one
  // of its cells on it. Pieces of the same code are interchangeable, so only the first unused
  // one of a code is tried.
  std::function<bool(int)> solve = [&](int placed) {
    if (left == 0) return static_cast<size_t>(placed) == pieces;
    if (static_cast<size_t>(placed) == pieces) return false;
    int first = 0;
    while (!free[static_cast<size_t>(first)]) ++first;
    std::set<std::string> triedCodes;
    for (size_t p = 0; p < pieces; ++p) {
      if (anchors[p] >= 0 || !triedCodes.insert(board.codes[p]).second) continue;
      const std::vector<Offset>& others = board.shapes[p].others;
      std::vector<Offset> cells{{0, 0}};
      cells.insert(cells.end(), others.begin(), others.end());
      for (const Offset& on : cells) {
        // Anchor such that the cell `on` lands on `first`.
        const int col = first % board.ver - on.dx, row = first / board.ver + on.dy;
        if (col < 0 || col >= board.ver || row < 0 || row >= board.hor) continue;
        auto want = WantedCells(row * board.ver + col, others, board.ver, board.hor);
        if (!want || !std::all_of(want->begin(), want->end(),
                                  [&](int i) { return free[static_cast<size_t>(i)] != 0; }))
          continue;
        for (int i : *want) free[static_cast<size_t>(i)] = 0;
        left -= static_cast<int>(want->size());
        anchors[p] = row * board.ver + col;
        if (solve(placed + 1)) return true;
        anchors[p] = -1;
        left += static_cast<int>(want->size());
        for (int i : *want) free[static_cast<size_t>(i)] = 1;
      }
    }
    return false;
  };
  if (!solve(already)) return std::nullopt;
  return anchors;
}

FitHint NextPiece(const Board& board, const std::vector<std::vector<int>>& placed) {
  auto isPlaced = [&placed](size_t k) { return k < placed.size() && !placed[k].empty(); };
  if (auto cover = SolveCover(board, placed)) {
    for (size_t k = 0; k < cover->size(); ++k)
      if (!isPlaced(k)) return {FitHint::What::kPlace, static_cast<int>(k), (*cover)[k]};
    return {};  // every piece is down: the board is covered
  }
  const std::optional<std::vector<int>> fresh = SolveCover(board);
  if (!fresh) return {};
  for (size_t k = 0; k < placed.size(); ++k) {
    if (!isPlaced(k)) continue;
    std::vector<std::vector<int>> without = placed;
    without[k].clear();
    if (SolveCover(board, without)) return {FitHint::What::kTakeBack, static_cast<int>(k), -1};
  }
  // More than one piece is in the way: the first that stands where no piece of its code stands
  // in the empty board's cover.
  for (size_t k = 0; k < placed.size(); ++k) {
    if (!isPlaced(k)) continue;
    bool matches = false;
    for (size_t j = 0; j < fresh->size() && !matches; ++j)
      matches = board.codes[j] == board.codes[k] && (*fresh)[j] == placed[k].front();
    if (!matches) return {FitHint::What::kTakeBack, static_cast<int>(k), -1};
  }
  return {};
}

}  // namespace blockfit
