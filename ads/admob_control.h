// The advertising control: the banner, the interstitial after a solved level and the rewarded
// videos, over the two networks' interfaces. It is what the shell's advertising hooks reach,
// and it decides what a watched video grants: the hint of the level on screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/first_network.h"
#include "platform/ads/video_network.h"
#include "platform/node.h"
#include "shell/ad_hooks.h"

namespace shell {
class GameControl;
}

namespace ads {

// The publisher's identifiers: settings of the deployment.
struct AdIds {
  std::string banner, interstitial, rewarded;
  std::string gameId;  // of the second network
};

// The screen in device pixels; a safe area of 0 means the whole width is usable.
struct ScreenPixels {
  int safeAreaWidth = 0;
  int width = 0;
};

inline constexpr const char* kRewardedPlacement = "rewardedVideo";

// Width of a full-width banner in device-independent units: the safe area's width (or the
// screen's) divided by the device scale, truncated.
int BannerWidth(const ScreenPixels& screen, float deviceScale);

class AdmobControl : public plat::Component,
                     public shell::AdHooks,
                     public plat::ads::VideoListener {
 public:
  AdmobControl(plat::ads::FirstNetwork& first, plat::ads::VideoNetwork& second,
               plat::ads::AdScreen* screenAd, std::function<ScreenPixels()> screen);
  ~AdmobControl() override;

  void Awake(const AdIds& ids);
  // Registers with the second network, starts it, and asks for the first rewarded video.
  void Start();
  // Stops listening to the networks; the scene's teardown calls it, while both still exist.
  void Detach();

  void RequestBanner() override;
  void ShowBanner() override;
  void HideBanner();
  void ClearBanner();
  void RequestInterstitial() override;
  bool hasInads() const;
  void ShowInads() override;
  void InadsClean() override;
  void RequestRewardBasedVideo();
  void ShowRewardedVideo();
  bool isRewardedVideoLoaded() const;
  // The hint for a watched video.
  void Rewards();

  // Advertising hooks the shell asks
  bool InterstitialLoaded() override { return hasInads(); }
  bool RewardedReady() override;
  void ShowRewarded() override;
  bool AdOnScreen() override;
  void BackOnAd() override;

  // Second network's listener
  void OnPlacementReady(const std::string& placement) override;
  void OnPlacementError(const std::string& message) override;
  void OnPlacementStart(const std::string& placement) override;
  void OnPlacementFinish(const std::string& placement, plat::ads::ShowResult result) override;

  // A request with the player's consent in its extras.
  plat::ads::AdRequest RequestWithConsent() const;

  std::string InadsID, BannersID, rewardedID;
  std::string gameId;
  std::unique_ptr<plat::ads::InterstitialAd> interstitial;
  std::unique_ptr<plat::ads::BannerView> bannerAds;
  plat::ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  shell::GameControl* gameControl = nullptr;

 private:
  plat::ads::FirstNetwork& first_;
  plat::ads::VideoNetwork& second_;
  plat::ads::AdScreen* screenAd_;
  std::function<ScreenPixels()> screen_;
  bool listening_ = false;
};

}  // namespace ads
