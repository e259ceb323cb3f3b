// Random sources: Random, seeded once from --seed or the clock, for the game's play; PortableRandom
// for what must come out the same on every platform (generated puzzles, the daily puzzle).
#pragma once

#include <cstdint>
#include <random>
#include <utility>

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

// The same numbers for the same seed with any compiler and standard library: splitmix64, and
// ranges by rejection (no std:: distribution, whose output differs between libraries).
class PortableRandom {
 public:
  explicit PortableRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform integer in [a, b), upper bound excluded; a when the range is empty.
  int Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
      x = Next();
    } while (x >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(x % span));
  }
  // Fisher-Yates shuffle of any random-access range.
  template <class It>
  void Shuffle(It first, It last) {
    for (auto n = last - first; n > 1; --n) {
      auto j = Range(0, static_cast<int>(n));
      std::swap(first[n - 1], first[j]);
    }
  }

 private:
  uint64_t state_;
};

}  // namespace plat
