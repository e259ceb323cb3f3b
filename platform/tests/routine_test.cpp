// Stepwise routines: when each kind of wait resumes, and what happens when owners go.
#include <memory>
#include <string>
#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/tests/support.h"

namespace {
using plat::Node;
using plat::NodeRef;
using plat::Routine;
using plat::Scene;
using ptest::Frames;

// Records the frame of every resume.
struct Trace {
  std::vector<uint64_t> frames;
  // Set after the last wait, so it tells a routine that ran to its end from one dropped between
  // waits.
  bool finished = false;
};

// The scene and trace are held by reference in the routine's frame, so both must outlive the
// routine.
Routine WaitThenMark(Scene& s, double seconds, int times, Trace& t) {
  for (int i = 0; i < times; ++i) {
    co_await plat::WaitSeconds(seconds);
    t.frames.push_back(s.frame());
  }
  t.finished = true;
}

struct SecondsCase {
  double seconds;
  std::vector<uint64_t> frames;  // resumes of a routine that waits three times
};

// Inside this namespace a bare WaitSeconds names this fixture, so the awaits have to spell out
// plat::WaitSeconds.
class WaitSeconds : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(WaitSeconds, ResumesOnTheFrameItsTimeIsReachedWithoutDrift) {
  Scene scene;
  Node* owner = scene.root()->AddChild("owner");
  Trace t;
  scene.StartRoutine(owner, WaitThenMark(scene, GetParam().seconds, 3, t));
  // Even a wait of 0 seconds suspends, so no resume is recorded before the first frame runs.
  EXPECT_TRUE(t.frames.empty());
  // Ten frames past the last expected resume leave room for a late or extra one to show: the 0.05
  // case runs 9 + 10 = 19 frames.
  Frames(scene, static_cast<int>(GetParam().frames.back()) + 10);
  EXPECT_EQ(t.frames, GetParam().frames);
  EXPECT_TRUE(t.finished);
  EXPECT_TRUE(scene.routines().empty());
}

// The frame numbers follow from 60 frames to the second: 0.1 s is 6 frames, so three waits end on
// 6, 12 and 18. If each wait lost one frame the list would read 7, 14, 21. A wait of 0 still costs
// a whole frame, which gives it the same list as 1/60.
INSTANTIATE_TEST_SUITE_P(Waits, WaitSeconds,
                         ::testing::Values(SecondsCase{0.05, {3, 6, 9}},
                                           SecondsCase{1.0 / 60, {1, 2, 3}},
                                           SecondsCase{0, {1, 2, 3}}, SecondsCase{0.1, {6, 12, 18}},
                                           SecondsCase{0.5, {30, 60, 90}},
                                           SecondsCase{1.0, {60, 120, 180}}),
                         [](const auto& i) { return ptest::Millis(i.param.seconds); });

TEST(Routine, OneStoppedThisFrameIsNotFreedAgainWhenTheSceneGoes) {
  // Held by pointer so that the scene can be destroyed in the middle of the test, while the handle
  // and the counter still exist.
  auto scene = std::make_unique<Scene>();
  int resumed = 0;
  // The lambda captures nothing and takes what it needs as parameters. Parameters are copied into
  // the routine's frame, references as references, while captures would stay in the closure, a
  // temporary that is gone once this statement ends and before the routine resumes. The other
  // routines here are written the same way.
  plat::RoutineHandle h = scene->StartRoutine(scene->root(), [](int& resumed) -> Routine {
    co_await plat::WaitFrame();
    ++resumed;
  }(resumed));
  h.Cancel();
  EXPECT_FALSE(h.alive());
  scene.reset();  // tears down with the stopped routine still listed
  EXPECT_EQ(resumed, 0);
}

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
  Scene scene;
  std::vector<std::string> steps;
  scene.StartRoutine(scene.root(), [](std::vector<std::string>& steps) -> Routine {
    steps.push_back("start");
    co_await plat::WaitFrame();
    steps.push_back("after frame");
  }(steps));
  // No frame has run yet, so "start" can only have been logged before StartRoutine returned.
  EXPECT_EQ(steps, std::vector<std::string>{"start"});
  Frames(scene, 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "after frame"}));
}

TEST(Routine, WaitFrameResumesOncePerFrame) {
  Scene scene;
  std::vector<uint64_t> at;
  scene.StartRoutine(scene.root(), [](Scene& s, std::vector<uint64_t>& at) -> Routine {
    for (int i = 0; i < 4; ++i) {
      co_await plat::WaitFrame();
      at.push_back(s.frame());
    }
  }(scene, at));
  // Four waits use up frames 1 to 4; the other six would expose a resume after the routine ended.
  Frames(scene, 10);
  EXPECT_EQ(at, (std::vector<uint64_t>{1, 2, 3, 4}));
}

