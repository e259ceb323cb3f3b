// The desktop window: the size it opens at, remembering it, and Ctrl+Q.
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/settings.h"
#include "platform/tests/support.h"
#include "platform/window.h"

namespace plat {
// For gtest's messages.
std::ostream& operator<<(std::ostream& o, const WindowSize& s) {
  return o << s.w << "x" << s.h;
}
}  // namespace plat

namespace {
using plat::FitWindow;
using plat::WindowSize;

struct FitCase {
  const char* display;
  WindowSize usable;
  WindowSize remembered;
  WindowSize expected;
};

class FitWindowTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitWindowTest, OpensWholeOnTheScreen) {
  const FitCase& c = GetParam();
  constexpr int kTitle = plat::kTitleBarAllowance;
  WindowSize got = FitWindow(c.usable, kTitle, c.remembered);
  EXPECT_EQ(got, c.expected);
  if (c.usable.w >= plat::kMinWindowWidth && c.usable.h - kTitle >= plat::kMinWindowHeight) {
    EXPECT_LE(got.w, c.usable.w);
    EXPECT_LE(got.h + kTitle, c.usable.h) << "the title bar stays on the screen too";
  }
  if (c.remembered == WindowSize{}) {
    // A first window keeps the canvas's shape to the pixel it can.
    EXPECT_NEAR(static_cast<double>(got.w) / got.h, 9.0 / 16, 0.005);
  }
}

// Usable areas as SDL reports them: the screen without its panels and docks.
INSTANTIATE_TEST_SUITE_P(
    Displays, FitWindowTest,
    testing::Values(
        // 768 - 40 px of title bar leaves 728: 409 wide, 727 high.
        FitCase{"laptop_1366x768", {1366, 768}, {}, {409, 727}},
        FitCase{"laptop_with_a_panel", {1366, 741}, {}, {394, 700}},
        FitCase{"full_hd", {1920, 1053}, {}, {540, 960}},
        FitCase{"four_k", {3840, 2160}, {}, {540, 960}},
        // Narrow and tall: the width is what limits it.
        FitCase{"portrait_phone_like", {480, 854}, {}, {457, 812}},
        FitCase{"portrait_narrower_still", {360, 1280}, {}, {360, 640}},
        FitCase{"tiny_stays_at_the_minimum", {320, 240}, {}, {180, 320}},
        FitCase{"no_display_bounds", {0, 0}, {}, {540, 960}},
        // A size the player left: kept when it fits, whatever its shape.
        FitCase{"remembered_fits", {1920, 1053}, {700, 900}, {700, 900}},
        FitCase{"remembered_on_a_smaller_screen", {1366, 768}, {800, 1456}, {400, 728}},
        FitCase{"remembered_too_small_is_ignored", {1920, 1053}, {10, 10}, {540, 960}},
        FitCase{"remembered_negative_is_ignored", {1366, 768}, {-5, 900}, {409, 727}},
        FitCase{"remembered_without_display_bounds", {0, 0}, {600, 800}, {600, 800}}),
    [](const testing::TestParamInfo<FitCase>& i) { return std::string(i.param.display); });

class WindowEngineTest : public testing::Test {
 protected:
  std::unique_ptr<plat::Engine> Open(WindowSize asked) {
    plat::EngineConfig cfg = plat::HeadlessConfig(dir.path());
    cfg.windowWidth = asked.w;
    cfg.windowHeight = asked.h;
    cfg.rememberWindow = true;
    return plat::Engine::Start(cfg);
  }
  static void Send(plat::Engine& engine, SDL_Event e) { engine.HandleEvent(e); }
  static SDL_Event Key(SDL_Keycode sym, int mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = static_cast<Uint16>(mod);
    return e;
  }
  ptest::TempDir dir;
};

TEST_F(WindowEngineTest, TheNextWindowOpensAtTheSizeTheLastOneClosedAt) {
  {
    auto engine = Open({300, 620});
    ASSERT_TRUE(engine);
    SDL_Event close{};
    close.type = SDL_QUIT;
    Send(*engine, close);
    EXPECT_TRUE(engine->quitRequested());
  }
  auto again = Open({0, 0});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->config().windowWidth, 300);
  EXPECT_EQ(again->config().windowHeight, 620);
}

TEST_F(WindowEngineTest, AWindowAskedForBySizeIsThatSize) {
  {
    plat::SettingsStore store(dir.path());
    store.Set(plat::kWindowWidthKey, 300);
    store.Set(plat::kWindowHeightKey, 620);
    ASSERT_TRUE(store.Save());
  }
  auto engine = Open({720, 1280});
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->config().windowWidth, 720);
  EXPECT_EQ(engine->config().windowHeight, 1280);
}

