// The second advertising network, as its SDK looks to the game: named video placements, a
// listener told when a placement is ready, started and finished. Call-backs arrive on the main
// thread through the frame loop.
#pragma once

#include <string>

namespace plat::ads {

enum class ShowResult { kFailed, kSkipped, kFinished };

class VideoListener {
 public:
  virtual ~VideoListener() = default;
  virtual void OnPlacementReady(const std::string& placement) = 0;
  virtual void OnPlacementError(const std::string& message) = 0;
  virtual void OnPlacementStart(const std::string& placement) = 0;
  virtual void OnPlacementFinish(const std::string& placement, ShowResult result) = 0;
};

class VideoNetwork {
 public:
  virtual ~VideoNetwork() = default;
  virtual void AddListener(VideoListener* listener) = 0;
  virtual void RemoveListener(VideoListener* listener) = 0;
  virtual void Initialize(const std::string& gameId) = 0;
  virtual bool IsReady(const std::string& placement) const = 0;
  virtual void Show(const std::string& placement) = 0;
};

// What the phone's back button does while an ad covers the game: the ad answers it.
class AdScreen {
 public:
  virtual ~AdScreen() = default;
  // An interstitial or a video is on screen.
  virtual bool Showing() const = 0;
  // The back button: closes an interstitial, skips a video.
  virtual void Back() = 0;
};

}  // namespace plat::ads
