/*
 * Holds the brick fields as strings: the column count, then the cells row by row, with 0 for a
 * gap.
 */
#include "puzzles/bricks/brick_layouts.h"

namespace bricks {

const std::vector<std::string> bricksBreaker{
    "5/0/0/0/0/0/16/16/0/16/16/16/16/0/16/16/16/16/0/16/16",
    "6/0/0/0/0/0/0/20/20/0/0/20/20/0/20/20/20/20/0/0/20/20/20/20/0/20/20/0/0/20/20",
    "6/0/0/0/0/0/0/18/18/20/20/18/18/0/0/0/0/0/0/20/20/30/30/20/20/25/25/0/0/25/25",
    "7/0/0/0/0/0/0/0/0/25/20/20/20/25/0/18/0/22/0/22/0/18/30/25/0/0/0/25/30/25/25/20/20/"
    "25/25/25"};

const std::string& GetInfosBricks(int i) {
  // A negative i becomes a huge index, so at() throws for it too.
  return bricksBreaker.at(static_cast<size_t>(i));
}

}  // namespace bricks
