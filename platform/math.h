// Small 2D math for the engine: vectors, colours and affine transforms.
#pragma once

#include <cmath>

namespace plat {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x, y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x, y -= o.y;
    return *this;
  }
  // Exact comparison: NaN never equals itself, and -0 equals 0.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
  // The zero vector stays zero instead of turning into NaN, so a caller can test the result's
  // length.
  Vec2 Normalized() const {
    float l = Length();
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
};

inline float Distance(Vec2 a, Vec2 b) {
  return (a - b).Length();
}
// Unsigned angle between two vectors in degrees, 0 to 180.
float AngleDegrees(Vec2 a, Vec2 b);
constexpr float kDegToRad = 0.017453292519943295f;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // Channels run from 0 to 255 and are not clamped: 51 becomes 0.2.
  static constexpr Color Rgba(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
};
inline constexpr Color kWhite{1, 1, 1, 1};
// White at zero alpha: a transparent black does not compare equal to it.
inline constexpr Color kClear{1, 1, 1, 0};

// Column-major 2x3 affine transform: p' = [a c; b d] p + [tx ty].
struct Affine {
  // The defaults are the identity. (a, b) is where the x axis goes, (c, d) where the y axis goes.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Trs(Vec2 t, float degrees, Vec2 s);
  // Applies o first, then this: a move by (10, 0) times a scale by 2 takes (1, 0) to (12, 0); the
  // other order gives (22, 0).
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, for directions and offsets.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine Inverse() const;
  // Column lengths, so never negative; mirroring shows only in the determinant that Flipped()
  // tests.
  Vec2 ScaleOf() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
  // Angle of the transformed x axis, so a scale of -1 on x alone reads as a half turn.
  float RotationDegrees() const { return std::atan2(b, a) / kDegToRad; }
  bool Flipped() const { return a * d - b * c < 0; }
};

// Axis-aligned rectangle: x, y is the lower-left corner in y-up spaces.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // Edges count as inside, so a point on the shared border of two rects is in both.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

}  // namespace plat
