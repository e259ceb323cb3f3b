// The list of puzzle kinds the game is built with.
#pragma once

#include <vector>

#include "shell/puzzle_kind.h"

namespace app {

std::vector<shell::PuzzleKind> AllKinds();

}  // namespace app
