// The sliding wood blocks' panel: the board, its background, the target and exit marks and the
// two block templates.
#pragma once

#include "platform/node.h"
#include "puzzles/woodblocks/move_blocks.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace woodblocks {

// Builds the panel's scene into `panel`; returns the board's component.
MoveBlocks* BuildPanel(plat::Node* panel, shell::PuzzleHost& host);
// Opens a level: field 1 the background, field 2 the exit, fields 3 on the blocks. A record
// that fails half-way leaves no blocks of the last level to play with; throws
// shell::RecordError.
void SetUpLevel(MoveBlocks& m, const shell::LevelRecord& record);
// The panel and what the shell may ask of it: set-up, hint, restart, undo and the move count.
shell::KindHooks BuildKind(plat::Node* panel, shell::PuzzleHost& host);

}  // namespace woodblocks
