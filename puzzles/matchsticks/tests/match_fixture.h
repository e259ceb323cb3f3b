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

  void Open(int level) {
    game.gameControl->ShowGame(level - 1);
    Frames(1);
  }
  // Level 3 opened with another record in its place.
  void OpenRecord(const std::string& record) {
    game.levelsInfo->levelStr[2] = record;
    Open(3);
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
  void Queue(plat::PointerPhase phase, plat::Vec2 screen) {
    plat::InputEvent e;
    e.phase = phase;
    e.screen = screen;
    scene().Queue(e);
    pointer_ = screen;
  }
  void Press(plat::Vec2 s) {
    Queue(plat::PointerPhase::kDown, s);
    Frames(1);
  }
  // Drag events from where the pointer is to s, a frame after each.
  void MoveTo(plat::Vec2 s, int steps) {
    plat::Vec2 from = pointer_;
    for (int i = 1; i <= steps; ++i) {
      Queue(plat::PointerPhase::kMove, from + (s - from) * (static_cast<float>(i) / steps));
      Frames(1);
    }
  }
  // A drag event with no frame after it: the next event comes in the same frame.
  void QueueMove(plat::Vec2 s) { Queue(plat::PointerPhase::kMove, s); }
  void Release(plat::Vec2 s) {
    Queue(plat::PointerPhase::kUp, s);
    Frames(1);
  }
  void Drag(plat::Vec2 from, plat::Vec2 to, int steps = 10) {
    Press(from);
    MoveTo(to, steps);
    Release(to);
  }
  void DragStick(const std::string& from, const std::string& to) {
    Drag(ScreenOf(from), ScreenOf(to));
  }
  void TapPanel(const std::string& name) { Tap(kPanel + name); }

  int Plays() { return engine->audio().playsRequested(); }
  bool WrongShown() { return Shown("Canvas/Game/gameScene/wrong"); }
  bool RightShown() { return Shown("Canvas/Game/gameScene/right"); }

  MatchPuzzleScr* puzzle = nullptr;

 private:
  plat::Vec2 pointer_;
};

}  // namespace matchsticks
