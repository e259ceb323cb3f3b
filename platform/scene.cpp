#include "platform/scene.h"

#include <algorithm>
#include <cmath>

namespace plat {

Scene::Scene() : root_(std::make_unique<Node>(*this, "Canvas")) {
  root_->rect.size = {kCanvasWidth, kCanvasHeight};
}

Scene::~Scene() {
  Teardown();
}

void Scene::Teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  for (auto& f : onTeardown) f();
  onTeardown.clear();
  routines_.Clear();
  tweens_.Clear();
  root_.reset();
}

void Scene::Register(Node* n) {
  n->id_ = nextId_++;
  registry_[n->id_] = n;
}

void Scene::Unregister(Node* n) {
  registry_.erase(n->id_);
}

Node* Scene::Lookup(uint64_t id) const {
  auto it = registry_.find(id);
  return it == registry_.end() ? nullptr : it->second;
}

Node* Scene::Find(std::string_view path) const {
  if (!root_) return nullptr;
  size_t slash = path.find('/');
  if (path.substr(0, slash) != root_->name) return nullptr;
  if (slash == std::string_view::npos) return root_.get();
  return root_->Find(path.substr(slash + 1));
}

void Scene::Destroy(Node* n) {
  if (!n || !n->parent_) return;
  routines_.StopAll(n);
  auto& sib = n->parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [n](auto& p) { return p.get() == n; });
  if (it == sib.end()) return;
  std::unique_ptr<Node> doomed = std::move(*it);
  sib.erase(it);
  dirty_ = true;
}

void Scene::DestroyAtEndOfFrame(Node* n) {
  if (!n || n->pendingDestroy_) return;
  n->pendingDestroy_ = true;
  destroyQueue_.push_back(NodeRef(n));
}

void Scene::FlushDestroyed() {
  auto queue = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (auto& r : queue)
    if (Node* n = r.get()) Destroy(n);
}

Rect LocalHitRect(const Node& n) {
  Rect r = n.LocalRect();
  if (n.minHitSize <= 0) return r;
  Affine world = n.WorldMatrix();
  float sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
  if (sx < 1e-6f || sy < 1e-6f) return r;
  float w = std::max(r.w, n.minHitSize / sx), h = std::max(r.h, n.minHitSize / sy);
  return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

namespace {
bool CatchesPointer(const Node& n) {
  if (n.image && n.image->enabled && n.image->raycastTarget) return true;
  return n.button.has_value() || n.pointer.any();
}

enum class Reach { kNone, kWidened, kPicture };

// Whether the point is on the node's picture, only in the area widened round it
// (Node::minHitSize), or neither; `distance` is from its centre, in canvas pixels.
Reach ReachOf(const Node& n, Vec2 screen, float* distance) {
  // A node shrunk to nothing (scale 0 on an axis) covers no point; its matrix has no inverse.
  Affine world = n.WorldMatrix();
  if (std::fabs(world.a * world.d - world.b * world.c) < 1e-12f) return Reach::kNone;
  Vec2 local = world.Inverse().Apply(ScreenToWorld(screen));
  Rect r = n.LocalRect();
  if (r.Contains(local)) return Reach::kPicture;
  if (n.minHitSize <= 0 || !LocalHitRect(n).Contains(local)) return Reach::kNone;
  float sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
  *distance = std::hypot((local.x - r.x - r.w / 2) * sx, (local.y - r.y - r.h / 2) * sy);
  return Reach::kWidened;
}

// In drawing order, so the last one found is drawn on top.
template <class Found>
void HitWalk(Node* n, Vec2 screen, Found&& found) {
  if (!n->activeSelf() || n->pendingDestroy() || !n->catchesPointer) return;
  float distance = 0;
  Reach reach = CatchesPointer(*n) ? ReachOf(*n, screen, &distance) : Reach::kNone;
  if (reach != Reach::kNone) found(n, reach, distance);
  for (auto& c : n->children()) HitWalk(c.get(), screen, found);
}

// What a touch at a point reaches, topmost first. Above the topmost ordinary node hit (one
// without a widened area), a widened node's own picture comes first, then the widened areas,
// nearest centre first; widened areas under an ordinary node (a pop-up's veil) reach nothing.
std::vector<Node*> Reached(Node* root, Vec2 screen) {
  struct Hit {
    Node* node;
    Reach reach;
    float distance;
  };
  std::vector<Hit> hits;
  HitWalk(root, screen, [&hits](Node* n, Reach r, float d) { hits.push_back({n, r, d}); });
  std::vector<Node*> pictures, rest;
  std::vector<Hit> widened;  // nearest first
  bool underOrdinary = false;
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    underOrdinary = underOrdinary || it->node->minHitSize <= 0;
    if (underOrdinary) {
      if (it->reach == Reach::kPicture) rest.push_back(it->node);
    } else if (it->reach == Reach::kPicture) {
      pictures.push_back(it->node);
    } else {
      auto at = widened.begin();
      while (at != widened.end() && at->distance <= it->distance) ++at;
      widened.insert(at, *it);
    }
  }
  for (const Hit& h : widened) pictures.push_back(h.node);
  pictures.insert(pictures.end(), rest.begin(), rest.end());
  return pictures;
}

bool Clickable(const Node* n) {
  return n->button && n->button->enabled && n->button->interactable && n->activeInHierarchy();
}
}  // namespace

