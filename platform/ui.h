// Small builders for the usual user-interface nodes, shared by every screen and puzzle.
#pragma once

#include <functional>
#include <string>

#include "platform/node.h"

namespace plat {

struct Sprite;

// A node with an image; sprite null gives a plain rectangle in `color`.
Node* AddImage(Node* parent, const std::string& name, const Sprite* sprite, Vec2 pos, Vec2 size,
               Color color = kWhite);
// A text label; it does not catch the pointer.
Node* AddLabel(Node* parent, const std::string& name, const std::string& text, float fontSize,
               Vec2 pos, Vec2 size, Color color = kWhite, bool bold = true);
// A button with an image and, when given, a label drawn on it.
Node* AddButton(Node* parent, const std::string& name, const Sprite* sprite, Vec2 pos, Vec2 size,
                std::function<void()> onClick, const std::string& label = "", float fontSize = 48,
                Color labelColor = kWhite);
// Show or hide through a handle; a node that is gone is left alone.
void SetShown(const NodeRef& n, bool shown);
// Shown by its own flag (its parents may still hide it).
bool IsShown(const NodeRef& n);

// An empty container covering its parent's rect.
Node* AddPanel(Node* parent, const std::string& name, Vec2 size = {720, 1280}, Vec2 pos = {});

}  // namespace plat
