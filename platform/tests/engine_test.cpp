// The engine's frame loop, screenshots, window-to-canvas mapping and missing pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/tests/support.h"
#include "platform/ui.h"

namespace {
using plat::Engine;
using plat::Node;
using plat::Vec2;
using ptest::LogCapture;

void Frames(Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.RunOneFrame(plat::kFixedStep);
}

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// A PNG read back, in canvas pixels.
class Picture {
 public:
  explicit Picture(const std::string& file) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Picture() {
    if (s_) SDL_FreeSurface(s_);
  }
  Picture(const Picture&) = delete;
  bool ok() const { return s_ != nullptr; }
  int w() const { return s_->w; }
  int h() const { return s_->h; }
  Rgba At(int x, int y) const {
    auto* p = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba AtWorld(Vec2 w) const {
    Vec2 s = plat::WorldToScreen(w);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

 private:
  SDL_Surface* s_ = nullptr;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = Engine::Start(ptest::TestConfig());
    ASSERT_TRUE(engine);
  }
  plat::Scene& scene() { return engine->scene(); }
  std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, AStillSceneIsNotRedrawnAndATweenDrawsEveryFrame) {
  Node* box = plat::AddImage(scene().root(), "box", nullptr, {0, 0}, {100, 100});
  Frames(*engine, 3);
  uint64_t drawn = engine->drawn();
  EXPECT_GE(drawn, 1u);
  Frames(*engine, 60);
  EXPECT_EQ(engine->drawn(), drawn) << "a still screen is drawn once";
  EXPECT_EQ(engine->frames(), 63u);
  EXPECT_GT(engine->IdleFor(), 1e6) << "and the driver may sleep until an event comes";

  scene().tweens().Scale(box, {2, 2}, 0.5);
  EXPECT_LT(engine->IdleFor(), 0);
  for (int i = 1; i <= 30; ++i) {
    Frames(*engine, 1);
    EXPECT_EQ(engine->drawn(), drawn + i) << "frame " << i << " of the tween";
  }
  drawn = engine->drawn();
  Frames(*engine, 30);
  EXPECT_LE(engine->drawn(), drawn + 1) << "still again once the tween is over";

  // A direct edit that says so draws once.
  drawn = engine->drawn();
  box->image->color = plat::Color{1, 0, 0, 1};
  scene().MarkDirty();
  Frames(*engine, 10);
  EXPECT_EQ(engine->drawn(), drawn + 1);
}

TEST_F(EngineTest, LosingTheWindowPausesDrawingAndComingBackRedraws) {
  Node* box = plat::AddImage(scene().root(), "box", nullptr, {0, 0}, {100, 100});
  scene().tweens().Scale(box, {2, 2}, 2.0);
  Frames(*engine, 2);
  for (Uint8 away :
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = away;
    engine->HandleEvent(e);
    EXPECT_TRUE(engine->paused());
    uint64_t drawn = engine->drawn();
    Frames(*engine, 10);
    EXPECT_EQ(engine->drawn(), drawn) << "nothing is drawn while the window is away";
    EXPECT_GT(engine->IdleFor(), 1e6) << "and the driver sleeps until it comes back";
    // Something moved across the window or it was resized: one frame, nothing animated.
    float scale = box->rect.scale.x;
    for (Uint8 repaint : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
      e.window.event = repaint;
      engine->HandleEvent(e);
      Frames(*engine, 5);
      EXPECT_EQ(engine->drawn(), ++drawn) << "repainted once while away";
    }
    EXPECT_EQ(box->rect.scale.x, scale) << "the tween waits while the window is away";
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    engine->HandleEvent(e);
    EXPECT_FALSE(engine->paused());
    Frames(*engine, 1);
    EXPECT_EQ(engine->drawn(), drawn + 1);
  }
}

TEST_F(EngineTest, WaitingIsNotAnimating) {
  // A routine or a delayed call that only waits changes nothing on screen: no drawing until it
  // runs, and the driver is told how long it may sleep.
  Node* box = plat::AddImage(scene().root(), "box", nullptr, {0, 0}, {100, 100});
  Frames(*engine, 2);
  uint64_t drawn = engine->drawn();
  Node* label = plat::AddLabel(scene().root(), "label", "", 40, {0, 0}, {300, 60});
  Frames(*engine, 1);
  drawn = engine->drawn();
  scene().StartRoutine(label, [](Node* l) -> plat::Routine {
    co_await plat::WaitSeconds(0.5);
    l->text->text = "ready";
  }(label));
  scene().tweens().DelayedCall(0.25, [box] { box->image->color = plat::Color{1, 1, 0, 1}; });
  EXPECT_NEAR(engine->IdleFor(), 0.25, 1e-9);
  Frames(*engine, 14);
  EXPECT_EQ(engine->drawn(), drawn);
  Frames(*engine, 1);  // the delayed call
  EXPECT_EQ(engine->drawn(), drawn + 1);
  Frames(*engine, 14);
  EXPECT_EQ(engine->drawn(), drawn + 1);
  Frames(*engine, 1);  // the routine's resume
  EXPECT_EQ(engine->drawn(), drawn + 2);
  EXPECT_EQ(label->text->text, "ready");
  Frames(*engine, 20);
  EXPECT_EQ(engine->drawn(), drawn + 2);
}

TEST_F(EngineTest, AChangeThatShowsNothingDrawsNothing) {
  Node* label = plat::AddLabel(scene().root(), "label", "", 40, {0, 0}, {300, 60});
  Frames(*engine, 2);
  uint64_t drawn = engine->drawn();
  label->text->color = plat::Color{1, 0, 0, 1};  // an empty label: no pixel changes
  scene().MarkDirty();
  Frames(*engine, 1);
  EXPECT_EQ(engine->drawn(), drawn);
  label->text->text = "now";
  scene().MarkDirty();
  Frames(*engine, 1);
  EXPECT_EQ(engine->drawn(), drawn + 1);
}

// Whatever a frame redraws of the window, the window must end up as a full redraw would
// draw it: no stale pixels where something moved, shrank, turned, faded or went away.
TEST(EngineWindow, PartialRedrawsLeaveTheSamePixelsAsAFullRedraw) {
  plat::EngineConfig cfg = ptest::TestConfig();
  cfg.windowWidth = 540;  // letter-boxed and scaled, as a real window
  cfg.windowHeight = 1000;
  auto started = Engine::Start(cfg);
  ASSERT_TRUE(started);
  Engine& engine = *started;
  plat::Scene& scene = engine.scene();
  Node* root = scene.root();
  Node* back =
      plat::AddImage(root, "back", nullptr, {0, 0}, {700, 1200}, plat::Color{0.2f, 0.3f, 0.5f, 1});
  Node* mover =
      plat::AddImage(root, "mover", nullptr, {-200, 300}, {120, 120}, plat::Color{1, 0, 0, 1});
  Node* spinner =
      plat::AddImage(root, "spinner", nullptr, {150, -200}, {200, 60}, plat::Color{0, 1, 0, 1});
  Node* label = plat::AddLabel(root, "label", "one", 48, {0, 0}, {400, 80});
  label->text->outline = plat::Color{0, 0, 0, 0.5f};
  Node* button = plat::AddButton(
      root, "button", nullptr, {0, -450}, {300, 120}, [] {}, "Press");
  (void)back;
  auto compare = [&](const char* step) {
    int w = 0, h = 0;
    std::vector<uint32_t> partial = engine.WindowPixels(w, h);
    engine.ForceRedraw();
    engine.RunOneFrame(0);  // the same moment, drawn whole
    std::vector<uint32_t> full = engine.WindowPixels(w, h);
    ASSERT_FALSE(full.empty());
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < full.size(); ++i) {
      if (partial[i] == full[i]) continue;
      ++differing;
      for (int sh = 0; sh < 32; sh += 8)
        worst = std::max(worst, std::abs(static_cast<int>((partial[i] >> sh) & 255) -
                                         static_cast<int>((full[i] >> sh) & 255)));
    }
    EXPECT_EQ(differing, 0u) << "after " << step << ", worst channel difference " << worst;
  };
  Frames(engine, 2);
  scene.tweens().MoveLocal(mover, {200, 100}, 0.3);
  scene.tweens().RotateZ(spinner, 75, 0.3);
  Frames(engine, 9);
  compare("half a move and a turn");
  Frames(engine, 12);
  compare("the end of the move");
  label->text->text = "a longer label";
  scene.MarkDirty();
  Frames(engine, 1);
  compare("a longer text");
  label->text->text = "two";
  scene.MarkDirty();
  Frames(engine, 1);
  compare("a shorter text");
  ptest::Down(scene, button->WorldPosition());
  Frames(engine, 1);
  compare("a pressed button");
  ptest::Up(scene, button->WorldPosition());
  Frames(engine, 1);
  compare("a released button");
  mover->SetActive(false);
  Frames(engine, 1);
  compare("a hidden node");
  scene.tweens().AlphaTo(spinner, 0.2f, 0.2);
  Frames(engine, 6);
  compare("a fade");
  // The texts and the button were partial redraws; frames with a turning copy are not.
  EXPECT_GE(engine.partialDraws(), 4u);
}

// An assets folder holding the game's fonts; UI/ground, an opaque banded 90x160 picture that a
// test stretches over the canvas as a screen's background; UI/tile, a 37x47 picture whose
// colours and alpha vary across it, as a tile's face.
void WriteGroundAssets(const ptest::TempDir& dir) {
  std::filesystem::create_directories(dir / "UI");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 160; y += 8) {
    SDL_Rect band{0, y, 90, 8};
    SDL_FillRect(s, &band, SDL_MapRGB(s->format, 30, static_cast<Uint8>(y), 120));
  }
  ASSERT_EQ(IMG_SavePNG(s, (dir / "UI/ground.png").c_str()), 0);
  SDL_FreeSurface(s);
  SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, 37, 47, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(t, nullptr);
  for (int y = 0; y < 47; ++y)
    for (int x = 0; x < 37; ++x) {
      SDL_Rect px{x, y, 1, 1};
      auto a = static_cast<Uint8>(x < 3 || y > 43 ? 90 : 150 + 2 * y);
      SDL_FillRect(
          t, &px,
          SDL_MapRGBA(t->format, static_cast<Uint8>(7 * x), static_cast<Uint8>(5 * y), 200, a));
    }
  ASSERT_EQ(IMG_SavePNG(t, (dir / "UI/tile.png").c_str()), 0);
  SDL_FreeSurface(t);
  std::filesystem::copy(FIFTY_SOURCE_ASSETS "/Fonts", dir / "Fonts");
}

