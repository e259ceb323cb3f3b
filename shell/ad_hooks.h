// How the shell asks for ads. The advertising control implements these; with none present
// every request does nothing and every question answers no.
#pragma once

namespace shell {

class AdHooks {
 public:
  virtual ~AdHooks() = default;
  virtual void RequestBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void RequestInterstitial() = 0;
  virtual bool InterstitialLoaded() = 0;
  virtual void ShowInads() = 0;
  virtual void InadsClean() = 0;
  virtual bool RewardedReady() = 0;
  virtual void ShowRewarded() = 0;
  // An interstitial or a video covers the game; the phone's back button goes to it.
  virtual bool AdOnScreen() = 0;
  virtual void BackOnAd() = 0;
};

}  // namespace shell
