// Assembles the whole game scene: the shell, every puzzle kind and the advertising (the consent
// prompt and the advertising control over the local ad network), then starts it.
#pragma once

#include <string>

#include "ads/ads_scene.h"
#include "platform/ads/local_network.h"
#include "platform/engine.h"
#include "shell/build_game.h"
#include "shell/shell_scene.h"

namespace app {

// The deployment's settings, from the build options.
ads::AdsOptions DeploymentAds();
std::string DeploymentStoreAddress();

struct GameOptions {
  std::string storeAddress = DeploymentStoreAddress();  // the application id is appended
  bool ads = true;  // false: no advertising at all, every hook answers no
  plat::ads::LocalNetworkConfig testAds;
  ads::AdsOptions adOptions = DeploymentAds();
};

// Builds the scene with every kind of app::AllKinds() and runs its start steps.
shell::ShellScene BuildGame(plat::Engine& engine, const GameOptions& options);

// The local ad network of a scene built by BuildGame, or null.
plat::ads::LocalAdNetwork* TestAds(const shell::ShellScene& game);

}  // namespace app
