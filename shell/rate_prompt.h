// The rating pop-up: every few levels opened in a run until the player has rated the game.
#pragma once

namespace shell {

class GameControl;

class RatePrompt {
 public:
  // Levels opened between two showings.
  static constexpr int kEveryLevels = 8;

  explicit RatePrompt(GameControl& gc) : gc_(gc) {}
  // Counts one more level opened, and shows the pop-up when its turn has come.
  void CountLevelOpened();
  // Records the rating, opens the store's page of the game once and closes the pop-up.
  void Rate();

 private:
  GameControl& gc_;
};

}  // namespace shell