struct WindowShape {
  int w, h;
};
// The canvas's own size, and a letter-boxed window at scale 0.75.
constexpr WindowShape kWindowShapes[] = {{720, 1280}, {540, 1000}};

auto StartWithAssets(const ptest::TempDir& dir, WindowShape size) {
  plat::EngineConfig cfg = ptest::TestConfig();
  cfg.windowWidth = size.w;
  cfg.windowHeight = size.h;
  cfg.assetsDir = dir.path();
  return Engine::Start(cfg);
}

// Runs body once for each window shape, on a started engine whose assets hold one picture,
// "UI/ground".
template <class Body>
void ForEachWindowShape(Body body) {
  ptest::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(WriteGroundAssets(dir));
  for (WindowShape size : kWindowShapes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    auto started = StartWithAssets(dir, size);
    ASSERT_TRUE(started);
    body(*started, started->scene().root(), started->resources().GetSprite("UI/ground"), size);
  }
}

// A full redraw over an opaque background copies the copies that held still from a picture
// kept of them and plays the rest over it: the window must show what playing every copy shows,
// also where a moving copy lies under held ones, which then have to move with it.
TEST(EngineWindow, FullRedrawsFromTheHeldPictureMatchPlayingEveryCopy) {
  ForEachWindowShape([](Engine& engine, Node* root, const plat::Sprite* ground, WindowShape) {
    plat::Scene& scene = engine.scene();
    plat::AddImage(root, "back", ground, {0, 0}, {720, 1280}, plat::Color{1, 1, 1, 1});
    Node* pulser =
        plat::AddImage(root, "pulser", nullptr, {-150, 200}, {140, 140}, plat::Color{1, 0, 0, 1});
    for (int i = 0; i < 4; ++i)  // the first one overlaps the pulser
      plat::AddImage(root, "tile" + std::to_string(i), nullptr, {-100.f + 120 * i, 240}, {100, 100},
                     plat::Color{0, 0.8f, 0.3f, 0.6f});
    Node* label = plat::AddLabel(root, "label", "held", 48, {0, -300}, {400, 80});
    label->text->outline = plat::Color{0, 0, 0, 0.5f};
    auto compare = [&](const char* step) {
      int w = 0, h = 0;
      engine.ForceRedraw();
      engine.RunOneFrame(plat::kFixedStep);  // whatever tweens moves in this frame
      std::vector<uint32_t> held = engine.WindowPixels(w, h);
      engine.renderer().SetHolding(false);
      engine.ForceRedraw();
      engine.RunOneFrame(0);
      std::vector<uint32_t> played = engine.WindowPixels(w, h);
      engine.renderer().SetHolding(true);
      ASSERT_FALSE(played.empty());
      size_t differing = 0;
      for (size_t i = 0; i < played.size(); ++i) differing += held[i] != played[i];
      EXPECT_EQ(differing, 0u) << "after " << step;
    };
    Frames(engine, 3);
    compare("a still screen");
    uint64_t heldBefore = engine.renderer().heldDraws();
    scene.tweens().Scale(pulser, {1.4f, 1.4f}, 0.5);
    for (int i = 0; i < 4; ++i) {
      Frames(engine, 4);
      compare("a growing copy under a held one");
    }
    label->text->text = "changed";
    scene.MarkDirty();
    Frames(engine, 1);
    compare("a changed text");
    EXPECT_GT(engine.renderer().heldDraws(), heldBefore);
  });
}

