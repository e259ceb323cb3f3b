// The local ad network: both advertising networks in one, drawing real test ads in the game
// window (a banner strip at the bottom of the canvas, a full-screen interstitial with a close
// button, a video with a countdown and a skip button). Whether a request fills is set by a fill
// rule, and every answer comes after a latency in game time, through the frame loop (so an
// automated run with its virtual clock stays repeatable). It keeps the last requests of the
// first network with their extras, for tests and the automation state.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/first_network.h"
#include "platform/ads/video_network.h"
#include "platform/node.h"

namespace plat::ads {

// Which requests fill. Each kind of request (banner, interstitial, rewarded video, placement)
// is counted on its own: "every:3" fills the 3rd, 6th, 9th ... request of each kind.
struct TestFill {
  enum Mode { kAlways, kNever, kEvery } mode = kAlways;
  int every = 1;
  // "always", "never" or "every:N" with N from 1 to 1000; false on anything else.
  static bool Parse(const std::string& text, TestFill& out);
  bool Fills(int count) const;  // count: 1 for the first request of a kind
};

struct LocalNetworkConfig {
  TestFill fill;
  double latency = 0.5;     // seconds of game time from a request to its answer
  double videoSeconds = 5;  // a test video's length; a skip ends it early
  float deviceScale = 1;    // device pixels per device-independent unit
  std::vector<std::string> placements{"rewardedVideo"};  // what the second network offers
  size_t keepRequests = 32;
};

struct RequestRecord {
  std::string kind;  // "banner", "interstitial" or "rewarded"
  std::string unitId;
  std::map<std::string, std::string> extras;
  bool filled = false;
};

class LocalAdNetwork : public Component, public FirstNetwork, public VideoNetwork, public AdScreen {
 public:
  explicit LocalAdNetwork(LocalNetworkConfig config);
  ~LocalAdNetwork() override;

  // Builds the banner strip and the ad layer as the last children of parent, so that they are
  // drawn over the game. Call once, after the game's own nodes.
  void BuildViews(Node* parent);
  // The last requests of the first network, oldest first.
  const std::deque<RequestRecord>& requests() const { return requests_; }
  const LocalNetworkConfig& config() const { return config_; }
  // Height of the banner strip on the canvas, in canvas units, for a banner of this size.
  static float StripHeight(AdSize size);

  // First network
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  RewardBasedVideoAd& RewardBasedVideo() override;
  AdSize AnchoredAdaptiveBannerSize(int width) const override;
  float DeviceScale() const override { return config_.deviceScale; }

  // Second network
  void AddListener(VideoListener* listener) override;
  void RemoveListener(VideoListener* listener) override;
  void Initialize(const std::string& gameId) override;
  bool IsReady(const std::string& placement) const override;
  void Show(const std::string& placement) override;

  // The ad on screen
  bool Showing() const override;
  void Back() override;

  struct Banner;
  struct Interstitial;
  class Rewarded;

 private:
  // Counts the request of its kind and says whether it fills.
  bool Fill(const std::string& kind);
  void Record(const std::string& kind, const std::string& unitId, const AdRequest& request,
              bool filled);
  // Runs f through the frame loop after the given seconds of game time.
  void Later(double seconds, std::function<void()> f);
  void UpdateBanner();
  void ShowInterstitial(const std::shared_ptr<Interstitial>& ad);
  void CloseInterstitial();
  // A video plays for the rewarded video (placement empty) or for a placement.
  void PlayVideo(const std::string& placement);
  void EndVideo(bool watched);
  void LoadPlacement(const std::string& placement);
  void Load(const std::string& placement) override;
  void RequestRewarded(const AdRequest& request, const std::string& unitId);
  void Tell(const std::function<void(VideoListener*)>& f);

  LocalNetworkConfig config_;
  std::shared_ptr<LocalAdNetwork*> self_;  // what the ads it made see of it
  std::map<std::string, int> counts_;
  std::deque<RequestRecord> requests_;
  std::vector<VideoListener*> listeners_;
  std::map<std::string, bool> placements_;  // name: ready
  std::map<std::string, bool> loading_;     // name: a video on its way
  bool initialised_ = false;
  std::weak_ptr<Banner> banner_;           // the banner that owns the strip
  std::shared_ptr<Interstitial> showing_;  // the interstitial on screen
  std::unique_ptr<Rewarded> rewarded_;
  std::string playing_;  // the placement whose video plays
  bool videoPlaying_ = false, closing_ = false;
  NodeRef strip_, stripLabel_, layer_, interstitial_, closeBt_, video_, countdown_, bar_, skipBt_,
      spot_;
};

}  // namespace plat::ads
