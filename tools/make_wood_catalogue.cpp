// Searches wood-block clusters for the game's graded catalogue and writes
// puzzles/woodblocks/catalogue.inc and catalogue_proof.txt.
//
// A cluster is every state one board's slides reach; its puzzle is the state farthest (in
// fewest slides) from a won one. Random boards rarely have deep clusters, so each thread climbs:
// it changes one block at a time (adds, removes or moves one) and keeps the change when the
// cluster got no shallower, starting afresh when it stops getting deeper.
//
//   build/check/puzzles/woodblocks/make_wood_catalogue [--seconds N] [--threads N] [--seed N]
//   [--out DIR]
//
// A run starts from the catalogue built into it and only adds to it. With one thread and a seed
// the run is repeatable; with more it depends on their timing.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/random.h"
#include "puzzles/woodblocks/generator.h"

namespace {
using woodblocks::Block;

// How many of each grade the catalogue keeps: enough for variety, small for the download.
constexpr size_t kKeep[woodblocks::kGradeCount] = {40, 40, 40, 60};
constexpr size_t kMaxStates = 400000;
const plat::Vec2 kTarget{woodblocks::kExitLead, woodblocks::kRedRow};

// Red first, then by line and place, so that one cluster always lists its blocks alike.
void Canonical(std::vector<Block>& blocks) {
  std::sort(blocks.begin() + 1, blocks.end(), [](const Block& a, const Block& b) {
    auto key = [](const Block& k) {
      return std::array<int, 4>{k.kt, k.hg, k.horizontal() ? k.y : k.x, k.lead()};
    };
    return key(a) < key(b);
  });
}

bool Fits(const std::vector<Block>& blocks) {
  return woodblocks::CheckBoard(blocks).empty();
}

Block RandomBlock(plat::PortableRandom& r) {
  Block b;
  b.kt = r.Range(0, 10) < 3 ? 3 : 2;
  b.hg = r.Range(1, 3);
  const int across = r.Range(0, woodblocks::kSide);
  const int lead = r.Range(0, woodblocks::kSide - b.cells() + 1);
  if (b.horizontal()) {
    b.y = across;
    b.x = lead;
  } else {
    b.x = across;
    b.y = lead;
  }
  return b;
}

// A horizontal block on the red block's row could only ever stand in its way.
bool Allowed(const Block& b) {
  return !(b.horizontal() && b.y == woodblocks::kRedRow);
}

std::vector<Block> Mutate(std::vector<Block> blocks, plat::PortableRandom& r) {
  for (int tries = 0; tries < 100; ++tries) {
    std::vector<Block> next = blocks;
    const int what = r.Range(0, 3);
    if (what == 0 && next.size() < 16) {
      next.push_back(RandomBlock(r));
    } else if (what == 1 && next.size() > 4) {
      next.erase(next.begin() + r.Range(1, static_cast<int>(next.size())));
    } else if (next.size() > 1) {
      next[static_cast<size_t>(r.Range(1, static_cast<int>(next.size())))] = RandomBlock(r);
    }
    if (!Allowed(next.back()) || !Fits(next)) continue;
    if (std::any_of(next.begin() + 1, next.end(), [](const Block& b) { return !Allowed(b); }))
      continue;
    Canonical(next);
    return next;
  }
  return blocks;
}

std::vector<Block> RandomBoard(plat::PortableRandom& r) {
  std::vector<Block> blocks{{2, 1, r.Range(0, 4), woodblocks::kRedRow}};
  const int want = r.Range(8, 14);
  for (int tries = 0; tries < 500 && static_cast<int>(blocks.size()) < want; ++tries) {
    blocks.push_back(RandomBlock(r));
    if (!Allowed(blocks.back()) || !Fits(blocks)) blocks.pop_back();
  }
  Canonical(blocks);
  return blocks;
}

struct Found {
  int slides;
  size_t states;
  std::string codes;
};

std::mutex mu;
std::map<uint64_t, Found> found;  // by cluster
std::set<std::string> seenCodes;
std::atomic<long> evaluated{0};

void Keep(const woodblocks::ClusterDepth& d) {
  const int grade = woodblocks::GradeOfSlides(d.slides);
  if (grade < 0) return;
  std::lock_guard<std::mutex> lock(mu);
  const std::string codes = woodblocks::WriteCodes(d.farthest);
  if (found.count(d.id) || seenCodes.count(codes)) return;
  seenCodes.insert(codes);
  size_t have = 0;
  for (const auto& [id, f] : found) have += woodblocks::GradeOfSlides(f.slides) == grade;
  if (grade < woodblocks::kGradeCount - 1 && have >= kKeep[grade]) return;
  found[d.id] = {d.slides, d.states, codes};
}

// Half the climbs go on from a deep board already found: deeper ones tend to lie near them.
std::vector<Block> StartBoard(plat::PortableRandom& r) {
  if (r.Range(0, 2) == 0) {
    std::lock_guard<std::mutex> lock(mu);
    std::vector<const Found*> deep;
    for (const auto& [id, f] : found)
      if (woodblocks::GradeOfSlides(f.slides) == woodblocks::kGradeCount - 1) deep.push_back(&f);
    if (!deep.empty())
      return woodblocks::ReadCodes(
          deep[static_cast<size_t>(r.Range(0, static_cast<int>(deep.size())))]->codes);
  }
  return RandomBoard(r);
}

void Climb(uint64_t seed, std::chrono::steady_clock::time_point end) {
  plat::PortableRandom r(seed);
  while (std::chrono::steady_clock::now() < end) {
    std::vector<Block> cur = StartBoard(r);
    int score = woodblocks::Farthest(cur, kTarget, kMaxStates).slides;
    for (int stale = 0; stale < 1500 && std::chrono::steady_clock::now() < end; ++stale) {
      std::vector<Block> next = Mutate(cur, r);
      const woodblocks::ClusterDepth d = woodblocks::Farthest(next, kTarget, kMaxStates);
      ++evaluated;
      Keep(d);
      if (d.slides >= score) {
        if (d.slides > score) stale = 0;
        cur = next;
        score = d.slides;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60, threads = 4;
  uint64_t seed = 1;
  std::string out = "puzzles/woodblocks";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--seconds")
      seconds = std::atoi(argv[i + 1]);
    else if (a == "--threads")
      threads = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (a == "--out")
      out = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  // A run goes on from the catalogue the game was built with, so reruns only add to it.
  for (const woodblocks::CatalogueEntry& e : woodblocks::Catalogue()) {
    std::vector<Block> blocks = woodblocks::ReadCodes(e.codes);
    Canonical(blocks);
    Keep(woodblocks::Farthest(blocks, kTarget, kMaxStates));
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back(Climb, seed * 1000 + static_cast<uint64_t>(t), end);
  for (std::thread& t : pool) t.join();

  // Easiest first; within a grade by slides, then by codes, so a rerun's file diffs cleanly.
  std::vector<Found> list;
  for (const auto& [id, f] : found) list.push_back(f);
  std::sort(list.begin(), list.end(), [](const Found& a, const Found& b) {
    return a.slides != b.slides ? a.slides < b.slides : a.codes < b.codes;
  });
  // Expert keeps its deepest.
  const size_t experts =
      static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const Found& f) {
        return woodblocks::GradeOfSlides(f.slides) == woodblocks::kGradeCount - 1;
      }));
  const size_t drop = experts > kKeep[woodblocks::kGradeCount - 1]
                          ? experts - kKeep[woodblocks::kGradeCount - 1]
                          : 0;
  const auto firstExpert = std::find_if(list.begin(), list.end(), [](const Found& f) {
    return woodblocks::GradeOfSlides(f.slides) == woodblocks::kGradeCount - 1;
  });
  list.erase(firstExpert, firstExpert + static_cast<long>(drop));
  std::ofstream inc(out + "/catalogue.inc"), proof(out + "/catalogue_proof.txt");
  inc << "// Graded wood-block puzzles, red block first, exit at column 4 of row 2: each the "
         "state\n"
         "// of its cluster farthest from a win. Written by tools/make_wood_catalogue.cpp; edit\n"
         "// the tool, not this file.\n";
  proof << "Wood-block catalogue: each entry's fewest slides and its cluster's size (written by\n"
           "tools/make_wood_catalogue.cpp; the tests solve every entry again).\n";
  int at = 0;
  for (const Found& f : list) {
    inc << "{" << f.slides << ", \"" << f.codes << "\"},\n";
    char line[160];
    std::snprintf(line, sizeof line, "%4d %-6s %2d slides, farthest of %zu states: %s\n", ++at,
                  woodblocks::kGradeBands[woodblocks::GradeOfSlides(f.slides)].name, f.slides,
                  f.states, f.codes.c_str());
    proof << line;
  }
  std::printf("%ld clusters searched, %zu kept, deepest %d slides\n", evaluated.load(), list.size(),
              list.empty() ? -1 : list.back().slides);
  return 0;
}
