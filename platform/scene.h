// The scene: the node tree with its registry of live nodes, and the per-frame machinery that
// works on it (input routing, physics steps, routines, tweens, end-of-frame destruction, layout).
// The scene owns the root; the root owns every node.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/node.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace plat {

class Resources;
class Audio;
class SettingsStore;
class Random;
struct Sprite;

// What components reach besides the tree. Pointers are owned by the engine (or a test).
struct Services {
  Resources* resources = nullptr;
  Audio* audio = nullptr;
  SettingsStore* settings = nullptr;
  Random* random = nullptr;
  std::function<void(const std::string&)> openUrl;  // web or store address
  std::string appId;
};

enum class PointerPhase { kDown, kMove, kUp };

struct InputEvent {
  enum Kind { kPointer, kKey } kind = kPointer;
  PointerPhase phase = PointerPhase::kDown;
  Vec2 screen;      // reference canvas pixels, origin top-left, y down
  std::string key;  // for keys: "escape", "m", ...
};

inline constexpr float kCanvasWidth = 720, kCanvasHeight = 1280;
// A fingertip in canvas pixels: 44 CSS pixels on a phone 390 CSS pixels wide (390x844), the
// narrowest the canvas is drawn at on today's phones.
inline constexpr float kFingerSize = 82;
inline constexpr double kFixedStep = 1.0 / 60.0;

// Screen (canvas pixels, y down, origin top-left) to world (origin centre, y up) and back.
inline Vec2 ScreenToWorld(Vec2 s) {
  return {s.x - kCanvasWidth / 2, kCanvasHeight / 2 - s.y};
}
// The node's rect grown to its minHitSize (in canvas pixels) about its centre, in its local
// units: the area a touch reaches it in.
Rect LocalHitRect(const Node& n);

inline Vec2 WorldToScreen(Vec2 w) {
  return {w.x + kCanvasWidth / 2, kCanvasHeight / 2 - w.y};
}

// The main camera looks at the whole canvas; its aspect ratio is the canvas's.
struct Camera {
  float aspect() const { return kCanvasWidth / kCanvasHeight; }
  Vec2 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorld(screen); }
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;

  Node* root() { return root_.get(); }
  Node* Find(std::string_view path) const;  // "Canvas/Game/..." from the root's name on
  Node* Lookup(uint64_t id) const;

  void Destroy(Node* n);              // at once, with its subtree
  void DestroyAtEndOfFrame(Node* n);  // in step 5 of the frame
  Node* Instantiate(const Template& t, Node* parent) { return t(parent); }

  Routines& routines() { return routines_; }
  RoutineHandle StartRoutine(NodeRef owner, Routine r) {
    return routines_.Start(owner, std::move(r), time_);
  }
  Tweens& tweens() { return tweens_; }
  PhysicsWorld& physics() { return physics_; }
  Services& services() { return services_; }
  const Camera& camera() const { return camera_; }

  double time() const { return time_; }
  uint64_t frame() const { return frame_; }
  Vec2 pointerScreen() const { return pointer_; }
  Vec2 pointerWorld() const { return ScreenToWorld(pointer_); }

  // Key presses reach this handler (the game decides what a key does).
  std::function<void(const std::string&)> onKey;
  // Runs just before the scene's nodes are torn down (class-wide fields reset here).
  std::vector<std::function<void()>> onTeardown;

  void Queue(const InputEvent& e) { input_.push_back(e); }
  // One frame of game logic: steps 1 to 6 of the frame loop, except drawing.
  void Advance(double dt);
  void Layout();
  // Something will change on screen without the frame loop knowing (e.g. a direct edit).
  void MarkDirty() { dirty_ = true; }
  // The screen's room beyond the canvas, where nodes kept at a screen edge go (the engine sets
  // it from the window's shape).
  const ScreenRoom& room() const { return room_; }
  void SetRoom(ScreenRoom room) {
    if (room == room_) return;
    room_ = room;
    dirty_ = true;
  }
  bool TakeDirty() {
    bool d = dirty_;
    dirty_ = false;
    return d;
  }
  // Anything running (tweens, routines, moving bodies, queued input)?
  bool Animating() const;
  // Seconds until something scheduled happens; negative when every frame matters.
  double NextWake() const;

  // Top-most node under a screen point that catches the pointer, or null.
  Node* HitTest(Vec2 screen) const;
  // Every node under a screen point that catches the pointer, top-most first.
  std::vector<Node*> HitTestAll(Vec2 screen) const;
  void Teardown();

 private:
  friend class Node;
  void Register(Node* n);
  void Unregister(Node* n);
  void RouteInput(const InputEvent& e);
  void FlushDestroyed();

  std::unordered_map<uint64_t, Node*> registry_;
  uint64_t nextId_ = 1;
  PhysicsWorld physics_;
  Routines routines_;
  Tweens tweens_;
  Services services_;
  Camera camera_;
  std::unique_ptr<Node> root_;
  std::vector<NodeRef> destroyQueue_;
  std::vector<InputEvent> input_;
  NodeRef pressed_;     // node that took the last pointer down
  NodeRef pressedBtn_;  // button under that press, if any
  Vec2 pointer_;
  double time_ = 0;
  double physicsAccumulator_ = 0;
  uint64_t frame_ = 0;
  bool dirty_ = true;
  ScreenRoom room_;
  bool tornDown_ = false;
};

}  // namespace plat
