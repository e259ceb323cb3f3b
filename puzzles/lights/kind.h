// The lights grid (type 5).
#pragma once

#include "shell/puzzle_kind.h"

namespace lights {

inline constexpr int kLightsType = 5;

shell::PuzzleKind Kind();

}  // namespace lights
