#include <gtest/gtest.h>

#include <functional>

#include "ads/tests/ads_game.h"
#include "platform/popup.h"
#include "shell/game_control.h"
#include "shell/uis.h"

namespace {
using ads_test::AdsGame;
using ads_test::kNumberDisplay;
using plat::ads::RequestRecord;

bool Npa(const RequestRecord& r) {
  auto it = r.extras.find("npa");
  return it != r.extras.end() && it->second == "1";
}

// Every kind of request, once more, after whatever the test did.
void RequestEveryKind(ads::AdmobControl* a) {
  a->RequestBanner();
  a->InadsClean();
  a->RequestInterstitial();
  a->RequestRewardBasedVideo();
}

TEST_F(AdsGame, FirstRunShowsThePromptOnceAndAsksForNonPersonalisedAdsUntilAnswered) {
  Wait(0.25);
  EXPECT_TRUE(Shown("Canvas/Game/GDPR"));
  EXPECT_EQ(Setting("showGDPR"), 1);
  EXPECT_FALSE(engine->settings().Has("typeads"));
  // The requests made at start, before any answer: banner, interstitial, rewarded video.
  for (const char* kind : {"banner", "interstitial", "rewarded"}) {
    auto rs = Requests(kind);
    ASSERT_EQ(rs.size(), 1u) << kind;
    EXPECT_TRUE(Npa(rs[0])) << kind;
  }
  // The policy link opens the page and leaves the prompt open.
  Tap("Canvas/Game/GDPR/policyBt");
  EXPECT_TRUE(LogHas("open address: https://example.org/privacy"));
  EXPECT_TRUE(plat::PopupOpen(built.consent->prompt));
  // Closed without an answer: nothing stored, still no consent, and no prompt next run.
  built.consent->HideGDPR();
  Wait(0.2);
  EXPECT_FALSE(Shown("Canvas/Game/GDPR"));
  EXPECT_FALSE(engine->settings().Has("typeads"));
  Boot();
  Wait(0.25);
  EXPECT_FALSE(Shown("Canvas/Game/GDPR"));
  for (const auto& r : net->requests()) EXPECT_TRUE(Npa(r)) << r.kind;
}

TEST_F(AdsGame, EachAnswerStoresItsTypeAndEveryLaterRequestFollowsIt) {
  struct Case {
    const char* button;
    int stored;
    bool npa, thanks;
  } cases[] = {
      {"yesBt", 0, false, true}, {"noBt", 1, true, true}, {"notEuropeBt", 0, false, false}};
  for (const Case& c : cases) {
    FreshInstall();
    Answer(c.button);
    EXPECT_EQ(Setting("typeads", -1), c.stored) << c.button;
    EXPECT_FALSE(Shown("Canvas/Game/GDPR")) << c.button;
    EXPECT_EQ(Shown("Canvas/Game/tex"), c.thanks) << c.button;
    size_t before = net->requests().size();
    RequestEveryKind(admob());
    ASSERT_EQ(net->requests().size(), before + 3);
    for (size_t i = before; i < net->requests().size(); ++i)
      EXPECT_EQ(Npa(net->requests()[i]), c.npa) << c.button << " " << net->requests()[i].kind;
    Wait(2.0);
    EXPECT_FALSE(Shown("Canvas/Game/tex")) << c.button;
    // The next run reads the answer back.
    Boot();
    RequestEveryKind(admob());
    for (const auto& r : net->requests()) EXPECT_EQ(Npa(r), c.npa) << c.button << " " << r.kind;
  }
}

TEST_F(AdsGame, BackButtonClosesThePromptUnanswered) {
  Wait(0.25);
  scene().Queue(testkit::KeyEvent("escape"));
  Wait(0.2);
  EXPECT_FALSE(Shown("Canvas/Game/GDPR"));
  EXPECT_TRUE(Shown("Canvas/Game/homeScene"));  // the back button went to the prompt only
  EXPECT_FALSE(engine->settings().Has("typeads"));
  // It can be opened again from the home screen.
  Tap("Canvas/Game/homeScene/privacyBt");
  Wait(0.25);
  EXPECT_TRUE(Shown("Canvas/Game/GDPR"));
}

TEST_F(AdsGame, BannerIsRequestedAtTheWidthOfTheScreenInDeviceUnits) {
  netConfig.deviceScale = 2.625f;
  pixels = {0, 1080};
  logLines.clear();
  Boot();
  EXPECT_TRUE(LogHas("requesting width: 411"));
  EXPECT_EQ(ads::BannerWidth({1080, 1440}, 2.625f), 411);  // the safe area wins
  EXPECT_EQ(ads::BannerWidth({0, 720}, 1.f), 720);
  EXPECT_EQ(ads::BannerWidth({0, 1440}, 2.f), 720);
  Wait(0.6);
  plat::Node* strip = Find("Canvas/Game/banner");
  EXPECT_TRUE(strip->activeInHierarchy());
  // At the bottom of the canvas, inside the strip the screens keep free.
  EXPECT_LE(strip->rect.size.y, 110.f);
  EXPECT_FLOAT_EQ(strip->rect.anchoredPosition.y - strip->rect.size.y / 2, -640.f);
}

TEST_F(AdsGame, InterstitialComesBeforeTheWinSequenceAndADoubleTapClosesItOnce) {
  Answer("noBt");
  Wait(0.6);
  ASSERT_TRUE(admob()->hasInads());
  game.gameControl->ShowGame(0);
  Frames(1);
  int plays = Plays();
  game.gameControl->RightStat();
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/Game/ad/interstitial"));
  EXPECT_FALSE(Shown("Canvas/Game/banner"));
  EXPECT_EQ(Setting("stat1"), 1);  // saved at the answer, the rest waits for the close
  EXPECT_EQ(Plays(), plays);       // no win sound yet
  EXPECT_FALSE(Shown("Canvas/Game/gameScene/right"));
  Wait(3);  // the ad stays until the player closes it
  EXPECT_TRUE(Shown("Canvas/Game/ad/interstitial"));
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));

  // Two taps on the close button in one frame, then a third a frame later.
  plat::Node* close = Find("Canvas/Game/ad/interstitial/closeBt");
  scene().Layout();
  plat::Vec2 at = ScreenCentre(close);
  for (int i = 0; i < 2; ++i) {
    QueuePointer(plat::PointerPhase::kDown, at);
    QueuePointer(plat::PointerPhase::kUp, at);
  }
  Frames(1);
  TapScreen(at);
  EXPECT_FALSE(net->Showing());
  Wait(plat::kPopupCloseSeconds);
  EXPECT_FALSE(Shown("Canvas/Game/ad"));
  EXPECT_TRUE(Shown("Canvas/Game/banner"));
  EXPECT_EQ(Setting("stat1"), 1);
  EXPECT_EQ(Plays(), plays + 1);  // one win sound, nothing beneath hit
  EXPECT_FALSE(Shown("Canvas/Game/soundBt/muteSymbol"));
  // A stray closed event or a second right answer does not win the level again.
  game.gameControl->ShowWin();
  game.gameControl->RightStat();
  EXPECT_EQ(Plays(), plays + 1);
  Wait(1.3);
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
  // Leaving the result panel asks for a new interstitial, which the next win shows.
  size_t before = Requests("interstitial").size();
  Tap("Canvas/Game/resultP/nextBt");
  EXPECT_EQ(Requests("interstitial").size(), before + 1);
  EXPECT_TRUE(Npa(Requests("interstitial").back()));
  EXPECT_EQ(game.gameControl->lv, 2);
}

