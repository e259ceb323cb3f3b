// One tile: its picture, the tiles that can block it, and its tap.
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"

namespace tiles {

class MahjongsControl;

enum class Pos { Center, None };

class Itemscr : public plat::Component {
 public:
  MahjongsControl* mahjongsControl = nullptr;
  plat::Button* btt = nullptr;  // on this tile's own node
  Pos pos = Pos::None;
  int type = 0;
  // The tiles that can block this one: side neighbours and the tiles above that cover it.
  struct Around {
    plat::NodeRef node;
    Itemscr* tile = nullptr;  // valid while node is
  };
  std::vector<Around> objectsAround;
  plat::NodeRef ig, igb;  // picture, and the background (the tile's first child)
  int PosIndex = 0;
  bool isRMove = false;

  void AddAroundObjects(plat::Node* go);
  // The free rule: drops matched tiles from objectsAround, then shows the tile free (returns
  // its node) or blocked (returns null).
  plat::Node* SetOnOff();
  void ClickItem();
  void SetIRMove() { isRMove = true; }
  bool GetIRMove() const { return isRMove; }
  Pos GetPos() const { return pos; }
  void SetPos(Pos p) { pos = p; }
  int GetPosIndex() const { return PosIndex; }
  void SetIndex(int i) { PosIndex = i; }
  // The name of the picture shown: tiles with the same name make a pair.
  const std::string& PictureName() const;
  int Layer() const;  // 0 to 2, from the tile's container
};

}  // namespace tiles
