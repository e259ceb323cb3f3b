#include "puzzles/blockfit/kind.h"

#include "puzzles/blockfit/generator.h"
#include "puzzles/blockfit/panel.h"
#include "puzzles/blockfit/tblock.h"

shell::PuzzleKind blockfit::Kind() {
  return shell::WithGrades(shell::MakeKind(kBlockfitType, "blockPz", false,
                                           shell::SetUpEachLevel(&BuildBlockfitPanel, &SetUpLevel),
                                           &Tblock::ResetStatics),
                           kGradeBands, &Generate);
}
