// The fifty level records in play order, the answer words and the brick layouts.
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"

namespace shell {

class LevelsInfo : public plat::Component {
 public:
  LevelsInfo();
  // Record at table index num (0 to 49); std::out_of_range outside.
  const std::string& GetLevelInfo(int num) const;
  const std::string& GetRsType3(int i) const;
  const std::string& GetInfosBricks(int i) const;
  int count() const { return static_cast<int>(levelStr.size()); }

  std::vector<std::string> levelStr;
  std::vector<std::string> resWords;
  std::vector<std::string> bricksBreaker;
};

}  // namespace shell
