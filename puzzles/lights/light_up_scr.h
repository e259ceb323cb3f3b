// The lights grid (puzzle type 5): a random pattern given only by its column and row counts,
// lamps the player switches, and the check.
#pragma once

#include <optional>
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

  // A new grid of len x len cells: the old cells are destroyed, a new pattern drawn (or the
  // given one taken), its counts shown and every lamp dark.
  void SetUp(int len, const std::optional<Pattern>& given = std::nullopt);
  // The check button.
  void CheckResult();

  // The same counts with every lamp dark again, as the grid was set up.
  void Restart();
  // Switches the last lamp switched back (false when there is none, or the grid is won).
  bool Undo();
  bool CanUndo() const { return history.CanTakeBack(); }
  int Moves() const { return history.size(); }
  // One step from the lamps as they are: a ring around one lamp to switch on the way to the
  // nearest pattern that meets the counts. The player still switches it. When every count is
  // met already, the check button glows instead.
  void ShowHint();
  // The lamp the hint rings, -1 for none.
  int HintedLamp() const { return hinted_; }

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
  LampHistory history;
  plat::NodeRef checkGlow;  // around the check button, when a hint points at it

 private:
  void ShowMet();
  // Lamp j was switched by the player.
  void Switched(int j);
  void ClearHint();
  int hinted_ = -1;
  void FitBoard(int len);
  std::vector<plat::NodeRef> counts_;  // count cells in display order
};

}  // namespace lights
