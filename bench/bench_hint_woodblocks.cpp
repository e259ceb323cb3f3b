// The wood blocks' step hint: a shortest solution searched from the board as it stands, on every
// level's opening and on every position its blocks can reach (most of them far from the start).
// Prints the median and the 95th percentile over those positions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <set>
#include <vector>

#include "puzzles/woodblocks/rules.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

namespace {
using woodblocks::Block;

// Every position reachable from the level's opening without playing past a win.
std::vector<std::vector<Block>> Positions(int level) {
  shell::LevelsInfo table;
  shell::LevelRecord record(level, table.GetLevelInfo(level - 1));
  std::vector<Block> start;
  for (int code : record.IntsFrom(3)) start.push_back(woodblocks::DecodeBlock(code));
  const plat::Vec2 target = woodblocks::ParseTarget(record.Text(2));
  std::set<std::vector<int>> seen;
  std::vector<std::vector<Block>> out;
  std::deque<std::vector<Block>> open{start};
  auto leads = [](const std::vector<Block>& b) {
    std::vector<int> l;
    for (const Block& x : b) l.push_back(x.lead());
    return l;
  };
  seen.insert(leads(start));
  while (!open.empty()) {
    std::vector<Block> b = open.front();
    open.pop_front();
    if (woodblocks::IsWon(b, target)) continue;
    out.push_back(b);
    for (size_t i = 0; i < b.size(); ++i) {
      const woodblocks::Limits lim = woodblocks::SlideLimits(b, i);
      for (int to = lim.lo; to <= lim.hi; ++to) {
        std::vector<Block> next = b;
        next[i].SetLead(to);
        if (seen.insert(leads(next)).second) open.push_back(next);
      }
    }
  }
  return out;
}

void BM_WoodHint(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  shell::LevelsInfo table;
  shell::LevelRecord record(level, table.GetLevelInfo(level - 1));
  const plat::Vec2 target = woodblocks::ParseTarget(record.Text(2));
  const std::vector<std::vector<Block>> boards = Positions(level);
  std::vector<double> us;
  size_t k = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto next = woodblocks::NextSlide(boards[k++ % boards.size()], target);
    benchmark::DoNotOptimize(next);
    us.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["positions"] = static_cast<double>(boards.size());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p95_us"] = us[us.size() * 95 / 100];
}
BENCHMARK(BM_WoodHint)->Arg(16)->Arg(26)->Arg(37)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
