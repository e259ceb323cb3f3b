// The first advertising network, as its SDK looks to the game: ad requests that carry extras,
// a banner view, interstitials and the one rewarded video of the application. A phone build puts
// the vendor's SDK behind this; the desktop and browser builds use the local ad network.
// Events (loaded, closed, rewarded) arrive on the main thread through the frame loop, never from
// inside the call that caused them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace plat::ads {

struct AdRequest {
  std::map<std::string, std::string> extras;
};

// Builds a request: AdRequestBuilder().AddExtra("npa", "1").Build().
class AdRequestBuilder {
 public:
  AdRequestBuilder& AddExtra(const std::string& key, const std::string& value) {
    request_.extras[key] = value;
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

// In device-independent units.
struct AdSize {
  int width = 0, height = 0;
};

enum class AdPosition { kTop, kBottom };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  // A banner shown before it has loaded appears once it has.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  // Loaded and not shown yet: an interstitial is shown once.
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  std::function<void()> onAdClosed;
};

struct Reward {
  std::string type;
  double amount = 0;
};

class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  std::function<void(const Reward&)> onAdRewarded;  // watched to the end
  std::function<void()> onAdClosed;
};

class FirstNetwork {
 public:
  virtual ~FirstNetwork() = default;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  // One per application; the network owns it.
  virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
  // The banner size that suits a full-width banner of this width in the current orientation.
  virtual AdSize AnchoredAdaptiveBannerSize(int width) const = 0;
  // Device pixels per device-independent unit.
  virtual float DeviceScale() const = 0;
};

}  // namespace plat::ads
