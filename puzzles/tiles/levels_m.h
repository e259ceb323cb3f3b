// The catalogue of the 120 tile-board layouts. Each layout is a list of entries, one per cell of
// every layer ("1ct": a tile in layer 1, "2nn": an empty cell of layer 2), bottom layer first and
// row by row within a layer, and a list of placement codes, one per layer ("ct" for the bottom,
// "dr" for a layer half a cell right of and below the one under it).
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"

namespace tiles {

class LevelsM : public plat::Component {
 public:
  LevelsM();

  static int numberLevel;
  std::vector<std::vector<std::string>> levels;
  std::vector<std::vector<std::string>> layerlv;
  std::vector<int> levelLayer;  // kept empty

  // Layout `level`, 1 to 120; another number throws std::out_of_range.
  const std::vector<std::string>& GetLevelIndex(int level) const;
  const std::vector<std::string>& GetLayerIndex(int level) const;

  static void ResetStatics() { numberLevel = 120; }
};

}  // namespace tiles