TEST_F(WindowEngineTest, APlainQIsALetterForTheGame) {
  auto engine = Open({300, 620});
  ASSERT_TRUE(engine);
  std::vector<std::string> keys;
  engine->scene().onKey = [&](const std::string& k) { keys.push_back(k); };
  for (int mod : std::initializer_list<int>{KMOD_NONE, KMOD_LSHIFT, KMOD_LALT})
    Send(*engine, Key(SDLK_q, mod));
  engine->RunOneFrame(plat::kFixedStep);
  EXPECT_FALSE(engine->quitRequested());
  EXPECT_EQ(keys, (std::vector<std::string>{"q", "q", "q"}));
}

TEST_F(WindowEngineTest, CtrlQQuitsAndSavesAsClosingDoes) {
  for (int ctrl : {int{KMOD_LCTRL}, int{KMOD_RCTRL}, KMOD_LCTRL | KMOD_LSHIFT}) {
    std::string folder = dir / ("ctrl" + std::to_string(ctrl));
    {
      plat::EngineConfig cfg = plat::HeadlessConfig(folder);
      cfg.windowWidth = 300;
      cfg.windowHeight = 620;
      cfg.rememberWindow = true;
      auto started = plat::Engine::Start(cfg);
      ASSERT_TRUE(started);
      plat::Engine& engine = *started;
      std::vector<std::string> keys;
      engine.scene().onKey = [&](const std::string& k) { keys.push_back(k); };
      // A value the game set but had not saved yet: closing keeps it.
      engine.settings().Set("unsaved", 7);
      Send(engine, Key(SDLK_q, ctrl));
      engine.RunOneFrame(plat::kFixedStep);
      EXPECT_TRUE(engine.quitRequested()) << ctrl;
      EXPECT_TRUE(keys.empty()) << "the game does not see the quit key";
    }
    plat::SettingsStore reopened(folder);
    EXPECT_EQ(reopened.Get("unsaved"), 7) << ctrl;
    EXPECT_EQ(reopened.Get(plat::kWindowWidthKey), 300) << ctrl;
    EXPECT_EQ(reopened.Get(plat::kWindowHeightKey), 620) << ctrl;
  }
}

TEST_F(WindowEngineTest, ARunThatDoesNotRememberLeavesTheStoredSizeAlone) {
  {
    plat::EngineConfig cfg = plat::HeadlessConfig(dir.path());
    cfg.windowWidth = 720;
    cfg.windowHeight = 1280;
    auto started = plat::Engine::Start(cfg);
    ASSERT_TRUE(started);
    plat::Engine& engine = *started;
    SDL_Event close{};
    close.type = SDL_QUIT;
    engine.HandleEvent(close);
  }
  plat::SettingsStore reopened(dir.path());
  EXPECT_FALSE(reopened.Has(plat::kWindowWidthKey));
  EXPECT_FALSE(reopened.Has(plat::kWindowHeightKey));
}

// A window's first picture goes up before the events that came while it opened are read; they
// are still handled in that frame, none lost or left for later than the next.
TEST_F(WindowEngineTest, EventsWaitingAtTheFirstFrameAreHandledInIt) {
  struct Case {
    const char* label;
    SDL_Event event;
    bool quitsAtOnce;  // after the first frame
    bool drawsAgain;   // the second frame is drawn though the scene did not change
    const char* key;   // reaches the scene by the second frame ("" for none)
  };
  SDL_Event quit{}, exposed{};
  quit.type = SDL_QUIT;
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  for (const Case& c :
       {Case{"close", quit, true, false, ""}, Case{"exposed", exposed, false, true, ""},
        Case{"a key", Key(SDLK_a, KMOD_NONE), false, false, "a"}}) {
    // A window, not a headless run, on SDL's driver that needs no display.
    const char* was = std::getenv("SDL_VIDEODRIVER");
    std::string before = was ? was : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::EngineConfig cfg = plat::HeadlessConfig(dir.path());
    cfg.headless = false;
    auto engine = plat::Engine::Start(cfg);
    if (was)
      setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(engine) << c.label;
    std::vector<std::string> keys;
    engine->scene().onKey = [&](const std::string& k) { keys.push_back(k); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // The window's own events from opening: each case sends one event of its own.
    }
    SDL_Event pushed = c.event;
    ASSERT_EQ(SDL_PushEvent(&pushed), 1) << c.label << ": " << SDL_GetError();
    engine->RunOneFrame(plat::kFixedStep);
    EXPECT_EQ(engine->drawn(), 1u) << c.label << ": the first frame is drawn whatever waits";
    EXPECT_EQ(engine->quitRequested(), c.quitsAtOnce) << c.label;
    engine->RunOneFrame(plat::kFixedStep);
    EXPECT_EQ(engine->drawn(), c.drawsAgain ? 2u : 1u) << c.label;
    EXPECT_EQ(keys, std::string(c.key).empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{c.key})
        << c.label;
  }
}

}  // namespace
