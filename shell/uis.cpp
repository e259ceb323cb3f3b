#include "shell/uis.h"

#include "shell/game_control.h"
#include "shell/sound_control.h"

namespace shell {
namespace {
void Show(const plat::NodeRef& n, bool on) {
  if (plat::Node* p = n.get()) p->SetActive(on);
}
bool Shown(const plat::NodeRef& n) {
  return n && n->activeSelf();
}
}  // namespace

void UIs::StartBT() {
  gameControl->soundControl->ClickSound();
  Show(homeScene, false);
  Show(levelScene, true);
  Show(backBt, true);
  gameControl->CreateLevelBoard();
}

void UIs::BackBT() {
  gameControl->soundControl->ClickSound();
  if (Shown(gameScene)) {
    Show(gameScene, false);
    Show(levelScene, true);
    return;
  }
  if (Shown(levelScene)) {
    Show(levelScene, false);
    Show(homeScene, true);
    Show(backBt, false);
  }
}

void UIs::ShowGameScene() {
  Show(levelScene, false);
  Show(gameScene, true);
}

void UIs::ShowResultPanel() {
  Show(resultP, true);
}

void UIs::Next() {
  gameControl->soundControl->ClickSound();
  Show(resultP, false);
  gameControl->NextGame();
  RenewAds();
}

void UIs::MainBt() {
  gameControl->soundControl->ClickSound();
  Show(resultP, false);
  Show(gameScene, false);
  Show(levelScene, true);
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