// The game may end while the interstitial is up (the window closed, the system killing it):
// the level is solved all the same.
TEST_F(AdsGame, AWinIsKeptWhenTheGameEndsOnItsInterstitial) {
  ASSERT_NO_FATAL_FAILURE(WinLevelOneOntoTheInterstitial());
  Boot();
  EXPECT_EQ(Setting("stat1"), 1);
}

// The interstitial's close shows the win of the level that was won, and only while it is open:
// a level opened (or the list gone back to) under the ad gets no win, no sound, no panel.
TEST_F(AdsGame, AnInterstitialClosedOnAnotherLevelWinsNothingThere) {
  struct Case {
    const char* name;
    std::function<void()> leave;
    int stayedOn;  // the level on screen after the close; 0 for the level list
  } cases[] = {
      {"level 5 opened", [&] { game.gameControl->ShowGame(4); }, 5},
      {"level 1 opened again", [&] { game.gameControl->ShowGame(0); }, 1},
      {"back to the level list", [&] { game.uis->BackBT(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    ASSERT_NO_FATAL_FAILURE(WinLevelOneOntoTheInterstitial());
    c.leave();
    Frames(1);
    int plays = Plays();
    Tap("Canvas/Game/ad/interstitial/closeBt");
    Wait(1.5);
    EXPECT_FALSE(Shown("Canvas/Game/ad"));
    EXPECT_EQ(Setting("stat1"), 1) << "the level that was won";
    EXPECT_EQ(Setting("stat5"), 0);
    EXPECT_EQ(Plays(), plays) << "no win sound";
    EXPECT_FALSE(Shown("Canvas/Game/gameScene/right"));
    EXPECT_FALSE(Shown("Canvas/Game/resultP"));
    EXPECT_FALSE(Shown("Canvas/Game/gameScene/blockButtons"));
    EXPECT_EQ(Shown("Canvas/Game/gameScene"), c.stayedOn != 0);
    if (c.stayedOn == 0) continue;
    EXPECT_EQ(game.gameControl->lv, c.stayedOn);
    // The level on screen is still there to be won.
    game.gameControl->RightStat();
    Wait(1.3);
    EXPECT_EQ(Setting(shell::StatKey(c.stayedOn)), 1);
    EXPECT_TRUE(Shown("Canvas/Game/resultP"));
  }
}

TEST_F(AdsGame, WithNoFillEveryWinRunsAtOnceAndWatchSaysNoVideo) {
  netConfig.fill.mode = plat::ads::TestFill::kNever;
  BootAndSolveLevelOne();
  EXPECT_EQ(Setting("stat1"), 1);
  EXPECT_FALSE(Shown("Canvas/Game/ad"));
  EXPECT_FALSE(Shown("Canvas/Game/banner"));
  Wait(1.3);
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
  Tap("Canvas/Game/resultP/nextBt");
  Wait(0.3);

  AskToWatchForAHint();
  EXPECT_TRUE(Shown("Canvas/Game/HintBoard/noVideo"));
  EXPECT_FALSE(Shown("Canvas/Game/ad"));
  Wait(2.1);
  EXPECT_FALSE(Shown("Canvas/Game/HintBoard/noVideo"));
  EXPECT_TRUE(Shown("Canvas/Game/HintBoard"));
  Tap("Canvas/Game/HintBoard/closeBt");
  Wait(0.2);
  EXPECT_FALSE(Shown("Canvas/Game/HintBoard"));
}

TEST_F(AdsGame, EveryNthFillsTheNthInterstitial) {
  netConfig.fill = {plat::ads::TestFill::kEvery, 2};
  // The first interstitial (asked for at start) has no fill: the win runs at once.
  BootAndSolveLevelOne();
  EXPECT_EQ(Setting("stat1"), 1);
  Wait(1.3);
  Tap("Canvas/Game/resultP/nextBt");  // the second request fills
  Wait(0.6);
  game.gameControl->RightStat();
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/Game/ad/interstitial"));
  EXPECT_EQ(Setting("stat2"), 1);  // saved at the answer, before the ad
  auto rs = Requests("interstitial");
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_FALSE(rs[0].filled);
  EXPECT_TRUE(rs[1].filled);
}

TEST_F(AdsGame, AnInterstitialIsNotLoadedBeforeItsLatency) {
  netConfig.latency = 1.0;
  Boot();
  Wait(0.5);
  EXPECT_FALSE(admob()->hasInads());
  Wait(0.6);
  EXPECT_TRUE(admob()->hasInads());
}

// A placement that found no video is asked again when the player wants one, so the next
// Watch plays it; before, one empty answer left every hint of the run out of reach.
TEST_F(AdsGame, AWatchWithNoVideoAsksAgainSoALaterOnePlays) {
  netConfig.fill = {plat::ads::TestFill::kEvery, 2};  // the first placement load finds nothing
  Boot();
  Wait(1);
  game.gameControl->ShowGame(44);  // level 45: a number answer with a hint
  Frames(1 + FadeFrames());        // the game screen takes taps once it has faded in
  AskToWatchForAHint();
  EXPECT_TRUE(Shown("Canvas/Game/HintBoard/noVideo"));
  EXPECT_FALSE(Shown("Canvas/Game/ad"));
  Wait(2.1);  // the note goes; the video asked for meanwhile has arrived
  Tap("Canvas/Game/HintBoard/yesBt");
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/Game/ad/video"));
}

// The rewarded video pays out the hint of the open level, watched to the end or skipped.
TEST_F(AdsGame, WatchedOrSkippedVideoGrantsTheHint) {
  for (bool skip : {true, false}) {
    Boot();
    Wait(1);
    game.gameControl->ShowGame(0);
    Frames(1 + FadeFrames());
    AskToWatchForAHint();
    EXPECT_TRUE(Shown("Canvas/Game/ad/video"));
    EXPECT_EQ(Find(kNumberDisplay)->text->text, "");
    Wait(1);
    EXPECT_EQ(Find("Canvas/Game/ad/video/countdown")->text->text, "Reward in 4 s");
    if (skip)
      Tap("Canvas/Game/ad/video/skipBt");
    else
      Wait(4.1);
    Wait(0.2);
    EXPECT_FALSE(Shown("Canvas/Game/ad")) << skip;
    EXPECT_FALSE(Shown("Canvas/Game/HintBoard")) << skip;
    EXPECT_EQ(Find(kNumberDisplay)->text->text, "21") << skip;
    // The placement loads again for the next hint.
    EXPECT_FALSE(admob()->RewardedReady());
    Wait(0.6);
    EXPECT_TRUE(admob()->RewardedReady());
  }
}

TEST_F(AdsGame, OnlyTheRewardedPlacementGrantsAHint) {
  game.gameControl->ShowGame(0);
  Frames(1);
  game.gameControl->ShowHintBoard();
  Wait(0.25);
  admob()->OnPlacementFinish("interstitialVideo", plat::ads::ShowResult::kFinished);
  Wait(0.2);
  EXPECT_TRUE(Shown("Canvas/Game/HintBoard"));
  EXPECT_EQ(Find(kNumberDisplay)->text->text, "");
  admob()->OnPlacementFinish("rewardedVideo", plat::ads::ShowResult::kFailed);
  Wait(0.2);
  EXPECT_FALSE(Shown("Canvas/Game/HintBoard"));
  EXPECT_EQ(Find(kNumberDisplay)->text->text, "21");
  // On a level whose kind has no hint the pay-out only closes the board.
  game.gameControl->ShowGame(11);
  Frames(1);
  game.gameControl->ShowHintBoard();
  Wait(0.25);
  logLines.clear();
  admob()->OnPlacementFinish("rewardedVideo", plat::ads::ShowResult::kFinished);
  Wait(0.2);
  EXPECT_FALSE(Shown("Canvas/Game/HintBoard"));
  EXPECT_TRUE(LogHas("level 12 has no hint"));
  EXPECT_EQ(game.gameControl->lv, 12);
}

// The first network's rewarded video pays out through its rewarded event (only when watched
// to the end), and a new one is asked for when it closes.
TEST_F(AdsGame, FirstNetworksVideoRewardsWhenWatchedAndIsRequestedAgain) {
  for (bool watch : {false, true}) {
    Boot();
    Wait(1);
    game.gameControl->ShowGame(0);
    Frames(1);
    ASSERT_TRUE(admob()->isRewardedVideoLoaded());
    size_t before = Requests("rewarded").size();
    admob()->ShowRewardedVideo();
    Frames(1);
    EXPECT_TRUE(Shown("Canvas/Game/ad/video"));
    if (watch)
      Wait(5.2);
    else
      Tap("Canvas/Game/ad/video/skipBt");
    Wait(0.2);
    EXPECT_FALSE(Shown("Canvas/Game/ad")) << watch;
    EXPECT_EQ(Find(kNumberDisplay)->text->text, watch ? "21" : "") << watch;
    EXPECT_EQ(Requests("rewarded").size(), before + 1) << watch;
  }
}

TEST_F(AdsGame, BackButtonSkipsTheVideoAndTheKindGetsNoKeysUnderIt) {
  Answer("yesBt");
  Wait(1);
  game.gameControl->ShowGame(0);
  Frames(1);
  game.gameControl->ShowHintBoard();
  Wait(0.25);
  game.gameControl->YesHintBoard();
  Frames(1);
  ASSERT_TRUE(Shown("Canvas/Game/ad/video"));
  for (const char* key : {"5", "escape"}) PressKey(key);
  Wait(0.2);
  EXPECT_FALSE(Shown("Canvas/Game/ad"));
  EXPECT_EQ(Find(kNumberDisplay)->text->text, "21");  // the hint, not a typed 5
  EXPECT_TRUE(Shown("Canvas/Game/gameScene"));        // back went to the video only
}

}  // namespace

namespace {

// A generated puzzle of a kind with a step hint: the rewarded video pays out there as on a
// level, and only after its reward event.
class AdsOnGenerated : public AdsGame {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override {
    shell::PuzzleKind k;
    k.type = 4;
    k.panelName = "sudokuPuzzle";
    k.name = "Sudoku";
    k.hasHint = true;
    k.grades = {{"Easy", "singles only"}};
    k.generate = [](uint64_t seed, int) { return "4," + std::to_string(seed); };
    k.build = [this](plat::Node*, shell::PuzzleHost&) {
      shell::KindHooks hooks;
      hooks.setUp = [](const shell::LevelRecord&) {};
      hooks.showHint = [this] { ++hints; };
      return hooks;
    };
    return {k};
  }
  void OpenGenerated() {
    Wait(1);
    TapAndSettle("Canvas/Game/homeScene/moreBt");
    TapAndSettle("Canvas/Game/moreScene/list/sudokuPuzzle/easy");
    ASSERT_TRUE(Shown("Canvas/Game/gameScene/Hints"));
  }
  mutable int hints = 0;
};

TEST_F(AdsOnGenerated, TheHintComesOnlyWithTheVideosRewardWatchedOrSkipped) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped" : "watched");
    Boot();
    hints = 0;
    OpenGenerated();
    AskToWatchForAHint();
    EXPECT_TRUE(Shown("Canvas/Game/ad/video"));
    Wait(1);
    EXPECT_EQ(hints, 0) << "nothing while the video plays";
    if (skip)
      Tap("Canvas/Game/ad/video/skipBt");
    else
      Wait(4.1);
    Wait(0.2);
    EXPECT_FALSE(Shown("Canvas/Game/ad"));
    EXPECT_FALSE(Shown("Canvas/Game/HintBoard"));
    EXPECT_EQ(hints, 1);
  }
}

TEST_F(AdsOnGenerated, AnUnfilledVideoSaysSoAndGivesNothing) {
  netConfig.fill.mode = plat::ads::TestFill::kNever;
  Boot();
  OpenGenerated();
  AskToWatchForAHint();
  EXPECT_TRUE(Shown("Canvas/Game/HintBoard/noVideo"));
  EXPECT_FALSE(Shown("Canvas/Game/ad"));
  Wait(2.1);
  EXPECT_TRUE(Shown("Canvas/Game/HintBoard"));
  EXPECT_EQ(hints, 0);
}

// The interstitial after a win comes as on a level: the count saved at the answer (the game may
// end under the ad), the win once closed, and Next asks for the next interstitial.
TEST_F(AdsOnGenerated, AWinIsCountedBeforeItsInterstitialAndNextAsksForAnother) {
  Boot();
  OpenGenerated();
  Wait(0.6);
  ASSERT_TRUE(admob()->hasInads());
  int plays = Plays();
  game.gameControl->RightStat();
  Frames(1);
  ASSERT_TRUE(Shown("Canvas/Game/ad/interstitial"));
  EXPECT_EQ(Setting("more.sudokuPuzzle.easy"), 1);
  EXPECT_EQ(Plays(), plays) << "no win sound under the ad";
  Tap("Canvas/Game/ad/interstitial/closeBt");
  Wait(1.3);
  EXPECT_EQ(Plays(), plays + 1);
  ASSERT_TRUE(Shown("Canvas/Game/resultP"));
  size_t before = Requests("interstitial").size();
  Tap("Canvas/Game/resultP/nextBt");
  EXPECT_EQ(Requests("interstitial").size(), before + 1);
  EXPECT_EQ(game.gameControl->origin()->name, "more");
  EXPECT_EQ(Setting("more.sudokuPuzzle.easy"), 1) << "the next one is not solved yet";
}

}  // namespace
