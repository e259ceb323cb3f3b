// The matchstick equation: sets a level up from its record, judges the picture when the check
// button is pressed and undoes every move on the revert button.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "puzzles/matchsticks/rules.h"

namespace shell {
class PuzzleHost;
}

namespace matchsticks {

class MatchPuzzleScr : public plat::Component {
 public:
  explicit MatchPuzzleScr(shell::PuzzleHost& h) : host(&h) {}

  // Every matchstick back to its starting slot and lit; nothing stays picked.
  void ResetInfo();
  // The level's move limit and hidden matchsticks (list positions 0 to 22; std::out_of_range
  // otherwise), the instruction and a fresh move count.
  void SetInfo(int limit, const std::vector<int>& hideigs);
  // Check button: reads the equation and reports right or wrong.
  void CheckResult();
  // Revert button: undoes every move of the level.
  void RevertBt();
  // The counter beside the instruction: moves made of the limit.
  void ShowMoves();

  // A move the player made by a drop: kept for undo, the counter updated, the shell told.
  void Moved(Move m);
  // Takes the last move back (false when there is none, or the level is won).
  bool Undo();
  bool CanUndo() const { return history.CanTakeBack(); }
  // Moves made on the open level (the class-wide count the matchsticks keep).
  int Moves() const;
  // The level as it was opened: what the revert button does, without its click.
  void Restart();
  // One step from the board as it stands: the matchstick of the next move of a shortest fix
  // glows and the slot it goes to is outlined. When the moves left cannot fix it any more the
  // revert button glows; when it is already right, the check button.
  void ShowHint();
  void ClearHint();
  // The board as the matchsticks stand now; nothing when their names are not the 23 slots.
  std::optional<Board> BoardNow() const;
  // The slot a matchstick's name stands for, 0 when it names none.
  static int SlotNamed(const std::string& name);

  std::vector<plat::NodeRef> matchs;    // the 23 matchsticks, in the order of their first names
  plat::NodeRef t;                      // the instruction
  plat::NodeRef counter;                // "1 / 2 moves"
  plat::NodeRef checkGlow, revertGlow;  // around the buttons, when a hint points at them
  shell::PuzzleHost* host = nullptr;
  MoveHistory history;

  static int limitMove;
  static void ResetStatics();

 private:
  plat::Node* StickAt(int slot) const;
  plat::NodeRef hintStick_, hintSlot_;
};

}  // namespace matchsticks
