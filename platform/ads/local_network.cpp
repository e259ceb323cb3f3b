#include "platform/ads/local_network.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/log.h"
#include "platform/popup.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace plat::ads {
namespace {
// The strip the game's screens keep free at the bottom of the canvas.
constexpr float kMaxStripHeight = 110;

constexpr Color kStripGround = Color::Rgba(250, 246, 236);
constexpr Color kStripEdge = Color::Rgba(205, 196, 176);
constexpr Color kBadge = Color::Rgba(236, 178, 46);
constexpr Color kDarkInk = Color::Rgba(38, 44, 58);
constexpr Color kVeil = Color::Rgba(10, 12, 20);  // an ad fills the screen
constexpr Color kCard = Color::Rgba(252, 250, 245);
constexpr Color kBand = Color::Rgba(67, 111, 201);
constexpr Color kBandLight = Color::Rgba(120, 160, 232);
constexpr Color kScreen = Color::Rgba(22, 26, 36);
constexpr Color kBar = Color::Rgba(236, 178, 46);
constexpr Color kButtonDark{0, 0, 0, 0.55f};

std::string ExtrasText(const std::map<std::string, std::string>& extras) {
  std::string s = "{";
  for (const auto& [k, v] : extras) s += (s.size() > 1 ? ", " : "") + k + ": " + v;
  return s + "}";
}

Node* Rect(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color color) {
  Node* n = AddImage(parent, name, nullptr, pos, size, color);
  n->image->raycastTarget = false;
  return n;
}
}  // namespace

bool TestFill::Parse(const std::string& text, TestFill& out) {
  if (text == "always") {
    out = {kAlways, 1};
    return true;
  }
  if (text == "never") {
    out = {kNever, 1};
    return true;
  }
  const std::string prefix = "every:";
  if (text.rfind(prefix, 0) != 0) return false;
  int n = 0;
  const char* first = text.data() + prefix.size();
  const char* last = text.data() + text.size();
  auto [p, ec] = std::from_chars(first, last, n);
  if (first == last || ec != std::errc() || p != last || n < 1 || n > 1000) return false;
  out = {kEvery, n};
  return true;
}

bool TestFill::Fills(int count) const {
  switch (mode) {
    case kAlways:
      return true;
    case kNever:
      return false;
    case kEvery:
      return count % every == 0;
  }
  return false;
}

// What a banner view is, as the network sees it; its handle is the game's.
struct LocalAdNetwork::Banner {
  std::string unitId;
  AdSize size;
  bool loaded = false, visible = false, destroyed = false;
};

namespace {
class BannerHandle : public BannerView {
 public:
  BannerHandle(std::weak_ptr<LocalAdNetwork*> net, std::shared_ptr<LocalAdNetwork::Banner> b,
               std::function<void(const AdRequest&)> load, std::function<void()> changed)
      : net_(std::move(net)),
        b_(std::move(b)),
        load_(std::move(load)),
        changed_(std::move(changed)) {}
  ~BannerHandle() override { Destroy(); }
  void LoadAd(const AdRequest& request) override {
    if (Alive() && !b_->destroyed) load_(request);
  }
  void Show() override { Set(true); }
  void Hide() override { Set(false); }
  void Destroy() override {
    if (b_->destroyed) return;
    b_->destroyed = true;
    if (Alive()) changed_();
  }

 private:
  bool Alive() const {
    auto n = net_.lock();
    return n && *n;
  }
  void Set(bool visible) {
    if (b_->destroyed || b_->visible == visible) return;
    b_->visible = visible;
    if (Alive()) changed_();
  }
  std::weak_ptr<LocalAdNetwork*> net_;
  std::shared_ptr<LocalAdNetwork::Banner> b_;
  std::function<void(const AdRequest&)> load_;
  std::function<void()> changed_;
};
}  // namespace

struct LocalAdNetwork::Interstitial {
  std::string unitId;
  InterstitialAd* handle = nullptr;  // cleared when the game lets the ad go
  bool loaded = false, used = false, destroyed = false;
};

