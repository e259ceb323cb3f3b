// A wood-block board moved away from where it stands by random legal slides, none of them a win:
// a player wandering off the shortest way. The same seed gives the same board.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/random.h"
#include "puzzles/woodblocks/rules.h"

namespace woodtest {

inline std::vector<woodblocks::Block> MadeWorse(std::vector<woodblocks::Block> blocks,
                                                plat::Vec2 target, int slides, uint64_t seed) {
  plat::PortableRandom random(seed);
  // A board where every slide wins or none moves at all stays as it is.
  for (int made = 0, tries = 0; made < slides && tries < 100 * slides; ++tries) {
    const size_t i = static_cast<size_t>(random.Range(0, static_cast<int>(blocks.size())));
    const woodblocks::Limits lim = woodblocks::SlideLimits(blocks, i);
    const int from = blocks[i].lead(), to = random.Range(lim.lo, lim.hi + 1);
    if (to == from) continue;
    blocks[i].SetLead(to);
    if (woodblocks::IsWon(blocks, target)) {
      blocks[i].SetLead(from);
      continue;
    }
    ++made;
  }
  return blocks;
}

}  // namespace woodtest
