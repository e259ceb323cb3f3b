// The game's shared look: the colours every screen and puzzle panel writes with.
#pragma once

#include "platform/math.h"
#include "platform/renderer.h"

namespace shell {

// Dark text on the light cards.
inline constexpr plat::Color kInk = plat::Color::Rgba(40, 52, 78);
// The soft shadow under white text on coloured ground.
inline constexpr plat::Color kTextShadow{0, 0, 0, 0.35f};

// How the engine draws buttons that cannot be pressed or are held down, the bars beside the
// canvas and the canvas's ground.
inline constexpr plat::DrawStyle kDrawStyle{
    .disabledTint = 0.6f,
    .disabledAlpha = 0.8f,
    .pressedTint = 0.82f,
    .letterBox = plat::Color::Rgba(12, 34, 44),
    .ground = plat::Color::Rgba(22, 60, 74),
};

}  // namespace shell