namespace {
class InterstitialHandle : public InterstitialAd {
 public:
  InterstitialHandle(std::weak_ptr<LocalAdNetwork*> net,
                     std::shared_ptr<LocalAdNetwork::Interstitial> ad,
                     std::function<void(const AdRequest&)> load, std::function<void()> show)
      : net_(std::move(net)), ad_(std::move(ad)), load_(std::move(load)), show_(std::move(show)) {
    ad_->handle = this;
  }
  ~InterstitialHandle() override {
    ad_->handle = nullptr;
    ad_->destroyed = true;
  }
  void LoadAd(const AdRequest& request) override {
    if (Alive() && !ad_->destroyed) load_(request);
  }
  bool IsLoaded() const override { return ad_->loaded && !ad_->used && !ad_->destroyed; }
  void Show() override {
    if (Alive() && IsLoaded()) show_();
  }
  void Destroy() override { ad_->destroyed = true; }

 private:
  bool Alive() const {
    auto n = net_.lock();
    return n && *n;
  }
  std::weak_ptr<LocalAdNetwork*> net_;
  std::shared_ptr<LocalAdNetwork::Interstitial> ad_;
  std::function<void(const AdRequest&)> load_;
  std::function<void()> show_;
};
}  // namespace

class LocalAdNetwork::Rewarded : public RewardBasedVideoAd {
 public:
  explicit Rewarded(LocalAdNetwork& net) : net_(net) {}
  void LoadAd(const AdRequest& request, const std::string& unitId) override {
    net_.RequestRewarded(request, unitId);
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    if (!loaded || net_.Showing()) return;
    loaded = false;
    net_.PlayVideo("");
  }
  bool loaded = false;

 private:
  LocalAdNetwork& net_;
};

LocalAdNetwork::LocalAdNetwork(LocalNetworkConfig config)
    : config_(std::move(config)),
      self_(std::make_shared<LocalAdNetwork*>(this)),
      rewarded_(std::make_unique<Rewarded>(*this)) {}

LocalAdNetwork::~LocalAdNetwork() {
  *self_ = nullptr;
}

float LocalAdNetwork::StripHeight(AdSize size) {
  if (size.width <= 0 || size.height <= 0) return 0;
  return std::min(kMaxStripHeight,
                  static_cast<float>(size.height) * kCanvasWidth / static_cast<float>(size.width));
}

