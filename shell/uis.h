// Switches between the home screen, the level list and the game screen.
#pragma once

#include "platform/node.h"

namespace shell {

class GameControl;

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

 private:
  void RenewAds();
};

}  // namespace shell
