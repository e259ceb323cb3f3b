// Stepwise routines as C++20 coroutines:
//   Routine Build() { for (...) { co_await WaitSeconds{0.05}; ... } }
//   RoutineHandle h = scene.StartRoutine(owner, Build());
// A routine runs at once up to its first wait, resumes in the frame loop when its wait is over,
// and is dropped without resuming when its owner node is gone.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/node.h"

namespace plat {

struct RoutineWait {
  enum Kind { kNone, kSeconds, kFrame, kUntil } kind = kNone;
  double seconds = 0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double s) {
  return {RoutineWait{RoutineWait::kSeconds, s, {}}};
}
inline detail::WaitAwaiter WaitFrame() {
  return {RoutineWait{RoutineWait::kFrame, 0, {}}};
}
inline detail::WaitAwaiter WaitUntil(std::function<bool()> cond) {
  return {RoutineWait{RoutineWait::kUntil, 0, std::move(cond)}};
}

class Routines;

// A started routine, as its starter keeps it. Empty by default; safe to keep after the routine
// (or the whole scene) is gone.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  // Still to resume: not finished, not cancelled, its owner (if it had one) still there.
  bool alive() const;
  // Stops it without resuming it; nothing when it is over. A routine may cancel itself: it
  // goes at its next wait.
  void Cancel();
  uint64_t id() const { return id_; }

 private:
  friend class Routines;
  RoutineHandle(std::weak_ptr<Routines*> routines, uint64_t id)
      : routines_(std::move(routines)), id_(id) {}
  std::weak_ptr<Routines*> routines_;
  uint64_t id_ = 0;
};

class Routines {
 public:
  Routines() = default;
  Routines(const Routines&) = delete;
  ~Routines();
  // Runs the routine up to its first wait; it is dropped with its owner, when one is given.
  RoutineHandle Start(NodeRef owner, Routine r, double now);
  void Stop(uint64_t id);
  void Stop(const RoutineHandle& h) { Stop(h.id()); }
  bool IsRunning(uint64_t id) const;
  void StopAll(const Node* owner);
  // Resumes every routine whose wait is over; true when any ran.
  bool Update(double now, uint64_t frame);
  bool empty() const { return running_.empty(); }
  size_t size() const { return running_.size(); }
  // Earliest time a seconds-wait ends, or a negative value when a routine wants every frame.
  double NextWake(double now) const;
  void Clear();

 private:
  struct Running {
    uint64_t id;
    NodeRef owner;
    bool hasOwner;
    Routine::Handle h;
    double wakeAt = 0;
    uint64_t startFrame = 0;
    bool stopRequested = false;
  };
  void Arm(Running& r, double now, uint64_t frame);
  void Drop(Running& r);
  std::vector<Running> running_;
  std::shared_ptr<Routines*> self_ = std::make_shared<Routines*>(this);  // what handles see
  Routine::Handle resuming_;  // the routine Update is running right now
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
};

}  // namespace plat
