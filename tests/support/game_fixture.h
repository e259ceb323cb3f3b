// The shell in a headless engine for tests, built with the kinds a test names: settings in a
// temporary folder, no sound device, a fixed seed, and pointer input through the real event
// path. A puzzle's tests name only their own kind, so they build no other puzzle.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "shell/build_game.h"
#include "shell/puzzle_kind.h"
#include "shell/shell_scene.h"

namespace testkit {

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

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
  void TapScreen(plat::Vec2 screen);
  plat::Vec2 ScreenCentre(const plat::Node* n) const;
  // Home -> level list -> level n, by taps, with the list fully built.
  void OpenLevelByTaps(int level);
  int Setting(const std::string& key, int def = 0) { return engine->settings().Get(key, def); }
  bool Shown(const std::string& path) const;  // active in the hierarchy
  std::vector<std::string> logLines;

  TempDir dataDir;
  std::unique_ptr<plat::Engine> engine;
  shell::ShellScene game;
};

}  // namespace testkit