void LocalAdNetwork::BuildViews(Node* parent) {
  Node* strip = AddPanel(parent, "banner", {kCanvasWidth, kMaxStripHeight},
                         {0, -kCanvasHeight / 2 + kMaxStripHeight / 2});
  strip->image = Image{};
  strip->image->color = kStripEdge;
  strip->rect.edge = ScreenEdge::kBottom;  // a phone's banner sits on the screen's bottom
  Rect(strip, "ground", {0, -1}, {kCanvasWidth, kMaxStripHeight - 2}, kStripGround);
  Node* badge = Rect(strip, "badge", {-300, 0}, {96, 40}, kBadge);
  AddLabel(badge, "text", "Test ad", 22, {}, {96, 40}, kDarkInk);
  stripLabel_ = AddLabel(strip, "message", "", 26, {50, 0}, {560, 60}, kDarkInk, false);
  strip->SetActive(false);
  strip_ = strip;

  // The ad layer: one full-screen veil that takes every touch while an ad is up.
  // Taller than the canvas, as it rises into place when it opens.
  Node* layer = AddPanel(parent, "ad", {720, 1352});
  layer->rect.edge = ScreenEdge::kFill;
  layer->image = Image{};
  layer->image->color = kVeil;
  layer_ = layer;

  Node* inter = AddPanel(layer, "interstitial");
  Rect(inter, "card", {0, 0}, {620, 980}, kCard);
  Rect(inter, "band", {0, 410}, {620, 160}, kBand);
  AddLabel(inter, "heading", "Test interstitial", 50, {0, 425}, {580, 70});
  AddLabel(inter, "badge", "Test ad", 26, {0, 365}, {580, 40}, kStripGround, false);
  // A little picture of stacked tiles, so the ad looks like one.
  for (int i = 0; i < 9; ++i) {
    float x = static_cast<float>(i % 3 - 1) * 150, y = static_cast<float>(1 - i / 3) * 150 + 90;
    Rect(inter, "tile" + std::to_string(i), {x, y}, {130, 130}, i % 2 ? kBandLight : kBar);
  }
  AddLabel(inter, "message", "An ad from the network fills the screen here between two levels.", 32,
           {0, -230}, {540, 120}, kDarkInk, false);
  AddLabel(inter, "hint", "Close it to go on.", 28, {0, -330}, {540, 50}, kDarkInk, false);
  Node* close = AddButton(
      inter, "closeBt", nullptr, {270, 450}, {90, 90}, [this] { CloseInterstitial(); }, "×", 64);
  close->image->color = kButtonDark;
  closeBt_ = close;
  interstitial_ = inter;

  Node* video = AddPanel(layer, "video");
  Rect(video, "screen", {0, 120}, {720, 405}, kScreen);
  spot_ = Rect(video, "spot", {-280, 120}, {120, 120}, kBandLight);
  AddLabel(video, "heading", "Test video", 48, {0, 390}, {600, 70});
  AddLabel(video, "badge", "Test ad", 26, {0, 335}, {600, 40}, kBar, false);
  Rect(video, "track", {0, -95}, {720, 10}, Color{1, 1, 1, 0.2f});
  Node* bar = Rect(video, "bar", {-360, -95}, {0, 10}, kBar);
  bar->rect.pivot = {0, 0.5f};
  bar_ = bar;
  countdown_ = AddLabel(video, "countdown", "", 40, {0, -190}, {600, 60});
  Node* skip = AddButton(
      video, "skipBt", nullptr, {220, -330}, {220, 90}, [this] { EndVideo(false); }, "Skip", 40);
  skip->image->color = Color{1, 1, 1, 0.18f};
  skipBt_ = skip;
  video_ = video;

  inter->SetActive(false);
  video->SetActive(false);
  layer->SetActive(false);
}

bool LocalAdNetwork::Fill(const std::string& kind) {
  return config_.fill.Fills(++counts_[kind]);
}

void LocalAdNetwork::Record(const std::string& kind, const std::string& unitId,
                            const AdRequest& request, bool filled) {
  requests_.push_back({kind, unitId, request.extras, filled});
  while (requests_.size() > config_.keepRequests) requests_.pop_front();
  Trace("test ads: " + kind + " request, unit '" + unitId + "', extras " +
        ExtrasText(request.extras) + (filled ? ": fills" : ": no fill"));
}

void LocalAdNetwork::Later(double seconds, std::function<void()> f) {
  if (!node()) return;
  std::weak_ptr<LocalAdNetwork*> self = self_;
  node()->scene().tweens().DelayedCall(
      seconds,
      [self, f = std::move(f)] {
        auto s = self.lock();
        if (s && *s) f();
      },
      node());
}

AdSize LocalAdNetwork::AnchoredAdaptiveBannerSize(int width) const {
  // About a sixth of the width, no lower than a classic banner and no taller than a large one.
  int h = std::clamp(static_cast<int>(std::lround(width * 0.156)), 50, 90);
  return {width, h};
}

std::unique_ptr<BannerView> LocalAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                         AdPosition) {
  auto b = std::make_shared<Banner>();
  b->unitId = unitId;
  b->size = size;
  banner_ = b;
  std::weak_ptr<Banner> weak = b;
  auto load = [this, weak](const AdRequest& request) {
    auto ad = weak.lock();
    bool filled = !ad->unitId.empty() && Fill("banner");
    Record("banner", ad->unitId, request, filled);
    if (!filled) return;
    Later(config_.latency, [this, weak] {
      if (auto a = weak.lock(); a && !a->destroyed) {
        a->loaded = true;
        UpdateBanner();
      }
    });
  };
  UpdateBanner();
  return std::make_unique<BannerHandle>(self_, b, load, [this] { UpdateBanner(); });
}

