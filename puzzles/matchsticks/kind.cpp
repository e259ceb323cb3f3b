#include "puzzles/matchsticks/kind.h"

#include "puzzles/matchsticks/panel.h"

namespace matchsticks {

shell::PuzzleKind Kind() {
  return shell::MakeKind(kMatchType, "matchPuzzleScr", false,
                         shell::SetUpEachLevel(&BuildMatchPanel, &SetUpLevel), &ResetStatics);
}

}  // namespace matchsticks
