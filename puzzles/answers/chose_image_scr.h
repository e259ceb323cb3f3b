// Picture choice (puzzle type 2): a question picture and six answer pictures to tap.
#pragma once

#include <array>

#include "platform/node.h"

namespace shell {
class PuzzleHost;
}

namespace answers {

class ChoseImageScr : public plat::Component {
 public:
  explicit ChoseImageScr(shell::PuzzleHost& h) : host(h) {}
  void SetInfo(int lv, float _scale, int _result);
  void CheckResult(int i);  // the answer button over picture i (1 to 6)

  shell::PuzzleHost& host;  // where answers and sounds go
  float scaleI = 1;
  int resultN = 0;
  plat::NodeRef content;             // image
  std::array<plat::NodeRef, 6> rss;  // rss[k - 1] shows answer picture k
};

}  // namespace answers
