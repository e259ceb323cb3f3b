#include "puzzles/woodblocks/rules.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "puzzles/woodblocks/slide_graph.h"

namespace woodblocks {

Block DecodeBlock(int code) {
  if (code < 0 || code > 9999)
    throw std::invalid_argument("block code " + std::to_string(code) + " is not four digits");
  Block b;
  b.kt = code / 1000;
  b.hg = (code % 1000) / 100;
  b.x = (code % 100) / 10;
  b.y = code % 10;
  return b;
}

int CellAt(const Block& b, int q) {
  return b.horizontal() ? q + kSide * b.y : b.x + kSide * q;
}

std::vector<int> Covers(const Block& b) {
  std::vector<int> out;
  for (int k = 0; k < b.cells(); ++k) out.push_back(CellAt(b, b.lead() + k));
  return out;
}

float AxisOffset(const Block& b) {
  if (b.horizontal()) return b.cells() == 2 ? 155.f : 116.f;
  return b.cells() == 2 ? 153.f : 115.f;
}

float AxisCoordinate(const Block& b, int p) {
  return kPitch * static_cast<float>(p) - AxisOffset(b);
}

plat::Vec2 LayoutPosition(const Block& b) {
  // Across its axis a block keeps the board's fixed offset; along it, 77 p - d.
  const float across = b.horizontal() ? -191.f : -192.f;
  if (b.horizontal()) return {AxisCoordinate(b, b.x), kPitch * static_cast<float>(b.y) + across};
  // A vertical three-cell block sits half a unit further out than a two-cell one.
  const float ax = b.cells() == 2 ? across : -192.5f;
  return {kPitch * static_cast<float>(b.x) + ax, AxisCoordinate(b, b.y)};
}

plat::Vec2 CellCentre(int x, int y) {
  return {kPitch * static_cast<float>(x) - 192.5f, kPitch * static_cast<float>(y) - 192.5f};
}

std::string CheckBoard(const std::vector<Block>& blocks) {
  std::vector<int> owner(kSide * kSide, -1);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    const int across = b.horizontal() ? b.y : b.x;
    if (across >= kSide || b.lead() + b.cells() > kSide)
      return "block " + std::to_string(i) + " runs off the board";
    for (int c : Covers(b)) {
      if (owner[static_cast<size_t>(c)] >= 0)
        return "block " + std::to_string(i) + " overlaps block " +
               std::to_string(owner[static_cast<size_t>(c)]) + " at cell " + std::to_string(c);
      owner[static_cast<size_t>(c)] = static_cast<int>(i);
    }
  }
  return "";
}

plat::Vec2 ParseTarget(const std::string& s) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (s.size() != 2 || !digit(s[0]) || !digit(s[1]))
    throw std::invalid_argument("target \"" + s + "\" is not two digits");
  return {static_cast<float>(s[0] - '0'), static_cast<float>(s[1] - '0')};
}

std::vector<bool> Occupied(const std::vector<Block>& blocks, size_t except) {
  std::vector<bool> occ(kSide * kSide, false);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i == except) continue;
    for (int c : Covers(blocks[i]))
      if (c >= 0 && c < kSide * kSide) occ[static_cast<size_t>(c)] = true;
  }
  return occ;
}

Limits SlideLimits(const Block& b, const std::vector<bool>& occupied) {
  const int len = b.cells();
  const int p = b.lead();
  auto blocked = [&](int q) {
    int c = CellAt(b, q);
    return c >= 0 && c < kSide * kSide && occupied[static_cast<size_t>(c)];
  };
  Limits lim{0, kSide - len};
  for (int q = p + len; q < kSide; ++q)
    if (blocked(q)) {
      lim.hi = q - len;
      break;
    }
  for (int q = p - 1; q >= 0; --q)
    if (blocked(q)) {
      lim.lo = q + 1;
      break;
    }
  return lim;
}

Limits SlideLimits(const std::vector<Block>& blocks, size_t i) {
  return SlideLimits(blocks.at(i), Occupied(blocks, i));
}

