// The wood-block board: lays out a level's blocks from their codes, keeps the list of blocks,
// and reports the win when the red block comes to rest on the target.
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/undo_history.h"
#include "puzzles/woodblocks/rules.h"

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
  bool won() const { return history_.sealed(); }
  // The blocks where they rest now, in creation order.
  std::vector<Block> Blocks() const;

  // A released block came to rest on another cell than `from`: one move to count and undo,
  // then the win test.
  void Slid(WoodScr* w, int from);
  // The last slide taken back; false when there is none, or the level is won.
  bool Undo();
  bool CanUndo() const { return history_.CanTakeBack(); }
  int Moves() const { return history_.size(); }
  // The blocks as the level opened them.
  void Restart();
  // An arrow on the block that the next slide of a shortest solution moves, and an outline
  // where it comes to rest; the player makes the slide. False when there is nothing to show.
  bool ShowHint();
  void HideHint();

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
  // The hint's outline of where the hinted block comes to rest.
  plat::NodeRef hintGoal;

  static std::vector<plat::NodeRef> listWoods;
  static void ResetStatics();

 private:
  void PlaceTarget();
  void SlideOut(WoodScr* red);
  void Changed();

  // The level as opened, for the restart.
  int startBg_ = 1;
  std::vector<int> startCodes_;
  // Each slide of the player's as the slide that takes it back, latest last; sealed by the win,
  // which is reported once per set-up (releases on the target after the first start no second).
  plat::UndoHistory<Move> history_;
};

}  // namespace woodblocks