void LocalAdNetwork::UpdateBanner() {
  Node* strip = strip_.get();
  if (!strip) return;
  auto b = banner_.lock();
  bool shown = b && b->loaded && b->visible && !b->destroyed;
  if (shown) {
    float h = StripHeight(b->size);
    strip->SetSize({kCanvasWidth, h});
    strip->SetAnchoredPosition({0, -kCanvasHeight / 2 + h / 2});
    if (Node* g = strip->Find("ground")) g->SetSize({kCanvasWidth, h - 2});
    if (Node* l = stripLabel_.get())
      l->SetText("A banner of " + std::to_string(b->size.width) + " x " +
                 std::to_string(b->size.height) + " shows here");
  }
  strip->SetActive(shown);
}

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unitId) {
  auto ad = std::make_shared<Interstitial>();
  ad->unitId = unitId;
  std::weak_ptr<Interstitial> weak = ad;
  auto load = [this, weak](const AdRequest& request) {
    auto a = weak.lock();
    bool filled = !a->unitId.empty() && Fill("interstitial");
    Record("interstitial", a->unitId, request, filled);
    if (!filled) return;
    Later(config_.latency, [weak] {
      if (auto x = weak.lock(); x && !x->destroyed) x->loaded = true;
    });
  };
  auto show = [this, weak] {
    if (auto a = weak.lock()) ShowInterstitial(a);
  };
  return std::make_unique<InterstitialHandle>(self_, ad, load, show);
}

void LocalAdNetwork::ShowInterstitial(const std::shared_ptr<Interstitial>& ad) {
  if (Showing() || !layer_) return;
  ad->used = true;
  showing_ = ad;
  closing_ = false;
  SetShown(video_, false);
  SetShown(interstitial_, true);
  OpenPopup(layer_);
  if (Node* c = closeBt_.get()) c->SetInteractable(true);
  Trace("test ads: interstitial shown");
}

void LocalAdNetwork::CloseInterstitial() {
  if (!showing_ || closing_) return;
  // The ad keeps covering the game until its closed event has been delivered, so a second
  // tap on the close button lands on the ad, not on what lies beneath.
  closing_ = true;
  if (Node* c = closeBt_.get()) c->SetInteractable(false);
  Later(0, [this] {
    std::shared_ptr<Interstitial> ad = std::move(showing_);
    showing_.reset();
    closing_ = false;
    ClosePopup(layer_);
    Trace("test ads: interstitial closed");
    if (ad && ad->handle && ad->handle->onAdClosed) {
      auto f = ad->handle->onAdClosed;
      f();
    }
  });
}

RewardBasedVideoAd& LocalAdNetwork::RewardBasedVideo() {
  return *rewarded_;
}

void LocalAdNetwork::RequestRewarded(const AdRequest& request, const std::string& unitId) {
  bool filled = !unitId.empty() && Fill("rewarded");
  Record("rewarded", unitId, request, filled);
  if (!filled) return;
  Later(config_.latency, [this] { rewarded_->loaded = true; });
}

