#include "ads/admob_control.h"

#include "ads/gdpr_consent.h"
#include "platform/log.h"
#include "shell/game_control.h"

namespace ads {

int BannerWidth(const ScreenPixels& screen, float deviceScale) {
  float pixels = static_cast<float>(screen.safeAreaWidth > 0 ? screen.safeAreaWidth : screen.width);
  if (deviceScale <= 0) deviceScale = 1;
  return static_cast<int>(pixels / deviceScale);
}

AdmobControl::AdmobControl(plat::ads::FirstNetwork& first, plat::ads::VideoNetwork& second,
                           plat::ads::AdScreen* screenAd, std::function<ScreenPixels()> screen)
    : first_(first), second_(second), screenAd_(screenAd), screen_(std::move(screen)) {}

AdmobControl::~AdmobControl() = default;

void AdmobControl::Detach() {
  if (!listening_) return;
  listening_ = false;
  second_.RemoveListener(this);
  if (rewardBasedVideo) {
    rewardBasedVideo->onAdRewarded = nullptr;
    rewardBasedVideo->onAdClosed = nullptr;
  }
}

void AdmobControl::Awake(const AdIds& ids) {
  InadsID = ids.interstitial;
  BannersID = ids.banner;
  rewardedID = ids.rewarded;
  gameId = ids.gameId;
}

void AdmobControl::Start() {
  second_.AddListener(this);
  listening_ = true;
  second_.Initialize(gameId);
  rewardBasedVideo = &first_.RewardBasedVideo();
  RequestRewardBasedVideo();
  rewardBasedVideo->onAdRewarded = [this](const plat::ads::Reward&) { Rewards(); };
  rewardBasedVideo->onAdClosed = [this] { RequestRewardBasedVideo(); };
}

plat::ads::AdRequest AdmobControl::RequestWithConsent() const {
  plat::ads::AdRequestBuilder b;
  if (GDPRConsent::typeofads != 0) b.AddExtra("npa", "1");
  return b.Build();
}

void AdmobControl::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(RequestWithConsent(), rewardedID);
}

void AdmobControl::RequestBanner() {
  ClearBanner();
  ScreenPixels px = screen_ ? screen_() : ScreenPixels{};
  int w = BannerWidth(px, first_.DeviceScale());
  plat::Trace("requesting width: " + std::to_string(w));
  plat::ads::AdSize size = first_.AnchoredAdaptiveBannerSize(w);
  bannerAds = first_.CreateBanner(BannersID, size, plat::ads::AdPosition::kBottom);
  bannerAds->LoadAd(RequestWithConsent());
  bannerAds->Hide();
}

void AdmobControl::ShowBanner() {
  if (bannerAds) bannerAds->Show();
}

void AdmobControl::HideBanner() {
  if (bannerAds) bannerAds->Hide();
}

void AdmobControl::ClearBanner() {
  if (!bannerAds) return;
  bannerAds->Destroy();
  bannerAds.reset();
}

void AdmobControl::RequestInterstitial() {
  // The one before is let go by InadsClean.
  interstitial = first_.CreateInterstitial(InadsID);
  interstitial->onAdClosed = [this] {
    ShowBanner();
    if (gameControl) gameControl->InterstitialClosed();
  };
  interstitial->LoadAd(RequestWithConsent());
}

bool AdmobControl::hasInads() const {
  return interstitial && interstitial->IsLoaded();
}

void AdmobControl::ShowInads() {
  HideBanner();
  if (interstitial) interstitial->Show();
}

void AdmobControl::InadsClean() {
  if (!interstitial) return;
  interstitial->Destroy();
  interstitial.reset();
}

void AdmobControl::ShowRewardedVideo() {
  if (isRewardedVideoLoaded()) rewardBasedVideo->Show();
}

bool AdmobControl::isRewardedVideoLoaded() const {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

bool AdmobControl::RewardedReady() {
  // A placement that found no video is asked again, so a later Watch can play one; asking only
  // when the player wants a video keeps a still screen still.
  bool ready = second_.IsReady(kRewardedPlacement);
  if (!ready) second_.Load(kRewardedPlacement);
  return ready;
}

void AdmobControl::ShowRewarded() {
  second_.Show(kRewardedPlacement);
}

bool AdmobControl::AdOnScreen() {
  return screenAd_ && screenAd_->Showing();
}

void AdmobControl::BackOnAd() {
  if (screenAd_) screenAd_->Back();
}

void AdmobControl::Rewards() {
  if (!gameControl) return;
  gameControl->HideHintBoard();
  gameControl->ShowHintOfOpenPanel();
}

void AdmobControl::OnPlacementReady(const std::string&) {}
void AdmobControl::OnPlacementError(const std::string&) {}
void AdmobControl::OnPlacementStart(const std::string&) {}

void AdmobControl::OnPlacementFinish(const std::string& placement, plat::ads::ShowResult) {
  // Skipped or watched, the player sat through the ad: the hint is theirs.
  if (placement == kRewardedPlacement) Rewards();
}

}  // namespace ads
