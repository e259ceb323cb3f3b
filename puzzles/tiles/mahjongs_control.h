// The tile puzzle's controller: holds the selection and decides pairs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/rules.h"

namespace plat {
struct Sprite;
}
namespace shell {
class PuzzleHost;
}

namespace tiles {

class CreateLevelBoard;
class LevelsM;
class TypesOfItems;
class MahjongsControl;
class CreateLevelBoard;

class MahjongsControl : public plat::Component {
 public:
  plat::NodeRef item, itemContainer;
  TypesOfItems* typesOfItems = nullptr;
  LevelsM* levels = nullptr;
  std::vector<plat::NodeRef> ChosenItem;
  CreateLevelBoard* clb = nullptr;
  static int levelNumber;
  bool isWin = false;
  bool isFirstAni = false;
  shell::PuzzleHost* host = nullptr;

  void Awake() { ClearIndex(); }
  void ClearIndex();
  void Check2Objects();
  void ColorMark(plat::Node* go);
  void SetBoolWin(bool b) { isWin = b; }
  // Every tile left through the free rule, the free ones into the builder's itemsOn.
  void Evaluate();
  // Releases the highlight of a tile.
  void Unmark(plat::Node* go);
  static void ResetStatics() { levelNumber = 118; }

  // The last removed pair back where it was, unless the board was dealt again since; false
  // when there is none, or the board is cleared.
  bool Undo();
  bool CanUndo() const { return !isWin && !removed_.empty(); }
  int Moves() const { return moves_; }
  // The level built again with the same pictures.
  void Restart();
  // Two free tiles whose removal keeps the board clearable without a new deal, their faces lit;
  // the player taps them. False when there is no free pair.
  bool ShowHint();
  void HideHint();
  const std::vector<plat::NodeRef>& Hinted() const { return hinted_; }
  // The tiles left and their pictures, for the solver.
  Dealt DealtNow() const;

 private:
  void Changed();
  // The removed pairs since the last deal, latest last.
  std::vector<std::array<plat::NodeRef, 2>> removed_;
  int moves_ = 0;
  std::vector<plat::NodeRef> hinted_;
};

}  // namespace tiles
