// One matchstick of the equation: picked by a press, dragged with the pointer, dropped on an
// empty slot of its orientation (one move) or put back where it rested.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"

namespace plat {
struct Sprite;
struct PointerEvent;
}  // namespace plat

namespace matchsticks {

class MatchPuzzleScr;

class MatchsObj : public plat::Component {
 public:
  // Creation steps, once the matchstick stands at its starting slot under its starting name.
  void Awake();

  // Pointer down on this matchstick.
  void ChoseMatch(const plat::PointerEvent& e);
  // Pointer dragged: the picked matchstick follows it.
  void MoveM(const plat::PointerEvent& e);
  // Pointer released: the picked matchstick drops on the nearest empty slot it touches, or
  // goes back.
  void UnChoseMatch(const plat::PointerEvent& e);

  void Reset();
  void SetP() { p = originP; }
  void SetP(plat::Vec2 v) { p = v; }
  plat::Vec2 GetOriginP() const { return originP; }
  const std::string& GetOriginN() const { return OriginN; }

  void OnContactBegin(const plat::ContactEvent& e) override;
  void OnContactEnd(const plat::ContactEvent& e) override;

  // Lit: shows the matchstick and takes presses. Empty: only the slot's faint outline.
  void ShowLit(bool lit);
  bool lit() const;
  // Trades places and names with `slot`: how a move is made, and how an undo takes it back.
  void SwapWith(MatchsObj& slot);

  plat::Vec2 p;        // resting local position
  plat::Vec2 originP;  // starting slot
  std::string OriginN;
  std::vector<plat::NodeRef> currentCollisions;

  // Scene
  MatchPuzzleScr* puzzle = nullptr;  // told after every move
  const plat::Sprite* litSprite = nullptr;
  const plat::Sprite* liftedSprite = nullptr;  // shadowed, for the picked matchstick
  plat::NodeRef outline;                       // the empty slot's outline
  plat::NodeRef glow;                          // behind the matchstick a hint says to move
  const plat::Sprite* outlineSprite = nullptr;
  const plat::Sprite* targetSprite = nullptr;  // the outline of the slot a release would fill
  plat::PointerHandlers bindings;              // what a lit matchstick does with the pointer

  static plat::NodeRef m;  // the picked matchstick, if any
  static int move;         // moves made in this level
  // The picked matchstick's component, or null.
  static MatchsObj* Picked();
  // Whatever is picked goes back to rest without a move; nothing stays picked.
  static void Unpick();
  static void ResetStatics();

 private:
  plat::Routine Release();
  void Drop();
  // The slot a release now would drop on, if any.
  plat::Node* Target();
  // Marks that slot's outline while this matchstick is held.
  void ShowTarget();
  void Lift(bool up);

  plat::Vec2 downAt_;  // where the pointer picked it, world
  plat::NodeRef shownTarget_;
  plat::RoutineHandle releasing_;  // the release waiting for its physics step
};

}  // namespace matchsticks
