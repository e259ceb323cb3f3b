// The local ad network on its own: fill rules and the order of its events.
#include <gtest/gtest.h>

#include "platform/ads/local_network.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {
using plat::ads::TestFill;

TEST(TestFill, ParsesItsThreeFormsAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
    TestFill::Mode mode;
    int every;
  } cases[] = {{"always", true, TestFill::kAlways, 1},
               {"never", true, TestFill::kNever, 1},
               {"every:1", true, TestFill::kEvery, 1},
               {"every:3", true, TestFill::kEvery, 3},
               {"every:1000", true, TestFill::kEvery, 1000},
               {"every:0", false, {}, 0},
               {"every:1001", false, {}, 0},
               {"every:", false, {}, 0},
               {"every:2x", false, {}, 0},
               {"every:-2", false, {}, 0},
               {"Always", false, {}, 0},
               {"", false, {}, 0}};
  for (const Case& c : cases) {
    TestFill f;
    EXPECT_EQ(TestFill::Parse(c.text, f), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(f.mode, c.mode) << c.text;
    EXPECT_EQ(f.every, c.every) << c.text;
  }
  TestFill third{TestFill::kEvery, 3};
  std::vector<bool> fills;
  for (int i = 1; i <= 7; ++i) fills.push_back(third.Fills(i));
  EXPECT_EQ(fills, (std::vector<bool>{false, false, true, false, false, true, false}));
}

class Network : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = plat::Engine::Start(plat::HeadlessConfig());
    ASSERT_TRUE(engine);
    game = plat::AddPanel(engine->scene().root(), "Game");
  }
  void Make(plat::ads::LocalNetworkConfig cfg) {
    net = game->AddComponent<plat::ads::LocalAdNetwork>(cfg);
    net->BuildViews(game);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunOneFrame(plat::kFixedStep);
  }
  std::unique_ptr<plat::Engine> engine;
  plat::Node* game = nullptr;
  plat::ads::LocalAdNetwork* net = nullptr;
};

struct Listener : plat::ads::VideoListener {
  std::vector<std::string> events;
  void OnPlacementReady(const std::string& p) override { events.push_back("ready " + p); }
  void OnPlacementError(const std::string& m) override { events.push_back("error " + m); }
  void OnPlacementStart(const std::string& p) override { events.push_back("start " + p); }
  void OnPlacementFinish(const std::string& p, plat::ads::ShowResult r) override {
    events.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
  }
};

TEST_F(Network, EventsComeThroughTheFrameLoopNeverFromInsideTheCall) {
  Make({});
  auto ad = net->CreateInterstitial("test-interstitial");
  int closed = 0;
  ad->onAdClosed = [&] { ++closed; };
  ad->LoadAd({});
  EXPECT_FALSE(ad->IsLoaded());
  Frames(29);
  EXPECT_FALSE(ad->IsLoaded());
  Frames(2);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());  // shown once
  EXPECT_TRUE(net->Showing());
  net->Back();
  net->Back();
  EXPECT_EQ(closed, 0);  // not from inside the call
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(net->Showing());

  Listener l;
  net->AddListener(&l);
  net->Initialize("test-game");
  net->Show("rewardedVideo");  // not loaded yet
  Frames(1);
  EXPECT_EQ(l.events, (std::vector<std::string>{"error placement 'rewardedVideo' is not ready"}));
  Frames(30);
  EXPECT_TRUE(net->IsReady("rewardedVideo"));
  net->Show("rewardedVideo");
  Frames(1);
  net->Back();  // skips
  EXPECT_EQ(l.events.size(), 3u);
  Frames(1);
  EXPECT_EQ(l.events.back(), "finish rewardedVideo 1");
  net->RemoveListener(&l);
}

TEST_F(Network, AnEmptyUnitOrGameIdGetsNoAd) {
  Make({});
  auto ad = net->CreateInterstitial("");
  ad->LoadAd({});
  Listener l;
  net->AddListener(&l);
  net->Initialize("");
  Frames(60);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_FALSE(net->IsReady("rewardedVideo"));
  EXPECT_EQ(l.events, (std::vector<std::string>{"error no game id"}));
  ASSERT_EQ(net->requests().size(), 1u);
  EXPECT_FALSE(net->requests()[0].filled);
  net->RemoveListener(&l);
}

TEST_F(Network, ABannerShowsOnceLoadedAndVisibleAndGoesWithItsView) {
  Make({});
  plat::Node* strip = game->Find("banner");
  auto b = net->CreateBanner("test-banner", net->AnchoredAdaptiveBannerSize(411),
                             plat::ads::AdPosition::kBottom);
  b->LoadAd(plat::ads::AdRequestBuilder().AddExtra("npa", "1").Build());
  b->Show();
  EXPECT_FALSE(strip->activeSelf());
  Frames(31);
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_EQ(net->requests().back().extras.at("npa"), "1");
  b->Hide();
  EXPECT_FALSE(strip->activeSelf());
  b->Show();
  b.reset();  // the game let the view go
  EXPECT_FALSE(strip->activeSelf());
}

}  // namespace
