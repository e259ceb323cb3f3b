#include "puzzles/woodblocks/kind.h"

#include "puzzles/woodblocks/generator.h"
#include "puzzles/woodblocks/move_blocks.h"
#include "puzzles/woodblocks/panel.h"

shell::PuzzleKind woodblocks::Kind() {
  shell::PuzzleKind kind = shell::WithGrades(
      shell::MakeKind(kWoodType, "moveBlocks", true, &BuildKind, &MoveBlocks::ResetStatics),
      kGradeBands, &Generate);
  kind.name = "Wood blocks";
  return kind;
}
