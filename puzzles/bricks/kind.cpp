#include "puzzles/bricks/kind.h"

#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/panel.h"

namespace bricks {

shell::PuzzleKind Kind() {
  return shell::MakeKind(kBricksType, "breakBricksControl", false,
                         shell::SetUpEachLevel(&BuildBricksPanel, &SetUpLevel),
                         &BreakBricksControl::ResetStatics);
}

}  // namespace bricks
