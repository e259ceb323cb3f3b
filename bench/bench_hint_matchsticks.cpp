// The matchstick equation's step hint, from boards of play: every shipped level and a generated
// equation of every grade, as opened and after one or two moves picked at random (often away
// from the fix, so the search runs its whole depth). Budget: 50 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/quiet_game.h"
#include "bench/step_timings.h"
#include "platform/random.h"
#include "puzzles/matchsticks/match_puzzle_scr.h"
#include "puzzles/matchsticks/matchs_obj.h"
#include "puzzles/matchsticks/panel.h"
#include "puzzles/matchsticks/rules.h"
#include "shell/game_control.h"
#include "shell/levels_info.h"

namespace {

constexpr int kSlot = 2;

// A legal move made as a drop makes it: the two places swapped, counted and recorded.
void MoveAtRandom(matchsticks::MatchPuzzleScr& puzzle, plat::PortableRandom& random) {
  std::optional<matchsticks::Board> b = puzzle.BoardNow();
  if (!b) return;
  std::vector<matchsticks::Move> legal = matchsticks::LegalMoves(*b);
  if (legal.empty()) return;
  matchsticks::Move m = legal[static_cast<size_t>(random.Range(0, static_cast<int>(legal.size())))];
  matchsticks::MatchsObj *stick = nullptr, *slot = nullptr;
  for (auto& n : puzzle.matchs) {
    int at = matchsticks::MatchPuzzleScr::SlotNamed(n->name);
    if (at == m.from) stick = n->Get<matchsticks::MatchsObj>();
    if (at == m.to) slot = n->Get<matchsticks::MatchsObj>();
  }
  stick->SwapWith(*slot);
  ++matchsticks::MatchsObj::move;
  puzzle.Moved(m);
}

void BM_MatchsticksHint(benchmark::State& state) {
  fbench::QuietGame game(1);
  auto* puzzle = game.engine->scene()
                     .Find("Canvas/Game/gameScene/types/matchPuzzleScr")
                     ->Get<matchsticks::MatchPuzzleScr>();
  const shell::KindHooks& hooks =
      game.shell.gameControl->kinds[static_cast<size_t>(matchsticks::kMatchType)].hooks;
  std::vector<std::string> records;
  for (int level : {3, 7, 14, 30, 49})
    records.push_back(game.shell.levelsInfo->levelStr[static_cast<size_t>(level - 1)]);
  for (int grade = 0; grade < matchsticks::kGradeCount; ++grade)
    for (uint64_t seed = 0; seed < 10; ++seed)
      records.push_back(matchsticks::Generate(seed, grade));
  plat::PortableRandom random(5);
  fbench::StepTimings timings;
  for (auto _ : state) {
    for (const std::string& record : records) {
      for (int moves = 0; moves < 3; ++moves) {
        game.shell.levelsInfo->levelStr[kSlot] = record;
        game.shell.gameControl->ShowGame(kSlot);
        for (int k = 0;
             k < moves && matchsticks::MatchsObj::move < matchsticks::MatchPuzzleScr::limitMove;
             ++k)
          MoveAtRandom(*puzzle, random);
        timings.Time([&] { hooks.showHint(); });
      }
    }
  }
  timings.Report(state);
}
BENCHMARK(BM_MatchsticksHint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
