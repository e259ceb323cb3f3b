#include "puzzles/tiles/kind.h"

#include "puzzles/tiles/generator.h"
#include "puzzles/tiles/panel.h"

shell::PuzzleKind tiles::Kind() {
  return shell::WithGrades(
      shell::MakeKind(kTilesType, kPanelName, false, &BuildTilesPanel, &ResetStatics), kGradeBands,
      &Generate);
}
