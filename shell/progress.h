// How far the player is: the solved count and Continue on the home screen, the next level
// marked on the level list, and whether the whole game is done.
#pragma once

#include "platform/node.h"

namespace plat {
class Resources;
class SettingsStore;
}  // namespace plat

namespace shell {

class GameControl;

// Levels 1 to count with their "stat" key set.
int SolvedCount(const plat::SettingsStore& store, int count);
// The first of levels 1 to count not solved yet, or 0 when all are.
int FirstUnsolved(const plat::SettingsStore& store, int count);

class Progress {
 public:
  explicit Progress(GameControl& gc) : gc_(gc) {}
  // The home screen's solved count and Continue button.
  void Build(plat::Node* home, plat::Resources& res);
  // Brings the home screen and the level list's marker up to date with the store.
  void Refresh();
  // Continue: the first unsolved level opens, straight from the home screen.
  void Continue();

 private:
  GameControl& gc_;
  plat::NodeRef solvedLabel_, continueBt_;
};

}  // namespace shell
