// The block-fitting kind (type 8): its panel, its set-up from a record, its class-wide reset.
#pragma once

#include "platform/node.h"
#include "shell/puzzle_kind.h"

namespace blockfit {

class BlockPz;

inline constexpr int kBlockfitType = 8;

// Builds the board, the shadow, the tray and the piece templates into the panel.
BlockPz* BuildBlockfitPanel(plat::Node* panel, shell::PuzzleHost& host);
shell::PuzzleKind Kind();

}  // namespace blockfit
