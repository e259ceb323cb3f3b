// The tile step hint on boards mid-play: every layout dealt at random (pictures in pairs, as the
// game deals them), then played by random free pairs for a while, a hint asked at every step.
// Prints the median and the 95th percentile over those boards, by layout size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/random.h"
#include "puzzles/tiles/rules.h"

namespace {

// A deal of the layout, played by random free pairs; every board on the way, the first
// included, until no free pair is left.
std::vector<tiles::Dealt> Boards(const tiles::LayoutData& layout, uint64_t seed) {
  plat::PortableRandom random(seed);
  tiles::Dealt d = tiles::PairedAtRandom(tiles::LayoutStanding(layout), 12, random);
  std::vector<tiles::Dealt> out;
  for (;;) {
    out.push_back(d);
    std::vector<std::pair<tiles::TileAt, tiles::TileAt>> pairs;
    const auto free = tiles::FreeTiles(d.standing);
    auto picture = [&d](tiles::TileAt t) {
      return d.picture[static_cast<size_t>(t.first)][static_cast<size_t>(t.second)];
    };
    for (size_t i = 0; i < free.size(); ++i)
      for (size_t j = i + 1; j < free.size(); ++j)
        if (picture(free[i]) == picture(free[j])) pairs.push_back({free[i], free[j]});
    if (pairs.empty()) return out;
    const auto [a, b] = pairs[static_cast<size_t>(random.Range(0, static_cast<int>(pairs.size())))];
    d.standing.tile[static_cast<size_t>(a.first)][static_cast<size_t>(a.second)] = false;
    d.standing.tile[static_cast<size_t>(b.first)][static_cast<size_t>(b.second)] = false;
  }
}

// Layouts 1 + 30 g to 30 + 30 g: the catalogue's four groups, smallest first.
void BM_TilesHint(benchmark::State& state) {
  const int group = static_cast<int>(state.range(0));
  std::vector<tiles::Dealt> boards;
  for (int layout = 1 + 30 * group; layout <= 30 + 30 * group; ++layout)
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      auto b = Boards(tiles::Catalogue()[static_cast<size_t>(layout - 1)], seed);
      boards.insert(boards.end(), b.begin(), b.end());
    }
  std::vector<double> us;
  size_t k = 0;
  for (auto _ : state) {
    const tiles::Dealt& d = boards[k++ % boards.size()];
    const auto t0 = std::chrono::steady_clock::now();
    auto pair = tiles::ClearingPair(d);
    us.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(pair);
  }
  std::sort(us.begin(), us.end());
  state.counters["boards"] = static_cast<double>(boards.size());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p95_us"] = us[us.size() * 95 / 100];
  state.counters["max_us"] = us.back();
}
BENCHMARK(BM_TilesHint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
