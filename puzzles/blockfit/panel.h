// The block-fitting panel: the board, the shadow, the tray and the piece templates.
#pragma once

#include "platform/node.h"
#include "puzzles/blockfit/block_pz.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace blockfit {

// Builds the panel's content into `panel`; returns the board's component.
BlockPz* BuildBlockfitPanel(plat::Node* panel, shell::PuzzleHost& host);
// Opens a level from fields 1 to 4 of its record. A record that fails leaves an empty board,
// never the last level's pieces; throws shell::RecordError.
void SetUpLevel(BlockPz& b, const shell::LevelRecord& record);
// The panel and what the shell may ask of it: set-up, hint, restart, undo and the move count.
shell::KindHooks BuildKind(plat::Node* panel, shell::PuzzleHost& host);

}  // namespace blockfit