// A pair's spin steps on every other frame: in the frames between, its copies stand still,
// but taking them into the held picture then would mean drawing that picture again at each
// step. The picture is drawn once, and every frame still shows what playing every copy shows.
TEST(EngineWindow, ACopyMovingOnEveryOtherFrameLeavesTheHeldPictureAlone) {
  ForEachWindowShape([](Engine& engine, Node* root, const plat::Sprite* ground, WindowShape) {
    plat::AddImage(root, "back", ground, {0, 0}, {720, 1280});
    for (int i = 0; i < 12; ++i)
      plat::AddImage(root, "tile" + std::to_string(i), nullptr,
                     {-300.f + 55 * i, 100.f - 20 * (i % 3)}, {80, 100},
                     plat::Color{0.1f * static_cast<float>(i), 0.8f, 0.3f, 0.7f});
    Node* spinner = plat::AddImage(root, "spinner", ground, {0, -300}, {120, 160});
    plat::Renderer& renderer = engine.renderer();
    Frames(engine, 3);
    const uint64_t rebuildsBefore = renderer.heldRebuilds();
    for (int frame = 0; frame < 24; ++frame) {
      if (frame % 2 == 0) spinner->rect.rotation += 15;
      engine.scene().MarkDirty();
      engine.ForceRedraw();
      engine.RunOneFrame(0);
      if (frame == 22 || frame == 23) {
        int w = 0, h = 0;
        std::vector<uint32_t> held = engine.WindowPixels(w, h);
        renderer.SetHolding(false);
        engine.ForceRedraw();
        engine.RunOneFrame(0);
        std::vector<uint32_t> played = engine.WindowPixels(w, h);
        renderer.SetHolding(true);
        ASSERT_EQ(held.size(), played.size());
        size_t differing = 0;
        for (size_t i = 0; i < held.size(); ++i) differing += held[i] != played[i];
        EXPECT_EQ(differing, 0u) << (frame == 22 ? "after a step" : "between two steps");
      }
    }
    // Once for the frames before the spin; the two comparisons turn holding off and on again.
    EXPECT_LE(renderer.heldRebuilds() - rebuildsBefore, 3u);
    EXPECT_GT(renderer.heldDraws(), 0u);
  });
}

// A veil of full alpha over the screen (an ad between two levels) hides what lies under it:
// nothing under it is drawn, and what moves there draws no frame. One that falls short of the
// screen by a pixel, leaves the room above the canvas open, or lets a little through, hides
// nothing. Every row also checks the pixels a player sees.
TEST(EngineWindow, AnOpaqueVeilHidesWhatIsUnderItOnlyWhereItCoversTheScreen) {
  const Rgba kBoard{200, 0, 0, 255}, kVeil{10, 12, 20, 255}, kCard{252, 250, 245, 255},
      kLetterBox{12, 34, 44, 255};
  struct Case {
    const char* label;
    WindowShape window;
    bool room;
    Vec2 veilSize;
    plat::ScreenEdge veilEdge;
    float veilAlpha;
    bool hides;
    Rgba topRow, rightColumn;  // at the window's middle column and its three-quarter row
  };
  const Case cases[] = {
      {"a veil over the whole screen",
       {720, 1280},
       false,
       {720, 1352},
       plat::ScreenEdge::kFill,
       1,
       true,
       kVeil,
       kVeil},
      {"letter-boxed at scale 0.75",
       {540, 1000},
       false,
       {720, 1352},
       plat::ScreenEdge::kFill,
       1,
       true,
       kLetterBox,
       kVeil},
      {"over the room above and below the canvas",
       {540, 1000},
       true,
       {720, 1352},
       plat::ScreenEdge::kFill,
       1,
       true,
       kVeil,
       kVeil},
      {"over the canvas but not its room",
       {540, 1000},
       true,
       {720, 1280},
       plat::ScreenEdge::kNone,
       1,
       false,
       kBoard,
       kVeil},
      {"a pixel short of the right edge",
       {720, 1280},
       false,
       {718, 1352},
       plat::ScreenEdge::kFill,
       1,
       false,
       kVeil,
       kBoard},
      {"not quite opaque",
       {720, 1280},
       false,
       {720, 1352},
       plat::ScreenEdge::kFill,
       0.99f,
       false,
       Rgba{},
       Rgba{}},
  };
  auto pixel = [](const std::vector<uint32_t>& px, int w, int x, int y) {
    uint32_t p = px.at(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x));
    return Rgba{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
                static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    plat::EngineConfig cfg = ptest::TestConfig();
    cfg.windowWidth = c.window.w;
    cfg.windowHeight = c.window.h;
    auto started = Engine::Start(cfg);
    ASSERT_TRUE(started);
    Engine& engine = *started;
    Node* root = engine.scene().root();
    auto colour = [](Rgba k, float a) {
      plat::Color c = plat::Color::Rgba(k.r, k.g, k.b);
      c.a = a;
      return c;
    };
    Node* board = plat::AddImage(root, "board", nullptr, {0, 0}, {720, 1280}, colour(kBoard, 1));
    board->rect.edge = plat::ScreenEdge::kFill;
    Node* tile =
        plat::AddImage(root, "tile", nullptr, {-250, 0}, {100, 100}, plat::Color{0, 0.8f, 0, 1});
    Node* veil =
        plat::AddImage(root, "veil", nullptr, {0, 0}, c.veilSize, colour(kVeil, c.veilAlpha));
    veil->rect.edge = c.veilEdge;
    plat::AddImage(root, "card", nullptr, {0, 0}, {300, 300}, colour(kCard, 1));
    if (c.room) engine.UseScreenRoom(plat::Color::Rgba(0, 0, 200));
    Frames(engine, 2);
    int w = 0, h = 0;
    std::vector<uint32_t> px = engine.WindowPixels(w, h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(pixel(px, w, w / 2, h / 2), kCard) << "the card over the veil";
    if (c.veilAlpha == 1) {
      EXPECT_EQ(pixel(px, w, w / 2, h * 3 / 4), kVeil);
      EXPECT_EQ(pixel(px, w, w / 2, 1), c.topRow) << "the top row";
      EXPECT_EQ(pixel(px, w, w - 1, h * 3 / 4), c.rightColumn) << "the right column";
    } else {
      EXPECT_NE(pixel(px, w, w / 2, h * 3 / 4), kVeil) << "the board shows through";
    }
    const uint64_t drawnBefore = engine.drawn();
    tile->SetAnchoredPosition({-240, 10});
    Frames(engine, 1);
    EXPECT_EQ(engine.drawn() > drawnBefore, !c.hides) << "a tile moved under the veil";
    EXPECT_EQ(ptest::PixelsOffAFullRedraw(engine), 0) << "after the tile moved";
  }
}

// The window's own blend of a translucent fill must give SDL's pixels exactly: every alpha over
// every channel value, for surfaces with and without alpha, against SDL's software renderer
// filling the same rows.
TEST(RendererBlend, AFillBlendedIntoPixelsMatchesSdlsOwnBlendForEveryAlphaAndValue) {
  struct Case {
    const char* label;
    Uint32 format;
    uint32_t colour;  // RGBA; the alpha is the row's
  };
  const Case cases[] = {
      {"a dark veil over XRGB", SDL_PIXELFORMAT_RGB888, 0x0A0C1400},
      {"a light card over XRGB", SDL_PIXELFORMAT_RGB888, 0xFCFAF500},
      {"white and black channels over XRGB", SDL_PIXELFORMAT_RGB888, 0xFF00FF00},
      {"a dark veil over ARGB", SDL_PIXELFORMAT_ARGB8888, 0x0A0C1400},
      {"mixed channels over ARGB", SDL_PIXELFORMAT_ARGB8888, 0x7F80FE00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Column x holds channel values x, 255 - x and 7x (mod 256), and alpha x.
    auto make = [&] {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, c.format);
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
          static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
              SDL_MapRGBA(s->format, static_cast<Uint8>(x), static_cast<Uint8>(255 - x),
                          static_cast<Uint8>(x * 7), static_cast<Uint8>(x));
      return s;
    };
    SDL_Surface* theirs = make();
    SDL_Surface* ours = make();
    ASSERT_TRUE(theirs && ours);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    for (int alpha = 0; alpha < 255; ++alpha) {  // row y takes alpha y
      // Starts and widths that leave a few pixels past the last group of four.
      SDL_Rect row{alpha % 3, alpha, 256 - alpha % 3 - alpha % 2, 1};
      SDL_SetRenderDrawColor(sdl, static_cast<Uint8>(c.colour >> 24),
                             static_cast<Uint8>(c.colour >> 16), static_cast<Uint8>(c.colour >> 8),
                             static_cast<Uint8>(alpha));
      SDL_RenderFillRect(sdl, &row);
      ASSERT_TRUE(plat::BlendFillSurface(ours, row, c.colour | static_cast<uint32_t>(alpha)));
    }
    SDL_RenderFlush(sdl);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        uint32_t a = static_cast<uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x];
        uint32_t b = static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x];
        if (a == b) continue;
        if (differing++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(differing, 0) << "first at value " << firstX << ", alpha " << firstY;
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
  }
  // Another layout of the channels is left to SDL.
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
  EXPECT_FALSE(plat::BlendFillSurface(other, SDL_Rect{0, 0, 4, 4}, 0x10203080));
  SDL_FreeSurface(other);
}

