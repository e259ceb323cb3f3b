#include "tests/support/game_fixture.h"

#include "platform/log.h"
#include "shell/build_game.h"

namespace testkit {
void GameFixture::Boot(uint64_t seed) {
  Shutdown();
  plat::SetLogSink([this](const std::string& l) { logLines.push_back(l); });
  engine = plat::Engine::Start(plat::HeadlessConfig(dataDir.path(), seed));
  ASSERT_TRUE(engine);
  game = shell::BuildGame(*engine, Options(), Kinds());
}

void GameFixture::Shutdown() {
  engine.reset();
  plat::SetLogSink(nullptr);
}

plat::Node* GameFixture::Find(const std::string& path) const {
  plat::Node* n = engine->scene().Find(path);
  EXPECT_NE(n, nullptr) << "no node " << path;
  return n;
}

bool GameFixture::Shown(const std::string& path) const {
  plat::Node* n = engine->scene().Find(path);
  return n && n->activeInHierarchy();
}

void GameFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->RunOneFrame(plat::kFixedStep);
}

void GameFixture::Wait(double seconds) {
  Frames(static_cast<int>(seconds * 60 + 0.5));
}

plat::Vec2 GameFixture::ScreenCentre(const plat::Node* n) const {
  plat::Rect r = n->LocalRect();
  return plat::WorldToScreen(n->WorldMatrix().Apply({r.x + r.w / 2, r.y + r.h / 2}));
}

void GameFixture::TapScreen(plat::Vec2 s) {
  QueuePointer(plat::PointerPhase::kDown, s);
  QueuePointer(plat::PointerPhase::kUp, s);
  Frames(1);
}

void GameFixture::QueuePointer(plat::PointerPhase phase, plat::Vec2 screen) {
  engine->scene().Queue(PointerEvent(phase, screen));
  lastPointer = screen;
}

void GameFixture::Pointer(plat::PointerPhase phase, plat::Vec2 screen) {
  QueuePointer(phase, screen);
  Frames(1);
}

void GameFixture::MoveTo(plat::Vec2 to, int steps) {
  const plat::Vec2 from = lastPointer;
  for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
}

void GameFixture::Drag(plat::Vec2 from, plat::Vec2 to, int steps) {
  Press(from);
  MoveTo(to, steps);
  Release(to);
}

void GameFixture::PressKey(const std::string& key) {
  engine->scene().Queue(KeyEvent(key));
  Frames(1);
}

void GameFixture::Tap(plat::Node* n) {
  ASSERT_NE(n, nullptr);
  engine->scene().Layout();
  TapScreen(ScreenCentre(n));
}

void GameFixture::OpenLevelByTaps(int level) {
  if (Shown("Canvas/Game/homeScene")) Tap("Canvas/Game/homeScene/startBt");
  if (Shown("Canvas/Game/gameScene")) Tap("Canvas/Game/backBt");
  Wait(3);  // fifty buttons, one every 0.05 s
  Tap("Canvas/Game/levelScene/LevelContain/level" + std::to_string(level));
  Frames(FadeFrames());
}

int GameFixture::FadeFrames() {
  return static_cast<int>(shell::kScreenFadeSeconds * 60 + 0.5);
}

void GameFixture::OpenLevel(int level, RatingPopUp rating) {
  game.gameControl->ShowGame(level - 1);
  if (rating == RatingPopUp::kHidden) Find("Canvas/Game/ratePop")->SetActive(false);
  Frames(1 + FadeFrames());
}

void GameFixture::ForEachSprite(
    const plat::Node* root, const std::function<void(const plat::Node&, const plat::Sprite&)>& f) {
  if (root->image && root->image->sprite) f(*root, *root->image->sprite);
  for (const auto& c : root->children()) ForEachSprite(c.get(), f);
}

int GameFixture::ExpectNoPlaceholderSprites(const plat::Node* root, const std::string& where) {
  int seen = 0;
  ForEachSprite(root, [&](const plat::Node& n, const plat::Sprite& s) {
    ++seen;
    engine->resources().Texture(s);  // a picture whose header reads may still fail to decode
    EXPECT_FALSE(s.placeholder()) << where << ": " << n.Path() << " shows " << s.path;
  });
  return seen;
}

}  // namespace testkit
