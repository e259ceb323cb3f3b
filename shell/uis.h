// Switches between the home screen, the level list, the generated puzzles' screen and the game
// screen.
#pragma once

#include "platform/node.h"

namespace shell {

class GameControl;
class MorePuzzles;

class UIs : public plat::Component {
 public:
  void StartBT();
  void BackBT();
  void ShowGameScene();
  void ShowResultPanel();
  void Next();
  void MainBt();

  plat::NodeRef homeScene, levelScene, gameScene, resultP, backBt;
  GameControl* gameControl = nullptr;
  MorePuzzles* more = nullptr;  // the generated puzzles' screen and the daily puzzle

 private:
  void RenewAds();
};

}  // namespace shell
