#include "puzzles/tiles/kind.h"

#include "puzzles/tiles/panel.h"

namespace tiles {

shell::PuzzleKind Kind() {
  return shell::MakeKind(kTilesType, kPanelName, false, &BuildTilesPanel, &ResetStatics);
}

}  // namespace tiles
