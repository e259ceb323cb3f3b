// The brick breaker (type 10).
#pragma once

#include "shell/puzzle_kind.h"

namespace bricks {

inline constexpr int kBricksType = 10;

shell::PuzzleKind Kind();

}  // namespace bricks
