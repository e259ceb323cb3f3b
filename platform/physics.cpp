#include "platform/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace plat {
namespace {
b2Vec2 ToM(Vec2 v) {
  return {v.x / kUnitsPerMetre, v.y / kUnitsPerMetre};
}
Vec2 FromM(b2Vec2 v) {
  return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}
Collider* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
}  // namespace

class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { Record(c, true); }
  void EndContact(b2Contact* c) override { Record(c, false); }

 private:
  void Record(b2Contact* c, bool begin) {
    Collider* a = ColliderOf(c->GetFixtureA());
    Collider* b = ColliderOf(c->GetFixtureB());
    if (!a || !b) return;
    bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    w_.pending_.push_back({NodeRef(a->node()), NodeRef(b->node()), begin, trigger});
  }
  PhysicsWorld& w_;
};

void Collider::SetTrigger(bool t) {
  def_.isTrigger = t;
  if (fixture_) fixture_->SetSensor(t);
}

PhysicsBody::~PhysicsBody() {
  if (world_) world_->Forget(this);
}

Vec2 PhysicsBody::velocity() const {
  return body_ ? FromM(body_->GetLinearVelocity()) : Vec2{};
}

void PhysicsBody::SetVelocity(Vec2 v) {
  if (!body_) return;
  body_->SetLinearVelocity(ToM(v));
  if (v.x != 0 || v.y != 0) body_->SetAwake(true);
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      listener_(std::make_unique<Listener>(*this)) {
  world_->SetContactListener(listener_.get());
  layers_["Default"] = 1;
}

PhysicsWorld::~PhysicsWorld() {
  // Nodes normally die first; any body left is detached so it does not call back.
  for (PhysicsBody* b : bodies_) {
    b->world_ = nullptr;
    b->body_ = nullptr;
  }
  world_->SetContactListener(nullptr);
}

uint16_t PhysicsWorld::LayerBit(const std::string& name) {
  auto it = layers_.find(name);
  if (it != layers_.end()) return it->second;
  if (layers_.size() >= 16) {
    Log("physics: too many layers, '" + name + "' shares the default layer");
    return 1;
  }
  uint16_t bit = static_cast<uint16_t>(1u << layers_.size());
  layers_[name] = bit;
  return bit;
}

PhysicsBody* PhysicsWorld::AddBody(Node* n, const BodyDef& def) {
  if (n->body_) return n->body_.get();
  auto pb = std::make_unique<PhysicsBody>();
  b2BodyDef bd;
  bd.type = def.type == BodyType::kDynamic     ? b2_dynamicBody
            : def.type == BodyType::kKinematic ? b2_kinematicBody
                                               : b2_staticBody;
  bd.bullet = def.bullet;
  bd.fixedRotation = def.fixedRotation;
  bd.gravityScale = def.gravityScale;
  Affine m = n->WorldMatrix();
  bd.position = ToM({m.tx, m.ty});
  bd.angle = m.RotationDegrees() * kDegToRad;
  pb->world_ = this;
  pb->node_ = n;
  pb->body_ = world_->CreateBody(&bd);
  pb->syncedPos_ = {m.tx, m.ty};
  pb->syncedAngle_ = m.RotationDegrees();
  pb->synced_ = true;
  bodies_.push_back(pb.get());
  n->body_ = std::move(pb);
  return n->body_.get();
}

Collider* PhysicsWorld::AddCollider(Node* n, const ColliderDef& def) {
  PhysicsBody* pb = n->body_ ? n->body_.get() : AddBody(n, BodyDef{});
  auto c = std::make_unique<Collider>();
  c->def_ = def;
  c->node_ = n;
  Vec2 s = n->WorldMatrix().ScaleOf();
  b2FixtureDef fd;
  fd.friction = def.friction;
  fd.restitution = def.restitution;
  fd.restitutionThreshold = 0;
  fd.density = def.density;
  fd.isSensor = def.isTrigger;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c.get());
  b2PolygonShape poly;
  b2CircleShape circle;
  b2ChainShape chain;
  auto scaled = [&](Vec2 p) { return ToM({p.x * s.x, p.y * s.y}); };
  switch (def.shape) {
    case ShapeKind::kBox:
      poly.SetAsBox(def.size.x * s.x / 2 / kUnitsPerMetre, def.size.y * s.y / 2 / kUnitsPerMetre,
                    scaled(def.offset), 0);
      fd.shape = &poly;
      break;
    case ShapeKind::kCircle:
      circle.m_radius = def.radius * std::max(s.x, s.y) / kUnitsPerMetre;
      circle.m_p = scaled(def.offset);
      fd.shape = &circle;
      break;
    case ShapeKind::kPolygon: {
      std::vector<b2Vec2> pts;
      for (Vec2 p : def.points) pts.push_back(scaled(p));
      if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) {
        Log("physics: a polygon collider needs 3 to 8 points; '" + n->name + "' gets a box");
        poly.SetAsBox(n->rect.size.x / 2 / kUnitsPerMetre, n->rect.size.y / 2 / kUnitsPerMetre);
      } else {
        poly.Set(pts.data(), static_cast<int32>(pts.size()));
      }
      fd.shape = &poly;
      break;
    }
    case ShapeKind::kEdgeChain: {
      std::vector<b2Vec2> pts;
      for (Vec2 p : def.points) pts.push_back(scaled(p));
      if (pts.size() < 2) {
        Log("physics: an edge collider needs two points; '" + n->name + "' has none");
        return nullptr;
      }
      chain.CreateChain(pts.data(), static_cast<int32>(pts.size()), pts.front(), pts.back());
      fd.shape = &chain;
      break;
    }
  }
  c->fixture_ = pb->body_->CreateFixture(&fd);
  c->appliedEnabled_ = true;
  uint16_t bit = LayerBit(def.layer);
  b2Filter f;
  f.categoryBits = bit;
  f.maskBits = 0xFFFF;
  c->fixture_->SetFilterData(f);
  pb->colliders_.push_back(std::move(c));
  Collider* raw = pb->colliders_.back().get();
  ApplyFilter(*raw, def.enabled && n->activeInHierarchy());
  return raw;
}

