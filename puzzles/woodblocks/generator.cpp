#include "puzzles/woodblocks/generator.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "platform/random.h"
#include "puzzles/woodblocks/slide_graph.h"

namespace woodblocks {

int GradeOfSlides(int slides) {
  for (int g = kGradeCount - 1; g >= 0; --g)
    if (slides >= kGradeBands[g].minSlides) return slides <= kGradeBands[g].maxSlides ? g : -1;
  return -1;
}

namespace {

int EncodeBlock(const Block& b) {
  return 1000 * b.kt + 100 * b.hg + 10 * b.x + b.y;
}

}  // namespace

ClusterDepth Farthest(const std::vector<Block>& start, plat::Vec2 target, size_t maxStates) {
  ClusterDepth out;
  if (start.empty() || start.size() > kMaxGraphBlocks || !CheckBoard(start).empty()) return out;
  const SlideGraph graph(start);
  // Every state of the cluster, by a breadth-first walk from the start.
  std::unordered_map<uint64_t, uint32_t> index;
  std::vector<uint64_t> keys{graph.Key(start)};
  index.emplace(keys[0], 0);
  for (size_t at = 0; at < keys.size(); ++at) {
    graph.Neighbours(keys[at], [&](uint64_t next, Move) {
      if (index.emplace(next, static_cast<uint32_t>(keys.size())).second) keys.push_back(next);
    });
    if (keys.size() > maxStates) return out;
  }
  // Then outwards from every won state at once: each state's fewest slides to a win.
  const Block& red = start[0];
  const int winLead = static_cast<int>(red.horizontal() ? target.x : target.y);
  const bool onLine = red.horizontal() ? static_cast<float>(red.y) == target.y
                                       : static_cast<float>(red.x) == target.x;
  std::vector<int> dist(keys.size(), -1);
  std::deque<uint32_t> open;
  for (uint32_t s = 0; s < keys.size(); ++s)
    if (onLine && graph.Lead(keys[s], 0) == winLead) {
      dist[s] = 0;
      open.push_back(s);
    }
  while (!open.empty()) {
    const uint32_t s = open.front();
    open.pop_front();
    graph.Neighbours(keys[s], [&](uint64_t next, Move) {
      const uint32_t n = index.at(next);
      if (dist[n] < 0) {
        dist[n] = dist[s] + 1;
        open.push_back(n);
      }
    });
  }
  out.states = keys.size();
  uint64_t best = 0, lowest = UINT64_MAX;
  for (size_t s = 0; s < keys.size(); ++s) {
    lowest = std::min(lowest, keys[s]);
    if (dist[s] > out.slides || (dist[s] == out.slides && dist[s] >= 0 && keys[s] < best)) {
      out.slides = dist[s];
      best = keys[s];
    }
  }
  if (out.slides >= 0) out.farthest = graph.Board(best);
  // The block set and the cluster's lowest state name the cluster.
  uint64_t h = lowest;
  for (const Block& b : start)
    h = h * 0x100000001B3ull ^
        static_cast<uint64_t>(100 * b.kt + 10 * b.hg + (b.horizontal() ? b.y : b.x));
  out.id = h;
  return out;
}

std::vector<Block> ReadCodes(const std::string& codes) {
  // By hand rather than through a string stream, which would bring the stream library into the
  // browser's download for four digits at a time.
  std::vector<Block> out;
  for (size_t at = 0; at < codes.size();) {
    if (codes[at] == ' ') {
      ++at;
      continue;
    }
    const size_t end = std::min(codes.find(' ', at), codes.size());
    const std::string word = codes.substr(at, end - at);
    if (word.size() != 4 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw std::invalid_argument("block code \"" + word + "\" is not four digits");
    out.push_back(DecodeBlock(std::stoi(word)));
    at = end;
  }
  return out;
}

std::string WriteCodes(const std::vector<Block>& blocks) {
  std::string out;
  for (const Block& b : blocks) out += (out.empty() ? "" : " ") + std::to_string(EncodeBlock(b));
  return out;
}

std::vector<Block> FlipRows(const std::vector<Block>& blocks) {
  std::vector<Block> out = blocks;
  for (Block& b : out) b.y = kSide - 1 - b.y - (b.horizontal() ? 0 : b.cells() - 1);
  return out;
}

const std::vector<CatalogueEntry>& Catalogue() {
  static const std::vector<CatalogueEntry> entries = {
#include "puzzles/woodblocks/catalogue.inc"
  };
  return entries;
}

std::string Generate(uint64_t seed, int grade) {
  grade = std::clamp(grade, 0, kGradeCount - 1);
  std::vector<const CatalogueEntry*> pool;
  for (const CatalogueEntry& e : Catalogue())
    if (GradeOfSlides(e.slides) == grade) pool.push_back(&e);
  if (pool.empty())
    throw std::logic_error("wood blocks: no puzzle of grade " +
                           std::string(kGradeBands[grade].name));
  plat::PortableRandom random(seed * kGradeCount + static_cast<uint64_t>(grade));
  const CatalogueEntry& e =
      *pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
  std::vector<Block> blocks = ReadCodes(e.codes);
  // Upside down half the time: the same puzzle, a board the player has not seen.
  const bool flip = random.Range(0, 2) == 1;
  if (flip) blocks = FlipRows(blocks);
  // The other blocks in a shuffled order: the record reads differently, the board does not.
  random.Shuffle(blocks.begin() + 1, blocks.end());
  std::string record = "6," + std::to_string(random.Range(1, 3)) + "," + std::to_string(kExitLead) +
                       std::to_string(flip ? kSide - 1 - kRedRow : kRedRow);
  for (const Block& b : blocks) record += "," + std::to_string(EncodeBlock(b));
  return record;
}

}  // namespace woodblocks
