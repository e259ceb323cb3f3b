// The brick breaker's panel: the field, the templates and the recall button.
#pragma once

#include "platform/node.h"
#include "puzzles/bricks/break_bricks_control.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace bricks {

// Builds the panel's content into `panel`; returns the controller.
BreakBricksControl* BuildBricksPanel(plat::Node* panel, shell::PuzzleHost& host);
// Opens a level: the stage cleared, then field 1's brick layout and field 2's balls. Throws
// shell::RecordError on a bad field.
void SetUpLevel(BreakBricksControl& b, const shell::LevelRecord& record);

}  // namespace bricks
