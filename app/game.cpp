#include "app/game.h"

#include "puzzles/answers/install.h"
#include "puzzles/bricks/install.h"
#include "shell/style.h"

namespace app {

shell::ShellScene BuildGame(plat::Engine& engine, const GameOptions& options) {
  engine.SetDrawStyle(shell::kDrawStyle);
  shell::ShellOptions so;
  if (!options.storeAddress.empty()) so.storeAddress = options.storeAddress;
  shell::ShellScene s = shell::BuildShell(engine.scene(), so);
  // Puzzle kinds fill their panels here, each from its own folder.
  answers::Install(s);
  bricks::Install(s);
  shell::AddNoticeToEmptyPanels(s, engine.scene());
  s.gameControl->Start(engine.scene().camera().aspect());
  return s;
}

}  // namespace app
