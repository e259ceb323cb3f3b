// The block-fitting step hint on boards mid-play: every way of having up to three pieces down
// (good places and places that block every cover alike) on each level, and generated boards of
// every grade from empty, half covered, and with a piece down where no cover has it. Prints the
// median and the 95th percentile over those boards. Budget: 50 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/step_timings.h"
#include "puzzles/blockfit/generator.h"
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

// The pieces of a board as they lie in one cover of it.
Placed CoverOf(const blockfit::Board& b) {
  Placed placed(b.shapes.size());
  if (const auto anchors = blockfit::SolveCover(b))
    for (size_t k = 0; k < anchors->size(); ++k)
      placed[k] = *blockfit::WantedCells((*anchors)[k], b.shapes[k].others, b.ver, b.hor);
  return placed;
}

// A tray piece put on free visible cells where no cover keeping `placed` has it; nothing when
// every place of every tray piece belongs to some cover.
std::optional<Placed> WithABlockingPiece(const blockfit::Board& b, Placed placed) {
  std::vector<char> free(static_cast<size_t>(b.cells()), 0);
  for (int i : b.Visible()) free[static_cast<size_t>(i)] = 1;
  for (const auto& cells : placed)
    for (int i : cells) free[static_cast<size_t>(i)] = 0;
  for (size_t k = 0; k < b.shapes.size(); ++k) {
    if (!placed[k].empty()) continue;
    for (int a = 0; a < b.cells(); ++a) {
      auto cells = blockfit::WantedCells(a, b.shapes[k].others, b.ver, b.hor);
      if (!cells || !std::all_of(cells->begin(), cells->end(),
                                 [&](int i) { return free[static_cast<size_t>(i)] != 0; }))
        continue;
      placed[k] = *cells;
      if (!blockfit::SolveCover(b, placed)) return placed;
      placed[k].clear();
    }
  }
  return std::nullopt;
}

enum class Stage { kEmpty, kHalfCovered, kBlocked, kHalfCoveredAndBlocked };
constexpr const char* kStageNames[] = {"empty", "half covered", "blocked", "half covered, blocked"};

// Arguments: the grade and the stage of play. Boards of seeds 0 to 59; a stage a board cannot
// reach (every place belongs to a cover) is left out, and `boards` says how many were timed.
void BM_BlockfitHintGenerated(benchmark::State& state) {
  const int grade = static_cast<int>(state.range(0));
  const auto stage = static_cast<Stage>(state.range(1));
  struct Timed {
    blockfit::Board board;
    Placed placed;
  };
  std::vector<Timed> boards;
  for (uint64_t seed = 0; seed < 60; ++seed) {
    const std::string record = blockfit::Generate(seed, grade);
    const std::vector<std::string> f = shell::Split(record, ',');
    const blockfit::Board b =
        blockfit::ParseBoard(shell::ParseInt(f[1]), shell::ParseInt(f[2]), f[3], f[4]);
    Placed placed(b.shapes.size());
    if (stage == Stage::kHalfCovered || stage == Stage::kHalfCoveredAndBlocked) {
      const Placed cover = CoverOf(b);
      for (size_t k = 0; k < cover.size() / 2; ++k) placed[k] = cover[k];
    }
    if (stage == Stage::kBlocked || stage == Stage::kHalfCoveredAndBlocked) {
      const std::optional<Placed> blocked = WithABlockingPiece(b, placed);
      if (!blocked) continue;
      placed = *blocked;
    }
    boards.push_back({b, placed});
  }
  fbench::StepTimings timings;
  size_t takeBack = 0;
  for (auto _ : state)
    for (const Timed& t : boards)
      timings.Time([&] {
        const blockfit::FitHint h = blockfit::NextPiece(t.board, t.placed);
        takeBack += h.what == blockfit::FitHint::What::kTakeBack;
        benchmark::DoNotOptimize(h);
      });
  timings.Report(state);
  state.counters["boards"] = static_cast<double>(boards.size());
  state.counters["take_back"] = static_cast<double>(takeBack);
  state.SetLabel(std::string(blockfit::kGradeBands[grade].name) + ", " +
                 kStageNames[state.range(1)]);
}
BENCHMARK(BM_BlockfitHintGenerated)
    ->ArgsProduct({benchmark::CreateDenseRange(0, blockfit::kGradeCount - 1, 1), {0, 1, 2, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
