// Physics: contacts delivered after the step, triggers, disabled colliders, ray casts by layer,
// exact overlaps, destruction inside contact handlers and node/body position sync.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/tests/support.h"

namespace {
using plat::BodyDef;
using plat::BodyType;
using plat::ColliderDef;
using plat::ContactEvent;
using plat::Node;
using plat::NodeRef;
using plat::Scene;
using plat::ShapeKind;
using plat::Vec2;
using ptest::Frames;

struct Contact {
  bool begin;
  std::string otherName, otherTag;
  bool isTrigger;
  uint64_t frame;
};

// Records every contact its node gets; an optional action runs on each begin.
struct ContactLog : plat::Component {
  explicit ContactLog(Scene& s) : scene(s) {}
  void OnContactBegin(const ContactEvent& e) override { Record(true, e); }
  void OnContactEnd(const ContactEvent& e) override { Record(false, e); }
  void Record(bool begin, const ContactEvent& e) {
    log.push_back({begin, e.other ? e.other->name : "", e.otherTag, e.isTrigger, scene.frame()});
    if (begin && onBegin) onBegin(e);
  }
  int Begins() const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](auto& c) { return c.begin; }));
  }
  int Ends() const { return static_cast<int>(log.size()) - Begins(); }
  Scene& scene;
  std::vector<Contact> log;
  std::function<void(const ContactEvent&)> onBegin;
};

struct World {
  Scene scene;
  plat::PhysicsWorld& physics = scene.physics();

  Node* Box(const std::string& name, Vec2 pos, Vec2 size, ColliderDef def = {}) {
    return ptest::BoxNode(scene, scene.root(), name, pos, size, def);
  }
  Node* Ball(const std::string& name, Vec2 pos, float radius, Vec2 velocity, ColliderDef def = {}) {
    Node* n = scene.root()->AddChild(name);
    n->rect.anchoredPosition = pos;
    n->rect.size = {radius * 2, radius * 2};
    BodyDef bd;
    bd.type = BodyType::kDynamic;
    bd.bullet = true;
    physics.AddBody(n, bd);
    def.shape = ShapeKind::kCircle;
    def.radius = radius;
    physics.AddCollider(n, def);
    n->body()->SetVelocity(velocity);
    return n;
  }
};

TEST(Contacts, ABallThrownAtAWallBeginsOnceAndBothSidesHearIt) {
  World w;
  ColliderDef bouncy;
  bouncy.restitution = 1;
  Node* wall = w.Box("wall", {0, 0}, {100, 400});
  wall->tag = "Wall";
  Node* ball = w.Ball("ball", {-300, 0}, 20, {600, 0}, bouncy);
  ball->tag = "Ball";
  auto* wallLog = wall->AddComponent<ContactLog>(w.scene);
  auto* ballLog = ball->AddComponent<ContactLog>(w.scene);
  bool worldUnlockedInHandler = false;
  // Adding a body is forbidden inside Box2D's step (it asserts): the handler runs after it.
  ballLog->onBegin = [&](const ContactEvent&) {
    Node* extra = w.scene.root()->AddChild("spawned in handler");
    extra->rect.anchoredPosition = {0, 600};
    w.physics.AddBody(extra, BodyDef{});
    worldUnlockedInHandler = true;
  };
  Frames(w.scene, 120);
  ASSERT_EQ(ballLog->Begins(), 1);
  ASSERT_EQ(wallLog->Begins(), 1);
  EXPECT_TRUE(worldUnlockedInHandler);
  const Contact& b = ballLog->log.front();
  EXPECT_EQ(b.otherName, "wall");
  EXPECT_EQ(b.otherTag, "Wall");
  EXPECT_FALSE(b.isTrigger);
  const Contact& a = wallLog->log.front();
  EXPECT_EQ(a.otherName, "ball");
  EXPECT_EQ(a.otherTag, "Ball");
  EXPECT_EQ(a.frame, b.frame);
  // 230 units at 600 a second: the touch happens in the 23rd frame or so.
  EXPECT_GE(b.frame, 20u);
  EXPECT_LE(b.frame, 25u);
  // It bounced: moving back, left of its start line, and the contact ended once.
  EXPECT_LT(ball->body()->velocity().x, -500);
  EXPECT_LT(ball->rect.anchoredPosition.x, -200);
  EXPECT_EQ(ballLog->Ends(), 1);
  EXPECT_EQ(wallLog->Ends(), 1);
}

