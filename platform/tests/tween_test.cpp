// Tweens, easings and delayed calls, stepped at exactly 60 frames a second.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/tests/support.h"
#include "platform/tween.h"

namespace {
using plat::Ease;
using plat::Node;
using plat::NodeRef;
using plat::Scene;
using plat::Vec2;
using ptest::Frames;

struct EaseCase {
  Ease ease;
  const char* name;
  bool overshootsEnd;     // goes above 1 on the way
  bool undershootsStart;  // goes below 0 on the way
};

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, StartsAtZeroEndsAtOneAndOvershootsOnlyWhereItShould) {
  const EaseCase& p = GetParam();
  EXPECT_NEAR(plat::ApplyEase(p.ease, 0), 0, 1e-6) << p.name;
  EXPECT_NEAR(plat::ApplyEase(p.ease, 1), 1, 1e-6) << p.name;
  float hi = 0, lo = 1;
  for (int i = 1; i < 100; ++i) {
    float v = plat::ApplyEase(p.ease, i / 100.f);
    hi = std::max(hi, v);
    lo = std::min(lo, v);
  }
  EXPECT_EQ(hi > 1.001f, p.overshootsEnd) << p.name << " max " << hi;
  EXPECT_EQ(lo < -0.001f, p.undershootsStart) << p.name << " min " << lo;
}

