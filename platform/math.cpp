/*
 * Measures angles and builds and inverts affine transforms; degenerate input gives zeros instead
 * of a division by zero.
 */
#include "platform/math.h"

#include <algorithm>

namespace plat {

float AngleDegrees(Vec2 a, Vec2 b) {
  float la = a.Length(), lb = b.Length();
  if (la == 0 || lb == 0) return 0;
  // Rounding can push the cosine slightly past 1, where acos gives NaN.
  float c = std::clamp(a.Dot(b) / (la * lb), -1.f, 1.f);
  return std::acos(c) / kDegToRad;
}

Affine Affine::Trs(Vec2 t, float degrees, Vec2 s) {
  float r = degrees * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  // Scales first, then rotates, then translates.
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine Affine::Inverse() const {
  float det = a * d - b * c;
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace plat