TEST(Contacts, ATriggerReportsIsTriggerOnBothSidesAndDoesNotBounce) {
  for (bool triggerOnWall : {true, false}) {
    World w;
    ColliderDef trig;
    trig.isTrigger = true;
    Node* wall = w.Box("wall", {0, 0}, {100, 400}, triggerOnWall ? trig : ColliderDef{});
    wall->tag = "Goal";
    Node* ball = w.Ball("ball", {-300, 0}, 20, {600, 0}, triggerOnWall ? ColliderDef{} : trig);
    auto* wallLog = wall->AddComponent<ContactLog>(w.scene);
    auto* ballLog = ball->AddComponent<ContactLog>(w.scene);
    Frames(w.scene, 90);
    ASSERT_EQ(ballLog->Begins(), 1) << triggerOnWall;
    ASSERT_EQ(wallLog->Begins(), 1) << triggerOnWall;
    EXPECT_TRUE(ballLog->log.front().isTrigger);
    EXPECT_TRUE(wallLog->log.front().isTrigger);
    EXPECT_EQ(ballLog->log.front().otherTag, "Goal");
    // Straight through at full speed.
    EXPECT_NEAR(ball->body()->velocity().x, 600, 1e-3);
    EXPECT_GT(ball->rect.anchoredPosition.x, 500);
  }
}

TEST(Contacts, ADisabledColliderMakesNoContactAndIsNotHitByARay) {
  enum How { kDisabledAtCreation, kDisabledLater, kNodeInactive };
  for (How how : {kDisabledAtCreation, kDisabledLater, kNodeInactive}) {
    World w;
    ColliderDef off;
    off.enabled = how != kDisabledAtCreation;
    Node* wall = w.Box("wall", {0, 0}, {100, 400}, off);
    if (how == kDisabledLater) wall->body()->collider()->SetEnabled(false);
    if (how == kNodeInactive) wall->SetActive(false);
    Node* ball = w.Ball("ball", {-300, 0}, 20, {600, 0});
    auto* wallLog = wall->AddComponent<ContactLog>(w.scene);
    auto* ballLog = ball->AddComponent<ContactLog>(w.scene);
    EXPECT_FALSE(w.physics.RayCast({-500, 100}, {1, 0}, "Default")) << how;
    Frames(w.scene, 90);
    EXPECT_TRUE(wallLog->log.empty()) << how;
    EXPECT_TRUE(ballLog->log.empty()) << how;
    EXPECT_GT(ball->rect.anchoredPosition.x, 500) << how;
    // Switched back on, it blocks rays again.
    wall->SetActive(true);
    wall->body()->collider()->SetEnabled(true);
    auto hit = w.physics.RayCast({-500, 100}, {1, 0}, "Default");
    ASSERT_TRUE(hit) << how;
    EXPECT_EQ(hit->node.get(), wall);
  }
}

TEST(RayCast, SeesOnlyTheNamedLayerAndReportsTheNearestFace) {
  World w;
  auto on = [](const char* layer) {
    ColliderDef d;
    d.layer = layer;
    return d;
  };
  w.Box("a", {100, 0}, {100, 100}, on("A"));
  w.Box("b", {300, 0}, {100, 100}, on("B"));
  w.Box("b2", {600, 0}, {100, 100}, on("B"));
  w.Box("plain", {450, 0}, {100, 100});
  struct Case {
    const char* layer;
    Vec2 dir;
    const char* hit;  // "" for nothing
    float x;
  };
  for (Case c :
       {Case{"A", {1, 0}, "a", 50}, Case{"B", {1, 0}, "b", 250}, Case{"B", {5, 0}, "b", 250},
        Case{"Default", {1, 0}, "plain", 400}, Case{"Nothing here", {1, 0}, "", 0},
        Case{"A", {-1, 0}, "", 0}, Case{"B", {0, 1}, "", 0}, Case{"B", {0, 0}, "", 0}}) {
    auto hit = w.physics.RayCast({0, 0}, c.dir, c.layer);
    if (!*c.hit) {
      EXPECT_FALSE(hit) << c.layer;
      continue;
    }
    ASSERT_TRUE(hit) << c.layer;
    EXPECT_EQ(hit->node->name, c.hit) << c.layer;
    EXPECT_NEAR(hit->point.x, c.x, 0.1) << c.layer;
    EXPECT_NEAR(hit->point.y, 0, 0.1) << c.layer;
    EXPECT_NEAR(hit->distance, c.x, 0.1) << c.layer;
    EXPECT_NEAR(hit->normal.x, -1, 1e-3) << c.layer;
  }
  // Out of reach.
  EXPECT_FALSE(w.physics.RayCast({0, 0}, {1, 0}, "B", 200));
  EXPECT_TRUE(w.physics.RayCast({0, 0}, {1, 0}, "B", 260));
}

