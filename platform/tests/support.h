// Small helpers shared by the engine's unit tests: a scene driven frame by frame, pointer
// events in world coordinates, captured log lines and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "tests/support/input_events.h"
#include "tests/support/temp_dir.h"

namespace ptest {

// Collects every log line while it lives.
class LogCapture {
 public:
  LogCapture() {
    old_ = plat::SetLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~LogCapture() { plat::SetLogSink(std::move(old_)); }
  LogCapture(const LogCapture&) = delete;
  int Count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::string All() const {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
  }
  std::vector<std::string> lines;

 private:
  plat::LogSink old_;
};

using testkit::TempDir;

// A test-name-safe form of a description: "A and B" -> "A_and_B".
inline std::string Slug(const std::string& s) {
  std::string out;
  for (char c : s) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}
inline std::string Millis(double seconds) {
  return "ms_" + std::to_string(static_cast<int>(seconds * 1000));
}

// Frames at exactly 60 a second, as the automation clock runs them.
inline void Frames(plat::Scene& s, int n) {
  for (int i = 0; i < n; ++i) s.Advance(plat::kFixedStep);
}

inline void Pointer(plat::Scene& s, plat::PointerPhase phase, plat::Vec2 world) {
  s.Queue(testkit::PointerEvent(phase, plat::WorldToScreen(world)));
}
inline void Down(plat::Scene& s, plat::Vec2 w) {
  Pointer(s, plat::PointerPhase::kDown, w);
}
inline void Move(plat::Scene& s, plat::Vec2 w) {
  Pointer(s, plat::PointerPhase::kMove, w);
}
inline void Up(plat::Scene& s, plat::Vec2 w) {
  Pointer(s, plat::PointerPhase::kUp, w);
}
// Down and up at one point, then one frame (as the automation's "tap").
inline void Tap(plat::Scene& s, plat::Vec2 w) {
  Down(s, w);
  Up(s, w);
  Frames(s, 1);
}

// How many window pixels the frame on screen (a partial redraw, maybe) has other than a whole
// redraw of the same moment; -1 when the window cannot be read.
inline long PixelsOffAFullRedraw(plat::Engine& engine) {
  int w = 0, h = 0;
  std::vector<uint32_t> partial = engine.WindowPixels(w, h);
  engine.ForceRedraw();
  engine.RunOneFrame(0);
  std::vector<uint32_t> full = engine.WindowPixels(w, h);
  if (full.empty() || full.size() != partial.size()) return -1;
  long differing = 0;
  for (size_t i = 0; i < full.size(); ++i) differing += partial[i] != full[i];
  return differing;
}

// A headless engine with in-memory settings and no sound device.
inline plat::EngineConfig TestConfig() {
  return plat::HeadlessConfig();
}

// A child of parent at pos, size large, with a box collider that fills it; on a body first when
// one is given.
inline plat::Node* BoxNode(plat::Scene& s, plat::Node* parent, const std::string& name,
                           plat::Vec2 pos, plat::Vec2 size, plat::ColliderDef def = {},
                           const plat::BodyDef* body = nullptr) {
  plat::Node* n = parent->AddChild(name);
  n->rect.anchoredPosition = pos;
  n->rect.size = size;
  if (body) s.physics().AddBody(n, *body);
  def.shape = plat::ShapeKind::kBox;
  def.size = size;
  s.physics().AddCollider(n, def);
  return n;
}

}  // namespace ptest
