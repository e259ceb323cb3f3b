#include "puzzles/blockfit/rules.h"

#include <algorithm>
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

Shape ShapeOf(const PieceCode& p) {
  using V = std::vector<Offset>;
  const int h = p.f == 1 ? 0 : 2, l = p.f == 1 ? 0 : -2;
  const int n = TemplateOthers(p.c);
  Shape s;
  s.laidOut = true;
  auto bad = [&]() -> Shape {
    throw std::invalid_argument("piece family " + std::to_string(p.c) + " has no orientation " +
                                std::to_string(p.d));
  };
  switch (p.c) {
    case 0:
      if (p.d == 1) {
        for (int k = 1; k <= n; ++k) s.others.push_back({0, k});
        s.laidOut = false;  // the template is drawn upright
      } else if (p.d == 2) {
        s.others.push_back({-1, 0});
        for (int k = 1; k < n; ++k) s.others.push_back({k, 0});
      } else {
        return bad();
      }
      return s;
    case 1:
      if (p.d != 1) return bad();
      s.others = V{{0, 1}, {1, 0}, {1, 1}};
      s.laidOut = false;
      return s;
    case 2:
      switch (p.d) {
        case 1:
          s.others = V{{h, 1}, {1, 0}, {2, 0}};
          return s;
        case 2:
          s.others = V{{1, l}, {0, -1}, {0, -2}};
          return s;
        case 3:
          s.others = V{{l, -1}, {-1, 0}, {-2, 0}};
          return s;
        case 4:
          s.others = V{{-1, h}, {0, 1}, {0, 2}};
          return s;
        default:
          return bad();
      }
    case 3:
      switch (p.d) {
        case 1:
          s.others = V{{1, 0}, {1, 1}, {2, 0}};
          return s;
        case 2:
          s.others = V{{0, 1}, {1, 1}, {0, 2}};
          return s;
        case 3:
          s.others = V{{0, 1}, {-1, 1}, {1, 1}};
          return s;
        case 4:
          s.others = V{{0, 1}, {-1, 1}, {0, 2}};
          return s;
        default:
          return bad();
      }
    case 4:
      switch (p.d) {
        case 1:
          s.others = V{{-1, 0}, {1, 0}, {0, 1}, {0, 2}};
          return s;
        case 2:
          s.others = V{{2, 1}, {1, 1}, {0, 1}, {0, 2}};
          return s;
        case 3:
          s.others = V{{-1, 2}, {1, 2}, {0, 1}, {0, 2}};
          return s;
        case 4:
          s.others = V{{-1, 1}, {-2, 1}, {0, 1}, {0, 2}};
          return s;
        default:
          return bad();
      }
    case 5:
      switch (p.d) {
        case 1:
          s.others = V{{1, 0}, {2, 0}, {0, 1}, {0, 2}};
          return s;
        case 2:
          s.others = V{{0, 1}, {0, 2}, {1, 2}, {2, 2}};
          return s;
        case 3:
          s.others = V{{0, 1}, {0, 2}, {-1, 2}, {-2, 2}};
          return s;
        case 4:
          s.others = V{{0, 1}, {0, 2}, {-1, 0}, {-2, 0}};
          return s;
        default:
          return bad();
      }
    default:
      return bad();
  }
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
  const int n = board.cells();
  std::vector<char> free(static_cast<size_t>(n), 0);
  int left = 0;
  for (int i : board.Visible()) free[static_cast<size_t>(i)] = 1, ++left;
  const size_t pieces = board.shapes.size();
  std::vector<int> anchors(pieces, -1);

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
  if (!solve(0)) return std::nullopt;
  return anchors;
}

}  // namespace blockfit