TEST(Routine, WaitUntilResumesOnTheFrameTheConditionHolds) {
  Scene scene;
  Node* owner = scene.root()->AddChild("owner");
  int gate = 0, asked = 0;
  uint64_t resumedAt = 0;
  scene.StartRoutine(owner, [](Scene& s, int& gate, int& asked, uint64_t& at) -> Routine {
    // Capturing by reference works here because the parameters live in the routine's frame, which
    // stays in place while the wait is pending.
    co_await plat::WaitUntil([&] {
      ++asked;
      return gate == 1;
    });
    at = s.frame();
  }(scene, gate, asked, resumedAt));
  Frames(scene, 5);
  EXPECT_EQ(resumedAt, 0u);
  // Five frames give five calls: the condition is asked once a frame and not at the co_await
  // itself, which would make it six.
  EXPECT_EQ(asked, 5);
  gate = 1;
  Frames(scene, 1);
  // The gate opens between frames 5 and 6, and the routine resumes in the same frame whose check
  // finds it open.
  EXPECT_EQ(resumedAt, 6u);
  Frames(scene, 5);
  EXPECT_EQ(asked, 6);
  EXPECT_TRUE(scene.routines().empty());
}

TEST(Routine, AWaitUntilWhoseOwnerIsGoneIsNoLongerAsked) {
  Scene scene;
  Node* owner = scene.root()->AddChild("owner");
  int asked = 0;
  bool resumed = false;
  scene.StartRoutine(owner, [](int& asked, bool& resumed) -> Routine {
    // The limit is far beyond the six frames run here, so the wait cannot end by itself and the
    // counter shows just how often it was asked.
    co_await plat::WaitUntil([&] { return ++asked > 1000; });
    resumed = true;
  }(asked, resumed));
  Frames(scene, 3);
  scene.Destroy(owner);
  Frames(scene, 3);
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(resumed);
}

TEST(Routine, ARoutineThatFinishesAtOnceLeavesNothingRunning) {
  Scene scene;
  bool ran = false;
  plat::RoutineHandle h = scene.StartRoutine(scene.root(), [](bool& ran) -> Routine {
    ran = true;
    // Without a co_return or co_await the lambda would be an ordinary function, not a coroutine.
    co_return;
  }(ran));
  EXPECT_TRUE(ran);
  // The routine gets a nonzero id even though it was over before the handle came back.
  EXPECT_NE(h.id(), 0u);
  EXPECT_FALSE(h.alive());
  EXPECT_TRUE(scene.routines().empty());
  Frames(scene, 2);
  EXPECT_TRUE(scene.routines().empty());
}

TEST(Routine, StartedFromAnotherRoutineRunsAtOnceAndWaitsForTheNextFrame) {
  Scene scene;
  Node* owner = scene.root()->AddChild("owner");
  std::vector<std::string> log;
  auto inner = [](Scene& s, std::vector<std::string>& log) -> Routine {
    log.push_back("inner start @" + std::to_string(s.frame()));
    co_await plat::WaitFrame();
    log.push_back("inner frame @" + std::to_string(s.frame()));
    co_await plat::WaitSeconds(0.05);
    log.push_back("inner seconds @" + std::to_string(s.frame()));
  };
  scene.StartRoutine(
      owner,
      [](Scene& s, Node* owner, std::vector<std::string>& log, decltype(inner) inner) -> Routine {
        co_await plat::WaitFrame();
        log.push_back("outer before @" + std::to_string(s.frame()));
        // Starts a routine while the scene is in the middle of resuming this one. The inner body
        // runs to its first wait before the call returns, so its line lands between the two outer
        // ones.
        s.StartRoutine(owner, inner(s, log));
        log.push_back("outer after @" + std::to_string(s.frame()));
        co_await plat::WaitFrame();
        log.push_back("outer end @" + std::to_string(s.frame()));
      }(scene, owner, log, inner));
  Frames(scene, 10);
  // The inner WaitFrame begins in frame 1 and ends in frame 2, not later in frame 1. Its 0.05 s
  // then takes 3 frames, from 2 to 5. In frame 2 the outer routine logs first, having been started
  // first.
  EXPECT_EQ(log, (std::vector<std::string>{"outer before @1", "inner start @1", "outer after @1",
                                           "outer end @2", "inner frame @2", "inner seconds @5"}));
}

