// A host that counts what a puzzle's panel reports and passes every report on to the game's
// own, for tests that check how often a board says "right", "wrong" or clicks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/puzzle_kind.h"
#include "tests/support/game_fixture.h"

namespace testkit {

class CountingHost : public shell::PuzzleHost {
 public:
  shell::PuzzleHost* game = nullptr;
  int right = 0, wrong = 0, clicks = 0, boardChanges = 0;

  void RightStat() override {
    ++right;
    game->RightStat();
  }
  void WrongStat() override {
    ++wrong;
    game->WrongStat();
  }
  void WrongStatAt(plat::Vec2 world, float size) override {
    ++wrong;
    game->WrongStatAt(world, size);
  }
  void HideWrong() override { game->HideWrong(); }
  void MarkSolved() override { game->MarkSolved(); }
  void ShowResultPanel() override { game->ShowResultPanel(); }
  void ClickSound() override {
    ++clicks;
    game->ClickSound();
  }
  void CorrectSound() override { game->CorrectSound(); }
  void BallContactSound() override { game->BallContactSound(); }
  void WinSound() override { game->WinSound(); }
  void SetHintShown(bool shown) override { game->SetHintShown(shown); }
  void SaveSetting(const std::string& key, int value) override { game->SaveSetting(key, value); }
  void BoardChanged() override {
    ++boardChanges;
    game->BoardChanged();
  }
};

// The kind with its panel built on `counts`, which starts from zero at each build.
inline shell::PuzzleKind Counted(shell::PuzzleKind kind, CountingHost* counts) {
  kind.build = [build = std::move(kind.build), counts](plat::Node* panel, shell::PuzzleHost& game) {
    *counts = CountingHost{};
    counts->game = &game;
    return build(panel, *counts);
  };
  return kind;
}

// The game with one kind, whose panel reports through `host`.
class CountedKindGame : public GameFixture {
 protected:
  explicit CountedKindGame(shell::PuzzleKind (*kind)()) : kind_(kind) {}
  std::vector<shell::PuzzleKind> Kinds() const override { return {Counted(kind_(), &host)}; }

  mutable CountingHost host;

 private:
  shell::PuzzleKind (*kind_)();
};

}  // namespace testkit
