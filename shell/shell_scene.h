// Builds the shell's part of the scene: the three screens, the level button template, the
// marks, the result panel and the pop-ups, wired to GameControl, UIs and SoundControl.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "shell/game_control.h"

namespace plat {
class Resources;
}

namespace shell {

class UIs;
class SoundControl;
class LevelsInfo;
class MorePuzzles;

struct ShellScene {
  GameControl* gameControl = nullptr;
  UIs* uis = nullptr;
  SoundControl* soundControl = nullptr;
  LevelsInfo* levelsInfo = nullptr;
  // The game screen's `types` node, which holds one panel per kind.
  plat::Node* kindPanels = nullptr;
  // Panel k shows puzzle type k (null for a type without a kind); each kind builds its content
  // into its panel.
  std::vector<plat::Node*> panels;
  MorePuzzles* more = nullptr;  // generated puzzles and the daily one
};

struct ShellOptions {
  std::string storeAddress = "https://play.google.com/store/apps/details?id=";
  bool adFree = false;  // see GameOptions::adFree
};

// A pop-up: a dimmed veil over the whole canvas and a card; open and close it with
// plat::OpenPopup and plat::ClosePopup.
plat::Node* AddPopup(plat::Node* parent, const std::string& name, plat::Resources& res,
                     const std::string& card, plat::Vec2 cardSize);

// Builds the scene and runs the controller's creation steps; Start() still has to be called.
ShellScene BuildShell(plat::Scene& scene, const ShellOptions& options);

}  // namespace shell
