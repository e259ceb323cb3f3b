// The lights grid's panel: the board, the cell template and the check button.
#pragma once

#include "platform/node.h"
#include "puzzles/lights/light_up_scr.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace lights {

// Builds the panel's nodes and its LightUpScr into the shell's empty panel.
LightUpScr* BuildLightsPanel(plat::Node* panel, shell::PuzzleHost& host);
// Opens a level: field 1 is the grid's side; a generated record's field 2 is its pattern
// (throws shell::RecordError when it does not fit the grid).
void SetUpLevel(LightUpScr& l, const shell::LevelRecord& record);
// The panel and what the shell may ask of it: set-up, the step hint, restart, undo, moves.
shell::KindHooks BuildLightsKind(plat::Node* panel, shell::PuzzleHost& host);

}  // namespace lights
