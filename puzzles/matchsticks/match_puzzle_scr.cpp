#include "puzzles/matchsticks/match_puzzle_scr.h"

#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "puzzles/matchsticks/matchs_obj.h"
#include "puzzles/matchsticks/rules.h"
#include "shell/level_record.h"
#include "shell/puzzle_kind.h"

namespace matchsticks {
namespace {
constexpr plat::Color kCounterText = plat::kWhite;
constexpr plat::Color kCounterUsedUp = plat::Color::Rgba(255, 212, 64);

MatchsObj* Obj(const plat::NodeRef& r) {
  return r ? r->Get<MatchsObj>() : nullptr;
}
}  // namespace

int MatchPuzzleScr::limitMove = 1;

void MatchPuzzleScr::ResetStatics() {
  limitMove = 1;
}

void MatchPuzzleScr::ResetInfo() {
  // A matchstick still held from the last level would block every pick from now on.
  MatchsObj::Unpick();
  for (auto& n : matchs) {
    if (MatchsObj* o = Obj(n)) {
      o->Reset();
      o->ShowLit(true);
    }
  }
}

void MatchPuzzleScr::SetInfo(int limit, const std::vector<int>& hideigs) {
  limitMove = limit;
  for (int k : hideigs) {
    MatchsObj* o = Obj(matchs.at(static_cast<size_t>(k)));
    if (o) o->ShowLit(false);
  }
  if (t) t->SetText("Move " + std::to_string(limit) + " match to fix the equation");
  MatchsObj::move = 0;
  ShowMoves();
}

void MatchPuzzleScr::ShowMoves() {
  if (!counter) return;
  int made = MatchsObj::move;
  counter->SetText(std::to_string(made) + " / " + std::to_string(limitMove) +
                   (limitMove == 1 ? " move" : " moves"));
  counter->SetTextColor(made >= limitMove ? kCounterUsedUp : kCounterText);
}

void MatchPuzzleScr::CheckResult() {
  if (host) host->ClickSound();
  // A matchstick held by another finger goes back first: the board is judged as it rests.
  MatchsObj::Unpick();
  Board board = 0;
  std::vector<bool> seen(kSlots);
  for (auto& n : matchs) {
    if (!n) continue;
    int slot = 0;
    try {
      slot = shell::ParseInt(n->name);
    } catch (const std::invalid_argument&) {
    }
    if (slot < 1 || slot > kSlots || seen[static_cast<size_t>(slot - 1)]) {
      plat::Log("matchsticks: a matchstick is named '" + n->name + "', not a free slot 1 to 23");
      return;
    }
    seen[static_cast<size_t>(slot - 1)] = true;
    board = WithLit(board, slot, Obj(n) && Obj(n)->lit());
  }
  Verdict v = Judge(board);
  for (const std::string& line : v.log) plat::Log(line);
  if (!host) return;
  if (v.right) {
    host->HideWrong();
    host->RightStat();
  } else {
    host->WrongStat();
  }
}

void MatchPuzzleScr::RevertBt() {
  if (host) host->ClickSound();
  MatchsObj::Unpick();
  for (auto& n : matchs) {
    MatchsObj* o = Obj(n);
    if (!o) continue;
    n->SetAnchoredPosition(o->GetOriginP());
    o->SetP();
    n->name = o->GetOriginN();
  }
  MatchsObj::move = 0;
  ShowMoves();
}

}  // namespace matchsticks