INSTANTIATE_TEST_SUITE_P(All, Easing,
                         ::testing::Values(EaseCase{Ease::kLinear, "linear", false, false},
                                           EaseCase{Ease::kOutBack, "outBack", true, false},
                                           EaseCase{Ease::kInBack, "inBack", false, true},
                                           EaseCase{Ease::kInOutBack, "inOutBack", true, true},
                                           EaseCase{Ease::kOutQuad, "outQuad", false, false},
                                           EaseCase{Ease::kInOutSine, "inOutSine", false, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(EasingCurves, KnownValuesOfTheBackCurves) {
  // The usual back curves with s = 1.70158: about 10% past the end, at 1/3 and 2/3 of the way.
  EXPECT_NEAR(plat::ApplyEase(Ease::kOutBack, 0.5f), 1.0877f, 1e-3);
  EXPECT_NEAR(plat::ApplyEase(Ease::kInBack, 0.5f), -0.0877f, 1e-3);
  EXPECT_NEAR(plat::ApplyEase(Ease::kInOutBack, 0.5f), 0.5f, 1e-4);
  float peak = 0;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, plat::ApplyEase(Ease::kOutBack, i / 1e3f));
  EXPECT_NEAR(peak, 1.1f, 0.01f);
  EXPECT_NEAR(plat::ApplyEase(Ease::kOutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(plat::ApplyEase(Ease::kInOutSine, 0.5f), 0.5f, 1e-6);
}

struct DurationCase {
  double seconds;
  int frames;  // frame on which the end value is reached
};

class TweenEnds : public ::testing::TestWithParam<DurationCase> {};

TEST_P(TweenEnds, ScaleReachesItsEndExactlyOnItsLastFrameAndCompletesOnce) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  int done = 0;
  scene.tweens().Scale(n, {2, 3}, GetParam().seconds).OnComplete([&] { ++done; });
  int last = GetParam().frames;
  if (last > 1) {
    Frames(scene, last - 1);
    EXPECT_LT(n->rect.scale.x, 2.f);
    EXPECT_EQ(done, 0);
    Frames(scene, 1);
  } else {
    Frames(scene, 1);
  }
  EXPECT_EQ(n->rect.scale, (Vec2{2, 3}));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(scene.tweens().empty());
  Frames(scene, 30);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(n->rect.scale, (Vec2{2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Durations, TweenEnds,
                         ::testing::Values(DurationCase{1.0, 60}, DurationCase{0.5, 30},
                                           DurationCase{0.25, 15}, DurationCase{2.0, 120},
                                           DurationCase{3.0, 180}, DurationCase{1.0 / 60, 1},
                                           DurationCase{0, 1}),
                         [](const auto& i) { return ptest::Millis(i.param.seconds); });

TEST(Tween, OutBackOvershootsOnTheWayAndLandsOnTheEnd) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  n->rect.scale = {0.2f, 0.2f};
  scene.tweens().Scale(n, {1, 1}, 1.0).SetEase(Ease::kOutBack);
  float peak = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(scene, 1);
    peak = std::max(peak, n->rect.scale.x);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_FLOAT_EQ(n->rect.scale.x, 1.f);
}

TEST(Tween, EveryKindEndsOnItsTarget) {
  Scene scene;
  Node* parent = scene.root()->AddChild("parent");
  parent->rect.anchoredPosition = {100, 100};
  parent->rect.scale = {2, 2};
  Node* n = parent->AddChild("n");
  n->image = plat::Image{};
  float value = -1;
  auto& tw = scene.tweens();
  tw.MoveWorld(n, {-50, 20}, 0.5);
  tw.RotateZ(n, 270, 0.5);
  tw.ColorTo(n, plat::Color{0.5f, 0.25f, 0, 0.75f}, 0.5);
  tw.AlphaTo(n, 0.5f, 0.5);
  tw.Value(n, 10, 20, 0.5).OnUpdate([&](float v) { value = v; });
  Frames(scene, 15);
  EXPECT_NEAR(value, 15, 0.01);
  EXPECT_NEAR(n->rect.rotation, 135, 0.01);
  Frames(scene, 15);
  EXPECT_NEAR(n->WorldPosition().x, -50, 1e-3);
  EXPECT_NEAR(n->WorldPosition().y, 20, 1e-3);
  EXPECT_FLOAT_EQ(n->rect.rotation, 270);
  EXPECT_EQ(n->image->color, (plat::Color{0.5f, 0.25f, 0, 0.75f}));
  EXPECT_FLOAT_EQ(n->alpha, 0.5f);
  EXPECT_FLOAT_EQ(value, 20);
  EXPECT_TRUE(tw.empty());
}

TEST(Tween, MoveLocalStartsFromWhereTheNodeIsWhenTheDelayEnds) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  scene.tweens().MoveLocal(n, {100, 0}, 0.5).SetDelay(0.5);
  Frames(scene, 29);
  EXPECT_EQ(n->rect.anchoredPosition, (Vec2{0, 0}));
  n->rect.anchoredPosition = {-100, 0};
  Frames(scene, 16);  // half-way through the move
  EXPECT_NEAR(n->rect.anchoredPosition.x, 0, 4);
  Frames(scene, 15);
  EXPECT_EQ(n->rect.anchoredPosition, (Vec2{100, 0}));
}

TEST(Tween, PingPongLoopsUntilCancelledWithoutCompleting) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  int done = 0;
  scene.tweens().MoveLocal(n, {100, 0}, 0.5).SetLoopPingPong().OnComplete([&] { ++done; });
  const float expected[] = {100, 0, 100, 0, 100, 0};
  for (float x : expected) {
    Frames(scene, 30);
    EXPECT_NEAR(n->rect.anchoredPosition.x, x, 1e-3) << "frame " << scene.frame();
  }
  Frames(scene, 15);
  EXPECT_NEAR(n->rect.anchoredPosition.x, 50, 4);
  EXPECT_TRUE(scene.tweens().IsTweening(n));
  scene.tweens().Cancel(n);
  float at = n->rect.anchoredPosition.x;
  Frames(scene, 60);
  EXPECT_EQ(n->rect.anchoredPosition.x, at);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(scene.tweens().empty());
}

struct RoundTrips {
  int count;
  int frames;  // 0.5 s legs: two per round trip
};

class PingPongCount : public ::testing::TestWithParam<RoundTrips> {};

TEST_P(PingPongCount, GoesBackAndForthThatManyTimesAndEndsAtTheStart) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  int done = 0, turnsAtEnd = 0;
  scene.tweens().MoveLocal(n, {100, 0}, 0.5).SetLoopPingPong(GetParam().count).OnComplete([&] {
    ++done;
  });
  for (int f = 1; f <= GetParam().frames; ++f) {
    Frames(scene, 1);
    if (f % 30 == 0 && f % 60 != 0) turnsAtEnd += n->rect.anchoredPosition.x > 99.9f;
    if (f < GetParam().frames) {
      EXPECT_EQ(done, 0) << "frame " << f;
    }
  }
  EXPECT_EQ(turnsAtEnd, GetParam().count);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(n->rect.anchoredPosition.x, 0, 1e-3);
  Frames(scene, 60);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(n->rect.anchoredPosition.x, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Counts, PingPongCount,
                         ::testing::Values(RoundTrips{1, 60}, RoundTrips{2, 120},
                                           RoundTrips{3, 180}),
                         [](const auto& i) {
                           return "round_trips_" + std::to_string(i.param.count);
                         });

TEST(Tween, CancelStopsOnlyThatNodesTweensWithoutCompletion) {
  Scene scene;
  Node* a = scene.root()->AddChild("a");
  Node* b = scene.root()->AddChild("b");
  int doneA = 0, doneB = 0;
  scene.tweens().Scale(a, {2, 2}, 1).OnComplete([&] { ++doneA; });
  scene.tweens().RotateZ(a, 90, 1).OnComplete([&] { ++doneA; });
  scene.tweens().Scale(b, {2, 2}, 1).OnComplete([&] { ++doneB; });
  Frames(scene, 30);
  scene.tweens().Cancel(a);
  EXPECT_FALSE(scene.tweens().IsTweening(a));
  EXPECT_TRUE(scene.tweens().IsTweening(b));
  // A new tween right after the cancel runs normally.
  scene.tweens().MoveLocal(a, {10, 0}, 0.5).OnComplete([&] { doneA += 10; });
  Frames(scene, 30);
  EXPECT_NEAR(a->rect.scale.x, 1.5f, 0.02f);
  EXPECT_NEAR(a->rect.rotation, 45, 1);
  EXPECT_EQ(a->rect.anchoredPosition, (Vec2{10, 0}));
  EXPECT_EQ(doneA, 10);
  EXPECT_EQ(doneB, 1);
}

TEST(Tween, TargetGoneDropsTheTweenWithoutItsCompletion) {
  Scene scene;
  Node* parent = scene.root()->AddChild("parent");
  Node* n = parent->AddChild("n");
  int done = 0, updates = 0;
  scene.tweens().Scale(n, {2, 2}, 1).OnComplete([&] { ++done; });
  scene.tweens().Value(n, 0, 1, 1).OnUpdate([&](float) { ++updates; }).OnComplete([&] { ++done; });
  Frames(scene, 10);
  int updatesBefore = updates;
  scene.Destroy(parent);
  Frames(scene, 60);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_TRUE(scene.tweens().empty());
}

TEST(Tween, ACompletionThatDestroysAnotherTweensTargetStopsThatCompletion) {
  // Both end on the same frame; the first completion removes the second tween's node, whose
  // completion uses its raw pointer (as the game's completions do).
  Scene scene;
  Node* a = scene.root()->AddChild("a");
  Node* b = scene.root()->AddChild("b");
  std::vector<std::string> ran;
  scene.tweens().Scale(a, {2, 2}, 0.5).OnComplete([&] {
    ran.push_back("a");
    scene.Destroy(b);
  });
  scene.tweens().Scale(b, {2, 2}, 0.5).OnComplete([&ran, b] { ran.push_back(b->name); });
  Frames(scene, 31);
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST(Tween, CompletionMayStartTheNextTween) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  int done = 0;
  scene.tweens().MoveLocal(n, {100, 0}, 0.5).OnComplete([&] {
    scene.tweens().MoveLocal(n, {100, 100}, 0.5).OnComplete([&] { ++done; });
  });
  Frames(scene, 30);
  EXPECT_EQ(n->rect.anchoredPosition, (Vec2{100, 0}));
  Frames(scene, 30);
  EXPECT_EQ(n->rect.anchoredPosition, (Vec2{100, 100}));
  EXPECT_EQ(done, 1);
}

struct DelayCase {
  double seconds;
  int frame;  // the frame it fires on
};

class DelayedCallFires : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedCallFires, OnItsFrameAndOnlyOnce) {
  Scene scene;
  std::vector<uint64_t> firedAt;
  scene.tweens().DelayedCall(GetParam().seconds, [&] { firedAt.push_back(scene.frame()); });
  Frames(scene, GetParam().frame + 30);
  EXPECT_EQ(firedAt, std::vector<uint64_t>{static_cast<uint64_t>(GetParam().frame)});
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallFires,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{1.0 / 60, 1},
                                           DelayCase{0.05, 3}, DelayCase{0.1, 6},
                                           DelayCase{0.5, 30}, DelayCase{1.0, 60},
                                           DelayCase{2.0, 120}),
                         [](const auto& i) { return ptest::Millis(i.param.seconds); });

TEST(DelayedCall, ADeadOwnerKeepsItFromFiring) {
  Scene scene;
  Node* owner = scene.root()->AddChild("owner");
  Node* keeper = scene.root()->AddChild("keeper");
  Node* early = scene.root()->AddChild("early");
  NodeRef earlyRef = early;
  scene.Destroy(early);
  std::vector<std::string> fired;
  scene.tweens().DelayedCall(
      0.5, [&] { fired.push_back("owned"); }, owner);
  scene.tweens().DelayedCall(
      0.5, [&] { fired.push_back("kept"); }, keeper);
  scene.tweens().DelayedCall(0.5, [&] { fired.push_back("free"); });
  // Given an owner that is already gone: that is an owner, and it is gone.
  scene.tweens().DelayedCall(
      0.5, [&] { fired.push_back("dead from the start"); }, earlyRef);
  Frames(scene, 10);
  scene.Destroy(owner);
  Frames(scene, 60);
  EXPECT_EQ(fired, (std::vector<std::string>{"kept", "free"}));
  EXPECT_TRUE(scene.tweens().empty());
}

TEST(DelayedCall, ACallThatKillsAnotherCallsOwnerOnTheSameFrameStopsIt) {
  Scene scene;
  Node* victim = scene.root()->AddChild("victim");
  std::vector<std::string> fired;
  scene.tweens().DelayedCall(0.1, [&] {
    fired.push_back("killer");
    scene.Destroy(victim);
  });
  scene.tweens().DelayedCall(
      0.1, [&fired, victim] { fired.push_back(victim->name); }, victim);
  Frames(scene, 10);
  EXPECT_EQ(fired, std::vector<std::string>{"killer"});
}

TEST(DelayedCall, ACallScheduledByACallWaitsItsWholeDelay) {
  Scene scene;
  std::vector<uint64_t> at;
  scene.tweens().DelayedCall(0.05, [&] {
    at.push_back(scene.frame());
    scene.tweens().DelayedCall(0.05, [&] { at.push_back(scene.frame()); });
  });
  Frames(scene, 20);
  EXPECT_EQ(at, (std::vector<uint64_t>{3, 6}));
}

// What a handle says through a tween's life; cancelling through it stops the tween where it is
// and skips its completion.
TEST(TweenHandle, IsAliveWhileWaitingOrMovingAndCancelStopsItWithoutItsCompletion) {
  enum End { kRunsOut, kCancelledWaiting, kCancelledMoving, kTargetDestroyed, kByTarget };
  struct Case {
    const char* name;
    End end;
    float x;  // where the node is left
  };
  for (Case c :
       {Case{"runs out", kRunsOut, 100}, Case{"cancelled in its delay", kCancelledWaiting, 0},
        Case{"cancelled half way", kCancelledMoving, 50},
        Case{"target destroyed", kTargetDestroyed, 0},
        Case{"cancelled with its target's tweens", kByTarget, 50}}) {
    Scene scene;
    Node* n = scene.root()->AddChild("n");
    NodeRef ref = n;
    int done = 0;
    plat::TweenHandle h =
        scene.tweens().MoveLocal(n, {100, 0}, 0.5).SetDelay(0.25).OnComplete([&] { ++done; });
    EXPECT_TRUE(h.alive()) << c.name;
    Frames(scene, 6);  // a tenth of a second: still in its delay
    if (c.end == kCancelledWaiting) h.Cancel();
    EXPECT_EQ(h.alive(), c.end != kCancelledWaiting) << c.name;
    Frames(scene, 24);  // a quarter of a second on: half way
    if (c.end == kCancelledMoving) h.Cancel();
    if (c.end == kByTarget) scene.tweens().Cancel(n);
    if (c.end == kTargetDestroyed) scene.Destroy(n);
    EXPECT_EQ(h.alive(), c.end == kRunsOut) << c.name;
    Frames(scene, 60);
    EXPECT_FALSE(h.alive()) << c.name;
    EXPECT_EQ(done, c.end == kRunsOut ? 1 : 0) << c.name;
    if (ref) {
      EXPECT_NEAR(ref->rect.anchoredPosition.x, c.x, 1) << c.name;
    }
    EXPECT_TRUE(scene.tweens().empty()) << c.name;
    h.Cancel();  // over already: nothing happens
  }
}

TEST(TweenHandle, TakenFromABuilderStopsThatTweenAlone) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  plat::TweenHandle spin = scene.tweens().RotateZ(n, 90, 1).Handle();
  plat::TweenHandle grow = scene.tweens().Scale(n, {2, 2}, 1);
  Frames(scene, 30);
  spin.Cancel();
  EXPECT_FALSE(spin.alive());
  EXPECT_TRUE(grow.alive());
  EXPECT_TRUE(scene.tweens().IsTweening(n));
  Frames(scene, 40);
  EXPECT_NEAR(n->rect.rotation, 45, 2);
  EXPECT_NEAR(n->rect.scale.x, 2, 1e-4);
}

