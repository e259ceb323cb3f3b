/*
 * Each builder adds a child to the parent, sets its rect, fills in the parts it needs and returns
 * the node for further setup. A button is an image node with a click handler, and its label is
 * text on that same node, not a child. Showing and hiding go through a handle, because the node
 * may be gone by then.
 */
#include "platform/ui.h"

namespace plat {

Node* AddImage(Node* parent, const std::string& name, const Sprite* sprite, Vec2 pos, Vec2 size,
               Color color) {
  Node* n = parent->AddChild(name);
  n->rect.anchoredPosition = pos;
  n->rect.size = size;
  n->image = Image{};
  n->image->sprite = sprite;
  n->image->color = color;
  return n;
}

Node* AddLabel(Node* parent, const std::string& name, const std::string& text, float fontSize,
               Vec2 pos, Vec2 size, Color color, bool bold) {
  Node* n = parent->AddChild(name);
  n->rect.anchoredPosition = pos;
  n->rect.size = size;
  n->text = Text{};
  n->text->text = text;
  n->text->fontSize = fontSize;
  n->text->color = color;
  n->text->bold = bold;
  return n;
}

Node* AddButton(Node* parent, const std::string& name, const Sprite* sprite, Vec2 pos, Vec2 size,
                std::function<void()> onClick, const std::string& label, float fontSize,
                Color labelColor) {
  Node* n = AddImage(parent, name, sprite, pos, size);
  n->button = Button{};
  n->button->onClick = std::move(onClick);
  // An empty label leaves the node without text, so code that later changes n->text must pass one,
  // if only a space.
  if (!label.empty()) {
    n->text = Text{};
    n->text->text = label;
    n->text->fontSize = fontSize;
    n->text->color = labelColor;
    n->text->outline = Color{0, 0, 0, 0.25f};
  }
  return n;
}

void SetShown(const NodeRef& n, bool shown) {
  if (Node* p = n.get()) p->SetActive(shown);
}

bool IsShown(const NodeRef& n) {
  return n && n->activeSelf();
}

Node* AddPanel(Node* parent, const std::string& name, Vec2 size, Vec2 pos) {
  Node* n = parent->AddChild(name);
  n->rect.size = size;
  n->rect.anchoredPosition = pos;
  return n;
}

}  // namespace plat
