// 2D physics on Box2D. Bodies belong to nodes (the node owns its PhysicsBody); the world keeps
// node and body positions in step, collects contacts during a step and delivers them after it.
// Inside the world everything is in metres; outside, in canvas units (kUnitsPerMetre).
// A collider follows its node's whole world transform: position and rotation move the body,
// a change of world scale (or of a parent's non-uniform scale under a rotation) reshapes it.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"

class b2World;
class b2Body;
class b2Fixture;

namespace plat {

inline constexpr float kUnitsPerMetre = 100.f;

enum class BodyType { kStatic, kKinematic, kDynamic };
enum class ShapeKind { kBox, kCircle, kPolygon, kEdgeChain };

struct BodyDef {
  BodyType type = BodyType::kStatic;
  bool bullet = false;
  bool fixedRotation = true;
  float gravityScale = 0;
};

// Sizes and points are before the node's world scale; a circle takes the larger of the two.
struct ColliderDef {
  ShapeKind shape = ShapeKind::kBox;
  Vec2 size{100, 100};       // box, canvas units
  float radius = 50;         // circle
  Vec2 offset;               // box/circle centre in the node's pivot space
  std::vector<Vec2> points;  // polygon (convex, up to 8) or edge chain, node space
  bool isTrigger = false;
  bool enabled = true;
  std::string layer = "Default";
  float friction = 0, restitution = 0, density = 1;
};

class Collider {
 public:
  bool enabled() const { return def_.enabled; }
  void SetEnabled(bool e) { def_.enabled = e; }
  bool isTrigger() const { return def_.isTrigger; }
  void SetTrigger(bool t);
  const std::string& layer() const { return def_.layer; }
  Node* node() const { return node_; }

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  ColliderDef def_;
  Node* node_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  uint16_t bit_ = 1;  // the layer's category bit
  bool appliedEnabled_ = true;
};

// The part of a node's world transform a fixture's outline carries: the linear part with the
// rotation (which the body itself takes) divided out. Upper triangular: [sx k; 0 sy].
struct ShapeFrame {
  float sx = 1, k = 0, sy = 1;
  static ShapeFrame Of(const Affine& world);
  Vec2 Apply(Vec2 p) const { return {sx * p.x + k * p.y, sy * p.y}; }
  bool Near(const ShapeFrame& o) const;
};

class PhysicsBody {
 public:
  ~PhysicsBody();
  Vec2 velocity() const;  // canvas units per second
  void SetVelocity(Vec2 v);
  Collider* collider(int i = 0) { return colliders_.at(static_cast<size_t>(i)).get(); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

 private:
  friend class PhysicsWorld;
  class PhysicsWorld* world_ = nullptr;
  Node* node_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<std::unique_ptr<Collider>> colliders_;
  Vec2 syncedPos_;
  float syncedAngle_ = 0;
  bool synced_ = false;
  ShapeFrame shaped_;                        // what the fixtures' outlines were built with
  std::array<float, 4> linear_{1, 0, 0, 1};  // the node's world linear part at the last sync
};

struct ContactEvent {
  NodeRef other;
  std::string otherTag;
  bool isTrigger = false;  // either side is a trigger
};

struct RayHit {
  Vec2 point;  // world, canvas units
  Vec2 normal;
  NodeRef node;
  float distance = 0;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;

  PhysicsBody* AddBody(Node* n, const BodyDef& def);
  Collider* AddCollider(Node* n, const ColliderDef& def);  // adds a static body when n has none

  // Physics layers by name; up to 16.
  uint16_t LayerBit(const std::string& name);
  // Whether colliders of layers a and b make contacts and see each other in Overlapping().
  // Every layer meets every layer until told otherwise; a layer may be kept from itself.
  void SetLayersCollide(const std::string& a, const std::string& b, bool collide);
  bool LayersCollide(const std::string& a, const std::string& b);

  // One fixed step of dt seconds: node positions into bodies, step, bodies back into nodes,
  // then contact events to the nodes' components.
  void Step(float dt);
  // First hit along the ray (direction need not be normalised), seeing only the given layer.
  std::optional<RayHit> RayCast(Vec2 origin, Vec2 direction, const std::string& layer,
                                float maxDistance = 100000.f);
  // Nodes whose enabled colliders, on layers that meet c's, overlap the given collider.
  std::vector<NodeRef> Overlapping(Collider* c);
  // Every node with an enabled collider (triggers too) containing the world point (canvas root
  // units, y up), or overlapping the box turned by angleDegrees counter-clockwise about its
  // centre; only colliders of the named layer when one is given. Each node once, by node id.
  // Outlines are taken exactly: a box touching another's edge overlaps it; inset a query box
  // to ask for a real overlap. Edge chains enclose nothing and are never under a point.
  std::vector<NodeRef> QueryPoint(Vec2 world, const std::string& layer = "");
  std::vector<NodeRef> QueryBox(Vec2 centre, Vec2 size, float angleDegrees = 0,
                                const std::string& layer = "");
  // Any body moving?
  bool Awake() const;
  size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class PhysicsBody;
  class Listener;
  void SyncIn();
  void SyncBody(PhysicsBody& b);
  void Reshape(PhysicsBody& b, const ShapeFrame& f);
  void WakeAround(PhysicsBody& b);
  void SyncOut();
  void Forget(PhysicsBody* b);
  void ApplyFilter(Collider& c, bool enabled);
  void SetFilter(Collider& c, bool enabled);
  uint16_t MaskOf(uint16_t bit) const;
  // Category bits a query looks for: every layer for "", none for a layer never used.
  uint16_t QueryBits(const std::string& layer) const;

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<PhysicsBody*> bodies_;
  std::map<std::string, uint16_t> layers_;
  std::array<uint16_t, 16> masks_;  // by layer index: the layers it meets
  struct Pending {
    NodeRef a, b;
    bool begin;
    bool trigger;
  };
  std::vector<Pending> pending_;
};

}  // namespace plat
