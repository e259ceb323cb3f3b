// Input as the window hands it to a scene, for tests that drive a scene by hand.
#pragma once

#include <string>

#include "platform/scene.h"

namespace testkit {

inline plat::InputEvent PointerEvent(plat::PointerPhase phase, plat::Vec2 screen) {
  plat::InputEvent e;
  e.kind = plat::InputEvent::kPointer;
  e.phase = phase;
  e.screen = screen;
  return e;
}

// A key by the name the window gives it ("7", "keypad 7", "backspace", "escape").
inline plat::InputEvent KeyEvent(const std::string& key) {
  plat::InputEvent e;
  e.kind = plat::InputEvent::kKey;
  e.key = key;
  return e;
}

}  // namespace testkit