TEST(Overlapping, ConfirmsRealOverlapsAndIgnoresNearMisses) {
  // Box2D's broad phase pads every box by 10 canvas units; these near misses sit in that margin.
  struct Case {
    const char* name;
    ShapeKind shape;
    Vec2 pos;
    bool overlaps;
  };
  for (Case c : {Case{"box apart by 5", ShapeKind::kBox, {105, 0}, false},
                 Case{"box apart by 3", ShapeKind::kBox, {103, 0}, false},
                 Case{"box overlapping by 5", ShapeKind::kBox, {95, 0}, true},
                 Case{"box on top", ShapeKind::kBox, {0, 0}, true},
                 Case{"box diagonal gap", ShapeKind::kBox, {104, 104}, false},
                 // A circle in the corner's box but off the corner itself.
                 Case{"circle off the corner", ShapeKind::kCircle, {90, 90}, false},
                 Case{"circle on the corner", ShapeKind::kCircle, {80, 80}, true},
                 Case{"circle beside", ShapeKind::kCircle, {95, 0}, true}}) {
    World w;
    Node* probe = w.Box("probe", {0, 0}, {100, 100});
    Node* other = w.scene.root()->AddChild("other");
    other->rect.anchoredPosition = c.pos;
    ColliderDef d;
    d.shape = c.shape;
    d.size = {100, 100};
    d.radius = 50;
    w.physics.AddCollider(other, d);
    auto found = w.physics.Overlapping(probe->body()->collider());
    EXPECT_EQ(found.size(), c.overlaps ? 1u : 0u) << c.name;
    if (c.overlaps && !found.empty()) {
      EXPECT_EQ(found[0].get(), other) << c.name;
    }
    // Disabled: never reported.
    other->body()->collider()->SetEnabled(false);
    EXPECT_TRUE(w.physics.Overlapping(probe->body()->collider()).empty()) << c.name;
    // Asked of a collider whose own node is switched off (a piece let go while a move was on
    // its way): nothing, and no read of the broad-phase boxes it no longer has.
    other->body()->collider()->SetEnabled(true);
    probe->SetActive(false);
    EXPECT_TRUE(w.physics.Overlapping(probe->body()->collider()).empty()) << c.name;
  }
}

enum class Victim { kSelf, kOther, kBoth, kSelfParent };

class DestroyInContactHandler : public ::testing::TestWithParam<Victim> {};

TEST_P(DestroyInContactHandler, IsSafeAndTheDeadSideHearsNothingMore) {
  World w;
  Node* holder = w.scene.root()->AddChild("holder");
  Node* wall = w.Box("wall", {0, 0}, {100, 400});
  Node* ball = w.Ball("ball", {-300, 0}, 20, {600, 0});
  ball->SetParent(holder);
  // Several components on each side: delivery walks them while a handler kills the node.
  auto* ballLog = ball->AddComponent<ContactLog>(w.scene);
  auto* ballLog2 = ball->AddComponent<ContactLog>(w.scene);
  auto* wallLog = wall->AddComponent<ContactLog>(w.scene);
  wall->AddComponent<ContactLog>(w.scene);
  NodeRef ballRef = ball, wallRef = wall;
  Victim v = GetParam();
  ballLog->onBegin = [&w, ballRef, holder, v](const ContactEvent& e) {
    // Copies first: destroying the ball destroys this handler with its component.
    Scene& s = w.scene;
    NodeRef self = ballRef;
    Node* parent = holder;
    Victim what = v;
    if (what == Victim::kOther || what == Victim::kBoth) s.Destroy(e.other.get());
    if (what == Victim::kSelf || what == Victim::kBoth) s.Destroy(self.get());
    if (what == Victim::kSelfParent) s.Destroy(parent);
  };
  Frames(w.scene, 90);
  bool ballDead = v != Victim::kOther;
  bool wallDead = v == Victim::kOther || v == Victim::kBoth;
  EXPECT_EQ(!ballRef, ballDead);
  EXPECT_EQ(!wallRef, wallDead);
  if (!ballDead) {
    EXPECT_EQ(ballLog->Begins(), 1);
    EXPECT_EQ(ballLog2->Begins(), 1);
  }
  if (!wallDead) {
    // The wall's side comes after the ball's: a dead ball is no news to it.
    EXPECT_LE(wallLog->Begins(), 1);
  }
  EXPECT_EQ(w.physics.bodyCount(), (ballDead ? 0u : 1u) + (wallDead ? 0u : 1u));
  // The world goes on working.
  Node* late = w.Ball("late", {-300, 150}, 20, {600, 0});
  Frames(w.scene, 60);
  EXPECT_TRUE(NodeRef(late));
}

