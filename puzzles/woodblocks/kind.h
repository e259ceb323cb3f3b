// The sliding wood blocks (type 6) as a puzzle kind: its panel and its set-up from a record.
#pragma once

#include "shell/puzzle_kind.h"

namespace woodblocks {

class MoveBlocks;

inline constexpr int kWoodType = 6;

shell::PuzzleKind Kind();

// The panel's scene: the board, its background, the target and exit marks and the two block
// templates, built into `panel`. Returns the board's component.
MoveBlocks* BuildPanel(plat::Node* panel, shell::PuzzleHost& host);

}  // namespace woodblocks