int SnapLead(const Block& b, float a, Limits lim, int from) {
  int best = lim.lo;
  float bestDist = std::fabs(a - AxisCoordinate(b, lim.lo));
  for (int i = lim.lo + 1; i <= lim.hi; ++i) {
    float d = std::fabs(a - AxisCoordinate(b, i));
    const bool tie = std::fabs(d - bestDist) < 1e-3f;
    if ((!tie && d < bestDist) || (tie && std::abs(i - from) < std::abs(best - from))) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

bool IsWon(const std::vector<Block>& blocks, plat::Vec2 target) {
  if (blocks.empty()) return false;
  return static_cast<float>(blocks[0].x) == target.x && static_cast<float>(blocks[0].y) == target.y;
}

namespace {
// Three bits of lead coordinate per block.
uint64_t Key(const std::vector<Block>& blocks) {
  uint64_t k = 0;
  for (const Block& b : blocks) k = (k << 3) | static_cast<uint64_t>(b.lead());
  return k;
}
}  // namespace

std::optional<std::vector<Move>> Solve(const std::vector<Block>& start, plat::Vec2 target) {
  if (start.empty() || start.size() > 21 || !CheckBoard(start).empty()) return std::nullopt;
  struct Seen {
    uint64_t parent;
    Move move;
  };
  std::unordered_map<uint64_t, Seen> seen;
  std::deque<std::vector<Block>> open{start};
  const uint64_t root = Key(start);
  seen[root] = {root, {}};
  while (!open.empty()) {
    std::vector<Block> board = std::move(open.front());
    open.pop_front();
    const uint64_t key = Key(board);
    if (IsWon(board, target)) {
      std::vector<Move> path;
      for (uint64_t k = key; k != root; k = seen[k].parent) path.push_back(seen[k].move);
      return std::vector<Move>(path.rbegin(), path.rend());
    }
    for (size_t i = 0; i < board.size(); ++i) {
      const Limits lim = SlideLimits(board, i);
      const int from = board[i].lead();
      for (int to = lim.lo; to <= lim.hi; ++to) {
        if (to == from) continue;
        std::vector<Block> next = board;
        next[i].SetLead(to);
        const uint64_t nk = Key(next);
        if (seen.count(nk)) continue;
        seen[nk] = {key, {static_cast<int>(i), to}};
        open.push_back(std::move(next));
      }
    }
  }
  return std::nullopt;
}

std::optional<Move> NextSlide(const std::vector<Block>& blocks, plat::Vec2 target) {
  if (blocks.empty() || blocks.size() > kMaxGraphBlocks || !CheckBoard(blocks).empty() ||
      IsWon(blocks, target))
    return std::nullopt;
  // The red block only slides along its line: off it, or past the board's end, no target is won.
  const Block& red = blocks[0];
  const float across = red.horizontal() ? target.y : target.x;
  const float along = red.horizontal() ? target.x : target.y;
  if (across != static_cast<float>(red.horizontal() ? red.y : red.x) || along < 0 ||
      along > static_cast<float>(kSide - red.cells()))
    return std::nullopt;
  const int winLead = static_cast<int>(along);
  // Breadth-first, each position carrying the first slide that led to it; the first won
  // position met is at the fewest slides, so its first slide is the hint.
  const SlideGraph graph(blocks);
  struct Reached {
    uint64_t key;
    Move first;
  };
  std::vector<Reached> open{{graph.Key(blocks), {}}};
  KeySet seen;
  seen.Insert(open[0].key);
  for (size_t at = 0; at < open.size(); ++at) {
    const Reached from = open[at];
    std::optional<Move> won;
    graph.Neighbours(from.key, [&](uint64_t next, Move slide) {
      if (won || !seen.Insert(next)) return;
      const Move first = at == 0 ? slide : from.first;
      if (SlideGraph::Lead(next, 0) == winLead) won = first;
      open.push_back({next, first});
    });
    if (won) return won;
  }
  return std::nullopt;
}

}  // namespace woodblocks