// Sets its flag when the routine's frame is destroyed with it.
struct Guard {
  // Keeps a reference, so the flag has to outlive the routine's frame.
  explicit Guard(bool& f) : flag(f) {}
  ~Guard() { flag = true; }
  bool& flag;
};

TEST(Routine, OwnerGoneDropsTheRoutineWithoutResumingAndFreesItsLocals) {
  struct Case {
    const char* name;
    bool atOnce;
    bool ancestor;
  };
  for (Case c : {Case{"owner at once", true, false}, Case{"ancestor at once", true, true},
                 Case{"owner at end of frame", false, false},
                 Case{"ancestor at end of frame", false, true}}) {
    Scene scene;
    Node* parent = scene.root()->AddChild("parent");
    Node* owner = parent->AddChild("owner");
    int resumes = 0;
    bool freed = false;
    scene.StartRoutine(owner, [](int& resumes, bool& freed) -> Routine {
      Guard g(freed);
      // The loop never leaves the guard's scope, so the flag can be set only by destroying the
      // suspended frame.
      for (;;) {
        co_await plat::WaitSeconds(0.05);
        ++resumes;
      }
    }(resumes, freed));
    // Three frames are 0.05 s, one resume; the next would fall on frame 6. An owner destroyed at
    // the end of frame 4 is therefore gone before that, and all four cases expect the same count.
    Frames(scene, 3);
    ASSERT_EQ(resumes, 1) << c.name;
    Node* doomed = c.ancestor ? parent : owner;
    if (c.atOnce)
      scene.Destroy(doomed);
    else
      scene.DestroyAtEndOfFrame(doomed);
    Frames(scene, 30);
    EXPECT_EQ(resumes, 1) << c.name;
    EXPECT_TRUE(freed) << c.name;
    EXPECT_TRUE(scene.routines().empty()) << c.name;
  }
}

TEST(Routine, AnotherRoutineDestroyingTheOwnerEarlierInTheFrameStopsIt) {
  Scene scene;
  Node* victim = scene.root()->AddChild("victim");
  Node* killer = scene.root()->AddChild("killer");
  int victimResumes = 0;
  // The killer was started first, so it runs first in the frame both are due.
  scene.StartRoutine(killer, [](Scene& s, Node* victim) -> Routine {
    co_await plat::WaitSeconds(0.1);
    s.Destroy(victim);
  }(scene, victim));
  scene.StartRoutine(victim, [](int& n) -> Routine {
    for (;;) {
      co_await plat::WaitSeconds(0.1);
      ++n;
    }
  }(victimResumes));
  // Both waits fall due in frame 6. Left alone, the victim would resume five times in 30 frames:
  // 6, 12, 18, 24 and 30.
  Frames(scene, 30);
  EXPECT_EQ(victimResumes, 0);
}

// Destroying the owner from inside the routine itself: the routine goes on to its next wait
// (its frame must not be freed under it) and is then dropped.
TEST(Routine, ARoutineMayDestroyItsOwnOwner) {
  for (bool ancestor : {false, true}) {
    Scene scene;
    Node* parent = scene.root()->AddChild("parent");
    Node* owner = parent->AddChild("owner");
    std::vector<std::string> log;
    bool freed = false;
    scene.StartRoutine(
        owner, [](Scene& s, Node* doomed, std::vector<std::string>& log, bool& freed) -> Routine {
          Guard g(freed);
          std::string local = "a local that lives in the routine's frame";
          co_await plat::WaitFrame();
          s.Destroy(doomed);
          // Reads the local after the owner is gone, which works only if the frame outlives the
          // Destroy call.
          log.push_back(local);
          co_await plat::WaitFrame();
          log.push_back("resumed after its owner was gone");
        }(scene, ancestor ? parent : owner, log, freed));
    Frames(scene, 5);
    EXPECT_EQ(log, std::vector<std::string>{"a local that lives in the routine's frame"});
    EXPECT_TRUE(freed);
    EXPECT_TRUE(scene.routines().empty());
  }
}

TEST(Routine, StopFromOutsideAndFromItself) {
  Scene scene;
  int a = 0, b = 0;
  // Declared ahead of the start because the routine takes a reference to it. The body first runs
  // while the handle is still empty, so it may use it only after a wait, when the assignment is
  // done.
  plat::RoutineHandle hB;
  plat::RoutineHandle hA = scene.StartRoutine(scene.root(), [](int& n) -> Routine {
    for (;;) {
      co_await plat::WaitFrame();
      ++n;
    }
  }(a));
  hB = scene.StartRoutine(scene.root(), [](int& n, plat::RoutineHandle& self) -> Routine {
    for (;;) {
      co_await plat::WaitFrame();
      // Cancelling does not cut the body short: it goes on to its next co_await and is not resumed
      // from there, so the count stays at 3.
      if (++n == 3) self.Cancel();
    }
  }(b, hB));
  Frames(scene, 2);
  scene.routines().Stop(hA.id());  // by id, as the list itself takes it
  Frames(scene, 5);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  EXPECT_TRUE(scene.routines().empty());
}

