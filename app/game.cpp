#include "app/game.h"

#include "app/kinds.h"
#include "shell/game_control.h"

#ifndef FIFTY_STORE_URL_PREFIX
#define FIFTY_STORE_URL_PREFIX "https://play.google.com/store/apps/details?id="
#endif
#ifndef FIFTY_BANNER_ID
#define FIFTY_BANNER_ID "test-banner"
#endif
#ifndef FIFTY_INTERSTITIAL_ID
#define FIFTY_INTERSTITIAL_ID "test-interstitial"
#endif
#ifndef FIFTY_REWARDED_ID
#define FIFTY_REWARDED_ID "test-rewarded"
#endif
#ifndef FIFTY_VIDEO_GAME_ID
#define FIFTY_VIDEO_GAME_ID "test-game"
#endif
#ifndef FIFTY_PRIVACY_URL
#define FIFTY_PRIVACY_URL "https://example.org/fifty/privacy"
#endif

namespace app {

#if FIFTY_ADS
ads::AdsOptions DeploymentAds() {
  ads::AdsOptions o;
  o.ids.banner = FIFTY_BANNER_ID;
  o.ids.interstitial = FIFTY_INTERSTITIAL_ID;
  o.ids.rewarded = FIFTY_REWARDED_ID;
  o.ids.gameId = FIFTY_VIDEO_GAME_ID;
  o.privacyAddress = FIFTY_PRIVACY_URL;
  return o;
}
#endif

std::string DeploymentStoreAddress() {
  return FIFTY_STORE_URL_PREFIX;
}

shell::ShellScene BuildGame(plat::Engine& engine, const GameOptions& options) {
  shell::GameOptions so;
  so.storeAddress = options.storeAddress;
#if FIFTY_ADS
  if (options.ads) {
    so.beforeStart = [&options](shell::ShellScene& shell, plat::Engine& e) {
      plat::ads::LocalNetworkConfig cfg = options.testAds;
      cfg.deviceScale = e.PixelRatio();
      plat::Node* game = shell.gameControl->node();
      auto* net = game->AddComponent<plat::ads::LocalAdNetwork>(cfg);
      ads::Networks networks{net, net, net, [&e] { return ads::ScreenPixels{0, e.PixelWidth()}; }};
      ads::BuildAds(shell, e.scene(), networks, options.adOptions);
      net->BuildViews(game);
    };
  }
#else
  so.adFree = true;
#endif
  return shell::BuildGame(engine, so, AllKinds());
}

#if FIFTY_ADS
plat::ads::LocalAdNetwork* TestAds(const shell::ShellScene& game) {
  return game.gameControl ? game.gameControl->node()->Get<plat::ads::LocalAdNetwork>() : nullptr;
}
#endif

}  // namespace app
