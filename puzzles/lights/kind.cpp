#include "puzzles/lights/kind.h"

#include "puzzles/lights/panel.h"
#include "puzzles/lights/rules.h"

shell::PuzzleKind lights::Kind() {
  // No resetStatics: the grid keeps no class-wide fields.
  shell::PuzzleKind kind = shell::MakeKind(kLightsType, "lightUpScr", true, &BuildLightsKind);
  for (const GradeBand& band : kGradeBands) kind.grades.push_back({band.name, band.meaning});
  kind.name = "Lights";
  kind.generate = &Generate;
  return kind;
}