void LocalAdNetwork::AddListener(VideoListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void LocalAdNetwork::RemoveListener(VideoListener* listener) {
  std::erase(listeners_, listener);
}

void LocalAdNetwork::Tell(const std::function<void(VideoListener*)>& f) {
  // A listener may go while the others are told: each is asked for only if it is still there.
  for (VideoListener* l : std::vector<VideoListener*>(listeners_))
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(l);
}

void LocalAdNetwork::Initialize(const std::string& gameId) {
  if (initialised_) return;
  initialised_ = true;
  if (gameId.empty()) {
    Log("test ads: the video network has no game id; it offers no video");
    Later(0, [this] { Tell([](VideoListener* l) { l->OnPlacementError("no game id"); }); });
    return;
  }
  Trace("test ads: video network started for game '" + gameId + "'");
  for (const std::string& p : config_.placements) LoadPlacement(p);
}

void LocalAdNetwork::LoadPlacement(const std::string& placement) {
  placements_[placement] = false;
  bool filled = Fill("placement");
  Trace("test ads: placement '" + placement + "' loading" + (filled ? "" : ": no fill"));
  if (!filled) return;
  loading_[placement] = true;
  Later(config_.latency, [this, placement] {
    loading_[placement] = false;
    placements_[placement] = true;
    Tell([&](VideoListener* l) { l->OnPlacementReady(placement); });
  });
}

void LocalAdNetwork::Load(const std::string& placement) {
  if (!initialised_ || IsReady(placement) || loading_[placement] || Showing()) return;
  LoadPlacement(placement);
}

bool LocalAdNetwork::IsReady(const std::string& placement) const {
  auto it = placements_.find(placement);
  return it != placements_.end() && it->second && !Showing();
}

void LocalAdNetwork::Show(const std::string& placement) {
  if (!IsReady(placement)) {
    Later(0, [this, placement] {
      Tell([&](VideoListener* l) {
        l->OnPlacementError("placement '" + placement + "' is not ready");
      });
    });
    return;
  }
  placements_[placement] = false;
  PlayVideo(placement);
  Later(0, [this, placement] { Tell([&](VideoListener* l) { l->OnPlacementStart(placement); }); });
}

void LocalAdNetwork::PlayVideo(const std::string& placement) {
  if (!layer_) return;
  playing_ = placement;
  videoPlaying_ = true;
  SetShown(interstitial_, false);
  SetShown(video_, true);
  OpenPopup(layer_);
  if (Node* s = skipBt_.get()) s->SetInteractable(true);
  Tweens& tweens = node()->scene().tweens();
  double length = std::max(0.1, config_.videoSeconds);
  if (Node* spot = spot_.get()) {
    spot->SetAnchoredPosition({-280, 120});
    tweens.MoveLocal(spot_, {280, 120}, 1.2).SetEase(Ease::kInOutSine).SetLoopPingPong();
  }
  if (Node* bar = bar_.get()) bar->SetSize({0, 10});
  NodeRef bar = bar_, countdown = countdown_;
  tweens.Value(video_, 0, 1, length)
      .OnUpdate([bar, countdown, length](float p) {
        if (Node* b = bar.get()) b->SetSize({p * kCanvasWidth, 10});
        int left = static_cast<int>(std::ceil(length * (1 - p) - 1e-6));
        if (Node* c = countdown.get())
          c->SetText(left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned");
      })
      .OnComplete([this] { EndVideo(true); });
  Trace("test ads: video playing" +
        (placement.empty() ? "" : " for placement '" + placement + "'"));
}

void LocalAdNetwork::EndVideo(bool watched) {
  if (!videoPlaying_ || closing_) return;
  closing_ = true;
  if (Node* s = skipBt_.get()) s->SetInteractable(false);
  node()->scene().tweens().Cancel(video_);
  node()->scene().tweens().Cancel(spot_);
  Later(0, [this, watched] {
    std::string placement = std::move(playing_);
    playing_.clear();
    videoPlaying_ = false;
    closing_ = false;
    ClosePopup(layer_);
    Trace(std::string("test ads: video ") + (watched ? "watched to the end" : "skipped"));
    if (placement.empty()) {
      if (watched && rewarded_->onAdRewarded) {
        auto f = rewarded_->onAdRewarded;
        f(Reward{"hint", 1});
      }
      if (rewarded_->onAdClosed) {
        auto f = rewarded_->onAdClosed;
        f();
      }
      return;
    }
    ShowResult result = watched ? ShowResult::kFinished : ShowResult::kSkipped;
    Tell([&](VideoListener* l) { l->OnPlacementFinish(placement, result); });
    LoadPlacement(placement);
  });
}

bool LocalAdNetwork::Showing() const {
  return showing_ != nullptr || videoPlaying_;
}

void LocalAdNetwork::Back() {
  if (showing_)
    CloseInterstitial();
  else if (videoPlaying_)
    EndVideo(false);
}

}  // namespace plat::ads