// In a software window a translucent veil is blended straight into the window's pixels: over
// the copies drawn before it (not under them), within the place a partial frame redraws, and
// to the pixels SDL gives drawing the same frame into a picture.
TEST(EngineWindow, ATranslucentVeilInTheWindowMatchesTheSameFrameDrawnByTheRenderer) {
  ptest::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(WriteGroundAssets(dir));
  auto started = StartWithAssets(dir, {720, 1280});
  ASSERT_TRUE(started);
  Engine& engine = *started;
  Node* root = engine.scene().root();
  plat::AddImage(root, "back", engine.resources().GetSprite("UI/ground"), {0, 0}, {720, 1280});
  Node* tile =
      plat::AddImage(root, "tile", nullptr, {-200, 100}, {160, 160}, plat::Color{0, 0.8f, 0.2f, 1});
  Node* veil = plat::AddImage(root, "veil", nullptr, {0, 0}, {720, 1352},
                              plat::Color{0.04f, 0.05f, 0.08f, 0.6f});
  veil->rect.edge = plat::ScreenEdge::kFill;
  plat::AddImage(root, "card", nullptr, {0, 0}, {400, 500}, plat::Color{0.99f, 0.98f, 0.96f, 0.7f});
  auto compare = [&](const char* step) {
    ptest::TempDir shots;
    const std::string file = shots / "frame.png";
    ASSERT_TRUE(engine.Screenshot(file));
    Picture drawn(file);
    ASSERT_TRUE(drawn.ok());
    int w = 0, h = 0;
    std::vector<uint32_t> px = engine.WindowPixels(w, h);
    ASSERT_EQ(w, drawn.w());
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t p = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        Rgba window{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
                    static_cast<int>((p >> 8) & 255), 255};
        Rgba picture = drawn.At(x, y);
        picture.a = 255;
        differing += !(window == picture);
      }
    EXPECT_EQ(differing, 0) << step;
  };
  Frames(engine, 2);
  compare("the veil over the whole window");
  const uint64_t partialBefore = engine.partialDraws();
  tile->SetAnchoredPosition({-180, 120});
  Frames(engine, 1);
  EXPECT_EQ(engine.partialDraws(), partialBefore + 1) << "the moved tile redrawn alone";
  compare("the veil over the tile's place alone");
  EXPECT_EQ(ptest::PixelsOffAFullRedraw(engine), 0);
}

// A board over an opaque picture (with another screen's picture hidden under it): copies taken
// out of the middle of the list, balls moving far apart, a picture growing among the tiles.
// Each such frame redraws only some places, and the window must match a full redraw.
TEST(EngineWindow, PartialRedrawsOfABoardMatchAFullRedraw) {
  ForEachWindowShape([](Engine& engine, Node* root, const plat::Sprite* ground, WindowShape) {
    plat::Scene& scene = engine.scene();
    plat::AddImage(root, "hidden", ground, {0, 0}, {720, 1280}, plat::Color{1, 0, 0, 1});
    plat::AddImage(root, "back", ground, {0, 0}, {720, 1280}, plat::Color{1, 1, 1, 1});
    std::vector<Node*> tiles;
    for (int i = 0; i < 12; ++i)  // overlapping, as stacked tiles do
      tiles.push_back(plat::AddImage(root, "tile" + std::to_string(i), nullptr,
                                     {-300.f + 50 * i, 100}, {80, 100},
                                     plat::Color{0.1f * i, 0.8f, 0.3f, 0.7f}));
    Node* pulser = plat::AddImage(root, "pulser", ground, {-100, 100}, {60, 60});
    std::vector<Node*> balls;
    for (int i = 0; i < 3; ++i)
      balls.push_back(plat::AddImage(root, "ball" + std::to_string(i), nullptr,
                                     {-250.f + 250 * i, -400.f + 300 * i}, {30, 30},
                                     plat::Color{1, 1, 0, 0.8f}));
    auto compare = [&](const char* step) {
      EXPECT_EQ(ptest::PixelsOffAFullRedraw(engine), 0) << "after " << step;
    };
    Frames(engine, 4);
    struct Step {
      const char* name;
      std::function<void()> change;
    };
    const Step steps[] = {
        {"two tiles taken out of the middle",
         [&] {
           tiles[4]->SetActive(false);
           tiles[7]->SetActive(false);
         }},
        {"balls moved far apart",
         [&] {
           for (Node* b : balls) b->SetAnchoredPosition(b->rect.anchoredPosition + Vec2{7, -5});
         }},
        {"a tile put back", [&] { tiles[4]->SetActive(true); }},
        {"a picture grown among the tiles",
         [&] {
           pulser->SetLocalScale({1.3f, 1.3f});
         }},
    };
    for (const Step& step : steps) {
      uint64_t partialBefore = engine.partialDraws();
      step.change();
      scene.MarkDirty();
      Frames(engine, 1);
      EXPECT_EQ(engine.partialDraws(), partialBefore + 1) << step.name;
      compare(step.name);
    }
  });
}

