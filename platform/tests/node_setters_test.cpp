#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/node.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace {
using plat::Node;

// Every setter marks the scene only when its value changes, and leaves a node without the
// part it sets alone.
TEST(NodeSetters, MarkForRedrawOnlyOnAChange) {
  plat::Sprite sprite;
  struct Case {
    const char* name;
    std::function<void(Node*)> set;         // sets a value other than the default
    std::function<bool(const Node*)> took;  // the value is in place
    bool needsPart;                         // image, text or button
  } cases[] = {
      {"text", [](Node* n) { n->SetText("7"); }, [](const Node* n) { return n->text->text == "7"; },
       true},
      {"font size", [](Node* n) { n->SetFontSize(12); },
       [](const Node* n) { return n->text->fontSize == 12; }, true},
      {"text colour", [](Node* n) { n->SetTextColor(plat::kClear); },
       [](const Node* n) { return n->text->color == plat::kClear; }, true},
      {"sprite", [&sprite](Node* n) { n->SetSprite(&sprite); },
       [&sprite](const Node* n) { return n->image->sprite == &sprite; }, true},
      {"colour", [](Node* n) { n->SetColor(plat::kClear); },
       [](const Node* n) { return n->image->color == plat::kClear; }, true},
      {"image enabled", [](Node* n) { n->SetImageEnabled(false); },
       [](const Node* n) { return !n->image->enabled; }, true},
      {"interactable", [](Node* n) { n->SetInteractable(false); },
       [](const Node* n) { return !n->button->interactable; }, true},
      {"button enabled", [](Node* n) { n->SetButtonEnabled(false); },
       [](const Node* n) { return !n->button->enabled; }, true},
      {"position",
       [](Node* n) {
         n->SetAnchoredPosition({3, 4});
       },
       [](const Node* n) {
         return n->rect.anchoredPosition == plat::Vec2{3, 4};
       },
       false},
      {"size",
       [](Node* n) {
         n->SetSize({5, 6});
       },
       [](const Node* n) {
         return n->rect.size == plat::Vec2{5, 6};
       },
       false},
      {"scale",
       [](Node* n) {
         n->SetLocalScale({2, 2});
       },
       [](const Node* n) {
         return n->rect.scale == plat::Vec2{2, 2};
       },
       false},
      {"rotation", [](Node* n) { n->SetRotation(90); },
       [](const Node* n) { return n->rect.rotation == 90; }, false},
      {"alpha", [](Node* n) { n->SetAlpha(0.5f); }, [](const Node* n) { return n->alpha == 0.5f; },
       false},
  };
  plat::Scene scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* full = scene.root()->AddChild("full");
    full->image.emplace();
    full->text.emplace();
    full->button.emplace();
    Node* bare = scene.root()->AddChild("bare");
    scene.TakeDirty();
    c.set(full);
    EXPECT_TRUE(scene.TakeDirty()) << c.name;
    EXPECT_TRUE(c.took(full)) << c.name;
    c.set(full);  // the same value again
    EXPECT_FALSE(scene.TakeDirty()) << c.name << " set twice";
    c.set(bare);
    EXPECT_EQ(scene.TakeDirty(), !c.needsPart) << c.name << " on a bare node";
    EXPECT_FALSE(bare->image || bare->text || bare->button) << c.name;
    scene.Destroy(full);
    scene.Destroy(bare);
  }
}

}  // namespace
