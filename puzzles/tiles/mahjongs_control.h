// The tile puzzle's controller: holds the selection and decides pairs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"
#include "puzzles/tiles/look.h"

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
};

}  // namespace tiles