// What a handle says through a routine's life, and that cancelling through it is final.
TEST(RoutineHandle, IsAliveUntilTheRoutineEndsIsCancelledOrLosesItsOwner) {
  enum End { kFinishes, kCancelledOutside, kCancelsItself, kOwnerDestroyed, kOwnerAtEndOfFrame };
  struct Case {
    const char* name;
    End end;
  };
  for (Case c : {Case{"finishes", kFinishes}, Case{"cancelled from outside", kCancelledOutside},
                 Case{"cancels itself", kCancelsItself}, Case{"owner destroyed", kOwnerDestroyed},
                 Case{"owner destroyed at end of frame", kOwnerAtEndOfFrame}}) {
    Scene scene;
    Node* owner = scene.root()->AddChild("owner");
    int steps = 0;
    plat::RoutineHandle h;
    h = scene.StartRoutine(owner, [](int& steps, plat::RoutineHandle& self, End end) -> Routine {
      for (int i = 0; i < 3; ++i) {
        co_await plat::WaitFrame();
        ++steps;
        // After cancelling itself the routine loops round to its next wait and is dropped there,
        // leaving steps at 1.
        if (end == kCancelsItself && steps == 1) {
          self.Cancel();
          EXPECT_FALSE(self.alive());
        }
      }
    }(steps, h, c.end));
    EXPECT_TRUE(h.alive()) << c.name;
    Frames(scene, 1);
    ASSERT_EQ(steps, 1) << c.name;
    if (c.end == kCancelledOutside) h.Cancel();
    if (c.end == kOwnerDestroyed) scene.Destroy(owner);
    if (c.end == kOwnerAtEndOfFrame) scene.DestroyAtEndOfFrame(owner);
    // DestroyAtEndOfFrame has only marked the owner at this point, so its routine is still alive,
    // while the two cancels and Destroy take effect at once.
    EXPECT_EQ(h.alive(), c.end == kFinishes || c.end == kOwnerAtEndOfFrame) << c.name;
    Frames(scene, 5);
    EXPECT_FALSE(h.alive()) << c.name;
    // With the owner going at the end of frame 2, the WaitFrame due in that frame still resumes,
    // which makes 2 steps. The routine left alone takes all 3, and the rest stop at the 1 already
    // counted.
    EXPECT_EQ(steps, c.end == kFinishes ? 3 : c.end == kOwnerAtEndOfFrame ? 2 : 1) << c.name;
    EXPECT_TRUE(scene.routines().empty()) << c.name;
    h.Cancel();  // over already: nothing happens
  }
}

TEST(RoutineHandle, AnEmptyHandleOrOneThatOutlivedItsSceneIsHarmless) {
  plat::RoutineHandle empty;
  EXPECT_FALSE(empty.alive());
  empty.Cancel();
  // Declared outside the block so that it outlives the scene; alive and Cancel are then called
  // with no scene behind them.
  plat::RoutineHandle kept;
  {
    Scene scene;
    kept = scene.StartRoutine(scene.root(), []() -> Routine { co_await plat::WaitFrame(); }());
    EXPECT_TRUE(kept.alive());
  }
  EXPECT_FALSE(kept.alive());
  kept.Cancel();
}

TEST(Routine, NextWakeTellsTheDriverHowLongItMaySleep) {
  Scene scene;
  EXPECT_GT(scene.NextWake(), 1e6);  // nothing scheduled
  scene.StartRoutine(scene.root(), []() -> Routine { co_await plat::WaitSeconds(0.5); }());
  // The answer is in seconds from now, not a point in time: after 6 frames, 0.1 s, the same wait
  // reads 0.4.
  EXPECT_NEAR(scene.NextWake(), 0.5, 1e-9);
  Frames(scene, 6);
  EXPECT_NEAR(scene.NextWake(), 0.4, 1e-9);
  scene.StartRoutine(scene.root(), []() -> Routine { co_await plat::WaitFrame(); }());
  // A routine waiting for the next frame outweighs the 0.4 s still pending; the negative value
  // means no sleeping at all.
  EXPECT_LT(scene.NextWake(), 0);
}

}  // namespace
