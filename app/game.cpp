#include "app/game.h"

#include "app/kinds.h"

namespace app {

shell::ShellScene BuildGame(plat::Engine& engine, const GameOptions& options) {
  return shell::BuildGame(engine, options, AllKinds());
}

}  // namespace app
