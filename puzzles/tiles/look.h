// The tiles' looks, shared by the components and the panel.
#pragma once

#include "platform/node.h"

namespace tiles {

inline constexpr plat::Color kFreeColour{1, 1, 1, 1};
// Blocked tiles are dimmed, not darkened: a board is mostly blocked tiles.
inline constexpr plat::Color kBlockedColour{0.58f, 0.58f, 0.62f, 1};
inline constexpr plat::Color kMarkColour{0, 1, 1, 1};
// The faces of a hinted pair: warm, far from the picked tiles' cyan.
inline constexpr plat::Color kHintColour{1, 0.78f, 0.25f, 1};
inline constexpr float kOpeningScale = 0.01f;  // tiles grow from here
inline constexpr float kPicturePixels = 48;    // the pictures' longer side, as drawn
inline constexpr double kTurnSeconds = 0.5;    // one tile's opening or leaving
inline constexpr float kTurnDegrees = 720;

// A tile's picture or background may be gone while its pair spins away.
inline void Paint(plat::Node* n, plat::Color c) {
  if (n) n->SetColor(c);
}

}  // namespace tiles