std::string VictimName(const ::testing::TestParamInfo<Victim>& i) {
  const char* names[] = {"self", "other", "both", "own_parent"};
  return names[static_cast<int>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Victims, DestroyInContactHandler,
                         ::testing::Values(Victim::kSelf, Victim::kOther, Victim::kBoth,
                                           Victim::kSelfParent),
                         VictimName);

TEST(Sync, ATweenMovingABodysNodeTeleportsTheBody) {
  for (BodyType type : {BodyType::kStatic, BodyType::kKinematic, BodyType::kDynamic}) {
    World w;
    Node* n = w.scene.root()->AddChild("mover");
    BodyDef bd;
    bd.type = type;
    w.physics.AddBody(n, bd);
    ColliderDef d;
    d.size = {40, 40};
    w.physics.AddCollider(n, d);
    w.scene.tweens().MoveLocal(n, {300, 0}, 0.5);
    Frames(w.scene, 31);
    EXPECT_NEAR(n->rect.anchoredPosition.x, 300, 1e-3) << static_cast<int>(type);
    Frames(w.scene, 30);  // physics does not pull it back
    EXPECT_NEAR(n->rect.anchoredPosition.x, 300, 1e-3) << static_cast<int>(type);
    auto hit = w.physics.RayCast({300, -300}, {0, 1}, "Default");
    ASSERT_TRUE(hit) << static_cast<int>(type);
    EXPECT_NEAR(hit->point.y, -20, 0.1);
    EXPECT_FALSE(w.physics.RayCast({0, -300}, {0, 1}, "Default")) << static_cast<int>(type);
  }
}

TEST(Sync, ABodyFollowsItsNodesParent) {
  World w;
  Node* parent = w.scene.root()->AddChild("parent");
  Node* n = parent->AddChild("n");
  n->rect.anchoredPosition = {50, 0};
  ColliderDef d;
  d.size = {40, 40};
  w.physics.AddCollider(n, d);
  parent->rect.anchoredPosition = {0, 200};
  auto hit = w.physics.RayCast({50, -300}, {0, 1}, "Default");
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 180, 0.1);
}

TEST(Sync, AMovingBodyCarriesItsNode) {
  struct Case {
    BodyType type;
    Vec2 velocity;
  };
  for (Case c : {Case{BodyType::kDynamic, {120, -60}}, Case{BodyType::kKinematic, {120, -60}}}) {
    World w;
    Node* parent = w.scene.root()->AddChild("parent");
    parent->rect.anchoredPosition = {100, 100};
    Node* n = parent->AddChild("n");
    BodyDef bd;
    bd.type = c.type;
    w.physics.AddBody(n, bd);
    ColliderDef d;
    d.shape = ShapeKind::kCircle;
    d.radius = 10;
    w.physics.AddCollider(n, d);
    n->body()->SetVelocity(c.velocity);
    EXPECT_TRUE(w.scene.Animating());
    Frames(w.scene, 60);
    EXPECT_NEAR(n->WorldPosition().x, 220, 0.5) << static_cast<int>(c.type);
    EXPECT_NEAR(n->WorldPosition().y, 40, 0.5) << static_cast<int>(c.type);
    EXPECT_NEAR(n->rect.anchoredPosition.x, 120, 0.5) << static_cast<int>(c.type);
    // And the body is where the node says.
    auto hit = w.physics.RayCast({220, -300}, {0, 1}, "Default");
    ASSERT_TRUE(hit) << static_cast<int>(c.type);
    EXPECT_NEAR(hit->point.y, 30, 0.5) << static_cast<int>(c.type);
    n->body()->SetVelocity({0, 0});
    Frames(w.scene, 1);
    EXPECT_FALSE(w.scene.Animating()) << static_cast<int>(c.type);
  }
}

}  // namespace
