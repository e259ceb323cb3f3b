// Builds the whole game from the shell and a list of puzzle kinds, then starts it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "shell/puzzle_kind.h"
#include "shell/shell_scene.h"

namespace shell {

struct GameOptions {
  std::string storeAddress;  // empty: the shell's default store prefix
  // A game without advertising: the hint board gives its hint at once, no rating prompt.
  bool adFree = false;
  // Runs once the kinds are built, before the controller starts: where the advertising
  // control and the consent prompt join the scene.
  std::function<void(ShellScene& shell, plat::Engine& engine)> beforeStart;
};

// Gives each kind a panel of its own name and builds the kind into it; logs and skips a kind
// whose type is negative or taken already, whose panel name is empty or taken already, or
// that has no build step. A level of a type left without a kind shows the "Coming soon" card.
void RegisterKinds(ShellScene& shell, plat::Scene& scene, const std::vector<PuzzleKind>& kinds);

// The shell, the kinds, then the controller's start.
ShellScene BuildGame(plat::Engine& engine, const GameOptions& options,
                     std::vector<PuzzleKind> kinds);

}  // namespace shell
