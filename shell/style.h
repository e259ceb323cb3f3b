// The game's shared look: the colours every screen and puzzle panel writes with.
#pragma once

#include "platform/math.h"

namespace shell {

// Dark text on the light cards.
inline constexpr plat::Color kInk = plat::Color::Rgba(40, 52, 78);
// The soft shadow under white text on coloured ground.
inline constexpr plat::Color kTextShadow{0, 0, 0, 0.35f};

}  // namespace shell
