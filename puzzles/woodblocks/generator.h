// Graded wood-block puzzles. A board's cluster is every state its slides reach (a slide can
// always be slid back, so the cluster is the same from any of its states); a puzzle is a state
// of a cluster ranked by its fewest slides to a won state. Deep clusters are too rare to find
// while a player waits, so tools/make_wood_catalogue.cpp searches them offline and the game
// draws from the catalogue it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/math.h"
#include "puzzles/woodblocks/rules.h"

namespace woodblocks {

struct GradeBand {
  const char* name;
  const char* meaning;
  int minSlides, maxSlides;
};
inline constexpr GradeBand kGradeBands[] = {
    {"Easy", "5 to 9 slides", 5, 9},
    {"Medium", "10 to 19 slides", 10, 19},
    {"Hard", "20 to 34 slides", 20, 34},
    {"Expert", "35 slides or more", 35, 99},
};
inline constexpr int kGradeCount = static_cast<int>(std::size(kGradeBands));
// The grade whose band holds `slides`; -1 below Easy.
int GradeOfSlides(int slides);

// Generated puzzles put the red block on row 2 with its exit at column 4.
inline constexpr int kRedRow = 2;
inline constexpr int kExitLead = 4;

// The deepest state of a cluster: its board and its fewest slides to a won state (-1 when no
// state of the cluster is won). `states` is the cluster's size; a cluster larger than the cap
// is given up (slides -1, states 0).
struct ClusterDepth {
  std::vector<Block> farthest;
  int slides = -1;
  size_t states = 0;
  uint64_t id = 0;  // the same for every start inside one cluster of one block set
};
ClusterDepth Farthest(const std::vector<Block>& start, plat::Vec2 target, size_t maxStates);

// One catalogue entry: the slides it needs and its block codes, red first.
struct CatalogueEntry {
  int slides;
  const char* codes;  // four-digit codes separated by spaces
};
const std::vector<CatalogueEntry>& Catalogue();

// "2102 3200" -> blocks. Throws std::invalid_argument on anything but four-digit codes.
std::vector<Block> ReadCodes(const std::string& codes);
std::string WriteCodes(const std::vector<Block>& blocks);
// The board turned upside down: row y goes to row 5 - y. Slides are unchanged, the exit moves
// to row 3.
std::vector<Block> FlipRows(const std::vector<Block>& blocks);

// A type-6 record "6,bg,target,codes..." of the grade; the same seed and grade give the same
// record. A grade out of range is taken as the nearest one.
std::string Generate(uint64_t seed, int grade);

}  // namespace woodblocks
