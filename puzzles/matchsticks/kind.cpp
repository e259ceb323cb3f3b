#include "puzzles/matchsticks/kind.h"

#include "puzzles/matchsticks/match_panel.h"

namespace matchsticks {

shell::PuzzleKind Kind() {
  shell::PuzzleKind k;
  k.type = kMatchType;
  k.panelName = "matchPuzzleScr";
  k.build = [](plat::Node* panel, shell::PuzzleHost& host) {
    MatchPuzzleScr* puzzle = BuildMatchPanel(panel, host);
    shell::KindHooks hooks;
    hooks.setUp = [puzzle](const shell::LevelRecord& record) { SetUpLevel(*puzzle, record); };
    return hooks;
  };
  k.resetStatics = &ResetStatics;
  return k;
}

}  // namespace matchsticks
