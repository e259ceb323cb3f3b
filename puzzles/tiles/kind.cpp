#include "puzzles/tiles/kind.h"

#include "puzzles/tiles/panel.h"

namespace tiles {

shell::PuzzleKind Kind() {
  shell::PuzzleKind k;
  k.type = kTilesType;
  k.panelName = kPanelName;
  k.build = [](plat::Node* panel, shell::PuzzleHost& host) { return BuildTilesPanel(panel, host); };
  k.resetStatics = &ResetStatics;
  return k;
}

}  // namespace tiles
