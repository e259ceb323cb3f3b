// The wood-block board: lays out a level's blocks from their codes, keeps the list of blocks,
// and reports the win when the red block comes to rest on the target.
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"

namespace plat {
struct Sprite;
}
namespace shell {
class PuzzleHost;
}

namespace woodblocks {

class WoodScr;

class MoveBlocks : public plat::Component {
 public:
  explicit MoveBlocks(shell::PuzzleHost& h) : host(&h) {}

  void SetPosWin(const std::string& s);
  // Throws std::invalid_argument for codes that are not blocks on the board, or none at all;
  // the board is left empty then.
  void SetGame(int _bg, const std::vector<int>& obj);
  void ClearBoard();
  void CheckWin();

  // Every live block of the board, in creation order (the red one first).
  std::vector<WoodScr*> Woods() const;
  WoodScr* Red() const;
  bool won() const { return reported_; }

  // Scene
  const plat::Sprite* bg1 = nullptr;
  const plat::Sprite* bg2 = nullptr;
  plat::NodeRef bg;
  plat::NodeRef redGo;
  plat::NodeRef goj;
  plat::Template prfgo2, prfgo3;
  plat::NodeRef boardWood;
  plat::Vec2 posWin;
  shell::PuzzleHost* host = nullptr;
  // Looks only: the outline of the target cells, the exit in the frame beside them and the
  // chevrons on the red block pointing there.
  plat::NodeRef target, exitGate;
  const plat::Sprite* arrow = nullptr;

  static std::vector<plat::NodeRef> listWoods;
  static void ResetStatics();

 private:
  void PlaceTarget();
  void SlideOut(WoodScr* red);

  // Reported once per set-up: releases on the target after the first start no second win.
  bool reported_ = false;
};

}  // namespace woodblocks