TEST(TweenHandle, ADelayedCallsHandleCancelsItEvenFromACallDueTheSameFrame) {
  Scene scene;
  std::vector<std::string> fired;
  plat::TweenHandle second;
  plat::TweenHandle first = scene.tweens().DelayedCall(0.1, [&] {
    fired.push_back("first");
    EXPECT_TRUE(second.alive());
    second.Cancel();
  });
  second = scene.tweens().DelayedCall(0.1, [&] { fired.push_back("second"); });
  plat::TweenHandle later = scene.tweens().DelayedCall(0.5, [&] { fired.push_back("later"); });
  EXPECT_TRUE(first.alive());
  Frames(scene, 10);
  EXPECT_FALSE(first.alive());
  EXPECT_FALSE(second.alive());
  EXPECT_TRUE(later.alive());
  later.Cancel();
  EXPECT_TRUE(scene.tweens().empty());  // a cancelled call no longer wakes the frame loop
  Frames(scene, 60);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST(TweenHandle, AnEmptyHandleOrOneThatOutlivedItsSceneIsHarmless) {
  plat::TweenHandle empty;
  EXPECT_FALSE(empty.alive());
  empty.Cancel();
  plat::TweenHandle kept, call;
  {
    Scene scene;
    kept = scene.tweens().Scale(scene.root(), {2, 2}, 1);
    call = scene.tweens().DelayedCall(1, [] {});
    EXPECT_TRUE(kept.alive());
    EXPECT_TRUE(call.alive());
  }
  EXPECT_FALSE(kept.alive());
  EXPECT_FALSE(call.alive());
  kept.Cancel();
  call.Cancel();
}

TEST(Tween, AValueTweenWhoseOwnerIsGoneNeverRuns) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  NodeRef dead = n;
  scene.Destroy(n);
  int updates = 0, done = 0;
  scene.tweens().Value(dead, 0, 1, 0.2).OnUpdate([&](float) { ++updates; }).OnComplete([&] {
    ++done;
  });
  // Without an owner it runs on its own.
  scene.tweens().Value({}, 0, 1, 0.2).OnComplete([&] { done += 10; });
  Frames(scene, 30);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(done, 10);
  EXPECT_FALSE(scene.tweens().IsTweening(dead));
  scene.tweens().Cancel(dead);
}

}  // namespace

