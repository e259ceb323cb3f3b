// The shell with the answer kinds, the consent prompt and the advertising control over the local ad
// network, on a screen whose size and scale the test sets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ads/ads_scene.h"
#include "platform/ads/local_network.h"
#include "puzzles/answers/kind.h"
#include "shell/game_control.h"
#include "tests/support/game_fixture.h"

namespace ads_test {

class AdsGame : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override {
    return {answers::NumberAnswerKind(), answers::LetterWordKind(), answers::DifferencesKind()};
  }
  shell::GameOptions Options() override {
    shell::GameOptions o;
    o.beforeStart = [this](shell::ShellScene& shell, plat::Engine& engine) {
      plat::Node* game = shell.gameControl->node();
      net = game->AddComponent<plat::ads::LocalAdNetwork>(netConfig);
      ads::AdsOptions opts;
      opts.ids = ids;
      opts.privacyAddress = "https://example.org/privacy";
      ads::Networks n{net, net, net, [this] { return pixels; }};
      built = ads::BuildAds(shell, engine.scene(), n, opts);
      net->BuildViews(game);
    };
    return o;
  }

  ads::AdmobControl* admob() { return built.admobControl; }
  // Requests of one kind, oldest first.
  std::vector<plat::ads::RequestRecord> Requests(const std::string& kind) const {
    std::vector<plat::ads::RequestRecord> out;
    for (const auto& r : net->requests())
      if (r.kind == kind) out.push_back(r);
    return out;
  }
  bool LogHas(const std::string& text) const {
    for (const auto& l : logLines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // A new installation: the settings go, the game starts again.
  void FreshInstall() {
    Shutdown();
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(dataDir.path(), ec))
      std::filesystem::remove_all(f.path(), ec);
    Boot();
  }
  // Answers the first run's consent prompt with one of its buttons, and lets it close.
  void Answer(const std::string& button) {
    Wait(0.25);
    Tap("Canvas/Game/GDPR/" + button);
    Wait(0.2);
  }
  // Starts the game, opens level 1 and solves it.
  void BootAndSolveLevelOne() {
    Boot();
    Wait(1);
    game.gameControl->ShowGame(0);
    Frames(1);
    game.gameControl->RightStat();
  }
  // Answers the consent prompt, waits for an interstitial to load and wins level 1 onto it. The
  // caller wraps it in ASSERT_NO_FATAL_FAILURE, so a failed step stops the test there too.
  void WinLevelOneOntoTheInterstitial() {
    Answer("noBt");
    Wait(0.6);
    ASSERT_TRUE(admob()->hasInads());
    game.gameControl->ShowGame(0);
    Frames(1);
    game.gameControl->RightStat();
    Frames(1);
    ASSERT_TRUE(Shown("Canvas/Game/ad/interstitial"));
  }
  // Opens the hint board and taps its Watch button.
  void AskToWatchForAHint() {
    Tap("Canvas/Game/gameScene/Hints");
    Wait(0.25);
    Tap("Canvas/Game/HintBoard/yesBt");
  }

  plat::ads::LocalNetworkConfig netConfig;
  ads::AdIds ids{"test-banner", "test-interstitial", "test-rewarded", "test-game"};
  ads::ScreenPixels pixels{0, 720};
  plat::ads::LocalAdNetwork* net = nullptr;
  ads::AdsScene built;
};

inline constexpr const char* kNumberDisplay =
    "Canvas/Game/gameScene/types/enterNumber/display/resultTex";

}  // namespace ads_test
