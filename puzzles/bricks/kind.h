// The brick breaker (type 10).
#pragma once

#include "shell/puzzle_kind.h"

namespace bricks {

class BreakBricksControl;

inline constexpr int kBricksType = 10;

shell::PuzzleKind Kind();

// Builds the field, the templates and the recall button into the panel; returns the controller.
BreakBricksControl* BuildBricksPanel(plat::Node* panel, shell::PuzzleHost& host);

}  // namespace bricks
