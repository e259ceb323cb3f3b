#include "puzzles/matchsticks/kind.h"

#include "puzzles/matchsticks/panel.h"
#include "puzzles/matchsticks/rules.h"

shell::PuzzleKind matchsticks::Kind() {
  shell::PuzzleKind kind =
      shell::MakeKind(kMatchType, "matchPuzzleScr", true, &BuildMatchKind, &ResetStatics);
  for (const GradeBand& band : kGradeBands) kind.grades.push_back({band.name, band.meaning});
  kind.generate = &Generate;
  kind.name = "Matchsticks";
  return kind;
}
