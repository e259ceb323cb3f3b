// The lights grid's panel: the board, the cell template and the check button.
#pragma once

#include "platform/node.h"
#include "puzzles/lights/light_up_scr.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace lights {

// Builds the panel's nodes and its LightUpScr into the shell's empty panel.
LightUpScr* BuildLightsPanel(plat::Node* panel, shell::PuzzleHost& host);
// Opens a level: field 1 is the grid's side.
void SetUpLevel(LightUpScr& l, const shell::LevelRecord& record);

}  // namespace lights
