/*
 * Describes the brick breaker to the shell: building the panel yields one controller, and the
 * set-up and restart hooks keep its raw pointer, so it must outlive them.
 */
#include "puzzles/bricks/kind.h"

#include "puzzles/bricks/break_bricks_control.h"
#include "puzzles/bricks/panel.h"

shell::PuzzleKind bricks::Kind() {
  return shell::MakeKind(
      kBricksType, "breakBricksControl", false,
      [](plat::Node* panel, shell::PuzzleHost& host) {
        BreakBricksControl* c = BuildBricksPanel(panel, host);
        shell::KindHooks hooks;
        hooks.setUp = [c](const shell::LevelRecord& record) { SetUpLevel(*c, record); };
        hooks.restart = [c] { c->Restart(); };
        return hooks;
      },
      &BreakBricksControl::ResetStatics);
}
