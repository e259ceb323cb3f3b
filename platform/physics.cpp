#include "platform/physics.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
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

// Smallest half extent of a box: a node scaled to nothing keeps a speck of a fixture (Box2D
// cannot hold an empty polygon).
constexpr float kMinHalf = 0.001f;

// A convex outline from points in any order. Box2D merges points closer than half a linear
// slop and, left with fewer than three, puts in a one-metre box: a speck goes in instead.
void SetPolygon(b2PolygonShape& poly, const std::vector<b2Vec2>& pts) {
  b2Vec2 lo = pts.front(), hi = pts.front();
  for (const b2Vec2& p : pts) {
    lo = b2Min(lo, p);
    hi = b2Max(hi, p);
  }
  float area = 0;
  for (size_t i = 0; i < pts.size(); ++i) area += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
  float slop = b2_linearSlop;
  if (hi.x - lo.x < slop || hi.y - lo.y < slop || std::fabs(area) / 2 < slop * slop) {
    poly.SetAsBox(kMinHalf, kMinHalf, 0.5f * (lo + hi), 0);
    return;
  }
  poly.Set(pts.data(), static_cast<int32>(pts.size()));
}

// Writes the collider's outline, seen through frame f, into shape; shape is of the type the
// collider's kind uses (polygon for boxes and polygons, circle, chain). False for an outline
// that cannot be made. A faulty definition is logged under the node's name when one is given
// (once, when the collider is made, not at every reshape).
bool Outline(const ColliderDef& def, Vec2 rectSize, const ShapeFrame& f, b2Shape* shape,
             const std::string* name) {
  auto to = [&f](Vec2 p) { return ToM(f.Apply(p)); };
  auto box = [&](Vec2 size, Vec2 centre) {
    auto* poly = static_cast<b2PolygonShape*>(shape);
    if (std::fabs(f.k) < 1e-4f) {
      poly->SetAsBox(std::max(kMinHalf, size.x * std::fabs(f.sx) / 2 / kUnitsPerMetre),
                     std::max(kMinHalf, size.y * std::fabs(f.sy) / 2 / kUnitsPerMetre), to(centre),
                     0);
      return;
    }
    // Sheared by a parent's non-uniform scale: a parallelogram.
    Vec2 h = size / 2;
    SetPolygon(*poly, {to(centre + Vec2{-h.x, -h.y}), to(centre + Vec2{h.x, -h.y}),
                       to(centre + Vec2{h.x, h.y}), to(centre + Vec2{-h.x, h.y})});
  };
  switch (def.shape) {
    case ShapeKind::kBox:
      box(def.size, def.offset);
      return true;
    case ShapeKind::kCircle: {
      auto* circle = static_cast<b2CircleShape*>(shape);
      float s = std::max(std::fabs(f.sx), std::sqrt(f.k * f.k + f.sy * f.sy));
      circle->m_radius = std::max(kMinHalf, def.radius * s / kUnitsPerMetre);
      circle->m_p = to(def.offset);
      return true;
    }
    case ShapeKind::kPolygon: {
      if (def.points.size() < 3 || def.points.size() > b2_maxPolygonVertices) {
        if (name)
          Log("physics: a polygon collider needs 3 to 8 points; '" + *name + "' gets a box");
        box(rectSize, {});
        return true;
      }
      std::vector<b2Vec2> pts;
      for (Vec2 p : def.points) pts.push_back(to(p));
      SetPolygon(*static_cast<b2PolygonShape*>(shape), pts);
      return true;
    }
    case ShapeKind::kEdgeChain: {
      if (def.points.size() < 2) {
        if (name) Log("physics: an edge collider needs two points; '" + *name + "' has none");
        return false;
      }
      std::vector<b2Vec2> pts;
      for (Vec2 p : def.points) pts.push_back(to(p));
      auto* chain = static_cast<b2ChainShape*>(shape);
      chain->Clear();
      chain->CreateChain(pts.data(), static_cast<int32>(pts.size()), pts.front(), pts.back());
      return true;
    }
  }
  return false;
}

// Whether two child shapes share a point, taking their outlines exactly: Box2D's own test
// counts the skin it keeps round polygons and edges (a canvas unit each) as part of them.
bool Touch(const b2Shape* a, int32 ia, const b2Transform& ta, const b2Shape* b, int32 ib,
           const b2Transform& tb) {
  b2DistanceInput in;
  in.proxyA.Set(a, ia);
  in.proxyB.Set(b, ib);
  in.transformA = ta;
  in.transformB = tb;
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  float ra = a->GetType() == b2Shape::e_circle ? a->m_radius : 0;
  float rb = b->GetType() == b2Shape::e_circle ? b->m_radius : 0;
  return out.distance - ra - rb < 10 * b2_epsilon;
}

