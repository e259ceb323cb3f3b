// Assembles the whole game scene: the shell and every puzzle kind, then starts it.
#pragma once

#include <string>

#include "platform/engine.h"
#include "shell/shell_scene.h"

namespace app {

struct GameOptions {
  std::string storeAddress;
};

// Builds the scene into the engine and runs its start steps.
shell::ShellScene BuildGame(plat::Engine& engine, const GameOptions& options);

}  // namespace app
