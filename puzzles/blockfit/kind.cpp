#include "puzzles/blockfit/kind.h"

#include "puzzles/blockfit/generator.h"
#include "puzzles/blockfit/panel.h"
#include "puzzles/blockfit/tblock.h"

shell::PuzzleKind blockfit::Kind() {
  shell::PuzzleKind kind = shell::WithGrades(
      shell::MakeKind(kBlockfitType, "blockPz", true, &BuildKind, &Tblock::ResetStatics),
      kGradeBands, &Generate);
  kind.name = "Block fitting";
  return kind;
}
