// Assembles the whole game scene: the shell, every puzzle kind and, unless the build is ad-free
// (FIFTY_ADS=0), the advertising (the consent prompt and the advertising control over the local
// ad network), then starts it.
#pragma once

#include <string>

#ifndef FIFTY_ADS
#define FIFTY_ADS 1
#endif

#if FIFTY_ADS
#include "ads/ads_scene.h"
#include "platform/ads/local_network.h"
#endif
#include "platform/engine.h"
#include "shell/build_game.h"
#include "shell/shell_scene.h"

namespace app {

// The deployment's settings, from the build options.
std::string DeploymentStoreAddress();
#if FIFTY_ADS
ads::AdsOptions DeploymentAds();
#endif

struct GameOptions {
  std::string storeAddress = DeploymentStoreAddress();  // the application id is appended
#if FIFTY_ADS
  bool ads = true;  // false: no advertising at all, every hook answers no
  plat::ads::LocalNetworkConfig testAds;
  ads::AdsOptions adOptions = DeploymentAds();
#endif
};

// Builds the scene with every kind of app::AllKinds() and runs its start steps.
shell::ShellScene BuildGame(plat::Engine& engine, const GameOptions& options);

#if FIFTY_ADS
// The local ad network of a scene built by BuildGame, or null.
plat::ads::LocalAdNetwork* TestAds(const shell::ShellScene& game);
#endif

}  // namespace app