std::vector<NodeRef> ByNodeId(const std::vector<b2Fixture*>& hits) {
  std::vector<Node*> nodes;
  for (b2Fixture* f : hits)
    if (Collider* c = ColliderOf(f)) nodes.push_back(c->node());
  std::sort(nodes.begin(), nodes.end(), [](Node* a, Node* b) { return a->id() < b->id(); });
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return {nodes.begin(), nodes.end()};
}

// Every fixture whose fattened box meets the given one, among the wanted layers (enabled ones
// only: a disabled collider has no category).
std::vector<b2Fixture*> Candidates(b2World& world, const b2AABB& box, uint16_t bits) {
  struct Query : b2QueryCallback {
    uint16_t bits;
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetFilterData().categoryBits & bits) found.push_back(f);
      return true;
    }
  } q;
  q.bits = bits;
  world.QueryAABB(&q, box);
  return std::move(q.found);
}
}  // namespace

ShapeFrame ShapeFrame::Of(const Affine& m) {
  float sx = std::sqrt(m.a * m.a + m.b * m.b);
  if (sx < 1e-6f) return {0, m.c, m.d};  // no x axis left: no rotation to divide out
  return {sx, (m.a * m.c + m.b * m.d) / sx, (m.a * m.d - m.b * m.c) / sx};
}

bool ShapeFrame::Near(const ShapeFrame& o) const {
  constexpr float e = 1e-4f;
  return std::fabs(sx - o.sx) < e && std::fabs(k - o.k) < e && std::fabs(sy - o.sy) < e;
}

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
  masks_.fill(0xFFFF);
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

uint16_t PhysicsWorld::MaskOf(uint16_t bit) const {
  return masks_[static_cast<size_t>(std::countr_zero(bit))];
}

void PhysicsWorld::SetLayersCollide(const std::string& a, const std::string& b, bool collide) {
  uint16_t ba = LayerBit(a), bb = LayerBit(b);
  uint16_t& ma = masks_[static_cast<size_t>(std::countr_zero(ba))];
  uint16_t& mb = masks_[static_cast<size_t>(std::countr_zero(bb))];
  uint16_t oldA = ma, oldB = mb;
  ma = static_cast<uint16_t>(collide ? ma | bb : ma & ~bb);
  mb = static_cast<uint16_t>(collide ? mb | ba : mb & ~ba);
  if (ma == oldA && mb == oldB) return;
  // Box2D drops contacts that no longer pass at its next step, reporting their end.
  for (PhysicsBody* body : bodies_)
    for (auto& c : body->colliders_)
      if (c->appliedEnabled_ && (c->bit_ == ba || c->bit_ == bb)) SetFilter(*c, true);
}

bool PhysicsWorld::LayersCollide(const std::string& a, const std::string& b) {
  return (MaskOf(LayerBit(a)) & LayerBit(b)) != 0;
}

uint16_t PhysicsWorld::QueryBits(const std::string& layer) const {
  if (layer.empty()) return 0xFFFF;
  auto it = layers_.find(layer);
  return it == layers_.end() ? 0 : it->second;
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
  pb->shaped_ = ShapeFrame::Of(m);
  pb->linear_ = {m.a, m.b, m.c, m.d};
  bodies_.push_back(pb.get());
  n->body_ = std::move(pb);
  return n->body_.get();
}

Collider* PhysicsWorld::AddCollider(Node* n, const ColliderDef& def) {
  PhysicsBody* pb = n->body_ ? n->body_.get() : AddBody(n, BodyDef{});
  auto c = std::make_unique<Collider>();
  c->def_ = def;
  c->node_ = n;
  c->bit_ = LayerBit(def.layer);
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
  b2Shape* shape = def.shape == ShapeKind::kCircle      ? static_cast<b2Shape*>(&circle)
                   : def.shape == ShapeKind::kEdgeChain ? static_cast<b2Shape*>(&chain)
                                                        : static_cast<b2Shape*>(&poly);
  // Built as the body's other fixtures are; the next sync reshapes them all if the node's
  // transform has moved on since.
  if (!Outline(def, n->rect.size, pb->shaped_, shape, &n->name)) return nullptr;
  fd.shape = shape;
  c->fixture_ = pb->body_->CreateFixture(&fd);
  c->appliedEnabled_ = true;
  SetFilter(*c, true);
  pb->colliders_.push_back(std::move(c));
  Collider* raw = pb->colliders_.back().get();
  ApplyFilter(*raw, def.enabled && n->activeInHierarchy());
  return raw;
}

void PhysicsWorld::SetFilter(Collider& c, bool enabled) {
  b2Filter f = c.fixture_->GetFilterData();
  f.categoryBits = enabled ? c.bit_ : 0;
  f.maskBits = enabled ? MaskOf(c.bit_) : 0;
  c.fixture_->SetFilterData(f);
}

void PhysicsWorld::ApplyFilter(Collider& c, bool enabled) {
  if (c.appliedEnabled_ == enabled || !c.fixture_) return;
  c.appliedEnabled_ = enabled;
  SetFilter(c, enabled);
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
  for (PhysicsBody* b : bodies_) SyncBody(*b);
}

