// Colliders that follow their node's rotation and scale, layers kept apart by a mask, and the
// queries that return every collider under a point or a box.
#include <algorithm>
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

// The names of the nodes a node is touching now, kept from its begin and end events.
struct Touching : plat::Component {
  void OnContactBegin(const ContactEvent& e) override {
    ++begins;
    names.push_back(e.other->name);
  }
  void OnContactEnd(const ContactEvent& e) override {
    ++ends;
    if (!e.other) return;
    auto it = std::find(names.begin(), names.end(), e.other->name);
    if (it != names.end()) names.erase(it);
  }
  bool With(const std::string& n) const {
    return std::find(names.begin(), names.end(), n) != names.end();
  }
  std::vector<std::string> names;
  int begins = 0, ends = 0;
};

std::vector<std::string> Names(const std::vector<NodeRef>& refs) {
  std::vector<std::string> out;
  for (auto& r : refs) out.push_back(r ? r->name : "(gone)");
  return out;
}

using Strings = std::vector<std::string>;

ColliderDef Trigger(const std::string& layer = "Default") {
  ColliderDef d;
  d.isTrigger = true;
  d.layer = layer;
  return d;
}
ColliderDef On(const std::string& layer) {
  ColliderDef d;
  d.layer = layer;
  return d;
}

struct World {
  Scene scene;
  plat::PhysicsWorld& physics = scene.physics();

  // A static box; a trigger unless told otherwise.
  Node* Pad(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr,
            ColliderDef def = Trigger()) {
    return ptest::BoxNode(scene, parent ? parent : scene.root(), name, pos, size, def);
  }
  // A resting dynamic box that hears its contacts.
  Node* Piece(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr,
              ColliderDef def = {}) {
    BodyDef bd;
    bd.type = BodyType::kDynamic;
    Node* n = ptest::BoxNode(scene, parent ? parent : scene.root(), name, pos, size, def, &bd);
    n->AddComponent<Touching>();
    return n;
  }
};

TEST(ColliderTransform, AStickTurnedAQuarterMeetsWhatItsLengthNowReaches) {
  // A 200 x 20 stick at the origin, a pad above it (missed lying flat) and one to its right
  // (met lying flat). Turned by its own rotation or by its parent's, before the first step or
  // after it, it meets the one above and leaves the one to the right.
  enum How { kNone, kOwn, kParent, kOwnLater, kParentLater, kOwnAndParentCancel };
  struct Case {
    const char* name;
    How how;
    bool upright;
  };
  for (Case c : {Case{"flat", kNone, false}, Case{"own rotation", kOwn, true},
                 Case{"parent's rotation", kParent, true},
                 Case{"own rotation after a step", kOwnLater, true},
                 Case{"parent's rotation after a step", kParentLater, true},
                 Case{"own and parent's cancelling", kOwnAndParentCancel, false}}) {
    World w;
    Node* holder = w.scene.root()->AddChild("holder");
    w.Pad("above", {0, 80}, {20, 20});
    w.Pad("right", {80, 0}, {20, 20});
    Node* stick = w.Piece("stick", {0, 0}, {200, 20}, holder);
    if (c.how == kOwn) stick->rect.rotation = 90;
    if (c.how == kParent) holder->rect.rotation = -90;
    if (c.how == kOwnAndParentCancel) {
      stick->rect.rotation = 90;
      holder->rect.rotation = -90;
    }
    Frames(w.scene, 3);
    if (c.how == kOwnLater) stick->rect.rotation = 90;
    if (c.how == kParentLater) holder->rect.rotation = 270;
    Frames(w.scene, 3);
    auto* t = stick->Get<Touching>();
    EXPECT_EQ(t->With("above"), c.upright) << c.name;
    EXPECT_EQ(t->With("right"), !c.upright) << c.name;
    bool later = c.how == kOwnLater || c.how == kParentLater;
    EXPECT_EQ(t->ends, later ? 1 : 0) << c.name;  // turned away from the right-hand pad
    // The queries see the same outline.
    EXPECT_EQ(Names(w.physics.QueryPoint({0, 95})), c.upright ? Strings{"stick"} : Strings{})
        << c.name;
    EXPECT_EQ(Names(w.physics.QueryPoint({95, 0})), c.upright ? Strings{} : Strings{"stick"})
        << c.name;
    Strings overlaps = Names(w.physics.Overlapping(stick->body()->collider()));
    EXPECT_EQ(overlaps, Strings{c.upright ? "above" : "right"}) << c.name;
  }
}

