// The level list: built once per run, one button at a time, each coloured by its stored result.
#pragma once

#include "platform/routine.h"

namespace shell {

class GameControl;

class LevelList {
 public:
  // Seconds between two buttons, and before the first.
  static constexpr double kButtonSeconds = 0.05;

  explicit LevelList(GameControl& gc) : gc_(gc) {}
  void Create();

 private:
  plat::Routine Build();
  GameControl& gc_;
};

}  // namespace shell
