// Nodes kept at an edge of the screen: where they land, what a touch reaches, and what a window
// taller than the canvas draws in the room above and below it.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/tests/support.h"
#include "platform/ui.h"

namespace {
using plat::Engine;
using plat::Node;
using plat::Rect;
using plat::ScreenEdge;
using plat::ScreenRoom;
using plat::Vec2;

// The node's rect in world units: lower-left corner and size (no node here turns).
Rect WorldRect(const Node& n) {
  Rect r = n.LocalRect();
  plat::Affine m = n.WorldMatrix();
  Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

TEST(ScreenRoom, NodesKeptAtAnEdgeFollowTheRoomAtThatEdge) {
  struct Case {
    const char* label;
    ScreenEdge edge;
    Vec2 pivot;
    ScreenRoom room;
    Rect expected;  // world rect of a 200x100 node placed at (10, 580)
  };
  const Case cases[] = {
      {"no edge ignores the room", ScreenEdge::kNone, {0.5f, 0.5f}, {70, 70}, {-90, 530, 200, 100}},
      {"top moves up by the top room",
       ScreenEdge::kTop,
       {0.5f, 0.5f},
       {70, 30},
       {-90, 600, 200, 100}},
      {"top without room stays", ScreenEdge::kTop, {0.5f, 0.5f}, {0, 0}, {-90, 530, 200, 100}},
      {"bottom moves down by the bottom room",
       ScreenEdge::kBottom,
       {0.5f, 0.5f},
       {70, 30},
       {-90, 500, 200, 100}},
      {"bottom with a corner pivot", ScreenEdge::kBottom, {0, 0}, {0, 45}, {10, 535, 200, 100}},
      {"fill grows over both rooms",
       ScreenEdge::kFill,
       {0.5f, 0.5f},
       {70, 30},
       {-90, 500, 200, 200}},
      {"fill with a corner pivot", ScreenEdge::kFill, {0, 1}, {10, 20}, {10, 460, 200, 130}},
  };
  for (const Case& c : cases) {
    plat::Scene scene;
    Node* n = scene.root()->AddChild("n");
    n->rect.anchoredPosition = {10, 580};
    n->rect.size = {200, 100};
    n->rect.pivot = c.pivot;
    n->rect.edge = c.edge;
    scene.SetRoom(c.room);
    Rect r = WorldRect(*n);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.label;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.label;
    EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.label;
    EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.label;
  }
}

TEST(ScreenRoom, AFilledVeilKeepsItsChildrenWhereTheCanvasPutsThem) {
  plat::Scene scene;
  Node* veil = plat::AddImage(scene.root(), "veil", nullptr, {0, 0}, {720, 1352});
  veil->rect.edge = ScreenEdge::kFill;
  Node* card = plat::AddImage(veil, "card", nullptr, {0, 20}, {600, 400});
  scene.SetRoom({100, 40});
  EXPECT_NEAR(card->WorldPosition().y, 20, 1e-3);
  EXPECT_NEAR(WorldRect(*veil).y, -676 - 40, 1e-3);
  EXPECT_NEAR(WorldRect(*veil).h, 1352 + 140, 1e-3);
}

TEST(ScreenRoom, AChangedRoomRedrawsAndTheSameRoomDoesNot) {
  plat::Scene scene;
  scene.TakeDirty();
  scene.SetRoom({0, 0});
  EXPECT_FALSE(scene.TakeDirty()) << "no room, as before";
  scene.SetRoom({12, 12});
  EXPECT_TRUE(scene.TakeDirty());
  scene.SetRoom({12, 12});
  EXPECT_FALSE(scene.TakeDirty());
}

// Touches in the room: a bar button taken there at its new place, a pop-up's veil taking a
// touch above the canvas so that the bar beneath it is not pressed.
TEST(ScreenRoom, TouchesInTheRoomReachWhatIsDrawnThere) {
  plat::Scene scene;
  scene.SetRoom({100, 100});
  int backs = 0, below = 0;
  Node* back =
      plat::AddButton(scene.root(), "back", nullptr, {-295, 580}, {110, 110}, [&] { ++backs; });
  back->rect.edge = ScreenEdge::kTop;
  Node* under =
      plat::AddButton(scene.root(), "under", nullptr, {0, -600}, {720, 100}, [&] { ++below; });
  under->rect.edge = ScreenEdge::kBottom;
  ptest::Tap(scene, {-295, 700});  // 60 above the canvas's top edge
  EXPECT_EQ(backs, 1) << "the button at the top of the screen";
  ptest::Tap(scene, {-295, 560});
  EXPECT_EQ(backs, 1) << "where the button sat on a 9:16 screen is empty now";
  ptest::Tap(scene, {0, -720});  // 80 below the canvas's bottom edge
  EXPECT_EQ(below, 1) << "the button at the bottom of the screen";

  Node* veil = plat::AddImage(scene.root(), "veil", nullptr, {0, 0}, {720, 1352},
                              plat::Color{0, 0, 0, 0.6f});
  veil->rect.edge = ScreenEdge::kFill;
  ptest::Tap(scene, {-295, 700});
  ptest::Tap(scene, {0, -720});
  EXPECT_EQ(backs, 1) << "the veil covers the room above the canvas";
  EXPECT_EQ(below, 1) << "and below it";
  EXPECT_EQ(scene.HitTest(plat::WorldToScreen({0, -720})), veil);
}

struct Rgba {
  int r, g, b;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgba PixelAt(Engine& engine, int x, int y) {
  int w = 0, h = 0;
  std::vector<uint32_t> px = engine.WindowPixels(w, h);
  uint32_t p = px.at(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x));
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
          static_cast<int>((p >> 8) & 255)};
}

void Frames(Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.RunOneFrame(plat::kFixedStep);
}

// A 540x1000 window: the canvas at scale 0.75 leaves 20 pixels above and below it, 26.7 canvas
// units of room. With the room in use a bar kept at the top is drawn from the window's first
// row, a strip kept at the bottom down to its last, the band colour between them and the
// canvas; a click on the window's top rows presses the bar's button; redrawing only the
// pressed button, or only the place of the bar taken away, leaves the pixels a whole frame
// gives.
TEST(ScreenRoom, ATallWindowDrawsTheBarsAtItsEdgesAndTakesTheirClicks) {
  const Rgba kBar{0, 200, 0}, kStrip{0, 0, 200}, kBand{200, 0, 0}, kLetterBox{12, 34, 44};
  struct Case {
    const char* label;
    bool useRoom;
    Rgba topRow, bottomRow, besideBar;
  };
  for (Case c : {Case{"room in use", true, kBar, kStrip, kBand},
                 Case{"no room: letter-box bars", false, kLetterBox, kLetterBox, kLetterBox}}) {
    plat::EngineConfig cfg = ptest::TestConfig();
    cfg.windowWidth = 540;
    cfg.windowHeight = 1000;
    auto started = Engine::Start(cfg);
    ASSERT_TRUE(started);
    Engine& engine = *started;
    plat::Scene& scene = engine.scene();
    int clicks = 0;
    // The bar's top edge on the canvas's top edge, narrower than the canvas.
    Node* bar =
        plat::AddButton(scene.root(), "bar", nullptr, {0, 600}, {600, 80}, [&] { ++clicks; });
    bar->image->color = plat::Color::Rgba(kBar.r, kBar.g, kBar.b);
    bar->rect.edge = ScreenEdge::kTop;
    Node* strip = plat::AddImage(scene.root(), "strip", nullptr, {0, -620}, {720, 40},
                                 plat::Color::Rgba(kStrip.r, kStrip.g, kStrip.b));
    strip->rect.edge = ScreenEdge::kBottom;
    if (c.useRoom) engine.UseScreenRoom(plat::Color::Rgba(kBand.r, kBand.g, kBand.b));
    Frames(engine, 2);
    EXPECT_EQ(PixelAt(engine, 270, 1), c.topRow) << c.label;
    EXPECT_EQ(PixelAt(engine, 270, 998), c.bottomRow) << c.label;
    EXPECT_EQ(PixelAt(engine, 5, 5), c.besideBar) << c.label;
    EXPECT_EQ(PixelAt(engine, 270, 500), (Rgba{22, 60, 74})) << c.label << ": the canvas's ground";

    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 270;
      e.button.y = 8;
      SDL_PushEvent(&e);
    }
    Frames(engine, 1);
    EXPECT_EQ(clicks, c.useRoom ? 1 : 0) << c.label;

    ptest::Down(scene, bar->WorldPosition());
    Frames(engine, 1);
    EXPECT_EQ(ptest::PixelsOffAFullRedraw(engine), 0) << c.label << ": a held button redrawn alone";
    bar->SetActive(false);
    Frames(engine, 1);
    EXPECT_EQ(ptest::PixelsOffAFullRedraw(engine), 0)
        << c.label << ": the bar gone, its place cleared";
  }
}

}  // namespace