void PhysicsWorld::ApplyFilter(Collider& c, bool enabled) {
  if (c.appliedEnabled_ == enabled || !c.fixture_) return;
  c.appliedEnabled_ = enabled;
  b2Filter f = c.fixture_->GetFilterData();
  f.categoryBits = enabled ? LayerBit(c.def_.layer) : 0;
  f.maskBits = enabled ? 0xFFFF : 0;
  c.fixture_->SetFilterData(f);
}

void PhysicsWorld::Forget(PhysicsBody* b) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  if (b->body_) {
    for (auto& c : b->colliders_) c->fixture_ = nullptr;
    world_->DestroyBody(b->body_);
    b->body_ = nullptr;
  }
}

void PhysicsWorld::SyncIn() {
  for (PhysicsBody* b : bodies_) {
    Node* n = b->node_;
    bool active = n->activeInHierarchy();
    for (auto& c : b->colliders_) ApplyFilter(*c, active && c->def_.enabled);
    if (b->body_->IsEnabled() != active) b->body_->SetEnabled(active);
    Affine m = n->WorldMatrix();
    Vec2 pos{m.tx, m.ty};
    float angle = m.RotationDegrees();
    if (!b->synced_ || Distance(pos, b->syncedPos_) > 1e-3f ||
        std::fabs(angle - b->syncedAngle_) > 1e-3f) {
      b->body_->SetTransform(ToM(pos), angle * kDegToRad);
      b->syncedPos_ = pos;
      b->syncedAngle_ = angle;
      b->synced_ = true;
    }
  }
}

