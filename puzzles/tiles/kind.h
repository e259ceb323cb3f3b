// Tile matching (type 9).
#pragma once

#include "shell/puzzle_kind.h"

namespace tiles {

shell::PuzzleKind Kind();

}  // namespace tiles
