// Random source: seeded once, from --seed or the clock.
#pragma once

#include <cstdint>
#include <random>

namespace plat {

class Random {
 public:
  explicit Random(uint64_t seed) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Uniform integer in [a, b), upper bound excluded; a when the range is empty.
  int Range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(gen_);
  }
  // Uniform float in [a, b], both ends included.
  float Range(float a, float b) {
    if (b <= a) return a;
    float t = static_cast<float>(gen_() - std::mt19937_64::min()) /
              static_cast<float>(std::mt19937_64::max() - std::mt19937_64::min());
    return a + (b - a) * t;
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace plat