void PhysicsWorld::SyncOut() {
  for (PhysicsBody* b : bodies_) {
    // Static bodies never move; kinematic ones do when given a velocity.
    if (b->body_->GetType() == b2_staticBody || !b->body_->IsEnabled()) continue;
    Vec2 pos = FromM(b->body_->GetPosition());
    b->node_->SetWorldPosition(pos);
    b->syncedPos_ = b->node_->WorldPosition();
  }
}

void PhysicsWorld::Step(float dt) {
  SyncIn();
  world_->Step(dt, 8, 3);
  SyncOut();
  auto events = std::move(pending_);
  pending_.clear();
  for (auto& e : events) {
    Node* a = e.a.get();
    Node* b = e.b.get();
    if (!a || !b) continue;
    ContactEvent toA{e.b, b->tag, e.trigger};
    ContactEvent toB{e.a, a->tag, e.trigger};
    // A handler may destroy either node: re-check through the handles before each delivery.
    auto deliver = [&](const NodeRef& target, const ContactEvent& ev) {
      for (size_t i = 0;; ++i) {
        Node* n = target.get();  // looked up again: the last handler may have destroyed it
        if (!n || i >= n->components().size()) return;
        Component* comp = n->components()[i].get();
        if (e.begin)
          comp->OnContactBegin(ev);
        else
          comp->OnContactEnd(ev);
      }
    };
    deliver(e.a, toA);
    deliver(e.b, toB);
  }
}

std::optional<RayHit> PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, const std::string& layer,
                                            float maxDistance) {
  Vec2 d = direction.Normalized();
  if (d.Length() == 0) return std::nullopt;
  SyncIn();
  struct Callback : b2RayCastCallback {
    uint16_t bit;
    std::optional<RayHit> hit;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& normal,
                        float fraction) override {
      if ((f->GetFilterData().categoryBits & bit) == 0) return -1;  // not on the layer: skip
      Collider* c = ColliderOf(f);
      hit = RayHit{FromM(p), {normal.x, normal.y}, NodeRef(c ? c->node() : nullptr), 0};
      return fraction;
    }
  } cb;
  cb.bit = LayerBit(layer);
  b2Vec2 p1 = ToM(origin), p2 = ToM(origin + d * maxDistance);
  world_->RayCast(&cb, p1, p2);
  if (cb.hit) cb.hit->distance = Distance(cb.hit->point, origin);
  return cb.hit;
}

std::vector<NodeRef> PhysicsWorld::Overlapping(Collider* c) {
  std::vector<NodeRef> out;
  if (!c || !c->fixture_) return out;
  SyncIn();
  b2Fixture* self = c->fixture_;
  struct Query : b2QueryCallback {
    b2Fixture* self;
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (f != self && f->GetBody() != self->GetBody()) found.push_back(f);
      return true;
    }
  } q;
  q.self = self;
  b2AABB box = self->GetAABB(0);
  for (int32 i = 1; i < self->GetShape()->GetChildCount(); ++i) box.Combine(self->GetAABB(i));
  world_->QueryAABB(&q, box);
  for (b2Fixture* f : q.found) {
    if (f->GetFilterData().maskBits == 0) continue;  // disabled
    bool hit = false;
    for (int32 i = 0; i < self->GetShape()->GetChildCount() && !hit; ++i)
      for (int32 j = 0; j < f->GetShape()->GetChildCount() && !hit; ++j)
        hit = b2TestOverlap(self->GetShape(), i, f->GetShape(), j, self->GetBody()->GetTransform(),
                            f->GetBody()->GetTransform());
    if (hit) {
      Collider* oc = ColliderOf(f);
      if (oc) out.push_back(NodeRef(oc->node()));
    }
  }
  return out;
}

bool PhysicsWorld::Awake() const {
  for (PhysicsBody* b : bodies_) {
    if (b->body_->GetType() == b2_staticBody || !b->body_->IsEnabled()) continue;
    if (b->body_->IsAwake() && b->body_->GetLinearVelocity().LengthSquared() > 0) return true;
  }
  return false;
}

}  // namespace plat
