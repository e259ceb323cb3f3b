// The block-fitting kind (type 8).
#pragma once

#include "shell/puzzle_kind.h"

namespace blockfit {

inline constexpr int kBlockfitType = 8;

shell::PuzzleKind Kind();

}  // namespace blockfit
