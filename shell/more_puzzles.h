// Puzzles beyond the fifty levels, made by the kinds' generators: the "More puzzles" screen (each
// kind with a generator, its grades and how many the player solved at each), a fresh puzzle of
// a kind and grade, and the daily puzzle on the home screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "shell/daily.h"
#include "shell/game_control.h"
#include "shell/puzzle_kind.h"

namespace plat {
class Resources;
class SettingsStore;
}  // namespace plat

namespace shell {

class UIs;

class MorePuzzles : public plat::Component {
 public:
  // A kind the screen lists: one with grades and a generator.
  struct Source {
    int type = -1;
    std::string panel, name;
    std::vector<Grade> grades;
    std::function<std::string(uint64_t seed, int grade)> generate;
  };

  // Settings keys: puzzles solved of a kind at a grade ("more.sudokuPuzzle.easy"), and the
  // seed of the one opened there and not solved yet (0: none), so that it comes back the same.
  static std::string SolvedKey(const std::string& panel, const std::string& grade);
  static std::string SeedKey(const std::string& panel, const std::string& grade);

  // The screen (hidden) and the home screen's two buttons (hidden until a kind generates).
  void Build(plat::Node* game, plat::Node* home, plat::Resources& res);
  // The kinds the game is built with; those with grades and a generator are listed, in the
  // order of their types.
  void SetKinds(const std::vector<const PuzzleKind*>& kinds);
  const std::vector<Source>& sources() const { return sources_; }

  void OpenScreen();  // the home screen's "More puzzles"
  // The back button: home, when the screen is open; false otherwise.
  bool Back();
  void HideScreen();
  // A grade's button: the puzzle left open there, else a fresh one.
  void OpenPuzzle(size_t source, int grade);
  // Today's puzzle: the same all day.
  void OpenDaily();
  // The counts and the daily button's line, from the settings.
  void Refresh();

  // The local date; tests set another.
  std::function<CivilDate()> today = LocalToday;
  GameControl* gameControl = nullptr;
  UIs* uis = nullptr;
  plat::NodeRef screen, list, moreBt, dailyBt, dailyLine;

 private:
  plat::SettingsStore& settings() const;
  void ShowScreen();
  void ShowHome();
  // Generates and opens; false (with a log line) when the kind gives no record of its type.
  bool Open(const Source& source, int grade, uint64_t seed, const std::string& title,
            PuzzleOrigin origin);
  void AddRows();
  plat::Resources* res_ = nullptr;
  std::vector<Source> sources_;
};

}  // namespace shell
