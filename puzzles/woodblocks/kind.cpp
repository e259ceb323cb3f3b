#include "puzzles/woodblocks/kind.h"

#include "puzzles/woodblocks/generator.h"
#include "puzzles/woodblocks/move_blocks.h"
#include "puzzles/woodblocks/panel.h"

shell::PuzzleKind woodblocks::Kind() {
  return shell::WithGrades(
      shell::MakeKind(kWoodType, "moveBlocks", false,
                      shell::SetUpEachLevel(&BuildPanel, &SetUpLevel), &MoveBlocks::ResetStatics),
      kGradeBands, &Generate);
}
