#include "puzzles/blockfit/generator.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/random.h"

namespace blockfit {
namespace {

int LowestCell(uint64_t mask) {
  return __builtin_ctzll(mask);
}

// Where each piece code can lie on the board, as cell masks, filed by the lowest cell it
// covers: when the search fills the lowest free cell, only those can take it.
struct Placements {
  std::vector<std::string> codes;                      // distinct codes
  std::vector<int> count;                              // how many pieces of each
  std::vector<std::vector<std::vector<uint64_t>>> at;  // [code][lowest cell] -> masks
};

Placements PlacementsOf(const Board& board) {
  Placements p;
  for (size_t k = 0; k < board.codes.size(); ++k) {
    const auto known = std::find(p.codes.begin(), p.codes.end(), board.codes[k]);
    const size_t at = static_cast<size_t>(known - p.codes.begin());
    if (known == p.codes.end()) {
      p.codes.push_back(board.codes[k]);
      p.count.push_back(0);
      std::vector<std::vector<uint64_t>> byCell(static_cast<size_t>(board.cells()));
      for (int anchor = 0; anchor < board.cells(); ++anchor) {
        auto cells = WantedCells(anchor, board.shapes[k].others, board.ver, board.hor);
        if (!cells) continue;
        uint64_t m = 0;
        for (int c : *cells) m |= uint64_t{1} << c;
        byCell[static_cast<size_t>(LowestCell(m))].push_back(m);
      }
      p.at.push_back(std::move(byCell));
    }
    ++p.count[at];
  }
  return p;
}

int Count(Placements& p, uint64_t free, int limit) {
  if (free == 0)
    return std::all_of(p.count.begin(), p.count.end(), [](int n) { return n == 0; }) ? 1 : 0;
  const size_t first = static_cast<size_t>(LowestCell(free));
  int found = 0;
  for (size_t c = 0; c < p.codes.size() && found < limit; ++c) {
    if (p.count[c] == 0) continue;
    --p.count[c];
    for (uint64_t m : p.at[c][first]) {
      if ((m & free) != m) continue;
      found += Count(p, free & ~m, limit - found);
      if (found >= limit) break;
    }
    ++p.count[c];
  }
  return found;
}

// Random pieces over the board, lowest free cell first; a cell no piece can take is hidden, and
// so is one in twelve anyway, so that boards are not all solid rectangles.
struct Laid {
  std::vector<std::string> codes;
  std::vector<int> hidden;
};
Laid Lay(const GradeBand& band, plat::PortableRandom& random) {
  const int cells = band.columns * band.rows;
  std::vector<char> taken(static_cast<size_t>(cells), 0);
  Laid out;
  std::vector<int> order(std::size(kPieceCodes));
  for (int first = 0; first < cells; ++first) {
    if (taken[static_cast<size_t>(first)]) continue;
    bool placed = false;
    if (random.Range(0, 12) != 0) {
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
      random.Shuffle(order.begin(), order.end());
      for (int o : order) {
        const std::string code = kPieceCodes[o];
        const Shape shape = ShapeOf(ParsePieceCode(code));
        // The anchor that puts the piece's lowest cell on `first`: every cell before it is full.
        for (int anchor = 0; anchor < cells && !placed; ++anchor) {
          auto want = WantedCells(anchor, shape.others, band.columns, band.rows);
          if (!want || *std::min_element(want->begin(), want->end()) != first) continue;
          if (std::any_of(want->begin(), want->end(),
                          [&](int c) { return taken[static_cast<size_t>(c)] != 0; }))
            continue;
          for (int c : *want) taken[static_cast<size_t>(c)] = 1;
          out.codes.push_back(code);
          placed = true;
        }
        if (placed) break;
      }
    }
    if (!placed) {
      taken[static_cast<size_t>(first)] = 1;
      out.hidden.push_back(first);
    }
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

}  // namespace

int CountCovers(const Board& board, int limit) {
  if (board.cells() > 64 || limit <= 0) return 0;
  uint64_t free = 0;
  for (int c : board.Visible()) free |= uint64_t{1} << c;
  Placements p = PlacementsOf(board);
  return Count(p, free, limit);
}

std::string Generate(uint64_t seed, int grade) {
  grade = std::clamp(grade, 0, kGradeCount - 1);
  const GradeBand& band = kGradeBands[grade];
  plat::PortableRandom random(seed * kGradeCount + static_cast<uint64_t>(grade));
  for (int attempt = 0; attempt < 100000; ++attempt) {
    Laid laid = Lay(band, random);
    const int pieces = static_cast<int>(laid.codes.size());
    // The record needs a hidden cell; a board without one is laid again.
    if (laid.hidden.empty() || pieces < band.minPieces || pieces > band.maxPieces) continue;
    std::vector<std::string> hidden;
    for (int h : laid.hidden) hidden.push_back(std::to_string(h));
    random.Shuffle(laid.codes.begin(), laid.codes.end());
    const std::string codes = Join(laid.codes), hides = Join(hidden);
    if (band.unique && CountCovers(ParseBoard(band.columns, band.rows, codes, hides), 2) != 1)
      continue;
    return "8," + std::to_string(band.columns) + "," + std::to_string(band.rows) + "," + codes +
           "," + hides;
  }
  throw std::logic_error("block fitting: no board of grade " + std::string(band.name));
}

}  // namespace blockfit
