// The lights grid (type 5): its registration, and the builder of its panel (the board, the cell
// template and the check button).
#pragma once

#include "shell/puzzle_kind.h"

namespace lights {

class LightUpScr;

inline constexpr int kLightsType = 5;

shell::PuzzleKind Kind();

// Builds the panel's nodes and its LightUpScr into the shell's empty panel for type 5.
LightUpScr* BuildLightsPanel(plat::Node* panel, shell::PuzzleHost& host);

}  // namespace lights
