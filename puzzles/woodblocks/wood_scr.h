// One wooden block: its length, direction and cells, and the press-drag-release that slides it
// along its own axis and snaps it onto a cell.
#pragma once

#include <vector>

#include "platform/node.h"
#include "puzzles/woodblocks/rules.h"

namespace woodblocks {

class MoveBlocks;

// Seconds a released block takes to glide from where it was let go onto its cell.
inline constexpr double kGlideSeconds = 0.12;

class WoodScr : public plat::Component {
 public:
  void SetInfo(int _hg, int _kt, int _vtx, int _vty, MoveBlocks* m);
  void SetCovers(std::vector<int> n);
  const std::vector<int>& GetCovers() const { return covers; }
  int GetKt() const { return kt; }
  int GetHg() const { return hg; }
  int GetVtx() const { return vtx; }
  int GetVty() const { return vty; }
  plat::Vec2 GetPos() const;
  Block AsBlock() const { return {kt, hg, vtx, vty}; }

  // Pointer down, drag and up on the block.
  void SetBfMove();
  void MoveWood();
  void SetAfMove();
  // A block in the player's hand is put back on its cell, as if never picked up.
  void CancelHold();
  // Slides the block to lead coordinate p (an undo): its cells at once, its picture gliding.
  void GlideTo(int p);

  plat::RectTransform* rec = nullptr;  // the block's own rectangle, in the board's units
  int kt = 0;
  int hg = 0;
  int vtx = 0;
  int vty = 0;
  std::vector<int> covers;
  plat::Vec2 numLimit{0, 0};
  MoveBlocks* moveBlocks = nullptr;

 private:
  bool horizontal() const { return hg == 1; }
  // The pointer, in the anchored coordinates of the block's parent.
  plat::Vec2 PointerAnchored() const;
  float Axis(plat::Vec2 p) const { return horizontal() ? p.x : p.y; }

  bool held_ = false;
  float grab_ = 0;  // block minus pointer along the axis at the press: the block does not jump
};

}  // namespace woodblocks
