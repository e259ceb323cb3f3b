// Assembles the whole game scene: the shell and every puzzle kind, then starts it.
#pragma once

#include "platform/engine.h"
#include "shell/build_game.h"
#include "shell/shell_scene.h"

namespace app {

using GameOptions = shell::GameOptions;

// Builds the scene with every kind of app::AllKinds() and runs its start steps.
shell::ShellScene BuildGame(plat::Engine& engine, const GameOptions& options);

}  // namespace app