TEST(ColliderTransform, AScaleSetAfterTheColliderWasMadeChangesWhatItTouches) {
  // A 100 x 100 box; pads at x = 90 (reached only when twice as wide) and x = 40 (reached
  // unless squeezed to half width). A circle follows its parent's scale the same way.
  // A circle takes the larger of its two scales.
  struct Case {
    const char* name;
    Vec2 scale;
    bool onParent;
    bool boxFar, boxNear, circleFar, circleNear;
  };
  for (Case c : {Case{"as made", {1, 1}, false, false, true, false, true},
                 Case{"twice as wide", {2, 1}, false, true, true, true, true},
                 Case{"half as wide", {0.5f, 1}, false, false, false, false, true},
                 Case{"half the size", {0.5f, 0.5f}, false, false, false, false, false},
                 Case{"twice as tall", {1, 2}, false, false, true, true, true},
                 Case{"parent twice as wide", {2, 1}, true, true, true, true, true},
                 Case{"parent mirrored", {-2, 1}, true, true, true, true, true},
                 Case{"scaled to nothing", {0, 0}, false, false, false, false, false}}) {
    for (ShapeKind shape : {ShapeKind::kBox, ShapeKind::kCircle}) {
      bool box = shape == ShapeKind::kBox;
      std::string name = std::string(c.name) + (box ? ", box" : ", circle");
      World w;
      Node* holder = w.scene.root()->AddChild("holder");
      w.Pad("far", {90, 0}, {10, 10});
      w.Pad("near", {40, 0}, {10, 10});
      w.Pad("mirror far", {-90, 0}, {10, 10});
      Node* n = holder->AddChild("thing");
      n->rect.size = {100, 100};
      BodyDef bd;
      bd.type = BodyType::kDynamic;
      w.physics.AddBody(n, bd);
      ColliderDef d;
      d.shape = shape;
      d.size = {100, 100};
      d.radius = 50;
      w.physics.AddCollider(n, d);
      auto* t = n->AddComponent<Touching>();
      Frames(w.scene, 2);
      (c.onParent ? holder : n)->rect.scale = c.scale;
      Frames(w.scene, 2);
      bool far = box ? c.boxFar : c.circleFar;
      EXPECT_EQ(t->With("far"), far) << name;
      EXPECT_EQ(t->With("mirror far"), far) << name;
      EXPECT_EQ(t->With("near"), box ? c.boxNear : c.circleNear) << name;
      EXPECT_EQ(Names(w.physics.QueryPoint({88, 0})),
                (far ? Strings{"far", "thing"} : Strings{"far"}))
          << name;
      // Back to its size as made: back to touching what it touched then.
      (c.onParent ? holder : n)->rect.scale = {1, 1};
      Frames(w.scene, 2);
      EXPECT_FALSE(t->With("far")) << name;
      EXPECT_TRUE(t->With("near")) << name;
    }
  }
}

TEST(ColliderTransform, AParentsUnevenScaleUnderARotationShearsTheOutline) {
  // A 100 x 100 square turned 45 degrees under a parent twice as wide: a rhombus reaching
  // 141 units along x and 71 along y, not the box around it.
  World w;
  Node* parent = w.scene.root()->AddChild("parent");
  parent->rect.scale = {2, 1};
  Node* sq = w.Pad("square", {0, 0}, {100, 100}, parent, ColliderDef{});
  sq->rect.rotation = 45;
  struct Case {
    Vec2 at;
    bool inside;
  };
  for (Case c : {Case{{130, 0}, true}, Case{{-130, 0}, true}, Case{{0, 65}, true},
                 Case{{100, 10}, true}, Case{{60, 50}, false}, Case{{-60, -50}, false},
                 Case{{0, 80}, false}, Case{{150, 0}, false}}) {
    EXPECT_EQ(w.physics.QueryPoint(c.at).size(), c.inside ? 1u : 0u) << c.at.x << "," << c.at.y;
  }
}

TEST(ColliderTransform, AReshapeKeepsAContactThatGoesOnWithoutEndingIt) {
  // Growing inside a pad it already touches is no new contact: a scale tween over a trigger
  // must not end and begin it every frame.
  World w;
  w.Pad("pad", {0, 0}, {300, 300});
  Node* p = w.Piece("piece", {0, 0}, {20, 20});
  Frames(w.scene, 2);
  auto* t = p->Get<Touching>();
  ASSERT_EQ(t->begins, 1);
  w.scene.tweens().Scale(p, {5, 5}, 0.5);
  Frames(w.scene, 40);
  EXPECT_EQ(t->begins, 1);
  EXPECT_EQ(t->ends, 0);
  // Grown until it reaches a pad it did not touch: one new contact, the old one goes on.
  w.Pad("outer", {200, 0}, {10, 10});
  w.scene.tweens().Scale(p, {25, 25}, 0.1);
  Frames(w.scene, 10);
  EXPECT_EQ(t->names, (Strings{"pad", "outer"}));
  EXPECT_EQ(t->ends, 0);
}

