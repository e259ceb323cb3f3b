#include "platform/node.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace plat {

NodeRef::NodeRef(Node* n) : scene_(n ? &n->scene() : nullptr), id_(n ? n->id() : 0) {}

Node* NodeRef::get() const {
  return scene_ ? scene_->Lookup(id_) : nullptr;
}

void NodeRef::Gone() const {
  if (id_ == 0)
    std::fprintf(stderr, "NodeRef: an empty handle was used as a node\n");
  else
    std::fprintf(stderr, "NodeRef: the node (id %llu) is gone\n",
                 static_cast<unsigned long long>(id_));
  std::fflush(stderr);
  std::abort();
}

Node::Node(Scene& scene, std::string n) : name(std::move(n)), scene_(scene), id_(0) {
  scene_.Register(this);
}

Node::~Node() {
  scene_.Unregister(this);
  // Children first: their components may still look at this node while they go.
  while (!children_.empty()) children_.pop_back();
  components_.clear();
  body_.reset();
}

Node* Node::AddChild(std::string childName) {
  children_.push_back(std::make_unique<Node>(scene_, std::move(childName)));
  Node* c = children_.back().get();
  c->parent_ = this;
  scene_.MarkDirty();
  return c;
}

void Node::SetParent(Node* newParent) {
  if (!parent_ || !newParent || newParent == parent_) return;
  // Under itself or its own subtree the node would own itself and drop out of the tree.
  for (const Node* n = newParent; n; n = n->parent_)
    if (n == this) {
      Log("node: cannot move '" + Path() + "' under '" + newParent->Path() + "', its own subtree");
      return;
    }
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  sib.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  scene_.MarkDirty();
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int from = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  std::unique_ptr<Node> self = std::move(sib[static_cast<size_t>(from)]);
  sib.erase(sib.begin() + from);
  sib.insert(sib.begin() + index, std::move(self));
  scene_.MarkDirty();
}

Node* Node::Find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& c : at->children_)
      if (c->name == part) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

std::string Node::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

void Node::SetActive(bool active) {
  if (active_ != active) scene_.MarkDirty();
  active_ = active;
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_ || n->pendingDestroy_) return false;
  return true;
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
  c->node_ = this;
  components_.push_back(std::move(c));
}

Vec2 Node::RectCentreOffset() const {
  return {(0.5f - rect.pivot.x) * rect.size.x, (0.5f - rect.pivot.y) * rect.size.y};
}

Affine Node::LocalMatrix() const {
  Vec2 origin = parent_ ? parent_->RectCentreOffset() : Vec2{};
  if (rect.edge == ScreenEdge::kTop) origin.y += scene_.room().top;
  if (rect.edge == ScreenEdge::kBottom) origin.y -= scene_.room().bottom;
  return Affine::Trs(origin + rect.anchoredPosition, rect.rotation, rect.scale);
}

Affine Node::WorldMatrix() const {
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec2 Node::WorldPosition() const {
  Affine m = WorldMatrix();
  return {m.tx, m.ty};
}

void Node::SetWorldPosition(Vec2 world) {
  if (!parent_) {
    SetAnchoredPosition(world);
    return;
  }
  Vec2 local = parent_->WorldMatrix().Inverse().Apply(world);
  SetAnchoredPosition(local - parent_->RectCentreOffset());
}

Rect Node::LocalRect() const {
  Rect r{-rect.pivot.x * rect.size.x, -rect.pivot.y * rect.size.y, rect.size.x, rect.size.y};
  if (rect.edge == ScreenEdge::kFill) {
    // Only the node's own rect grows: its children stay where the canvas puts them.
    const ScreenRoom& room = scene_.room();
    r.y -= room.bottom;
    r.h += room.top + room.bottom;
  }
  return r;
}

}  // namespace plat
