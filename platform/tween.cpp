#include "platform/tween.h"

#include <algorithm>
#include <cmath>

namespace plat {

float ApplyEase(Ease e, float t) {
  constexpr float s = 1.70158f;
  switch (e) {
    case Ease::kLinear:
      return t;
    case Ease::kOutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::kInBack:
      return t * t * ((s + 1) * t - s);
    case Ease::kInOutBack: {
      float s2 = s * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
      u -= 2;
      return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case Ease::kOutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::kInOutSine:
      return 0.5f * (1 - std::cos(t * 3.14159265f));
  }
  return t;
}

TweenHandle::TweenHandle(const Tween& t)
    : tweens_(t.owner_ ? t.owner_->self_ : nullptr), id_(t.id_) {}

bool TweenHandle::alive() const {
  auto t = tweens_.lock();
  return t && (*t)->Alive(id_);
}

void TweenHandle::Cancel() {
  if (auto t = tweens_.lock()) (*t)->Cancel(id_);
}

Tween& Tweens::Add(NodeRef n, TweenKind kind, double seconds) {
  auto t = std::make_unique<Tween>();
  t->owner_ = this;
  t->id_ = nextId_++;
  t->target_ = n;
  t->hasTarget_ = n.id() != 0;  // a target already gone still counts: the tween never runs
  t->kind_ = kind;
  t->duration_ = std::max(0.0, seconds);
  tweens_.push_back(std::move(t));
  return *tweens_.back();
}

Tween& Tweens::Scale(NodeRef n, Vec2 to, double s) {
  Tween& t = Add(n, TweenKind::kScale, s);
  t.to2_ = to;
  return t;
}
Tween& Tweens::MoveLocal(NodeRef n, Vec2 to, double s) {
  Tween& t = Add(n, TweenKind::kMoveLocal, s);
  t.to2_ = to;
  return t;
}
Tween& Tweens::MoveWorld(NodeRef n, Vec2 to, double s) {
  Tween& t = Add(n, TweenKind::kMoveWorld, s);
  t.to2_ = to;
  return t;
}
Tween& Tweens::RotateZ(NodeRef n, float to, double s) {
  Tween& t = Add(n, TweenKind::kRotate, s);
  t.to1_ = to;
  return t;
}
Tween& Tweens::ColorTo(NodeRef n, Color to, double s) {
  Tween& t = Add(n, TweenKind::kColor, s);
  t.toC_ = to;
  return t;
}
Tween& Tweens::AlphaTo(NodeRef n, float to, double s) {
  Tween& t = Add(n, TweenKind::kAlpha, s);
  t.to1_ = to;
  return t;
}
Tween& Tweens::Value(NodeRef owner, float from, float to, double s) {
  Tween& t = Add(owner, TweenKind::kValue, s);
  t.from1_ = from;
  t.to1_ = to;
  return t;
}

TweenHandle Tweens::DelayedCall(double seconds, std::function<void()> f, NodeRef owner) {
  bool has = owner.id() != 0;  // an owner already gone still counts: the call never fires
  uint64_t id = nextId_++;
  delayed_.push_back({id, seconds, std::move(f), owner, has});
  return {self_, id};
}

void Tweens::Cancel(const NodeRef& n) {
  if (n.id() == 0) return;
  for (auto& t : tweens_)
    if (t->hasTarget_ && t->target_ == n) t->cancelled_ = true;
}

bool Tweens::IsTweening(const NodeRef& n) const {
  if (!n) return false;
  for (auto& t : tweens_)
    if (!t->cancelled_ && t->hasTarget_ && t->target_ == n) return true;
  return false;
}

bool Tweens::Alive(uint64_t id) const {
  for (auto& t : tweens_)
    if (t->id_ == id) return !t->cancelled_ && (!t->hasTarget_ || t->target_);
  auto waiting = [id](const Delayed& d) { return d.id == id && d.f && (!d.hasOwner || d.owner); };
  return std::any_of(delayed_.begin(), delayed_.end(), waiting) ||
         std::any_of(due_.begin(), due_.end(), waiting);
}

void Tweens::Cancel(uint64_t id) {
  for (auto& t : tweens_)
    if (t->id_ == id) t->cancelled_ = true;
  // Update walks neither list while a caller can run: a waiting call goes at once.
  std::erase_if(delayed_, [id](const Delayed& d) { return d.id == id; });
  for (auto& d : due_)
    if (d.id == id) d.f = nullptr;
}

void Tweens::Clear() {
  tweens_.clear();
  delayed_.clear();
  due_.clear();
}

double Tweens::NextWake() const {
  double best = 1e18;
  for (auto& t : tweens_) {
    if (t->cancelled_) continue;
    if (t->started_ || t->delay_ <= 0) return -1;
    best = std::min(best, t->delay_);
  }
  for (auto& d : delayed_) best = std::min(best, std::max(0.0, d.left));
  return best;
}

void Tweens::Begin(Tween& t) {
  Node* n = t.target_.get();
  t.started_ = true;
  if (!n) return;
  switch (t.kind_) {
    case TweenKind::kScale:
      t.from2_ = n->rect.scale;
      break;
    case TweenKind::kMoveLocal:
      t.from2_ = n->rect.anchoredPosition;
      break;
    case TweenKind::kMoveWorld:
      t.from2_ = n->WorldPosition();
      break;
    case TweenKind::kRotate:
      t.from1_ = n->rect.rotation;
      break;
    case TweenKind::kColor:
      t.fromC_ = n->image ? n->image->color : kWhite;
      break;
    case TweenKind::kAlpha:
      t.from1_ = n->alpha;
      break;
    case TweenKind::kValue:
      break;
  }
}

bool Tweens::Apply(Tween& t, float e) {
  Node* n = t.target_.get();
  auto lerp = [e](float a, float b) { return a + (b - a) * e; };
  auto lerp2 = [&](Vec2 a, Vec2 b) { return Vec2{lerp(a.x, b.x), lerp(a.y, b.y)}; };
  auto set = [](auto& field, auto value) {
    if (field == value) return false;
    field = value;
    return true;
  };
  bool changed = false;
  if (n) {
    switch (t.kind_) {
      case TweenKind::kScale:
        changed = set(n->rect.scale, lerp2(t.from2_, t.to2_));
        break;
      case TweenKind::kMoveLocal:
        changed = set(n->rect.anchoredPosition, lerp2(t.from2_, t.to2_));
        break;
      case TweenKind::kMoveWorld: {
        const Vec2 before = n->rect.anchoredPosition;
        n->SetWorldPosition(lerp2(t.from2_, t.to2_));
        changed = n->rect.anchoredPosition != before;
        break;
      }
      case TweenKind::kRotate:
        changed = set(n->rect.rotation, lerp(t.from1_, t.to1_));
        break;
      case TweenKind::kColor:
        if (n->image)
          changed =
              set(n->image->color, Color{lerp(t.fromC_.r, t.toC_.r), lerp(t.fromC_.g, t.toC_.g),
                                         lerp(t.fromC_.b, t.toC_.b), lerp(t.fromC_.a, t.toC_.a)});
        break;
      case TweenKind::kAlpha:
        changed = set(n->alpha, lerp(t.from1_, t.to1_));
        break;
      case TweenKind::kValue:
        break;
    }
  }
  if (t.onUpdate_ && t.onUpdate_(lerp(t.from1_, t.to1_))) changed = true;
  return changed;
}

bool Tweens::Update(double dt) {
  bool changed = false;
  // Completions may add tweens: walk by index over the ones present now.
  size_t count = tweens_.size();
  struct Completion {
    NodeRef target;
    bool hasTarget;
    std::function<void()> f;
  };
  std::vector<Completion> completions;
  for (size_t i = 0; i < count; ++i) {
    Tween& t = *tweens_[i];
    if (t.cancelled_) continue;
    if (t.hasTarget_ && !t.target_) {
      t.cancelled_ = true;
      continue;
    }
    double step = dt;
    if (!t.started_) {
      if (t.delay_ > step) {
        t.delay_ -= step;
        continue;
      }
      step -= t.delay_;
      t.delay_ = 0;
      Begin(t);
    }
    t.elapsed_ += step;
    bool finished = false;
    float p = t.duration_ <= 0 ? 1.f : static_cast<float>(std::min(1.0, t.elapsed_ / t.duration_));
    if (p >= 1 && t.pingPong_ && t.loops_ != 0) {
      // One leg done: turn round.
      if (t.loops_ > 0) --t.loops_;
      t.forward_ = !t.forward_;
      t.elapsed_ = std::max(0.0, t.elapsed_ - t.duration_);
      if (Apply(t, ApplyEase(t.ease_, t.forward_ ? 0.f : 1.f))) changed = true;
      continue;
    }
    if (p >= 1) finished = true;
    float q = t.forward_ ? p : 1 - p;
    if (Apply(t, ApplyEase(t.ease_, q))) changed = true;
    if (finished) {
      changed = true;  // its completion may change anything
      t.cancelled_ = true;
      if (t.onComplete_) completions.push_back({t.target_, t.hasTarget_, std::move(t.onComplete_)});
    }
  }
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->cancelled_; }),
      tweens_.end());
  // An earlier completion may have destroyed a later one's target: look again before each.
  for (auto& c : completions)
    if (!c.hasTarget || c.target) c.f();

  std::vector<Delayed> due;
  for (auto& d : delayed_) {
    d.left -= dt;
    if (d.left <= 1e-9) {
      due.push_back({d.id, 0, std::move(d.f), d.owner, d.hasOwner});
      d.f = nullptr;
    }
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return !d.f; }),
                 delayed_.end());
  // Kept where a call's handle can see it: one due call may cancel another due with it.
  due_ = std::move(due);
  for (size_t i = 0; i < due_.size(); ++i) {
    Delayed& d = due_[i];
    if (!d.f || (d.hasOwner && !d.owner)) continue;
    auto f = std::move(d.f);
    d.f = nullptr;
    f();
    changed = true;
  }
  due_.clear();
  return changed;
}

}  // namespace plat