// A place redrawn again and again, as a picked tile's pulse or a tile spinning away, is drawn
// over a picture of the copies under its change, kept from the redraw before: the window must
// match a full redraw while the pulse steps, while copies above or below it change, and while
// the spinning tile shrinks within the place it had at its largest.
TEST(EngineWindow, RedrawsOverAPictureOfAPlaceMatchAFullRedraw) {
  ForEachWindowShape([](Engine& engine, Node* root, const plat::Sprite* ground, WindowShape) {
    plat::Scene& scene = engine.scene();
    const plat::Sprite* face = engine.resources().GetSprite("UI/tile");
    plat::AddImage(root, "back", ground, {0, 0}, {720, 1280});
    // Three layers of tiles at fractional places, each overlapping the ones beside and below.
    std::vector<Node*> tiles;
    for (int layer = 0; layer < 3; ++layer)
      for (int i = 0; i < 5; ++i)
        tiles.push_back(plat::AddImage(
            root, "tile" + std::to_string(layer) + std::to_string(i), face,
            {-170.3f + 73.5f * i + 21.7f * layer, 100.4f + 31.3f * layer}, {73.5f, 93.1f},
            layer == 2 ? plat::Color{1, 1, 1, 1} : plat::Color{0.58f, 0.58f, 0.62f, 1}));
    Node* box = plat::AddImage(root, "box", nullptr, {-30.6f, 140.2f}, {50.3f, 20.9f},
                               plat::Color{0.2f, 0.4f, 1, 0.5f});
    Node* pulsed = tiles[7];    // middle layer: tiles lie on it, one overlaps it
    Node* under = tiles[2];     // below it
    Node* above = tiles[12];    // on it
    Node* spinner = tiles[13];  // on top
    auto pulse = [&](float k) { pulsed->SetColor({1 - k, 1, 1, 1}); };
    struct Step {
      const char* name;
      bool spin;  // else the pulse
      std::function<void()> change;
    };
    const Step steps[] = {
        {"the pulse's first step", false, [&] { pulse(0.125f); }},
        {"the pulse's second step", false, [&] { pulse(0.25f); }},
        {"the pulse's third step", false, [&] { pulse(0.375f); }},
        {"the pulse's fourth step", false, [&] { pulse(0.4375f); }},
        {"a tile on the pulsed one tinted", false,
         [&] {
           above->SetColor({0, 1, 1, 1});
         }},
        {"the pulse stepping under it", false, [&] { pulse(0.5f); }},
        {"a tile under the pulsed one dimmed", false,
         [&] {
           under->SetColor({0.3f, 0.3f, 0.3f, 1});
         }},
        {"the pulse stepping over it", false, [&] { pulse(0.625f); }},
        {"a box over the pulse", false,
         [&] {
           box->SetColor({1, 0.4f, 0.2f, 0.6f});
         }},
        {"the pulse stepping back", false, [&] { pulse(0.5f); }},
        {"a spinning tile at its largest", true,
         [&] {
           spinner->SetRotation(30);
           spinner->SetLocalScale({1.08f, 1.08f});
         }},
        {"the spin again at its largest", true, [&] { spinner->SetRotation(60); }},
        {"the spin shrunk within its place", true,
         [&] {
           spinner->SetRotation(90);
           spinner->SetLocalScale({0.9f, 0.9f});
         }},
        {"the spin shrunk further", true,
         [&] {
           spinner->SetRotation(150);
           spinner->SetLocalScale({0.5f, 0.5f});
         }},
        {"the spin gone", true, [&] { spinner->SetActive(false); }},
    };
    Frames(engine, 4);
    uint64_t pictured[2] = {};  // frames of the pulse, of the spin, drawn over a picture
    for (const Step& step : steps) {
      const uint64_t partialBefore = engine.partialDraws();
      const uint64_t picturedBefore = engine.renderer().regionPictureDraws();
      step.change();
      scene.MarkDirty();
      Frames(engine, 1);
      pictured[step.spin] += engine.renderer().regionPictureDraws() - picturedBefore;
      EXPECT_EQ(engine.partialDraws(), partialBefore + 1) << step.name;
      EXPECT_EQ(ptest::PixelsOffAFullRedraw(engine), 0) << "after " << step.name;
    }
    // Pictures were drawn from at all: by the pulse from its third step on, and by the spin
    // within its first place.
    EXPECT_GE(pictured[0], 3u);
    EXPECT_GE(pictured[1], 1u);
  });
}

