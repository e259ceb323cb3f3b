// The matchstick equations (type 1).
#pragma once

#include "shell/puzzle_kind.h"

namespace matchsticks {

shell::PuzzleKind Kind();

}  // namespace matchsticks
