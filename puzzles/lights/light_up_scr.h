// The lights grid (puzzle type 5): a random pattern given only by its column and row counts,
// lamps the player switches, and the check.
#pragma once

#include <vector>

#include "platform/node.h"
#include "puzzles/lights/circle_object.h"
#include "puzzles/lights/rules.h"

namespace shell {
class PuzzleHost;
}

namespace lights {

class LightUpScr : public plat::Component {
 public:
  explicit LightUpScr(shell::PuzzleHost& h) : host(&h) {}

  // A new grid of len x len cells: the old cells are destroyed, a new pattern drawn, its counts
  // shown and every lamp dark.
  void SetUp(int len);
  // The check button.
  void CheckResult();

  // The lamps as they are lit now, light 0 first.
  Pattern LitNow() const;
  // Count cell k of the display order (column counts, then row counts), if it exists.
  CircleObject* CountCell(int k) const;
  CircleObject* Light(int j) const;

  plat::NodeRef grids;  // the cells' parent, with a grid layout
  plat::Template lig;   // one cell
  // Every cell any set-up made, in creation order; destroyed ones are skipped.
  std::vector<plat::NodeRef> Co;
  std::vector<plat::NodeRef> lights;  // the lamps of the current grid, light 0 first
  Counts countLight;
  int limit = 0;
  shell::PuzzleHost* host = nullptr;
  CellLook look;  // shared by every cell the template makes
  // The widest board, in panel units; larger grids are scaled down to fit it.
  float boardWidth = 640;

 private:
  void ShowMet();
  void FitBoard(int len);
  std::vector<plat::NodeRef> counts_;  // count cells in display order
};

}  // namespace lights
