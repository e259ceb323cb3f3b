// Scene objects. A node owns its children (and they their components); everything else refers
// to nodes through NodeRef, a checked handle that knows when its node is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace plat {

class Node;
class Scene;
struct Sprite;
class PhysicsBody;
struct ContactEvent;

// Handle to a node that may be destroyed while the handle lives. get() is null once the node
// is gone; going through -> or * to a node that is gone stops a debug build with the node's id
// (a release build gets null, as from get()).
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(Node* n);  // NOLINT: implicit from a live node is the common case
  Node* get() const;
  Node* operator->() const { return Checked(); }
  Node& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const NodeRef& o) const { return id_ == o.id_ && scene_ == o.scene_; }
  uint64_t id() const { return id_; }

 private:
  Node* Checked() const {
    Node* n = get();
#ifndef NDEBUG
    if (!n) Gone();
#endif
    return n;
  }
  [[noreturn]] void Gone() const;
  Scene* scene_ = nullptr;
  uint64_t id_ = 0;
};

// Game logic attached to a node; owned by the node.
class Component {
 public:
  virtual ~Component() = default;
  Node* node() const { return node_; }
  // Physics contacts of this node's colliders, delivered after the step.
  virtual void OnContactBegin(const ContactEvent&) {}
  virtual void OnContactEnd(const ContactEvent&) {}

 private:
  friend class Node;
  Node* node_ = nullptr;
};

// How far the screen reaches past the reference canvas above and below it, in canvas units:
// a phone taller than 9:16 has room there, a 9:16 window none.
struct ScreenRoom {
  float top = 0, bottom = 0;
  bool operator==(const ScreenRoom&) const = default;
};

// A node kept at an edge of the screen rather than of the canvas: moved out by the screen's
// room at that edge (kTop, kBottom), or its rect grown over the room at both (kFill, for veils
// that must cover the whole screen). Meant for nodes whose parents are neither scaled nor
// turned, so that the room's canvas units are theirs.
enum class ScreenEdge { kNone, kTop, kBottom, kFill };

struct RectTransform {
  Vec2 anchoredPosition;   // pivot position relative to the parent's rect centre, y up
  Vec2 size{100, 100};     // canvas units before scale
  Vec2 pivot{0.5f, 0.5f};  // 0..1 inside the rect
  float rotation = 0;      // degrees, counter-clockwise
  Vec2 scale{1, 1};
  ScreenEdge edge = ScreenEdge::kNone;
};

struct Image {
  const Sprite* sprite = nullptr;  // none: a plain rectangle in `color`
  Color color = kWhite;
  bool enabled = true;
  bool raycastTarget = true;
  bool preserveAspect = false;
};

enum class HAlign { kLeft, kCenter, kRight };

struct Text {
  std::string text;
  float fontSize = 40;  // canvas units
  Color color = kWhite;
  bool bold = true;
  HAlign align = HAlign::kCenter;
  bool enabled = true;
  Color outline = kClear;  // drawn as a soft offset shadow when its alpha is above zero
};

struct Button {
  bool interactable = true;
  bool enabled = true;
  std::function<void()> onClick;
  bool pressed = false;  // held down right now; only drawn
};

enum class Corner { kUpperLeft, kUpperRight, kLowerLeft, kLowerRight };

// Places active children on a grid of fixed column count, centred in the node's rect.
struct GridLayout {
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  int columns = 1;
  Corner startCorner = Corner::kUpperLeft;
  bool resizeChildren = true;
  // A first row shorter than `columns` is centred by default; a grid that fills up while it
  // is on screen keeps its columns where the full rows put them instead, so nothing slides.
  bool fullWidth = false;
};

struct PointerEvent {
  Vec2 screen;  // reference canvas pixels, origin top-left, y down
  Vec2 world;   // canvas root space, origin centre, y up
};

struct PointerHandlers {
  std::function<void(const PointerEvent&)> down, drag, up;
  bool any() const { return down || drag || up; }
};

class Node {
 public:
  Node(Scene& scene, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  std::string tag;
  RectTransform rect;
  std::optional<Image> image;
  std::optional<Text> text;
  std::optional<Button> button;
  std::optional<GridLayout> grid;
  PointerHandlers pointer;
  float alpha = 1;  // multiplies the alpha of this subtree
  // False: the pointer passes through this subtree (a pop-up on its way out is still drawn).
  bool catchesPointer = true;
  // The smallest width and height, in canvas pixels, of the area a finger hits: a small
  // picture (a matchstick, a grid cell) takes touches round itself up to this, its look
  // unchanged. kFingerSize is the size for a finger. Where such areas overlap, the nearest
  // centre takes the touch; a touch on a picture itself always goes to that picture.
  float minHitSize = 0;

  uint64_t id() const { return id_; }
  Scene& scene() const { return scene_; }
  NodeRef ref() { return NodeRef(this); }

  // Hierarchy
  Node* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* child(int i) const { return children_.at(static_cast<size_t>(i)).get(); }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Node* AddChild(std::string childName);
  // Moves this node to the end of newParent's children, keeping its local rect.
  void SetParent(Node* newParent);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  // Child by name, or a path of names separated by '/'.
  Node* Find(std::string_view path) const;
  // Path of names from the root, e.g. "Canvas/Game/homeScene".
  std::string Path() const;

  bool activeSelf() const { return active_; }
  void SetActive(bool active);
  bool activeInHierarchy() const;
  bool pendingDestroy() const { return pendingDestroy_; }

  // Components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetInChildren() const {
    if (auto* t = Get<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Transforms. Local matrix maps this node's pivot space into its parent's pivot space.
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 world);
  // The node's rect in its own pivot space (lower-left corner and size).
  Rect LocalRect() const;
  Vec2 RectCentreOffset() const;

  // Setters for what a node shows. Each marks the scene for redraw when the value changes, so
  // game code never marks it by hand. Setting a part the node lacks (an image, a text, a
  // button) does nothing.
  void SetText(std::string value);
  void SetFontSize(float size);
  void SetTextColor(Color color);
  void SetSprite(const Sprite* sprite);
  void SetColor(Color color);  // the image's colour
  void SetImageEnabled(bool enabled);
  void SetAnchoredPosition(Vec2 position);
  void SetSize(Vec2 size);
  void SetLocalScale(Vec2 scale);
  void SetRotation(float degrees);
  void SetAlpha(float value);
  void SetInteractable(bool interactable);
  void SetButtonEnabled(bool enabled);

  // Physics body of this node, if any (see physics.h).
  PhysicsBody* body() const { return body_.get(); }

 private:
  friend class Scene;
  friend class PhysicsWorld;
  void AttachComponent(std::unique_ptr<Component> c);

  Scene& scene_;
  uint64_t id_;
  Node* parent_ = nullptr;
  bool active_ = true;
  bool pendingDestroy_ = false;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::unique_ptr<PhysicsBody> body_;
};

// A template builds a fresh subtree under the given parent and returns its root.
using Template = std::function<Node*(Node* parent)>;

}  // namespace plat
