// Node lifetime: handles, the two kinds of destruction, paths, parenting and components.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/tests/support.h"
#include "platform/ui.h"

namespace {
using plat::Node;
using plat::NodeRef;
using plat::Scene;
using ptest::Frames;

// Canvas/a/b/c and Canvas/a/d, Canvas/e.
struct Tree {
  // Scene must stay the first member: the node pointers below are initialised from its root, each
  // from a parent declared before it. The pointers are raw and dangle once a test destroys their
  // node, so tests keep a NodeRef to ask afterwards.
  Scene scene;
  Node* a = scene.root()->AddChild("a");
  Node* b = a->AddChild("b");
  Node* c = b->AddChild("c");
  Node* d = a->AddChild("d");
  Node* e = scene.root()->AddChild("e");
  // Looks the node up by path, so after a destruction it gives an empty handle instead of a stale
  // pointer.
  NodeRef Ref(const std::string& name) { return scene.Find("Canvas/" + PathOf(name)); }
  // Covers the five letters of this tree only; any other name falls through to "e".
  static std::string PathOf(const std::string& n) {
    if (n == "a") return "a";
    if (n == "b") return "a/b";
    if (n == "c") return "a/b/c";
    if (n == "d") return "a/d";
    return "e";
  }
};

// Nodes are named by single letters, so gone and alive are sets of letters that can be walked
// character by character. Together they name the whole tree in each case.
struct DestroyCase {
  std::string doomed;
  std::string gone;   // nodes whose handles must be null afterwards
  std::string alive;  // nodes that must stay
};

class DestroyAtOnce : public ::testing::TestWithParam<DestroyCase> {};

// Handles to all five nodes are taken first and then one node is destroyed. No frame runs, so the
// handles must change within the call itself.
TEST_P(DestroyAtOnce, HandlesOfTheSubtreeGoNullImmediately) {
  Tree t;
  const DestroyCase& p = GetParam();
  std::vector<std::pair<char, NodeRef>> refs;
  for (char n : std::string("abcde")) refs.push_back({n, t.Ref(std::string(1, n))});
  // Without this a handle that was empty from the start would pass for one that went null.
  for (auto& [n, r] : refs) ASSERT_TRUE(r) << n;

  t.scene.Destroy(t.Ref(p.doomed).get());

  for (auto& [n, r] : refs) {
    bool shouldBeGone = p.gone.find(n) != std::string::npos;
    // The bool test and get() are checked separately because callers use both and they must agree.
    EXPECT_EQ(static_cast<bool>(r), !shouldBeGone) << "node " << n;
    EXPECT_EQ(r.get() == nullptr, shouldBeGone) << "node " << n;
  }
  // {n} builds a one-letter string. The tree is searched again by path, which shows that the nodes
  // left their parents' child lists as well as their handles.
  for (char n : p.alive) EXPECT_NE(t.scene.Find("Canvas/" + Tree::PathOf({n})), nullptr) << n;
  for (char n : p.gone) EXPECT_EQ(t.scene.Find("Canvas/" + Tree::PathOf({n})), nullptr) << n;
}

INSTANTIATE_TEST_SUITE_P(Subtrees, DestroyAtOnce,
                         ::testing::Values(DestroyCase{"c", "c", "abde"},
                                           DestroyCase{"b", "bc", "ade"},
                                           DestroyCase{"a", "abcd", "e"},
                                           DestroyCase{"d", "d", "abce"},
                                           DestroyCase{"e", "e", "abcd"}),
                         [](const auto& i) { return "destroy_" + i.param.doomed; });

TEST(Lifetime, HandleOfANodeDestroyedBeforeTheHandleWasCopiedStaysNull) {
  Tree t;
  // The handle points at c but the parent is destroyed, so c dies as part of a subtree. Copying
  // the dead handle must neither crash nor revive it.
  NodeRef r = t.c;
  t.scene.Destroy(t.b);
  NodeRef copy = r;
  EXPECT_FALSE(copy);
  // A new node never takes a dead node's identity.
  Node* fresh = t.a->AddChild("c");
  // Same parent and same name as a node that was there before, and perhaps the same memory, but
  // the old handle must not take the new node for its own. The id of a dead handle can still be
  // read for the comparison.
  EXPECT_FALSE(r);
  EXPECT_NE(NodeRef(fresh).id(), r.id());
}

// Through -> or * a handle whose node is gone stops a debug build, naming the node's id;
// get() and the bool test stay the way to ask.
TEST(LifetimeDeathTest, ADeadHandleUsedAsANodeStopsWithAClearMessage) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled into debug builds only";
#else
  // In this style the death test starts the test program afresh for each check instead of only
  // forking, which is sound even if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Tree t;
  NodeRef c = t.c;
  std::string id = std::to_string(c.id());
  t.scene.Destroy(t.b);
  EXPECT_EQ(c.get(), nullptr);
  EXPECT_FALSE(c);
  // The statement runs in a child process, so the test goes on after the abort. The pattern is a
  // regular expression, hence the escaped brackets around the id.
  EXPECT_DEATH((void)c->name, "NodeRef: the node \\(id " + id + "\\) is gone");
  EXPECT_DEATH((void)(*c).name, "NodeRef: the node \\(id " + id + "\\) is gone");
  EXPECT_DEATH((void)NodeRef()->name, "NodeRef: an empty handle was used as a node");
  // A live one goes through.
  NodeRef a = t.a;
  EXPECT_EQ(a->name, "a");
  EXPECT_EQ(&*a, t.a);
#endif
}

