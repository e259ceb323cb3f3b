// The matchstick equation: sets a level up from its record, judges the picture when the check
// button is pressed and undoes every move on the revert button.
#pragma once

#include <vector>

#include "platform/node.h"

namespace shell {
class PuzzleHost;
}

namespace matchsticks {

class MatchPuzzleScr : public plat::Component {
 public:
  explicit MatchPuzzleScr(shell::PuzzleHost& h) : host(&h) {}

  // Every matchstick back to its starting slot and lit; nothing stays picked.
  void ResetInfo();
  // The level's move limit and hidden matchsticks (list positions 0 to 22; std::out_of_range
  // otherwise), the instruction and a fresh move count.
  void SetInfo(int limit, const std::vector<int>& hideigs);
  // Check button: reads the equation and reports right or wrong.
  void CheckResult();
  // Revert button: undoes every move of the level.
  void RevertBt();
  // The counter beside the instruction: moves made of the limit.
  void ShowMoves();

  std::vector<plat::NodeRef> matchs;  // the 23 matchsticks, in the order of their first names
  plat::NodeRef t;                    // the instruction
  plat::NodeRef counter;              // "1 / 2 moves"
  shell::PuzzleHost* host = nullptr;

  static int limitMove;
  static void ResetStatics();
};

}  // namespace matchsticks
