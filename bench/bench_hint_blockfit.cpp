// The block-fitting step hint on boards mid-play: every way of having up to three pieces down
// (good places and places that block every cover alike) on each level. Prints the median and the
// 95th percentile over those boards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "puzzles/blockfit/rules.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

namespace {
using Placed = std::vector<std::vector<int>>;

blockfit::Board BoardOf(int level) {
  shell::LevelsInfo table;
  shell::LevelRecord r(level, table.GetLevelInfo(level - 1));
  return blockfit::ParseBoard(r.Int(1), r.Int(2), r.Text(3), r.Text(4));
}

// Every board with at most `most` pieces down, each on free visible cells.
std::vector<Placed> MidPlay(const blockfit::Board& b, size_t most) {
  std::vector<char> free(static_cast<size_t>(b.cells()), 0);
  for (int i : b.Visible()) free[static_cast<size_t>(i)] = 1;
  std::vector<Placed> out;
  Placed placed(b.shapes.size());
  std::function<void(size_t, size_t)> walk = [&](size_t from, size_t down) {
    out.push_back(placed);
    if (down == most) return;
    for (size_t k = from; k < b.shapes.size(); ++k)
      for (int a = 0; a < b.cells(); ++a) {
        auto cells = blockfit::WantedCells(a, b.shapes[k].others, b.ver, b.hor);
        if (!cells || !std::all_of(cells->begin(), cells->end(),
                                   [&](int i) { return free[static_cast<size_t>(i)] != 0; }))
          continue;
        for (int i : *cells) free[static_cast<size_t>(i)] = 0;
        placed[k] = *cells;
        walk(k + 1, down + 1);
        placed[k].clear();
        for (int i : *cells) free[static_cast<size_t>(i)] = 1;
      }
  };
  walk(0, 0);
  return out;
}

void BM_BlockfitHint(benchmark::State& state) {
  const blockfit::Board b = BoardOf(static_cast<int>(state.range(0)));
  const std::vector<Placed> boards = MidPlay(b, 3);
  std::vector<double> us;
  size_t k = 0, takeBack = 0;
  for (auto _ : state) {
    const Placed& p = boards[k++ % boards.size()];
    const auto t0 = std::chrono::steady_clock::now();
    const blockfit::FitHint h = blockfit::NextPiece(b, p);
    us.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    takeBack += h.what == blockfit::FitHint::What::kTakeBack;
    benchmark::DoNotOptimize(h);
  }
  std::sort(us.begin(), us.end());
  state.counters["boards"] = static_cast<double>(boards.size());
  state.counters["take_back"] = static_cast<double>(takeBack) / static_cast<double>(us.size());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p95_us"] = us[us.size() * 95 / 100];
}
BENCHMARK(BM_BlockfitHint)->Arg(18)->Arg(28)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
