// The brick layouts; field 1 of a brick breaker record picks one.
#pragma once

#include <string>
#include <vector>

namespace bricks {

extern const std::vector<std::string> bricksBreaker;
// Layout i; std::out_of_range outside the list.
const std::string& GetInfosBricks(int i);

}  // namespace bricks
