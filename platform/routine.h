// Stepwise routines as C++20 coroutines:
//   Routine Build() { for (...) { co_await WaitSeconds{0.05}; ... } }
//   scene.routines().Start(owner, Build());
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

class Routines {
 public:
  Routines() = default;
  Routines(const Routines&) = delete;
  ~Routines();
  // Runs the routine up to its first wait. Returns an id usable with Stop().
  uint64_t Start(NodeRef owner, Routine r, double now);
  void Stop(uint64_t id);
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
  Routine::Handle resuming_;  // the routine Update is running right now
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
};

}  // namespace plat
