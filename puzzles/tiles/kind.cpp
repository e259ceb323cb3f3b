#include "puzzles/tiles/kind.h"

#include "puzzles/tiles/panel.h"

shell::PuzzleKind tiles::Kind() {
  return shell::MakeKind(kTilesType, kPanelName, true, &BuildTilesPanel, &ResetStatics);
}
