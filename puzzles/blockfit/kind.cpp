#include "puzzles/blockfit/kind.h"

#include "puzzles/blockfit/panel.h"
#include "puzzles/blockfit/tblock.h"

shell::PuzzleKind blockfit::Kind() {
  return shell::MakeKind(kBlockfitType, "blockPz", true, &BuildKind, &Tblock::ResetStatics);
}
