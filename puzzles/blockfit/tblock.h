// One draggable piece of the block-fitting board: picked up from the tray, dropped onto free
// cells or sent back, keeping the board's cell lists up to date.
#pragma once

#include <optional>
#include <vector>

#include "platform/node.h"
#include "platform/physics.h"
#include "puzzles/blockfit/rules.h"

namespace blockfit {

class BlockPz;

class Tblock : public plat::Component {
 public:
  void SetBlockPz(BlockPz* b) { blockPz = b; }
  // Remembers where the piece rests in its tray slot.
  void SetOripos();
  void SetID(int x, int y) { id.push_back({x, y}); }
  // Reads the offsets back from where the other cells are laid out now.
  void SetId();
  const std::vector<Offset>& GetId() const { return id; }
  plat::Node* GetOri() const { return ori.get(); }
  const std::vector<plat::NodeRef>& GetOthers() const { return others; }

  // Pointer events on the piece.
  void ClickDown(const plat::PointerEvent& e);
  void DragO(const plat::PointerEvent& e);
  void ClickUp(const plat::PointerEvent& e);

  bool placed() const { return !nbg.empty(); }
  const std::vector<int>& covered() const { return nbg; }
  // Puts the other cells at the anchor plus their offsets at this pitch.
  void LayOut(float pitch);
  // Moves the piece onto these board cells (anchor first), or into its tray slot when there
  // are none, and keeps the board's lists.
  void PutOn(const std::vector<int>& cells);
  // A piece in the hand goes back to where it rests, as if never picked up.
  void Drop();

  // Where a drop now would go. `onBoard` is false when the anchor meets no board cell (or the
  // pointer is off the screen); `cells` is set only when every wanted cell is free for it.
  struct Aim {
    bool onBoard = false;
    plat::NodeRef target;
    std::optional<std::vector<int>> cells;
  };
  Aim AimNow(plat::Vec2 pointerScreen) const;

  // The pressed piece, one for all pieces; empty while none is pressed.
  static plat::NodeRef ChoseO;
  static void ResetStatics() { ChoseO = {}; }

  // Scene
  plat::NodeRef ori;
  std::vector<plat::NodeRef> others;
  plat::Collider* oriCollider = nullptr;
  BlockPz* blockPz = nullptr;

  // State
  std::vector<Offset> id;
  plat::Vec2 oriPos;  // world position at set-up
  std::vector<int> nbg;
  plat::Vec2 oPos;  // world position of the last placement
  plat::Vec2 oriR;  // anchored position in the tray slot

 private:
  void SetPosMer(const plat::PointerEvent& e);
  void ReturnToTray();
  void ReleaseCells();
  plat::Vec2 pressScreen_;
  bool dragging_ = false;
};

}  // namespace blockfit
