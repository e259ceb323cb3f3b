// The game screen's restart and undo buttons, for the kinds whose hooks offer them, and their
// desktop keys Ctrl+R and Ctrl+Z. Undo is dimmed while there is nothing to undo; neither works
// once the level is won.
#pragma once

#include <string>

#include "platform/node.h"

namespace plat {
class Resources;
}

namespace shell {

class GameControl;
struct KindHooks;

class LevelTools {
 public:
  explicit LevelTools(GameControl& gc) : gc_(gc) {}
  void Build(plat::Node* gameScene, plat::Resources& res);
  // A level opened with these hooks (null: no kind).
  void Opened(const KindHooks* hooks);
  // After a move or a win: undo dimmed when it has nothing to do.
  void Refresh();
  void Restart();
  void Undo();
  // "ctrl+r" and "ctrl+z"; true when the key was one of them.
  bool Key(const std::string& key);

 private:
  bool Usable() const;
  GameControl& gc_;
  const KindHooks* hooks_ = nullptr;
  plat::NodeRef restartBt_, undoBt_;
};

}  // namespace shell
