/*
 * Turns a brick string into grid cells, a pointer position into an aim angle, a life count into a
 * colour and a velocity into one the game allows. The functions keep no state and do not call one
 * another. A bad string is reported by an exception, a refused aim by an empty result.
 */
#include "puzzles/bricks/rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "shell/level_record.h"

namespace bricks {

BrickLayout ParseBrickString(const std::string& lv) {
  std::vector<std::string> fields = shell::Split(lv, '/');
  auto number = [&](size_t i) {
    try {
      return shell::ParseInt(fields[i]);
    } catch (const std::invalid_argument&) {
      throw std::invalid_argument("field " + std::to_string(i) + " \"" + fields[i] +
                                  "\" is not a whole number");
    }
  };
  BrickLayout out;
  out.columns = number(0);
  if (out.columns < 1)
    throw std::invalid_argument("field 0: the column count " + std::to_string(out.columns) +
                                " is below 1");
  for (size_t i = 1; i < fields.size(); ++i) {
    int a = number(i);
    // A skipped field still uses up its index: in "3/1/-4/2" the 2 has field 3 but is second in
    // cells.
    if (a < kCodePlus) continue;  // no cell at all: the next one takes its place
    out.cells.push_back({static_cast<int>(i), a});
    if (a >= 1) ++out.bricks;
  }
  return out;
}

std::optional<float> AimAngle(plat::Vec2 b, plat::Vec2 q, plat::Vec2 up) {
  if (q.y <= b.y) return std::nullopt;
  float theta = plat::AngleDegrees(up, q - b);
  // The side decides the sign: seen from a ball at (0, 0), a pointer at (100, 100) gives -45.
  if (q.x > b.x) theta = -theta;
  if (std::fabs(theta) >= kMaxAimDegrees) return std::nullopt;
  return theta;
}

plat::Color BrickColor(int life) {
  // Stops along the heat scale; lives of 30 and more take the hottest.
  struct Stop {
    int life;
    plat::Color c;
  };
  static constexpr std::array<Stop, 6> kStops{{
      {1, plat::Color::Rgba(72, 140, 255)},
      {7, plat::Color::Rgba(40, 200, 230)},
      {13, plat::Color::Rgba(90, 210, 90)},
      {19, plat::Color::Rgba(250, 210, 50)},
      {24, plat::Color::Rgba(255, 120, 50)},
      {30, plat::Color::Rgba(230, 50, 130)},
  }};
  int l = std::clamp(life, kStops.front().life, kStops.back().life);
  for (size_t i = 1; i < kStops.size(); ++i) {
    if (l > kStops[i].life) continue;
    const Stop &a = kStops[i - 1], &z = kStops[i];
    // Life 10 lies halfway from 7 to 13, so t is 0.5 and the colour about (65, 205, 160).
    float t = static_cast<float>(l - a.life) / static_cast<float>(z.life - a.life);
    return {a.c.r + (z.c.r - a.c.r) * t, a.c.g + (z.c.g - a.c.g) * t, a.c.b + (z.c.b - a.c.b) * t,
            1};
  }
  return kStops.back().c;
}

plat::Vec2 KeepFlying(plat::Vec2 v, float speed) {
  if (speed <= 0) return {};
  float len = v.Length();
  // Dividing by a length this close to zero would give no usable direction.
  if (len < 1e-3f) return {0, -speed};
  plat::Vec2 d = v / len;
  if (std::fabs(d.y) < kMinVerticalShare) {
    // At speed 900, (900, 10) has a vertical share of about 0.011; raised to 0.174, it becomes
    // roughly (886, 156).
    float vy = d.y < 0 ? -kMinVerticalShare : kMinVerticalShare;
    if (d.y == 0) vy = -kMinVerticalShare;  // level flight: head for the bottom
    float vx = std::sqrt(1 - vy * vy);
    d = {d.x < 0 ? -vx : vx, vy};
  }
  return d * speed;
}

}  // namespace bricks
