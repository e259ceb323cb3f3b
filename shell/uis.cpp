#include "shell/uis.h"

#include "platform/popup.h"
#include "platform/ui.h"
#include "shell/game_control.h"
#include "shell/more_puzzles.h"
#include "shell/sound_control.h"

namespace shell {

void UIs::StartBT() {
  gameControl->soundControl->ClickSound();
  plat::SetShown(homeScene, false);
  plat::SetShown(levelScene, true);
  plat::SetShown(backBt, true);
  gameControl->RevealScreen(levelScene);
  gameControl->CreateLevelBoard();
}

void UIs::BackBT() {
  gameControl->soundControl->ClickSound();
  if (plat::IsShown(gameScene)) {
    gameControl->LeaveLevel();
    plat::SetShown(gameScene, false);
    if (!gameControl->LeaveToOrigin()) {
      plat::SetShown(levelScene, true);
      gameControl->RevealScreen(levelScene);
    }
    return;
  }
  if (more && more->Back()) return;
  if (plat::IsShown(levelScene)) {
    plat::SetShown(levelScene, false);
    plat::SetShown(homeScene, true);
    plat::SetShown(backBt, false);
    gameControl->RevealScreen(homeScene);
    gameControl->RefreshProgress();
  }
}

void UIs::ShowGameScene() {
  plat::SetShown(levelScene, false);
  if (more) more->HideScreen();
  plat::SetShown(gameScene, true);
  gameControl->RevealScreen(gameScene);
}

void UIs::ShowResultPanel() {
  // The win that leaves nothing unsolved ends the game instead.
  if (gameControl->FinaleDue()) {
    gameControl->ShowFinale();
    return;
  }
  plat::OpenPopup(resultP);
}

void UIs::Next() {
  gameControl->soundControl->ClickSound();
  plat::ClosePopup(resultP);
  gameControl->NextGame();
  RenewAds();
}

void UIs::MainBt() {
  gameControl->soundControl->ClickSound();
  gameControl->LeaveLevel();
  plat::SetShown(gameScene, false);
  if (!gameControl->LeaveToOrigin()) {
    plat::SetShown(levelScene, true);
    gameControl->RevealScreen(levelScene);
  }
  RenewAds();
}

void UIs::RenewAds() {
  if (AdHooks* ads = gameControl->admobControl) {
    ads->InadsClean();
    ads->RequestInterstitial();
    ads->ShowBanner();
  }
}

}  // namespace shell