// Both calls must leave the tree whole: null is no node, and the root belongs to the scene for as
// long as the scene lives.
TEST(Lifetime, DestroyingTheRootOrNothingIsIgnored) {
  Tree t;
  t.scene.Destroy(nullptr);
  t.scene.Destroy(t.scene.root());
  EXPECT_EQ(t.scene.Find("Canvas/a/b/c"), t.c);
}

// The routine marks the node in step 3; a delayed call looks at it in step 4, before step 5.
TEST(Lifetime, DestroyAtEndOfFrameKeepsTheNodeUntilStepFiveInactiveMeanwhile) {
  Tree t;
  NodeRef b = t.b, c = t.c;
  // Each flag starts at the value that fails the test, so a routine or call that never ran can't
  // pass unnoticed.
  bool sawInStep3 = false, sawInStep4 = false, activeInStep4 = true, childActiveInStep4 = true;
  // The tree and the flag come in as parameters, not captures. Captures live in the lambda object,
  // a temporary that is gone when the routine resumes, while parameters are kept in the
  // coroutine's own frame. The routine is started on a, which survives the destruction of b.
  t.scene.StartRoutine(t.a, [](Tree& t, bool& saw) -> plat::Routine {
    co_await plat::WaitFrame();
    t.scene.DestroyAtEndOfFrame(t.b);
    // Find still sees the node: being marked makes it inactive but doesn't take it out of the
    // tree.
    saw = t.scene.Find("Canvas/a/b") != nullptr;
  }(t, sawInStep3));
  t.scene.tweens().DelayedCall(0, [&] {
    sawInStep4 = static_cast<bool>(b);
    // The guards matter because a dead handle used through -> would stop a debug build. If b were
    // already gone, the flags would keep their failing values instead.
    if (b) activeInStep4 = b->activeInHierarchy();
    if (c) childActiveInStep4 = c->activeInHierarchy();
  });
  Frames(t.scene, 1);
  EXPECT_TRUE(sawInStep3);
  EXPECT_TRUE(sawInStep4);
  EXPECT_FALSE(activeInStep4);
  EXPECT_FALSE(childActiveInStep4);
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
  EXPECT_TRUE(t.a->activeInHierarchy());
}

TEST(Lifetime, DestroyAtEndOfFrameTwiceOrThenAtOnceIsHarmless) {
  Tree t;
  NodeRef b = t.b;
  t.scene.DestroyAtEndOfFrame(t.b);
  t.scene.DestroyAtEndOfFrame(t.b);
  // c goes with b anyway, so its own entry in the queue refers to a node that may be dead by the
  // time it is handled.
  t.scene.DestroyAtEndOfFrame(t.c);  // inside a subtree already queued
  EXPECT_TRUE(b);
  EXPECT_FALSE(t.b->activeInHierarchy());
  t.scene.Destroy(t.a);  // the queued handles die before step 5
  // The first frame has to get past queue entries whose nodes are gone; the second shows that
  // nothing is left over from them.
  Frames(t.scene, 2);
  EXPECT_FALSE(b);
  EXPECT_NE(t.scene.Find("Canvas/e"), nullptr);
}

