// Tweens (scale, move, rotate, colour, plain value) and delayed calls, advanced by the frame loop.
// A tween whose target is gone is dropped without running its completion.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/node.h"

namespace plat {

enum class Ease { kLinear, kOutBack, kInBack, kInOutBack, kOutQuad, kInOutSine };
float ApplyEase(Ease e, float t);

enum class TweenKind { kScale, kMoveLocal, kMoveWorld, kRotate, kColor, kAlpha, kValue };

class Tween;
class Tweens;

// A tween or delayed call, as its starter keeps it. Empty by default; safe to keep after the
// tween (or the whole scene) is gone.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(const Tween& t);  // NOLINT: `TweenHandle h = tweens.Scale(...).SetEase(...);`
  // Still to run: waiting for its delay or moving, its target or owner still there.
  bool alive() const;
  // Stops it where it is, without its completion; nothing when it is over.
  void Cancel();
  uint64_t id() const { return id_; }

 private:
  friend class Tweens;
  TweenHandle(std::weak_ptr<Tweens*> tweens, uint64_t id) : tweens_(std::move(tweens)), id_(id) {}
  std::weak_ptr<Tweens*> tweens_;
  uint64_t id_ = 0;
};

class Tween {
 public:
  Tween& SetEase(Ease e) {
    ease_ = e;
    return *this;
  }
  // Back and forth between start and end, count round trips (ending where it started);
  // count < 0 loops until cancelled.
  Tween& SetLoopPingPong(int count = -1) {
    pingPong_ = true;
    loops_ = count < 0 ? -1 : std::max(0, 2 * count - 1);  // turns at either end
    return *this;
  }
  Tween& SetDelay(double s) {
    delay_ = s;
    return *this;
  }
  Tween& OnComplete(std::function<void()> f) {
    onComplete_ = std::move(f);
    return *this;
  }
  // Called on every frame of the tween with the value, which may change the screen in any way:
  // each of those frames is drawn.
  Tween& OnUpdate(std::function<void(float)> f) {
    onUpdate_ = [f = std::move(f)](float v) {
      f(v);
      return true;
    };
    return *this;
  }
  // For a callback that answers whether it changed what is drawn: a frame it answers false
  // for is not drawn again on its account (a value shown in steps holds between them).
  Tween& OnUpdateChanged(std::function<bool(float)> f) {
    onUpdate_ = std::move(f);
    return *this;
  }
  TweenHandle Handle() const { return *this; }

 private:
  friend class Tweens;
  friend class TweenHandle;
  Tweens* owner_ = nullptr;
  uint64_t id_ = 0;
  NodeRef target_;
  bool hasTarget_ = false;
  TweenKind kind_ = TweenKind::kValue;
  Vec2 from2_, to2_;
  Color fromC_, toC_;
  float from1_ = 0, to1_ = 0;
  bool started_ = false;
  double duration_ = 0, elapsed_ = 0, delay_ = 0;
  Ease ease_ = Ease::kLinear;
  bool pingPong_ = false;
  int loops_ = 0;
  bool forward_ = true;
  bool cancelled_ = false;
  std::function<void()> onComplete_;
  std::function<bool(float)> onUpdate_;
};

// The builders return the tween for chaining its settings; it starts from where its target is
// when its delay is over. A tween whose target is gone by then, or later, is dropped.
class Tweens {
 public:
  Tweens() = default;
  Tweens(const Tweens&) = delete;
  Tween& Scale(NodeRef n, Vec2 to, double seconds);
  Tween& MoveLocal(NodeRef n, Vec2 to, double seconds);
  Tween& MoveWorld(NodeRef n, Vec2 to, double seconds);
  Tween& RotateZ(NodeRef n, float toDegrees, double seconds);
  Tween& ColorTo(NodeRef n, Color to, double seconds);
  Tween& AlphaTo(NodeRef n, float to, double seconds);
  // A plain value for OnUpdate; with an owner, dropped when the owner goes.
  Tween& Value(NodeRef owner, float from, float to, double seconds);
  // Runs f after the delay, unless owner (when given) is gone by then.
  TweenHandle DelayedCall(double seconds, std::function<void()> f, NodeRef owner = {});
  void Cancel(const NodeRef& n);  // every tween of n, without completion
  bool IsTweening(const NodeRef& n) const;
  // Advances everything by dt; true when anything moved or ran (a tween still in its delay, a
  // delayed call still waiting, or a tween whose value stays where it was changes nothing).
  bool Update(double dt);
  bool empty() const { return tweens_.empty() && delayed_.empty(); }
  size_t size() const { return tweens_.size() + delayed_.size(); }
  void Clear();
  // Time until the next delayed call or tween start, or a negative value when one is running.
  double NextWake() const;

 private:
  friend class TweenHandle;
  Tween& Add(NodeRef n, TweenKind kind, double seconds);
  bool Alive(uint64_t id) const;
  void Cancel(uint64_t id);
  void Begin(Tween& t);
  bool Apply(Tween& t, float eased);  // true when the target or the callback changed
  struct Delayed {
    uint64_t id;
    double left;
    std::function<void()> f;
    NodeRef owner;
    bool hasOwner;
  };
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<Delayed> delayed_;
  std::vector<Delayed> due_;  // delayed calls being run by Update
  std::shared_ptr<Tweens*> self_ = std::make_shared<Tweens*>(this);  // what handles see
  uint64_t nextId_ = 1;
};

}  // namespace plat
