#include "puzzles/woodblocks/kind.h"

#include "puzzles/woodblocks/move_blocks.h"
#include "puzzles/woodblocks/panel.h"

shell::PuzzleKind woodblocks::Kind() {
  return shell::MakeKind(kWoodType, "moveBlocks", true, &BuildKind, &MoveBlocks::ResetStatics);
}
