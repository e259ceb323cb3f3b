// The shell in a headless engine for tests, built with the kinds a test names: settings in a
// temporary folder, no sound device, a fixed seed, and pointer input through the real event
// path. A puzzle's tests name only their own kind, so they build no other puzzle.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "shell/build_game.h"
#include "shell/puzzle_kind.h"
#include "shell/shell_scene.h"
#include "tests/support/input_events.h"
#include "tests/support/temp_dir.h"

namespace testkit {

class GameFixture : public ::testing::Test {
 protected:
  // The kinds the game is built with; none leaves every panel on its "Coming soon" card.
  virtual std::vector<shell::PuzzleKind> Kinds() const { return {}; }
  // How the game is built (a test adds the advertising through beforeStart).
  virtual shell::GameOptions Options() { return {}; }

  void SetUp() override { Boot(); }
  void TearDown() override { Shutdown(); }

  // Starts the game (again) on the same data folder: a new run of the program.
  void Boot(uint64_t seed = 1);
  void Shutdown();

  plat::Scene& scene() { return engine->scene(); }
  plat::Node* Find(const std::string& path) const;  // "Canvas/Game/..." ; fails the test if absent
  void Frames(int n);
  void Wait(double seconds);
  // Pointer down and up at the centre of the node, then one frame.
  void Tap(plat::Node* n);
  void Tap(const std::string& path) { Tap(Find(path)); }
  // A tap that changes the screen, then the new screen's fade-in waited out, as a player waits.
  void TapAndSettle(const std::string& path) {
    Tap(path);
    Frames(FadeFrames());
  }
  void TapScreen(plat::Vec2 screen);
  plat::Vec2 ScreenCentre(const plat::Node* n) const;
  // Home -> level list -> level n, by taps, with the list fully built; both end once the screen
  // has faded in and takes taps.
  void OpenLevelByTaps(int level);
  static int FadeFrames();
  // Level n opened the way its button does, without walking the list each time; every eighth
  // opening brings the rating pop-up, which kHidden puts away before the first frame.
  enum class RatingPopUp { kAsItComes, kHidden };
  void OpenLevel(int level, RatingPopUp rating = RatingPopUp::kAsItComes);

  // Pointer events at a screen point. Queue* waits for the next frame; the others run one.
  void QueuePointer(plat::PointerPhase phase, plat::Vec2 screen);
  void Pointer(plat::PointerPhase phase, plat::Vec2 screen);
  void Press(plat::Vec2 screen) { Pointer(plat::PointerPhase::kDown, screen); }
  void Move(plat::Vec2 screen) { Pointer(plat::PointerPhase::kMove, screen); }
  void Release(plat::Vec2 screen) { Pointer(plat::PointerPhase::kUp, screen); }
  // `steps` even moves from where the pointer last was to `to`, a frame after each.
  void MoveTo(plat::Vec2 to, int steps);
  // Press at from, move to `to`, release there: a frame after each event.
  void Drag(plat::Vec2 from, plat::Vec2 to, int steps = 10);
  // A key as the window passes it on, then one frame.
  void PressKey(const std::string& key);

  // Sounds asked of the mixer so far.
  int Plays() const { return engine->audio().playsRequested(); }
  // Every node under root (root too) that shows a sprite, parents first.
  static void ForEachSprite(const plat::Node* root,
                            const std::function<void(const plat::Node&, const plat::Sprite&)>& f);
  // Decodes each sprite under root and fails the test for each that stands in for a missing or
  // broken picture, naming `where`, the node and the picture; returns how many it saw.
  int ExpectNoPlaceholderSprites(const plat::Node* root, const std::string& where = "");
  int Setting(const std::string& key, int def = 0) { return engine->settings().Get(key, def); }
  bool Shown(const std::string& path) const;  // active in the hierarchy
  std::vector<std::string> logLines;

  TempDir dataDir;
  plat::Vec2 lastPointer;  // where the latest pointer event was
  std::unique_ptr<plat::Engine> engine;
  shell::ShellScene game;
};

}  // namespace testkit
