// The lights grid's panel: the board, the cell template and the check button, built into the
// shell's (empty) panel for type 5.
#pragma once

#include "platform/node.h"
#include "shell/puzzle_kind.h"

namespace lights {

class LightUpScr;

inline constexpr int kLightsType = 5;

// Builds the panel's nodes and its LightUpScr; the hooks set it up from a type-5 record.
shell::KindHooks BuildLightsPanel(plat::Node* panel, shell::PuzzleHost& host);

}  // namespace lights