// The doomed button covers the one below exactly. The press must go to the lower one at once, in
// the time before the upper one is really destroyed.
TEST(Lifetime, ANodeWaitingForEndOfFrameDestructionCatchesNoPointer) {
  Scene scene;
  int under = 0, over = 0;
  plat::AddButton(scene.root(), "under", nullptr, {0, 0}, {200, 200}, [&] { ++under; });
  Node* top = plat::AddButton(scene.root(), "over", nullptr, {0, 0}, {200, 200}, [&] { ++over; });
  scene.DestroyAtEndOfFrame(top);
  EXPECT_NE(scene.HitTest(plat::WorldToScreen({0, 0})), top);
  ptest::Tap(scene, {0, 0});
  EXPECT_EQ(over, 0);
  EXPECT_EQ(under, 1);
}

// Counts its own construction and destruction and what it could still see while dying.
struct Probe : plat::Component {
  // The log is held by reference and written in the destructor, so it must outlive the node that
  // owns the probe.
  explicit Probe(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  // Relies on the node and its parent still being valid while a component dies. The parent's probe
  // is named in the entry only if it can still be found, so the log records the order of
  // destruction by itself.
  ~Probe() override {
    std::string parentProbe;
    if (Node* p = node()->parent())
      if (auto* pp = p->Get<Probe>()) parentProbe = pp->name_;
    log_.push_back(name_ + (parentProbe.empty() ? "" : " (parent's probe " + parentProbe + ")"));
  }
  std::vector<std::string>& log_;
  std::string name_;
};
// A second component type, so that a lookup by type has something to tell apart from Probe.
struct Other : plat::Component {};

TEST(Lifetime, ComponentsGoWithTheirNodeChildrenFirst) {
  std::vector<std::string> log;  // outlives the tree: probes still alive write here at teardown
  Tree t;
  t.a->AddComponent<Probe>(log, "A");
  t.b->AddComponent<Probe>(log, "B");
  t.c->AddComponent<Probe>(log, "C");
  t.e->AddComponent<Probe>(log, "E");
  t.scene.Destroy(t.b);
  // C dies while B, its parent's component, is still there to look at.
  EXPECT_EQ(log, (std::vector<std::string>{"C (parent's probe B)", "B (parent's probe A)"}));
  t.scene.DestroyAtEndOfFrame(t.a);
  // Still two entries: marking a for the end of the frame doesn't run its components' destructors
  // yet.
  EXPECT_EQ(log.size(), 2u);
  Frames(t.scene, 1);
  EXPECT_EQ(log.size(), 3u);
  // No suffix here, because a's parent is the root and has no probe. E isn't logged either, as its
  // node lives until the tree goes out of scope.
  EXPECT_EQ(log.back(), "A");
}

TEST(Lifetime, GetFindsComponentsByTypeOnTheNodeAndBelow) {
  std::vector<std::string> log;  // outlives the tree: probes still alive write here at teardown
  Tree t;
  auto* pc = t.c->AddComponent<Probe>(log, "C");
  auto* oa = t.a->AddComponent<Other>();
  EXPECT_EQ(t.c->Get<Probe>(), pc);
  EXPECT_EQ(pc->node(), t.c);
  EXPECT_EQ(t.a->Get<Probe>(), nullptr);
  // The probe sits two levels down, on c, so the search goes through the whole subtree and not
  // only the direct children.
  EXPECT_EQ(t.a->GetInChildren<Probe>(), pc);
  // The node's own components count too, despite the name.
  EXPECT_EQ(t.a->GetInChildren<Other>(), oa);
  EXPECT_EQ(t.e->GetInChildren<Probe>(), nullptr);
}

TEST(Lifetime, SceneTeardownRunsHooksFirstThenDropsEverything) {
  std::vector<std::string> log;
  bool nodesAliveInHook = false;
  {
    Scene scene;
    Node* n = scene.root()->AddChild("n");
    n->AddComponent<Probe>(log, "N");
    // The hook needs both conditions: the node can be found, and the log is empty, so no component
    // has been destroyed yet.
    scene.onTeardown.push_back(
        [&] { nodesAliveInHook = scene.Find("Canvas/n") != nullptr && log.empty(); });
    // This routine never ends and the tween below lasts far beyond the block, so both are still
    // pending when the scene is destroyed. Neither may touch the node after it is gone.
    scene.StartRoutine(n, []() -> plat::Routine {
      for (;;) co_await plat::WaitFrame();
    }());
    scene.tweens().Scale(n, {2, 2}, 5);
  }
  EXPECT_TRUE(nodesAliveInHook);
  // Exactly one entry, so the component was destroyed once, and before the scene's destructor
  // returned.
  EXPECT_EQ(log, std::vector<std::string>{"N"});
}

struct FindCase {
  const char* from;  // a path from the root or "" for the scene
  const char* path;
  const char* expect;  // path of the node found, or "" for none
};

class FindByPath : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindByPath, WalksNamesSeparatedBySlashes) {
  Tree t;
  t.b->AddChild("c");  // a second "c": the first one is found
  const FindCase& p = GetParam();
  // The two searches start differently. A path given to the scene begins with the root's own name,
  // while one given to a node begins with a child of that node and leaves out the node itself.
  Node* found =
      std::string(p.from).empty() ? t.scene.Find(p.path) : t.scene.Find(p.from)->Find(p.path);
  if (std::string(p.expect).empty()) {
    EXPECT_EQ(found, nullptr);
  } else {
    // An assertion rather than an expectation, since the next line goes through the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Path(), p.expect);
    EXPECT_EQ(found, t.scene.Find(p.expect));
  }
  // Both nodes named "c" have the same path, so text can't tell them apart. Only comparing the
  // pointer shows that the first was found.
  if (found && std::string(p.expect) == "Canvas/a/b/c") {
    EXPECT_EQ(found, t.c);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FindByPath,
    ::testing::Values(FindCase{"", "Canvas", "Canvas"},
                      FindCase{"", "Canvas/a/b/c", "Canvas/a/b/c"},
                      FindCase{"", "Canvas/a/d", "Canvas/a/d"}, FindCase{"", "Canvas/a/x", ""},
                      FindCase{"", "Canvas/b", ""}, FindCase{"", "Other/a", ""},
                      FindCase{"", "a/b", ""}, FindCase{"", "Canvas/a/b/c/zz", ""},
                      FindCase{"Canvas/a", "b/c", "Canvas/a/b/c"},
                      FindCase{"Canvas/a", "d", "Canvas/a/d"}, FindCase{"Canvas/a", "c", ""},
                      FindCase{"Canvas/a/b", "c", "Canvas/a/b/c"}),
    [](const auto& i) {
      // The starting node is part of the test's name because "c" is looked up from two places, and
      // parameterised test names must be unique.
      std::string from = *i.param.from ? i.param.from : "scene";
      return ptest::Slug(std::string(i.param.path) + " in " + from);
    });

TEST(Hierarchy, SetParentMovesToTheEndKeepingTheLocalRect) {
  Tree t;
  t.b->rect.anchoredPosition = {30, -40};
  t.b->rect.scale = {2, 2};
  NodeRef c = t.c;
  // Only the link to the parent changes. The subtree comes along, handles stay valid and the
  // rect's numbers are kept, so the node may well move on screen.
  t.b->SetParent(t.e);
  EXPECT_EQ(t.b->parent(), t.e);
  EXPECT_EQ(t.scene.Find("Canvas/e/b/c"), c.get());
  EXPECT_EQ(t.scene.Find("Canvas/a/b"), nullptr);
  EXPECT_EQ(t.a->childCount(), 1);
  EXPECT_EQ(t.b->rect.anchoredPosition, (plat::Vec2{30, -40}));
  EXPECT_TRUE(c);
  Node* f = t.e->AddChild("f");
  f->SetParent(t.a);
  // a still has d, then f arrives and then b. Coming back gives b no claim to its old first place,
  // so the order is d, f, b.
  t.b->SetParent(t.a);
  ASSERT_EQ(t.a->childCount(), 3);
  EXPECT_EQ(t.a->child(0), t.d);
  EXPECT_EQ(t.a->child(1), f);
  EXPECT_EQ(t.a->child(2), t.b);
}

// Moving a node into its own subtree would cut that subtree off from the root in a ring. Each of
// the three attempts must change nothing and write one log line.
TEST(Hierarchy, SetParentRefusesCycles) {
  Tree t;
  ptest::LogCapture logs;
  NodeRef b = t.b;
  t.b->SetParent(t.c);  // its own child
  t.b->SetParent(t.b);  // itself
  t.a->SetParent(t.c);  // a grandchild
  EXPECT_EQ(t.scene.Find("Canvas/a/b/c"), t.c);
  EXPECT_EQ(t.b->parent(), t.a);
  EXPECT_EQ(t.a->parent(), t.scene.root());
  EXPECT_EQ(t.c->childCount(), 0);
  EXPECT_TRUE(b);
  EXPECT_EQ(logs.lines.size(), 3u) << logs.All();
}

TEST(Hierarchy, SiblingIndexOrdersChildrenAndClamps) {
  Scene scene;
  std::vector<Node*> kids;
  for (const char* n : {"k0", "k1", "k2", "k3"}) kids.push_back(scene.root()->AddChild(n));
  // Drops the "k" from each name, so the order reads as a row of digits.
  auto order = [&] {
    std::string s;
    for (auto& c : scene.root()->children()) s += c->name.substr(1);
    return s;
  };
  kids[3]->SetSiblingIndex(0);
  EXPECT_EQ(order(), "3012");
  EXPECT_EQ(kids[3]->siblingIndex(), 0);
  // Indexes outside the range are clamped: 99 means the last place and -5 below means the first.
  kids[3]->SetSiblingIndex(99);
  EXPECT_EQ(order(), "0123");
  kids[1]->SetSiblingIndex(-5);
  EXPECT_EQ(order(), "1023");
  // The index counts places after the node has been taken out: 1023 without 2 is 103, and
  // inserting at 1 gives 1203.
  kids[2]->SetSiblingIndex(1);
  EXPECT_EQ(order(), "1203");
  EXPECT_EQ(kids[3]->siblingIndex(), 3);
  // Later children are drawn on top, and so they take the pointer first.
  for (Node* k : kids) {
    k->image = plat::Image{};
    k->pointer.down = [](const plat::PointerEvent&) {};
  }
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({0, 0})), kids[3]);
  // The order goes from 1203 to 1230, so k0 is now the last child and takes the pointer from k3.
  kids[0]->SetSiblingIndex(3);
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({0, 0})), kids[0]);
}

