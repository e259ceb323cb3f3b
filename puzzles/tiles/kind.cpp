#include "puzzles/tiles/kind.h"

#include "puzzles/tiles/generator.h"
#include "puzzles/tiles/panel.h"

shell::PuzzleKind tiles::Kind() {
  shell::PuzzleKind kind = shell::WithGrades(
      shell::MakeKind(kTilesType, kPanelName, true, &BuildTilesPanel, &ResetStatics), kGradeBands,
      &Generate);
  kind.name = "Tiles";
  return kind;
}
