#include "puzzles/matchsticks/kind.h"

#include "puzzles/matchsticks/panel.h"

shell::PuzzleKind matchsticks::Kind() {
  return shell::MakeKind(kMatchType, "matchPuzzleScr", false,
                         shell::SetUpEachLevel(&BuildMatchPanel, &SetUpLevel), &ResetStatics);
}