TEST(Hierarchy, WorldPositionFollowsParentsAndCanBeSet) {
  Scene scene;
  Node* p = scene.root()->AddChild("p");
  p->rect.anchoredPosition = {100, 50};
  p->rect.rotation = 90;
  p->rect.scale = {2, 2};
  Node* k = p->AddChild("k");
  k->rect.anchoredPosition = {10, 0};
  // The child's {10, 0} is scaled by 2 to {20, 0}, turned by 90 degrees to {0, 20} and added to
  // {100, 50}, giving {100, 70}. The sine and cosine aren't exact in floats, hence the tolerance.
  plat::Vec2 w = k->WorldPosition();
  EXPECT_NEAR(w.x, 100, 1e-3);
  EXPECT_NEAR(w.y, 70, 1e-3);
  // Setting has to undo the parent's scale and rotation; storing the world point as the local
  // position would put the child elsewhere.
  k->SetWorldPosition({0, 0});
  EXPECT_NEAR(k->WorldPosition().x, 0, 1e-3);
  EXPECT_NEAR(k->WorldPosition().y, 0, 1e-3);
  // Pivot away from the centre: children hang from the parent's rect centre all the same.
  p->rect = {};
  // With its pivot at the lower left corner and position {0, 0}, the rect runs to {200, 100}, so
  // its centre is {100, 50}. That is where a child at {0, 0} must appear.
  p->rect.size = {200, 100};
  p->rect.pivot = {0, 0};
  k->rect.anchoredPosition = {0, 0};
  EXPECT_NEAR(k->WorldPosition().x, 100, 1e-3);
  EXPECT_NEAR(k->WorldPosition().y, 50, 1e-3);
}

