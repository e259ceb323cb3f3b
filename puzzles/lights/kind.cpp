#include "puzzles/lights/kind.h"

#include "puzzles/lights/panel.h"

shell::PuzzleKind lights::Kind() {
  // No resetStatics: the grid keeps no class-wide fields.
  return shell::MakeKind(kLightsType, "lightUpScr", false,
                         shell::SetUpEachLevel(&BuildLightsPanel, &SetUpLevel));
}
