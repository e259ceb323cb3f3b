// The sliding wood blocks (type 6).
#pragma once

#include "shell/puzzle_kind.h"

namespace woodblocks {

inline constexpr int kWoodType = 6;

shell::PuzzleKind Kind();

}  // namespace woodblocks