// A click handler that destroys what was clicked, in every way a game does it.
enum class Doom { kSelfAtOnce, kParentAtOnce, kSelfAtEndOfFrame, kParentAtEndOfFrame };
// The moment the handler runs within a tap. After kOnDown the release still has to be handled
// although the pressed node may be gone.
enum class When { kOnDown, kOnUp, kOnClick };
struct SelfDestroyCase {
  Doom doom;
  When when;
};

class ButtonDestroysItself : public ::testing::TestWithParam<SelfDestroyCase> {};

TEST_P(ButtonDestroysItself, NoCrashAndTheNodeIsGone) {
  Scene scene;
  Node* panel = plat::AddPanel(scene.root(), "panel");
  Node* btn = plat::AddButton(panel, "btn", nullptr, {0, 0}, {200, 100}, {}, "Go");
  // Handles are kept beside the raw pointers because those can't be used to ask whether their
  // nodes still exist.
  NodeRef ref = btn, panelRef = panel;
  const auto& p = GetParam();
  int calls = 0;
  // The handlers capture the node's raw pointer, as the shell's bindings do.
  auto act = [&scene, btn, panel, &calls, doom = p.doom] {
    // Counted before the node goes. The closure is stored in the button and may be destroyed along
    // with it, so nothing captured is touched after the destroying call.
    ++calls;
    switch (doom) {
      case Doom::kSelfAtOnce:
        scene.Destroy(btn);
        break;
      case Doom::kParentAtOnce:
        scene.Destroy(panel);
        break;
      case Doom::kSelfAtEndOfFrame:
        scene.DestroyAtEndOfFrame(btn);
        break;
      case Doom::kParentAtEndOfFrame:
        scene.DestroyAtEndOfFrame(panel);
        break;
    }
  };
  if (p.when == When::kOnDown) btn->pointer.down = [act](const plat::PointerEvent&) { act(); };
  if (p.when == When::kOnUp) btn->pointer.up = [act](const plat::PointerEvent&) { act(); };
  if (p.when == When::kOnClick) btn->button->onClick = act;
  ptest::Tap(scene, {0, 0});
  ptest::Tap(scene, {0, 0});  // a second tap finds nothing there
  // Gives destruction at the end of the frame a further frame to finish before the handles are
  // checked.
  Frames(scene, 1);
  // One call proves both that the handler ran and that the second tap didn't reach it again.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ref);
  bool parentDoomed = p.doom == Doom::kParentAtOnce || p.doom == Doom::kParentAtEndOfFrame;
  EXPECT_EQ(static_cast<bool>(panelRef), !parentDoomed);
  // Holds even when the panel survives, since a panel without handlers catches nothing.
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({0, 0})), nullptr);
}

