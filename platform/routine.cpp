/*
 * Owns suspended coroutines and resumes them frame by frame. Start runs one to its first wait and
 * lists it with a wake time and start frame; Update tests the listed waits, resumes the routines
 * whose wait is over and arms the next wait. A dropped entry stays listed with a null handle until
 * Update erases it after its loop, so positions hold while routines run.
 */
#include "platform/routine.h"

#include <algorithm>

namespace plat {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool RoutineHandle::alive() const {
  auto r = routines_.lock();
  return r && (*r)->IsRunning(id_);
}

void RoutineHandle::Cancel() {
  if (auto r = routines_.lock()) (*r)->Stop(id_);
}

Routines::~Routines() {
  Clear();
}

void Routines::Clear() {
  // Taking the list out first matters: destroying a frame runs the destructors of its locals, and
  // a Stop call from one of them then finds an empty list.
  auto list = std::move(running_);
  running_.clear();
  // Routines stopped earlier this frame are already gone.
  for (auto& r : list)
    if (r.h) r.h.destroy();
}

void Routines::Arm(Running& r, double now, uint64_t frame) {
  auto& w = r.h.promise().wait;
  r.startFrame = frame;
  r.wakeAt = w.kind == RoutineWait::kSeconds ? now + w.seconds : now;
}

RoutineHandle Routines::Start(NodeRef owner, Routine routine, double now) {
  // release() empties the Routine argument, so from here on this class must destroy the coroutine.
  Running r{nextId_++, owner, static_cast<bool>(owner), routine.release()};
  if (!r.h) return {};
  RoutineHandle handle(self_, r.id);
  // Runs before r is listed, since the body may start other routines and grow running_. A body
  // that never waits ends here unlisted.
  r.h.resume();
  if (r.h.done()) {
    r.h.destroy();
    return handle;
  }
  Arm(r, now, frame_);
  running_.push_back(std::move(r));
  return handle;
}

bool Routines::IsRunning(uint64_t id) const {
  for (auto& r : running_)
    if (r.id == id) return r.h && !r.stopRequested && (!r.hasOwner || r.owner);
  return false;
}

void Routines::Drop(Running& r) {
  // A routine that stops itself (or destroys its own owner) is still running on its frame:
  // that frame goes when the routine next waits.
  if (r.h == resuming_) {
    r.stopRequested = true;
    return;
  }
  r.h.destroy();
  r.h = nullptr;
}

void Routines::Stop(uint64_t id) {
  for (auto& r : running_)
    if (r.id == id && r.h) Drop(r);
}

void Routines::StopAll(const Node* owner) {
  for (auto& r : running_)
    if (r.h && r.owner.get() == owner) Drop(r);
}

bool Routines::Update(double now, uint64_t frame) {
  frame_ = frame;
  bool ran = false;
  // Routines started while this runs wait for the next frame; index-based since the list grows.
  size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine::Handle h = running_[i].h;
    if (!h) continue;
    // Tested before the wait, so an until-condition is not called once its owner is gone.
    if (running_[i].hasOwner && !running_[i].owner) {
      h.destroy();
      running_[i].h = nullptr;
      continue;
    }
    auto& w = h.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::kSeconds:
        // The tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0, yet end a
        // one-second wait.
        ready = now + 1e-9 >= running_[i].wakeAt;
        break;
      case RoutineWait::kFrame:
        ready = frame > running_[i].startFrame;
        break;
      case RoutineWait::kUntil:
        ready = !w.until || w.until();
        break;
      case RoutineWait::kNone:
        ready = true;
        break;
    }
    if (!ready) continue;
    ran = true;
    resuming_ = h;
    h.resume();
    resuming_ = nullptr;
    // The resumed routine may have stopped itself or grown the list: re-find it by position.
    if (!running_[i].h) continue;
    if (h.done() || running_[i].stopRequested) {
      h.destroy();
      running_[i].h = nullptr;
    } else {
      Arm(running_[i], now, frame);
    }
  }
  running_.erase(std::remove_if(running_.begin(), running_.end(), [](auto& r) { return !r.h; }),
                 running_.end());
  return ran;
}

double Routines::NextWake(double now) const {
  double best = -1;
  bool any = false;
  for (auto& r : running_) {
    if (!r.h) continue;
    auto& w = r.h.promise().wait;
    // The end of a frame or until wait cannot be predicted, so a single one asks for every frame.
    if (w.kind != RoutineWait::kSeconds) return -1;
    double t = std::max(r.wakeAt, now);
    if (!any || t < best) best = t;
    any = true;
  }
  return any ? best : 1e18;
}

}  // namespace plat
