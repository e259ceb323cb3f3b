// The fifty level records in play order. Tables that only one kind reads (its words, its
// layouts) live in that kind's folder.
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
  int count() const { return static_cast<int>(levelStr.size()); }

  std::vector<std::string> levelStr;
};

}  // namespace shell
