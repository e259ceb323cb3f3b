/*
 * Writes a node's visible properties and marks the scene dirty only when a value differs. The
 * setters go through Change, which compares before it stores; those for an image, text or button
 * first test that the node has one. Code that assigns the fields directly bypasses the mark.
 */
#include <utility>

#include "platform/node.h"
#include "platform/scene.h"

namespace plat {
namespace {
// Stores value into field; true when it changed.
template <class T>
bool Change(T& field, T value) {
  // Exact comparison: the smallest float step counts as a change, and NaN counts as one every
  // time.
  if (field == value) return false;
  field = std::move(value);
  return true;
}
}  // namespace

void Node::SetText(std::string value) {
  // Without a text the && stops before Change, so the empty optional is not dereferenced.
  if (text && Change(text->text, std::move(value))) scene_.MarkDirty();
}
void Node::SetFontSize(float size) {
  if (text && Change(text->fontSize, size)) scene_.MarkDirty();
}
void Node::SetTextColor(Color color) {
  if (text && Change(text->color, color)) scene_.MarkDirty();
}
void Node::SetSprite(const Sprite* sprite) {
  // Compares addresses: new contents behind the same sprite pointer mark nothing.
  if (image && Change(image->sprite, sprite)) scene_.MarkDirty();
}
void Node::SetColor(Color color) {
  if (image && Change(image->color, color)) scene_.MarkDirty();
}
void Node::SetImageEnabled(bool enabled) {
  if (image && Change(image->enabled, enabled)) scene_.MarkDirty();
}
void Node::SetAnchoredPosition(Vec2 position) {
  if (Change(rect.anchoredPosition, position)) scene_.MarkDirty();
}
void Node::SetSize(Vec2 size) {
  if (Change(rect.size, size)) scene_.MarkDirty();
}
void Node::SetLocalScale(Vec2 scale) {
  if (Change(rect.scale, scale)) scene_.MarkDirty();
}
void Node::SetRotation(float degrees) {
  if (Change(rect.rotation, degrees)) scene_.MarkDirty();
}
void Node::SetAlpha(float value) {
  if (Change(alpha, value)) scene_.MarkDirty();
}
void Node::SetInteractable(bool interactable) {
  if (button && Change(button->interactable, interactable)) scene_.MarkDirty();
}
void Node::SetButtonEnabled(bool enabled) {
  if (button && Change(button->enabled, enabled)) scene_.MarkDirty();
}

}  // namespace plat
