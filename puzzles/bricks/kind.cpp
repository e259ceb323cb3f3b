#include "puzzles/bricks/kind.h"

#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/panel.h"

shell::PuzzleKind bricks::Kind() {
  return shell::MakeKind(kBricksType, "breakBricksControl", false,
                         shell::SetUpEachLevel(&BuildBricksPanel, &SetUpLevel),
                         &BreakBricksControl::ResetStatics);
}