// Which frames of a half-second tween leave the scene to be drawn again.
struct RedrawCase {
  const char* name;
  std::function<void(plat::Tweens&, Node*)> start;
  std::vector<int> drawnFrames;
};

class TweenRedraws : public ::testing::TestWithParam<RedrawCase> {};

std::vector<int> AllFrames(int last) {
  std::vector<int> v;
  for (int i = 1; i <= last; ++i) v.push_back(i);
  return v;
}

TEST_P(TweenRedraws, OnlyFramesThatChangeSomethingAreDrawn) {
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  n->image = plat::Image{};
  n->rect.scale = {2, 2};
  GetParam().start(scene.tweens(), n);
  scene.TakeDirty();
  std::vector<int> drawn;
  for (int frame = 1; frame <= 45; ++frame) {
    Frames(scene, 1);
    if (scene.TakeDirty()) drawn.push_back(frame);
  }
  EXPECT_EQ(drawn, GetParam().drawnFrames) << GetParam().name;
  EXPECT_TRUE(scene.tweens().empty()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenRedraws,
    ::testing::Values(
        RedrawCase{"scaleThatMoves",
                   [](plat::Tweens& tw, Node* n) {
                     tw.Scale(n, {1, 1}, 0.5);
                   },
                   AllFrames(30)},
        // Its last frame still counts: a completion may change anything.
        RedrawCase{"scaleToWhereItIs",
                   [](plat::Tweens& tw, Node* n) {
                     tw.Scale(n, {2, 2}, 0.5);
                   },
                   {30}},
        RedrawCase{"colourItAlreadyHas",
                   [](plat::Tweens& tw, Node* n) { tw.ColorTo(n, plat::kWhite, 0.5); },
                   {30}},
        RedrawCase{"moveToWhereItIs",
                   [](plat::Tweens& tw, Node* n) { tw.MoveWorld(n, n->WorldPosition(), 0.5); },
                   {30}},
        // A callback that cannot say what it changed is drawn on every frame, as before.
        RedrawCase{"callbackWithoutAnAnswer",
                   [](plat::Tweens& tw, Node* n) { tw.Value(n, 0, 1, 0.5).OnUpdate([](float) {}); },
                   AllFrames(30)},
        RedrawCase{"callbackAlwaysChanging",
                   [](plat::Tweens& tw, Node* n) {
                     tw.Value(n, 0, 1, 0.5).OnUpdateChanged([](float) { return true; });
                   },
                   AllFrames(30)},
        // Five steps: frame k shows step k / 6.
        RedrawCase{"callbackInFiveSteps",
                   [](plat::Tweens& tw, Node* n) {
                     tw.Value(n, 0, 1, 0.5).OnUpdateChanged([shown = -1](float v) mutable {
                       const int step = static_cast<int>(std::floor(v * 5 + 1e-4f));
                       if (step == shown) return false;
                       shown = step;
                       return true;
                     });
                   },
                   {1, 6, 12, 18, 24, 30}},
        // Out and back in a quarter second each: the turn is a frame like the others.
        RedrawCase{"pingPongInTwoSteps",
                   [](plat::Tweens& tw, Node* n) {
                     tw.Value(n, 0, 1, 0.25)
                         .SetLoopPingPong(1)
                         .OnUpdateChanged([shown = -1](float v) mutable {
                           const int step = v < 0.5f ? 0 : 1;
                           if (step == shown) return false;
                           shown = step;
                           return true;
                         });
                   },
                   {1, 8, 23, 30}},
        // Lets another scheduled change through: a delayed call that runs is drawn.
        RedrawCase{"heldCallbackBesideADelayedCall",
                   [](plat::Tweens& tw, Node* n) {
                     tw.Value(n, 0, 1, 0.5).OnUpdateChanged([](float) { return false; });
                     tw.DelayedCall(0.2, [] {});
                   },
                   {12, 30}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(TweenRedraw, AHeldCallbackStillSeesEveryFrameAndStopsWithItsNode) {
  // Frames drawn or not, the callback gets every value and the tween keeps its timing.
  Scene scene;
  Node* n = scene.root()->AddChild("n");
  std::vector<float> seen;
  int done = 0;
  scene.tweens()
      .Value(n, 0, 3, 0.5)
      .OnUpdateChanged([&](float v) {
        seen.push_back(v);
        return false;
      })
      .OnComplete([&] { ++done; });
  Frames(scene, 15);
  ASSERT_EQ(seen.size(), 15u);
  EXPECT_NEAR(seen.back(), 1.5f, 1e-4);
  EXPECT_TRUE(scene.tweens().IsTweening(n));
  Frames(scene, 15);
  EXPECT_FLOAT_EQ(seen.back(), 3);
  EXPECT_EQ(done, 1);
  scene.tweens().Value(n, 0, 1, 0.5).OnUpdateChanged([&](float v) {
    seen.push_back(v);
    return true;
  });
  Frames(scene, 5);
  const size_t before = seen.size();
  scene.Destroy(n);
  Frames(scene, 30);
  EXPECT_EQ(seen.size(), before);
  EXPECT_TRUE(scene.tweens().empty());
}