Node* Scene::HitTest(Vec2 screen) const {
  if (!root_) return nullptr;
  std::vector<Node*> all = Reached(root_.get(), screen);
  return all.empty() ? nullptr : all.front();
}

std::vector<Node*> Scene::HitTestAll(Vec2 screen) const {
  return root_ ? Reached(root_.get(), screen) : std::vector<Node*>{};
}

void Scene::RouteInput(const InputEvent& e) {
  dirty_ = true;
  if (e.kind == InputEvent::kKey) {
    if (onKey) onKey(e.key);
    return;
  }
  pointer_ = e.screen;
  PointerEvent pe{e.screen, ScreenToWorld(e.screen)};
  switch (e.phase) {
    case PointerPhase::kDown: {
      Node* hit = HitTest(e.screen);
      // The press goes to the nearest node, from the hit one up, that handles it.
      Node* target = hit;
      while (target && !target->pointer.any() && !target->button) target = target->parent();
      pressed_ = NodeRef(target);
      pressedBtn_ = NodeRef(target && Clickable(target) ? target : nullptr);
      if (Node* b = pressedBtn_.get()) b->button->pressed = true;
      if (target && target->pointer.down) {
        auto f = target->pointer.down;
        f(pe);
      }
      break;
    }
    case PointerPhase::kMove:
      if (Node* t = pressed_.get(); t && t->pointer.drag) {
        auto f = t->pointer.drag;
        f(pe);
      }
      break;
    case PointerPhase::kUp: {
      if (Node* t = pressed_.get(); t && t->pointer.up) {
        auto f = t->pointer.up;
        f(pe);
      }
      if (Node* b = pressedBtn_.get()) {
        b->button->pressed = false;
        Node* hit = HitTest(e.screen);
        while (hit && hit != b && !hit->pointer.any() && !hit->button) hit = hit->parent();
        if (hit == b && Clickable(b) && b->button->onClick) {
          auto f = b->button->onClick;
          f();
        }
      }
      pressed_ = {};
      pressedBtn_ = {};
      break;
    }
  }
}

void Scene::Layout() {
  std::vector<Node*> stack{root_.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->activeSelf()) continue;
    if (n->grid) {
      const GridLayout& g = *n->grid;
      std::vector<Node*> kids;
      for (auto& c : n->children())
        if (c->activeSelf()) kids.push_back(c.get());
      int cols =
          std::max(1, g.fullWidth ? g.columns : std::min(g.columns, static_cast<int>(kids.size())));
      int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
      float w = cols * g.cellSize.x + (cols - 1) * g.spacing.x;
      float top = n->rect.size.y / 2;
      (void)rows;
      for (size_t i = 0; i < kids.size(); ++i) {
        int row = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
        bool right = g.startCorner == Corner::kUpperRight || g.startCorner == Corner::kLowerRight;
        bool lower = g.startCorner == Corner::kLowerLeft || g.startCorner == Corner::kLowerRight;
        float x = -w / 2 + col * (g.cellSize.x + g.spacing.x) + g.cellSize.x / 2;
        float y = top - row * (g.cellSize.y + g.spacing.y) - g.cellSize.y / 2;
        if (right) x = -x;
        if (lower) y = -y;
        Node* k = kids[i];
        if (g.resizeChildren) k->rect.size = g.cellSize;
        k->rect.anchoredPosition = {x + (k->rect.pivot.x - 0.5f) * k->rect.size.x,
                                    y + (k->rect.pivot.y - 0.5f) * k->rect.size.y};
      }
    }
    for (auto& c : n->children()) stack.push_back(c.get());
  }
}

bool Scene::Animating() const {
  return !input_.empty() || !tweens_.empty() || !routines_.empty() || physics_.Awake() ||
         !destroyQueue_.empty();
}

double Scene::NextWake() const {
  if (!input_.empty() || physics_.Awake() || !destroyQueue_.empty()) return -1;
  double r = routines_.NextWake(time_);
  double t = tweens_.NextWake();
  if (r < 0 || t < 0) return -1;
  return std::min(r - time_, t);
}

void Scene::Advance(double dt) {
  // Waiting routines and delayed calls change nothing on screen: only what moves or runs
  // makes the frame worth drawing.
  bool busy = !input_.empty() || physics_.Awake();
  // 1. input
  auto events = std::move(input_);
  input_.clear();
  for (auto& e : events) RouteInput(e);
  // 2. physics in fixed steps
  if (physics_.bodyCount() > 0) {
    physicsAccumulator_ += dt;
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= kFixedStep && steps < 8) {
      physics_.Step(static_cast<float>(kFixedStep));
      physicsAccumulator_ -= kFixedStep;
      ++steps;
    }
    if (steps == 8) physicsAccumulator_ = 0;
  }
  // 3. routines
  time_ += dt;
  ++frame_;
  bool ran = routines_.Update(time_, frame_);
  // 4. tweens and delayed calls
  bool moved = tweens_.Update(dt);
  // 5. end-of-frame destruction
  FlushDestroyed();
  // 6. layout (drawing is the engine's)
  Layout();
  if (busy || ran || moved) dirty_ = true;
}

}  // namespace plat
