// The wood blocks' step hint: a shortest solution searched from the board as it stands, on every
// level's opening and on every position its blocks can reach (most of them far from the start),
// and on generated puzzles of every grade, from their start and after random slides away from it.
// Prints the median and the 95th percentile over those positions. Budget: 50 ms at the 95th
// percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/step_timings.h"
#include "puzzles/woodblocks/generator.h"
#include "puzzles/woodblocks/rules.h"
#include "puzzles/woodblocks/tests/made_worse.h"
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

struct Position {
  std::vector<Block> blocks;
  plat::Vec2 target;
};

// Every puzzle the generator may give at the grade (its catalogue's entries of that grade, as
// they open unflipped), each moved by `slides` random slides (none that wins): a player
// wandering away from the start.
std::vector<Position> GeneratedPositions(int grade, int slides) {
  const plat::Vec2 target{woodblocks::kExitLead, woodblocks::kRedRow};
  std::vector<Position> out;
  uint64_t seed = 0;
  for (const woodblocks::CatalogueEntry& e : woodblocks::Catalogue()) {
    if (woodblocks::GradeOfSlides(e.slides) != grade) continue;
    out.push_back({woodtest::MadeWorse(woodblocks::ReadCodes(e.codes), target, slides,
                                       ++seed * 1000 + static_cast<uint64_t>(slides)),
                   target});
  }
  return out;
}

// Arguments: the grade and the random slides made before the hint is asked.
template <class Hint>
void TimeGeneratedHints(benchmark::State& state, Hint hint) {
  const int grade = static_cast<int>(state.range(0));
  const std::vector<Position> positions =
      GeneratedPositions(grade, static_cast<int>(state.range(1)));
  fbench::StepTimings timings;
  for (auto _ : state)
    for (const Position& p : positions)
      timings.Time([&] { benchmark::DoNotOptimize(hint(p.blocks, p.target)); });
  timings.Report(state);
  state.SetLabel(woodblocks::kGradeBands[grade].name);
}

void BM_WoodHintGenerated(benchmark::State& state) {
  TimeGeneratedHints(state, &woodblocks::NextSlide);
}
// The same positions through the full shortest-path search, for comparison.
void BM_WoodHintGeneratedByFullSearch(benchmark::State& state) {
  TimeGeneratedHints(state, [](const std::vector<Block>& blocks, plat::Vec2 target) {
    auto path = woodblocks::Solve(blocks, target);
    return path && !path->empty() ? std::optional(path->front()) : std::nullopt;
  });
}
BENCHMARK(BM_WoodHintGenerated)
    ->ArgsProduct({benchmark::CreateDenseRange(0, woodblocks::kGradeCount - 1, 1), {0, 10, 40}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WoodHintGeneratedByFullSearch)
    ->ArgsProduct({benchmark::CreateDenseRange(0, woodblocks::kGradeCount - 1, 1), {0, 10, 40}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
