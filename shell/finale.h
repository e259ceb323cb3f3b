// The screen that ends the game: shown once, in place of the result panel, for the win that
// leaves no level unsolved, with what the player did on the way.
#pragma once

#include "platform/node.h"

namespace plat {
class Resources;
}

namespace shell {

class GameControl;

// 1 once the finale has been shown.
inline constexpr const char* kFinaleSeenKey = "finale.seen";

class Finale {
 public:
  explicit Finale(GameControl& gc) : gc_(gc) {}
  void Build(plat::Node* game, plat::Resources& res);
  // Every level solved and the finale not seen yet.
  bool Due() const;
  // Fills in the figures and opens it; stores that it was seen.
  void Show();
  bool Open() const;
  // Put away without a sound, for a level opened from anywhere.
  void Hide();
  // Its button: the home screen, which shows the game complete.
  void Close();

 private:
  GameControl& gc_;
  plat::NodeRef screen_, levels_, hints_, time_;
};

}  // namespace shell