// A screen's background stretched over the canvas gets its scaled copy even when the art already
// on screen fills the room for copies (it makes way): scaled in every frame instead, it would
// turn every small change into a redraw of the whole window.
TEST(EngineWindow, AScreensBackgroundIsScaledOnceWhenSmallArtFillsTheRoomForCopies) {
  ForEachWindowShape([](Engine& engine, Node* root, const plat::Sprite* ground, WindowShape size) {
    Node* back = plat::AddImage(root, "back", ground, {0, 0}, {720, 1280});
    back->SetActive(false);
    // Sixteen sizes of one picture: more copies than there is room for, at either scale.
    for (int i = 0; i < 16; ++i)
      plat::AddImage(root, "art" + std::to_string(i), ground, {-200.f + 25 * i, 200.f - 25 * i},
                     {260.f + 4 * i, 360.f + 4 * i}, plat::Color{1, 1, 1, 0.9f});
    Node* box =
        plat::AddImage(root, "box", nullptr, {0, -450}, {100, 100}, plat::Color{1, 0, 0, 1});
    Frames(engine, 4);
    back->SetActive(true);
    Frames(engine, 1);
    // The background is scaled once it has held its size for two frames; then the art makes
    // way, where the copy stays within what a background may take first (not at 720x1280:
    // beside the held picture it would be two window-sized pictures). Whichever way a copy is
    // drawn, the window must match a full redraw.
    const bool backgroundFirst = size.w * size.h * 4 <= (3 << 20);
    const plat::Color colours[] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
    bool partialLast = false;
    for (plat::Color c : colours) {
      uint64_t partialBefore = engine.partialDraws();
      box->SetColor(c);
      Frames(engine, 1);
      partialLast = engine.partialDraws() == partialBefore + 1;
      EXPECT_EQ(ptest::PixelsOffAFullRedraw(engine), 0)
          << "box " << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_EQ(partialLast, backgroundFirst) << "a changed box redraws alone only over a copy";
  });
}

// The button tints and the colours round and under the canvas come from the game's style; the
// defaults are the colours it draws with until it sets a style of its own.
TEST(EngineWindow, TheDrawStyleTintsButtonsAndColoursTheGroundAndBars) {
  plat::EngineConfig cfg = ptest::TestConfig();
  cfg.windowWidth = 540;  // scale 0.75: bars of 20 pixels above and below the canvas
  cfg.windowHeight = 1000;
  auto started = Engine::Start(cfg);
  ASSERT_TRUE(started);
  Engine& engine = *started;
  plat::Scene& scene = engine.scene();
  Node* idle = plat::AddButton(scene.root(), "idle", nullptr, {-200, 0}, {100, 100}, [] {});
  Node* off = plat::AddButton(scene.root(), "off", nullptr, {0, 0}, {100, 100}, [] {});
  off->button->interactable = false;
  Node* held = plat::AddButton(scene.root(), "held", nullptr, {200, 0}, {100, 100}, [] {});
  ptest::Down(scene, held->WorldPosition());
  auto at = [&](Vec2 world) {
    int w = 0, h = 0;
    std::vector<uint32_t> px = engine.WindowPixels(w, h);
    Vec2 s = plat::WorldToScreen(world) * 0.75f + Vec2{0, 20};
    uint32_t p =
        px.at(static_cast<size_t>(s.y) * static_cast<size_t>(w) + static_cast<size_t>(s.x));
    return Rgba{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
                static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
  };
  auto bar = [&] {
    int w = 0, h = 0;
    uint32_t p = engine.WindowPixels(w, h).at(5 * static_cast<size_t>(w) + 270);
    return Rgba{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
                static_cast<int>((p >> 8) & 255), 255};
  };
  Frames(engine, 2);
  EXPECT_EQ(bar(), (Rgba{12, 34, 44, 255}));
  EXPECT_EQ(at({0, 300}), (Rgba{22, 60, 74, 255}));
  EXPECT_EQ(at(idle->WorldPosition()), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(at(held->WorldPosition()), (Rgba{209, 209, 209, 255}));  // 0.82
  // 0.6 at alpha 0.8 over the ground.
  Rgba dim = at(off->WorldPosition());
  EXPECT_NEAR(dim.r, 0.8 * 153 + 0.2 * 22, 2);
  EXPECT_NEAR(dim.b, 0.8 * 153 + 0.2 * 74, 2);

  plat::DrawStyle style;
  style.disabledTint = 0.5f;
  style.disabledAlpha = 1;
  style.pressedTint = 0.25f;
  style.letterBox = plat::Color::Rgba(200, 0, 0);
  style.ground = plat::Color::Rgba(0, 0, 90);
  uint64_t drawn = engine.drawn();
  engine.SetDrawStyle(style);
  Frames(engine, 1);
  EXPECT_EQ(engine.drawn(), drawn + 1) << "a new style is drawn at once, on a still screen too";
  EXPECT_EQ(bar(), (Rgba{200, 0, 0, 255}));
  EXPECT_EQ(at({0, 300}), (Rgba{0, 0, 90, 255}));
  EXPECT_EQ(at(idle->WorldPosition()), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(at(off->WorldPosition()), (Rgba{127, 127, 127, 255}));
  EXPECT_EQ(at(held->WorldPosition()), (Rgba{63, 63, 63, 255}));
}

TEST_F(EngineTest, InputDrawsAFrame) {
  plat::AddButton(scene().root(), "btn", nullptr, {0, 0}, {200, 100}, [] {});
  Frames(*engine, 2);
  uint64_t drawn = engine->drawn();
  ptest::Down(scene(), {0, 0});
  Frames(*engine, 1);
  EXPECT_EQ(engine->drawn(), drawn + 1);
  ptest::Up(scene(), {0, 0});
  Frames(*engine, 5);
  EXPECT_EQ(engine->drawn(), drawn + 2);
}

TEST_F(EngineTest, ScreenshotWritesTheCanvasAt720By1280WithYUp) {
  ptest::TempDir dir;
  // A red square at the centre, a green one high up, a blue one in the lower-left.
  plat::AddImage(scene().root(), "red", nullptr, {0, 0}, {100, 100}, plat::Color{1, 0, 0, 1});
  plat::AddImage(scene().root(), "green", nullptr, {0, 500}, {100, 100}, plat::Color{0, 1, 0, 1});
  plat::AddImage(scene().root(), "blue", nullptr, {-300, -580}, {100, 100},
                 plat::Color{0, 0, 1, 1});
  Node* hidden = plat::AddImage(scene().root(), "hidden", nullptr, {300, 0}, {100, 100},
                                plat::Color{1, 1, 0, 1});
  hidden->SetActive(false);
  Node* faded = plat::AddImage(scene().root(), "faded", nullptr, {-300, 0}, {100, 100},
                               plat::Color{1, 1, 1, 1});
  faded->alpha = 0.5f;
  std::string file = dir / "shot.png";
  ASSERT_TRUE(engine->Screenshot(file));
  Picture p(file);
  ASSERT_TRUE(p.ok()) << IMG_GetError();
  EXPECT_EQ(p.w(), 720);
  EXPECT_EQ(p.h(), 1280);
  EXPECT_EQ(p.At(360, 640), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(p.At(360, 140), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(p.AtWorld({-300, -580}), (Rgba{0, 0, 255, 255}));
  Rgba background = p.At(5, 5);
  EXPECT_EQ(p.AtWorld({300, 0}), background);
  Rgba half = p.AtWorld({-300, 0});
  EXPECT_GT(half.r, background.r + 60);
  EXPECT_LT(half.r, 200);
}

TEST_F(EngineTest, AScreenshotThatCannotBeWrittenFailsWithOneLine) {
  LogCapture logs;
  EXPECT_FALSE(engine->Screenshot("/nonexistent-folder/x/shot.png"));
  EXPECT_EQ(logs.lines.size(), 1u) << logs.All();
  Frames(*engine, 2);  // and the engine goes on
}

TEST_F(EngineTest, AMissingSpriteGivesAPlaceholderAndOneLogLine) {
  LogCapture logs;
  const plat::Sprite* s = engine->resources().GetSprite("Levels/none/nothing");
  const plat::Sprite* again = engine->resources().GetSprite("Levels/none/nothing");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s, again);
  EXPECT_TRUE(s->placeholder());
  EXPECT_NE(s->texture, nullptr) << "the placeholder is visible";
  EXPECT_EQ(logs.lines.size(), 1u) << logs.All();
  EXPECT_EQ(logs.Count("Levels/none/nothing"), 1);
  const plat::Sprite* other = engine->resources().GetSprite("Levels/none/other");
  EXPECT_TRUE(other->placeholder());
  EXPECT_EQ(logs.lines.size(), 2u);

  // It shows as loud checks, not as nothing.
  ptest::TempDir dir;
  plat::AddImage(scene().root(), "pic", s, {0, 0}, {256, 256});
  ASSERT_TRUE(engine->Screenshot(dir / "shot.png"));
  Picture p(dir / "shot.png");
  ASSERT_TRUE(p.ok());
  Rgba c = p.AtWorld({-120, 120});
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.g, 40);
  EXPECT_GT(c.b, 150);
}

TEST_F(EngineTest, AnExistingSpriteLoadsWithItsSize) {
  LogCapture logs;
  const plat::Sprite* key = engine->resources().GetSprite("UI/key");
  EXPECT_FALSE(key->placeholder());
  EXPECT_EQ(key->width(), 116);
  EXPECT_EQ(key->height(), 116);
  EXPECT_TRUE(engine->resources().Exists("UI/key"));
  EXPECT_FALSE(engine->resources().Exists("UI/nothing"));
  EXPECT_TRUE(logs.lines.empty()) << logs.All();
}

// Decoded pictures stay within the budget: what the frame drew stays whatever it costs, the
// others go least recently drawn first, and a released picture comes back when drawn again.
TEST_F(EngineTest, PicturesOverTheBudgetAreReleasedLeastRecentlyDrawnFirst) {
  plat::Resources& res = engine->resources();
  const size_t icon = 110 * 110 * 4;
  const plat::Sprite* back = res.GetSprite("UI/icon_back");
  const plat::Sprite* hint = res.GetSprite("UI/icon_hint");
  const plat::Sprite* mute = res.GetSprite("UI/icon_mute");
  Node* nodes[3];
  const plat::Sprite* sprites[3] = {back, hint, mute};
  for (int i = 0; i < 3; ++i)
    nodes[i] = plat::AddImage(scene().root(), "icon" + std::to_string(i), sprites[i],
                              {-200.f + 200.f * static_cast<float>(i), 0}, {110, 110});
  auto show = [&](std::initializer_list<int> on) {
    for (Node* n : nodes) n->SetActive(false);
    for (int i : on) nodes[i]->SetActive(true);
    scene().MarkDirty();
    Frames(*engine, 1);
  };

  res.SetPictureBudget(0);
  show({0, 1, 2});
  EXPECT_TRUE(back->decoded && hint->decoded && mute->decoded) << "what is on screen stays";
  EXPECT_EQ(res.decodedBytes(), 3 * icon);

  res.SetPictureBudget(2 * icon);
  show({0});  // back drawn last: hint and mute are as old as each other
  show({1});
  EXPECT_TRUE(back->decoded && hint->decoded);
  EXPECT_FALSE(mute->decoded) << "the least recently drawn goes first";
  EXPECT_EQ(mute->texture, nullptr);
  EXPECT_EQ(res.decodedBytes(), 2 * icon);
  res.SetPictureBudget(2 * icon);  // the peak counts from here
  show({2});
  EXPECT_FALSE(back->decoded) << "now back is the oldest";
  EXPECT_TRUE(hint->decoded && mute->decoded);
  EXPECT_EQ(res.decodedBytes(), 2 * icon);
  EXPECT_EQ(res.decodedPeak(), 2 * icon) << "room is made before a picture is decoded";

  // Drawn again, a released picture is decoded again and looks as before.
  ptest::TempDir dir;
  show({0});
  ASSERT_TRUE(engine->Screenshot(dir / "again.png"));
  EXPECT_TRUE(back->decoded);
  EXPECT_FALSE(back->placeholder());
  res.SetPictureBudget(16u << 20);
  show({0, 1, 2});
  ASSERT_TRUE(engine->Screenshot(dir / "kept.png"));
  Picture again(dir / "again.png"), kept(dir / "kept.png");
  ASSERT_TRUE(again.ok() && kept.ok());
  for (Vec2 at : {Vec2{-200, 0}, Vec2{-220, 20}, Vec2{-180, -30}})
    EXPECT_EQ(again.AtWorld(at), kept.AtWorld(at)) << at.x << "," << at.y;
}

// A picture may be a PNG or, when opaque, a JPEG under the same name; the size comes from the
// file's header either way, and anything else is a placeholder with a reason.
TEST_F(EngineTest, PicturesAreReadAsPngOrJpeg) {
  ptest::TempDir dir;
  std::filesystem::create_directories(dir / "UI");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 40, 255));
  ASSERT_EQ(IMG_SavePNG(s, (dir / "UI/flat.png").c_str()), 0);
  ASSERT_EQ(IMG_SaveJPG(s, (dir / "UI/photo.jpg").c_str(), 82), 0);
  ASSERT_EQ(IMG_SavePNG(s, (dir / "UI/both.png").c_str()), 0);
  SDL_FreeSurface(s);
  {
    std::ofstream bad(dir / "UI/bad.jpg", std::ios::binary);
    // A start marker and one application segment, then no frame header before the end.
    const char bytes[] =
        "\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xFF\xD9"
        "and nothing after the end marker";
    bad.write(bytes, sizeof bytes - 1);
  }
  {
    std::ofstream txt(dir / "UI/text.png");
    txt << "not a picture at all, just some words";
  }
  LogCapture logs;
  plat::Resources res(nullptr, dir.path());
  struct Case {
    const char* path;
    bool placeholder;
    const char* why;
  };
  for (const Case& c :
       {Case{"UI/flat", false, ""}, Case{"UI/photo", false, ""}, Case{"UI/both", false, ""},
        Case{"UI/bad", true, "frame header"}, Case{"UI/text", true, "not a PNG or JPEG"},
        Case{"UI/none", true, "no such file"}}) {
    const plat::Sprite* sp = res.GetSprite(c.path);
    EXPECT_EQ(res.Exists(c.path), std::string(c.why) != "no such file") << c.path;
    EXPECT_EQ(sp->placeholder(), c.placeholder) << c.path;
    if (!c.placeholder) {
      EXPECT_EQ(sp->width(), 40) << c.path;
      EXPECT_EQ(sp->height(), 24) << c.path;
    } else {
      EXPECT_EQ(logs.Count(c.why), 1) << c.path << ": " << logs.All();
    }
  }
}

// A renderer of its own, drawing into a small surface: Resources without an engine.
struct SoftwareCanvas {
  SoftwareCanvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SoftwareCanvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// Naming a picture opens nothing: a screen built but not yet shown costs no file reads. Its
// header is read on the first question about it, whichever comes first, and only once; a file
// put in place after the naming is the one read.
TEST_F(EngineTest, APictureFileIsReadWhenFirstAskedAbout) {
  ptest::TempDir dir;
  std::filesystem::create_directories(dir / "UI");
  auto save = [&](const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, (dir / ("UI/" + name + ".png")).c_str()), 0);
    SDL_FreeSurface(s);
  };
  SoftwareCanvas canvas;
  ASSERT_NE(canvas.renderer, nullptr);
  plat::Resources res(canvas.renderer, dir.path());
  struct Case {
    const char* label;
    const char* name;
    bool present;  // the file exists once the sprite has been named
    std::function<void(const plat::Sprite&)> ask;
  };
  for (const Case& c : {
           Case{"width first", "w", true, [](const plat::Sprite& s) { (void)s.width(); }},
           Case{"height first", "h", true, [](const plat::Sprite& s) { (void)s.height(); }},
           Case{"placeholder first", "p", true,
                [](const plat::Sprite& s) { (void)s.placeholder(); }},
           Case{"drawn first", "d", true, [&](const plat::Sprite& s) { res.Texture(s); }},
           Case{"missing, width first", "mw", false,
                [](const plat::Sprite& s) { (void)s.width(); }},
           Case{"missing, drawn first", "md", false,
                [&](const plat::Sprite& s) { res.Texture(s); }},
       }) {
    LogCapture logs;
    const plat::Sprite* sp = res.GetSprite(std::string("UI/") + c.name);
    EXPECT_TRUE(logs.lines.empty()) << c.label << ": named only: " << logs.All();
    if (c.present) save(c.name);
    c.ask(*sp);
    c.ask(*sp);
    EXPECT_EQ(sp->placeholder(), !c.present) << c.label;
    EXPECT_EQ(sp->width(), c.present ? 40 : 64) << c.label;
    EXPECT_EQ(sp->height(), c.present ? 24 : 64) << c.label;
    EXPECT_NE(res.Texture(*sp), nullptr) << c.label;
    EXPECT_EQ(logs.lines.size(), c.present ? 0u : 1u) << c.label << ": " << logs.All();
  }
}

// A hostile file may claim any size in its header; the game refuses what it would never draw
// before decoding a byte of it, and keeps what it does draw up to the edge.
TEST_F(EngineTest, PicturesLargerThanTheGameDrawsAreRefusedBeforeDecoding) {
  ptest::TempDir dir;
  std::filesystem::create_directories(dir / "UI");
  auto save = [&](const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, (dir / ("UI/" + name + ".png")).c_str()), 0);
    SDL_FreeSurface(s);
  };
  save("edge", plat::kMaxPictureSide, 2);
  save("wide", plat::kMaxPictureSide + 1, 2);
  save("tall", 2, plat::kMaxPictureSide + 1);
  {
    // A PNG signature and an IHDR claiming 60000x60000, then pixels that would never fit.
    std::ofstream huge(dir / "UI/huge.png", std::ios::binary);
    const unsigned char bytes[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                                   13,   'I',  'H', 'D', 'R',  0,    0,    0xEA, 0x60, 0, 0,
                                   0xEA, 0x60, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    huge.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  {
    // A JPEG whose frame header claims 60000x60000.
    std::ofstream huge(dir / "UI/hugejpg.jpg", std::ios::binary);
    const unsigned char bytes[] = {0xFF, 0xD8, 0xFF, 0xC0, 0,    11, 8,    0xEA, 0x60,
                                   0xEA, 0x60, 1,    1,    0x11, 0,  0xFF, 0xD9};
    huge.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  SoftwareCanvas canvas;
  ASSERT_NE(canvas.renderer, nullptr);
  LogCapture logs;
  plat::Resources res(canvas.renderer, dir.path());
  struct Case {
    const char* path;
    bool refused;
  };
  for (const Case& c : {Case{"UI/edge", false}, Case{"UI/wide", true}, Case{"UI/tall", true},
                        Case{"UI/huge", true}, Case{"UI/hugejpg", true}}) {
    int before = static_cast<int>(logs.lines.size());
    const plat::Sprite* sp = res.GetSprite(c.path);
    EXPECT_EQ(sp->placeholder(), c.refused) << c.path;
    EXPECT_NE(res.Texture(*sp), nullptr) << c.path << ": drawn as itself or as the placeholder";
    res.GetSprite(c.path);
    res.Texture(*sp);
    EXPECT_EQ(static_cast<int>(logs.lines.size()) - before, c.refused ? 1 : 0)
        << c.path << ": " << logs.All();
    if (c.refused) {
      EXPECT_EQ(logs.Count(std::string(c.path) + "'"), 1) << c.path << ": " << logs.All();
      EXPECT_EQ(sp->width(), 64) << c.path << ": the placeholder's size, not the claimed one";
    }
  }
  EXPECT_EQ(res.decodedBytes(), size_t{plat::kMaxPictureSide} * 2 * 4) << "only the edge decoded";
}

// Text that would make a texture wider than anything on screen is measured, not rendered.
TEST_F(EngineTest, TextIsKeptToWhatTheScreenCanShow) {
  LogCapture logs;
  plat::Resources& res = engine->resources();
  const plat::Resources::TextTexture* normal = res.GetText("Level 12", 40, true, 0);
  ASSERT_NE(normal, nullptr);
  EXPECT_LT(normal->width, 400);
  // A wrapped text is as wide as its wrap width: an unbounded one is bounded here.
  const plat::Resources::TextTexture* wrapped = res.GetText("two\nlines", 40, false, 100000);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->width, plat::kMaxPictureSide);
  EXPECT_EQ(res.GetText("far too big", plat::kMaxTextPixels + 1, false, 0), nullptr);
  EXPECT_EQ(res.GetText(std::string(2000, 'W'), 48, false, 0), nullptr);
  EXPECT_EQ(res.GetText(std::string(2000, 'W'), 48, false, 0), nullptr);
  EXPECT_EQ(logs.lines.size(), 1u) << "one line for all refused texts: " << logs.All();
}

// A font file far beyond any real font is not opened; text is then missing, said once.
TEST(ResourcesFonts, AnOversizedFontFileIsNotOpened) {
  ptest::TempDir dir;
  std::filesystem::create_directories(dir / "Fonts");
  std::filesystem::copy_file(std::string(FIFTY_SOURCE_ASSETS) + "/Fonts/DejaVuSans.ttf",
                             dir / "Fonts/DejaVuSans.ttf");
  std::filesystem::resize_file(dir / "Fonts/DejaVuSans.ttf", plat::kMaxFontBytes + 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  {
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    LogCapture logs;
    plat::Resources res(canvas.renderer, dir.path());
    EXPECT_EQ(res.GetText("hello", 20, false, 0), nullptr);
    EXPECT_EQ(res.GetText("again", 20, false, 0), nullptr);
    EXPECT_EQ(logs.Count("font"), 1) << logs.All();
    EXPECT_EQ(logs.Count("larger"), 1) << logs.All();
  }
  SDL_Quit();
}

// Texts of several sizes and both weights, asked for in turns, each come out as they do when
// nothing else was drawn before them: switching sizes leaves no size behind.
TEST_F(EngineTest, TextsOfMixedSizesEachKeepTheirOwnSize) {
  struct Case {
    const char* label;
    const char* text;
    int pixels;
    bool bold;
  };
  const Case cases[] = {
      {"small regular", "Moves 12", 20, false},     {"large bold", "Level 12", 64, true},
      {"large regular", "Level 12", 64, false},     {"small bold", "Moves 12", 20, true},
      {"small regular again", "Best 9", 20, false}, {"middle regular", "Best 9", 36, false},
  };
  plat::Resources& mixed = engine->resources();
  for (const Case& c : cases) {
    const plat::Resources::TextTexture* got = mixed.GetText(c.text, c.pixels, c.bold, 0);
    ASSERT_NE(got, nullptr) << c.label;
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    plat::Resources alone(canvas.renderer, engine->resources().dir());
    const plat::Resources::TextTexture* want = alone.GetText(c.text, c.pixels, c.bold, 0);
    ASSERT_NE(want, nullptr) << c.label;
    EXPECT_EQ(got->width, want->width) << c.label;
    EXPECT_EQ(got->height, want->height) << c.label;
  }
}

// Assets come from beside the game or the build that made it, never from whatever folder the
// game was started in: an ./assets there could be anything.
TEST(AssetsFolder, TheWorkingFolderIsNeverSearched) {
  ptest::TempDir work;
  std::filesystem::create_directories(work / "assets/UI");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SavePNG(s, (work / "assets/UI/key.png").c_str()), 0);
  SDL_FreeSurface(s);
  std::filesystem::create_directories(work / "bin");
  ptest::TempDir installed;
  std::filesystem::create_directories(installed / "bin");
  const std::filesystem::path assets =
      std::filesystem::path(installed / "bin") / FIFTY_ASSETS_FROM_BINARY;
  std::filesystem::create_directories(assets / "UI");

  std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(work.path());
  LogCapture logs;
  struct Case {
    const char* label;
    std::string binaryDir;
    std::string found;
  };
  for (const Case& c :
       {Case{"no binary folder", "", ""}, Case{"a binary with no assets", work / "bin", ""},
        Case{"an installed binary", installed / "bin",
             std::filesystem::weakly_canonical(assets)}}) {
    std::string dir = plat::FindAssetsDirBeside(c.binaryDir);
    EXPECT_EQ(dir, c.found) << c.label;
    plat::Resources res(nullptr, dir);
    EXPECT_TRUE(res.GetSprite("UI/key")->placeholder()) << c.label;
    EXPECT_FALSE(res.Exists("UI/key")) << c.label;
    if (dir.empty()) {
      EXPECT_EQ(res.AssetPath("UI/key.png"), "") << c.label << ": names no file at all";
    }
  }
  EXPECT_EQ(logs.Count("no assets folder found"), 2) << logs.All();
  std::filesystem::current_path(was);
}

TEST_F(EngineTest, MemorySettingsTouchNoFile) {
  EXPECT_TRUE(engine->settings().path().empty());
  engine->settings().Set("lv", 3);
  EXPECT_EQ(scene().services().settings->Get("lv"), 3);
  EXPECT_EQ(scene().services().resources, &engine->resources());
}

// Real SDL mouse events go through the window-to-canvas mapping to the button.
TEST(EngineWindow, MouseEventsReachTheButtonUnderThemInAnyWindowShape) {
  struct Case {
    int w, h;
    Vec2 windowPoint;  // where the button's centre lands in the window
  };
  // The button sits at canvas pixel (540, 320), i.e. world (180, 320).
  for (Case c : {Case{720, 1280, {540, 320}}, Case{540, 960, {405, 240}},
                 Case{1000, 1280, {680, 320}}, Case{720, 1480, {540, 420}}}) {
    plat::EngineConfig cfg = ptest::TestConfig();
    cfg.windowWidth = c.w;
    cfg.windowHeight = c.h;
    auto started = Engine::Start(cfg);
    ASSERT_TRUE(started);
    Engine& engine = *started;
    Vec2 canvas = engine.WindowToCanvas(c.windowPoint.x, c.windowPoint.y);
    EXPECT_NEAR(canvas.x, 540, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(canvas.y, 320, 1e-3) << c.w << "x" << c.h;
    int clicks = 0;
    plat::AddButton(engine.scene().root(), "btn", nullptr, {180, 320}, {60, 60}, [&] { ++clicks; });
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = 0;
      e.button.x = static_cast<int>(c.windowPoint.x);
      e.button.y = static_cast<int>(c.windowPoint.y);
      SDL_PushEvent(&e);
    }
    Frames(engine, 1);
    EXPECT_EQ(clicks, 1) << c.w << "x" << c.h;
  }
}

// A video driver that does not exist: no engine at all, and the reason in the error and the log.
TEST(EngineStartTest, ANoStartGivesNoEngineAndSaysWhy) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string kept = before ? before : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  plat::EngineConfig cfg = ptest::TestConfig();
  cfg.headless = false;  // the headless hint would name SDL's dummy driver
  LogCapture log;
  std::string error;
  std::unique_ptr<Engine> engine = Engine::Start(cfg, &error);
  if (before)
    setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(engine, nullptr);
  EXPECT_NE(error.find("SDL cannot start"), std::string::npos) << error;
  EXPECT_EQ(log.Count("engine: " + error), 1) << log.All();
}

}  // namespace
