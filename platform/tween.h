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
  Tween& OnUpdate(std::function<void(float)> f) {
    onUpdate_ = std::move(f);
    return *this;
  }

 private:
  friend class Tweens;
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
  std::function<void(float)> onUpdate_;
};

class Tweens {
 public:
  Tween& Scale(Node* n, Vec2 to, double seconds);
  Tween& MoveLocal(Node* n, Vec2 to, double seconds);
  Tween& MoveWorld(Node* n, Vec2 to, double seconds);
  Tween& RotateZ(Node* n, float toDegrees, double seconds);
  Tween& ColorTo(Node* n, Color to, double seconds);
  Tween& AlphaTo(Node* n, float to, double seconds);
  Tween& Value(NodeRef owner, float from, float to, double seconds);
  // Runs f after the delay, unless owner (when given) is gone by then.
  void DelayedCall(double seconds, std::function<void()> f, NodeRef owner = {});
  void Cancel(const Node* n);  // every tween of n, without completion
  bool IsTweening(const Node* n) const;
  // Advances everything by dt; true when anything moved or ran (a tween still in its delay,
  // or a delayed call still waiting, changes nothing).
  bool Update(double dt);
  bool empty() const { return tweens_.empty() && delayed_.empty(); }
  size_t size() const { return tweens_.size() + delayed_.size(); }
  void Clear();
  // Time until the next delayed call or tween start, or a negative value when one is running.
  double NextWake() const;

 private:
  Tween& Add(Node* n, TweenKind kind, double seconds);
  void Begin(Tween& t);
  void Apply(Tween& t, float eased);
  struct Delayed {
    double left;
    std::function<void()> f;
    NodeRef owner;
    bool hasOwner;
  };
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<Delayed> delayed_;
  uint64_t nextId_ = 1;
};

}  // namespace plat