// The enum values index the arrays, so the names must stay in the order in which Doom and When
// declare their values.
std::string CaseName(const ::testing::TestParamInfo<SelfDestroyCase>& i) {
  const char* doom[] = {"self_at_once", "parent_at_once", "self_at_end_of_frame",
                        "parent_at_end_of_frame"};
  const char* when[] = {"on_down", "on_up", "on_click"};
  return std::string(doom[static_cast<int>(i.param.doom)]) + "_" +
         when[static_cast<int>(i.param.when)];
}

INSTANTIATE_TEST_SUITE_P(AllWays, ButtonDestroysItself,
                         ::testing::Values(SelfDestroyCase{Doom::kSelfAtOnce, When::kOnClick},
                                           SelfDestroyCase{Doom::kParentAtOnce, When::kOnClick},
                                           SelfDestroyCase{Doom::kSelfAtEndOfFrame, When::kOnClick},
                                           SelfDestroyCase{Doom::kParentAtEndOfFrame,
                                                           When::kOnClick},
                                           SelfDestroyCase{Doom::kSelfAtOnce, When::kOnDown},
                                           SelfDestroyCase{Doom::kParentAtOnce, When::kOnDown},
                                           SelfDestroyCase{Doom::kSelfAtEndOfFrame, When::kOnDown},
                                           SelfDestroyCase{Doom::kSelfAtOnce, When::kOnUp},
                                           SelfDestroyCase{Doom::kParentAtOnce, When::kOnUp},
                                           SelfDestroyCase{Doom::kParentAtEndOfFrame, When::kOnUp}),
                         CaseName);

}  // namespace
