#include "tests/support/game_fixture.h"

#include <random>

#include "platform/log.h"
#include "shell/build_game.h"

namespace testkit {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  fs::path p =
      fs::temp_directory_path() / ("fifty-test-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(p);
  path_ = p.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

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
  plat::InputEvent e;
  e.phase = plat::PointerPhase::kDown;
  e.screen = s;
  engine->scene().Queue(e);
  e.phase = plat::PointerPhase::kUp;
  engine->scene().Queue(e);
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
}

}  // namespace testkit