TEST(ColliderTransform, MovingOrTurningOntoABodyAtRestMakesTheContact) {
  // Box2D lets bodies at rest sleep and then updates none of their contacts: whichever side the
  // game moves, turns or grows, the contact must still begin, and end when it leaves.
  enum What { kMovePiece, kMovePad, kTurnPad, kGrowPad };
  for (What what : {kMovePiece, kMovePad, kTurnPad, kGrowPad}) {
    World w;
    Node* pad = w.Pad("pad", {0, 150}, {200, 20});
    Node* p = w.Piece("piece", {0, 0}, {20, 20});
    Frames(w.scene, 120);  // long enough to fall asleep
    auto* t = p->Get<Touching>();
    ASSERT_EQ(t->begins, 0) << what;
    if (what == kMovePiece) p->rect.anchoredPosition = {0, 150};
    if (what == kMovePad) pad->rect.anchoredPosition = {50, 0};
    if (what == kTurnPad) {
      pad->rect.anchoredPosition = {120, 0};
      Frames(w.scene, 2);
      pad->rect.rotation = 90;
      pad->rect.anchoredPosition = {0, 0};
    }
    if (what == kGrowPad) pad->rect.scale = {1, 16};
    Frames(w.scene, 2);
    EXPECT_EQ(t->names, Strings{"pad"}) << what;
    pad->rect.anchoredPosition = {0, 600};
    p->rect.anchoredPosition = {0, -300};
    Frames(w.scene, 2);
    EXPECT_TRUE(t->names.empty()) << what;
    EXPECT_EQ(t->ends, 1) << what;
  }
}

TEST(Layers, AMaskKeepsTwoLayersApartWhileBothMeetAThird) {
  World w;
  w.physics.SetLayersCollide("Piece", "Rival", false);
  EXPECT_FALSE(w.physics.LayersCollide("Piece", "Rival"));
  EXPECT_FALSE(w.physics.LayersCollide("Rival", "Piece"));
  EXPECT_TRUE(w.physics.LayersCollide("Piece", "Slot"));
  EXPECT_TRUE(w.physics.LayersCollide("Piece", "Piece"));
  w.Pad("slot", {0, 0}, {100, 100}, nullptr, Trigger("Slot"));
  Node* a = w.Piece("a", {-2, 0}, {60, 60}, nullptr, On("Piece"));
  Node* b = w.Piece("b", {2, 0}, {60, 60}, nullptr, On("Rival"));
  Frames(w.scene, 3);
  auto* ta = a->Get<Touching>();
  auto* tb = b->Get<Touching>();
  EXPECT_EQ(ta->names, Strings{"slot"});
  EXPECT_EQ(tb->names, Strings{"slot"});
  EXPECT_EQ(Names(w.physics.Overlapping(a->body()->collider())), Strings{"slot"});
  // Not pushed apart either: they pass through each other.
  EXPECT_NEAR(a->WorldPosition().x, -2, 1e-3);
  // The queries name layers themselves and ignore the mask.
  EXPECT_EQ(Names(w.physics.QueryPoint({0, 0})), (Strings{"slot", "a", "b"}));
  EXPECT_EQ(Names(w.physics.QueryPoint({0, 0}, "Rival")), Strings{"b"});

  // Allowed again, they meet within two steps (Box2D looks for new pairs at the end of one);
  // kept apart again, the contact ends at the next.
  w.physics.SetLayersCollide("Rival", "Piece", true);
  Frames(w.scene, 2);
  EXPECT_TRUE(ta->With("b"));
  EXPECT_TRUE(tb->With("a"));
  w.physics.SetLayersCollide("Piece", "Rival", false);
  Frames(w.scene, 1);
  EXPECT_FALSE(ta->With("b"));
  EXPECT_FALSE(tb->With("a"));
  EXPECT_TRUE(ta->With("slot"));
}

TEST(Layers, ALayerKeptFromItselfAndAColliderEnabledLaterFollowTheMask) {
  World w;
  w.physics.SetLayersCollide("Piece", "Piece", false);
  Node* a = w.Piece("a", {0, 0}, {60, 60}, nullptr, On("Piece"));
  ColliderDef off = On("Piece");
  off.enabled = false;
  Node* b = w.Piece("b", {20, 0}, {60, 60}, nullptr, off);
  w.Pad("c", {-20, 0}, {60, 60}, nullptr, Trigger("Other"));
  Frames(w.scene, 2);
  b->body()->collider()->SetEnabled(true);
  Frames(w.scene, 2);
  EXPECT_EQ(a->Get<Touching>()->names, Strings{"c"});
  EXPECT_EQ(b->Get<Touching>()->names, Strings{"c"});
  EXPECT_EQ(Names(w.physics.Overlapping(a->body()->collider())), Strings{"c"});
  EXPECT_NEAR(a->WorldPosition().x, 0, 1e-3);
}

