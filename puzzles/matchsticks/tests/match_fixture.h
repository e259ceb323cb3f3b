// A whole headless game with the matchstick panel, and pointer helpers that drag matchsticks
// by their slot names.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "puzzles/matchsticks/kind.h"
#include "puzzles/matchsticks/match_puzzle_scr.h"
#include "puzzles/matchsticks/matchs_obj.h"
#include "puzzles/matchsticks/panel.h"
#include "puzzles/matchsticks/rules.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"
#include "tests/support/game_fixture.h"

namespace matchsticks {

inline const std::string kPanel = "Canvas/Game/gameScene/types/matchPuzzleScr/";

// Positions pass through the physics in metres and come back within a hair of where they were.
inline ::testing::AssertionResult Near(plat::Vec2 a, plat::Vec2 b) {
  if (plat::Distance(a, b) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

class MatchFixture : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return {Kind()}; }
  void SetUp() override {
    GameFixture::SetUp();
    puzzle = Find(kPanel.substr(0, kPanel.size() - 1))->Get<MatchPuzzleScr>();
    ASSERT_NE(puzzle, nullptr);
  }

  // Level 3 opened with another record in its place.
  void OpenRecord(const std::string& record) {
    game.levelsInfo->levelStr[2] = record;
    OpenLevel(3);
  }

  plat::Node* Stick(const std::string& name) { return Find(kPanel + name); }
  std::string Text(const std::string& path) { return Find(kPanel + path)->text->text; }
  // Names of the empty slots, in slot order.
  std::vector<std::string> Empty() {
    std::vector<int> slots;
    for (auto& n : puzzle->matchs)
      if (!n->image->enabled) slots.push_back(std::stoi(n->name));
    std::sort(slots.begin(), slots.end());
    std::vector<std::string> out;
    for (int s : slots) out.push_back(std::to_string(s));
    return out;
  }
  Board BoardNow() {
    Board b = 0;
    for (auto& n : puzzle->matchs) b = WithLit(b, std::stoi(n->name), n->image->enabled);
    return b;
  }

  plat::Vec2 ScreenOf(const std::string& name) {
    scene().Layout();
    return ScreenCentre(Find(kPanel + name));
  }
  // A drag event with no frame after it: the next event comes in the same frame.
  void QueueMove(plat::Vec2 s) { QueuePointer(plat::PointerPhase::kMove, s); }
  void DragStick(const std::string& from, const std::string& to) {
    Drag(ScreenOf(from), ScreenOf(to));
  }
  void TapPanel(const std::string& name) { Tap(kPanel + name); }

  bool WrongShown() { return Shown("Canvas/Game/gameScene/wrong"); }
  bool RightShown() { return Shown("Canvas/Game/gameScene/right"); }

  MatchPuzzleScr* puzzle = nullptr;
};

}  // namespace matchsticks
