// Brick-breaker rules as plain functions: the brick string, the aim, the brick colours and the
// ball-speed guard. Nothing here needs a scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bricks {

// Geometry of the field, in the coordinates of the ball container.
inline constexpr float kBottomY = -336;  // ball centres sit here on the bottom line
inline constexpr float kLaunchHalfWidth = 250;
inline constexpr float kFieldLeft = -344, kFieldRight = 344, kFieldTop = 600;  // inner wall faces
inline constexpr float kBallRadius = 15;
// The flattest aim the player may take, and so the flattest a ball may ever fly.
inline constexpr float kMaxAimDegrees = 80;
inline constexpr float kMinVerticalShare = 0.17364817f;  // cos(80 degrees)

// Balls a record may give a level (field 2); more would be built up front, one node each.
inline constexpr int kMaxBalls = 50;

// Power-up codes of the brick string.
inline constexpr int kCodeCol = -1, kCodeHor = -2, kCodePlus = -3;

struct BrickCell {
  int field = 0;  // index of the field in the brick string (1 for the first cell)
  int code = 0;   // 0 or more: a brick of that many hits; -1, -2, -3: a power-up
};

struct BrickLayout {
  int columns = 0;
  std::vector<BrickCell> cells;  // in grid order; codes below -3 are left out
  int bricks = 0;                // cells of one hit or more
};

// "5/0/16/..." -> 5 columns and the cells. Throws std::invalid_argument with a message naming
// the field when a field is not a whole number or the column count is below 1.
BrickLayout ParseBrickString(const std::string& lv);

// Angle in degrees (counter-clockwise positive) that turns `up` towards the pointer q seen from
// the ball b, or nothing when the aim is refused: q at or below b, or 80 degrees or more off up.
std::optional<float> AimAngle(plat::Vec2 b, plat::Vec2 q, plat::Vec2 up = {0, 1});

// Colour of a brick with `life` hits left: cool blue for few hits, through green and yellow, to
// hot red and magenta for many.
plat::Color BrickColor(int life);

// A ball's velocity brought back to `speed`, never flatter than kMinVerticalShare of it, so a
// ball cannot shuttle between the side walls forever. A stopped ball is sent down.
plat::Vec2 KeepFlying(plat::Vec2 v, float speed);

}  // namespace bricks