void PhysicsWorld::SyncBody(PhysicsBody& b) {
  Node* n = b.node_;
  bool active = n->activeInHierarchy();
  for (auto& c : b.colliders_) ApplyFilter(*c, active && c->def_.enabled);
  if (b.body_->IsEnabled() != active) b.body_->SetEnabled(active);
  Affine m = n->WorldMatrix();
  Vec2 pos{m.tx, m.ty};
  float angle = b.syncedAngle_;
  bool reshape = false;
  // Most bodies neither turn nor change size: their angle and outline stand.
  if (m.a != b.linear_[0] || m.b != b.linear_[1] || m.c != b.linear_[2] || m.d != b.linear_[3]) {
    b.linear_ = {m.a, m.b, m.c, m.d};
    angle = m.RotationDegrees();
    ShapeFrame frame = ShapeFrame::Of(m);
    reshape = !frame.Near(b.shaped_);
    if (reshape) Reshape(b, frame);
  }
  // Setting the transform also refits the fixtures' boxes in the broad phase after a reshape.
  Vec2 moved = pos - b.syncedPos_;
  if (reshape || !b.synced_ || moved.Dot(moved) > 1e-6f ||
      std::fabs(angle - b.syncedAngle_) > 1e-3f) {
    b.body_->SetTransform(ToM(pos), angle * kDegToRad);
    b.syncedPos_ = pos;
    b.syncedAngle_ = angle;
    if (b.synced_) WakeAround(b);
    b.synced_ = true;
  }
}

void PhysicsWorld::WakeAround(PhysicsBody& b) {
  // Box2D updates no contact between two resting bodies: a collider put somewhere else, turned
  // or reshaped must be awake itself or, being static (never awake), wake what it touched and
  // what it may touch now.
  b2Body* body = b.body_;
  if (!body->IsEnabled()) return;
  if (body->GetType() != b2_staticBody) {
    body->SetAwake(true);
    return;
  }
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
    if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      b2Body* o = f->GetBody();
      if (o->GetType() != b2_staticBody && !o->IsAwake()) o->SetAwake(true);
      return true;
    }
  } w;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&w, f->GetAABB(i));
}

void PhysicsWorld::Reshape(PhysicsBody& b, const ShapeFrame& f) {
  // In place: a fixture made anew would end and begin again every contact it has.
  for (auto& c : b.colliders_)
    if (c->fixture_) Outline(c->def_, b.node_->rect.size, f, c->fixture_->GetShape(), nullptr);
  b.shaped_ = f;
  if (b.body_->GetType() == b2_dynamicBody) b.body_->ResetMassData();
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
  // A collider whose node is switched off has left the broad phase: it touches nothing.
  if (!self->GetBody()->IsEnabled()) return out;
  b2AABB box = self->GetAABB(0);
  for (int32 i = 1; i < self->GetShape()->GetChildCount(); ++i) box.Combine(self->GetAABB(i));
  for (b2Fixture* f : Candidates(*world_, box, MaskOf(c->bit_))) {
    if (f == self || f->GetBody() == self->GetBody()) continue;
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

std::vector<NodeRef> PhysicsWorld::QueryPoint(Vec2 world, const std::string& layer) {
  uint16_t bits = QueryBits(layer);
  if (!bits) return {};
  SyncIn();
  b2Vec2 p = ToM(world);
  b2AABB box{p, p};
  std::vector<b2Fixture*> hits;
  for (b2Fixture* f : Candidates(*world_, box, bits))
    if (f->TestPoint(p)) hits.push_back(f);
  return ByNodeId(hits);
}

std::vector<NodeRef> PhysicsWorld::QueryBox(Vec2 centre, Vec2 size, float angleDegrees,
                                            const std::string& layer) {
  uint16_t bits = QueryBits(layer);
  if (!bits) return {};
  SyncIn();
  b2PolygonShape probe;
  probe.SetAsBox(std::max(kMinHalf, std::fabs(size.x) / 2 / kUnitsPerMetre),
                 std::max(kMinHalf, std::fabs(size.y) / 2 / kUnitsPerMetre), ToM(centre),
                 angleDegrees * kDegToRad);
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  probe.ComputeAABB(&box, identity, 0);
  std::vector<b2Fixture*> hits;
  for (b2Fixture* f : Candidates(*world_, box, bits)) {
    const b2Shape* s = f->GetShape();
    for (int32 j = 0; j < s->GetChildCount(); ++j)
      if (Touch(&probe, 0, identity, s, j, f->GetBody()->GetTransform())) {
        hits.push_back(f);
        break;
      }
  }
  return ByNodeId(hits);
}

bool PhysicsWorld::Awake() const {
  for (PhysicsBody* b : bodies_) {
    if (b->body_->GetType() == b2_staticBody || !b->body_->IsEnabled()) continue;
    if (b->body_->IsAwake() && b->body_->GetLinearVelocity().LengthSquared() > 0) return true;
  }
  return false;
}

}  // namespace plat