TEST(Queries, APointReportsEveryEnabledColliderUnderItOnceInNodeOrder) {
  World w;
  Node* low = w.Pad("low", {0, 0}, {200, 200}, nullptr, ColliderDef{});
  w.Pad("trigger", {10, 0}, {100, 100});
  w.Pad("other layer", {-10, 0}, {100, 100}, nullptr, On("Cells"));
  ColliderDef off;
  off.enabled = false;
  w.Pad("disabled", {0, 0}, {100, 100}, nullptr, off);
  w.Pad("hidden", {0, 0}, {100, 100})->SetActive(false);
  w.Pad("beside", {0, 120}, {100, 20});
  // A second collider on the same node: the node still comes once.
  ColliderDef second;
  second.size = {50, 50};
  w.physics.AddCollider(low, second);
  Node* ring = w.scene.root()->AddChild("ring");
  ColliderDef edge;
  edge.shape = ShapeKind::kEdgeChain;
  edge.points = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}};
  w.physics.AddCollider(ring, edge);

  EXPECT_EQ(Names(w.physics.QueryPoint({0, 0})), (Strings{"low", "trigger", "other layer"}));
  EXPECT_EQ(Names(w.physics.QueryPoint({0, 0}, "Cells")), Strings{"other layer"});
  EXPECT_EQ(Names(w.physics.QueryPoint({0, 0}, "Default")), (Strings{"low", "trigger"}));
  EXPECT_TRUE(w.physics.QueryPoint({0, 0}, "Never used").empty());
  // Inside the broad phase's padding round "beside" but outside the box itself.
  EXPECT_TRUE(w.physics.QueryPoint({0, 108}).empty());
  EXPECT_EQ(Names(w.physics.QueryPoint({0, 112})), Strings{"beside"});
  EXPECT_TRUE(w.physics.QueryPoint({300, 0}).empty());
}

TEST(Queries, ABoxReportsEveryColliderItOverlapsTurnedOrNot) {
  World w;
  w.Pad("up right", {100, 100}, {20, 20});
  w.Pad("down right", {100, -100}, {20, 20});
  w.Pad("up", {0, 120}, {20, 20});
  w.Pad("middle", {0, 0}, {20, 20}, nullptr, On("Cells"));
  ColliderDef off;
  off.enabled = false;
  w.Pad("disabled", {-100, -100}, {20, 20}, nullptr, off);
  Node* disc = w.scene.root()->AddChild("disc");
  disc->rect.anchoredPosition = {-100, 100};
  ColliderDef circle;
  circle.shape = ShapeKind::kCircle;
  circle.radius = 10;
  w.physics.AddCollider(disc, circle);
  struct Case {
    const char* name;
    float angle;
    const char* layer;
    Strings hits;
  };
  // A 300 x 10 bar through the origin.
  for (const Case& c :
       {Case{"flat", 0, "", {"middle"}},
        // The far end of this one lies on the disabled pad.
        Case{"up the diagonal", 45, "", {"up right", "middle"}},
        Case{"down the diagonal", -45, "", {"down right", "middle", "disc"}},
        Case{"the same, turned half round", 135, "", {"down right", "middle", "disc"}},
        Case{"the first, turned half round", -135, "", {"up right", "middle"}},
        Case{"upright", 90, "", {"up", "middle"}},
        Case{"up the diagonal, one layer", 45, "Default", {"up right"}}}) {
    EXPECT_EQ(Names(w.physics.QueryBox({0, 0}, {300, 10}, c.angle, c.layer)), c.hits) << c.name;
  }
  // Outlines taken exactly: a gap of half a unit is a miss, an overlap of half a unit a hit.
  EXPECT_TRUE(w.physics.QueryBox({0, 20.5f}, {20, 20}, 0, "Cells").empty());
  EXPECT_EQ(Names(w.physics.QueryBox({0, 19.5f}, {20, 20}, 0, "Cells")), Strings{"middle"});
  EXPECT_EQ(Names(w.physics.QueryBox({-100, 120.5f}, {20, 20})), Strings{});
  EXPECT_EQ(Names(w.physics.QueryBox({-100, 119.5f}, {20, 20})), Strings{"disc"});
}

}  // namespace
