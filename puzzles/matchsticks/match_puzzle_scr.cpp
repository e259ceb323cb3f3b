#include "puzzles/matchsticks/match_puzzle_scr.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "platform/ui.h"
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
  ClearHint();
  history.Clear();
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

int MatchPuzzleScr::SlotNamed(const std::string& name) {
  try {
    int slot = shell::ParseInt(name);
    return slot >= 1 && slot <= kSlots ? slot : 0;
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

std::optional<Board> MatchPuzzleScr::BoardNow() const {
  Board board = 0;
  std::vector<bool> seen(kSlots);
  for (auto& n : matchs) {
    if (!n) continue;
    int slot = SlotNamed(n->name);
    if (slot == 0 || seen[static_cast<size_t>(slot - 1)]) {
      plat::Log("matchsticks: a matchstick is named '" + n->name + "', not a free slot 1 to 23");
      return std::nullopt;
    }
    seen[static_cast<size_t>(slot - 1)] = true;
    board = WithLit(board, slot, Obj(n) && Obj(n)->lit());
  }
  return board;
}

plat::Node* MatchPuzzleScr::StickAt(int slot) const {
  for (auto& n : matchs)
    if (n && SlotNamed(n->name) == slot) return n.get();
  return nullptr;
}

void MatchPuzzleScr::CheckResult() {
  if (host) host->ClickSound();
  // A matchstick held by another finger goes back first: the board is judged as it rests.
  MatchsObj::Unpick();
  std::optional<Board> board = BoardNow();
  if (!board) return;
  Verdict v = Judge(*board);
  for (const std::string& line : v.log) plat::Log(line);
  if (!host) return;
  if (v.right) {
    // The win stands: nothing is taken back past it.
    history.Seal();
    ClearHint();
    host->HideWrong();
    host->RightStat();
  } else {
    host->WrongStat();
  }
}

void MatchPuzzleScr::RevertBt() {
  if (host) host->ClickSound();
  Restart();
}

void MatchPuzzleScr::Restart() {
  MatchsObj::Unpick();
  ClearHint();
  for (auto& n : matchs) {
    MatchsObj* o = Obj(n);
    if (!o) continue;
    n->SetAnchoredPosition(o->GetOriginP());
    o->SetP();
    n->name = o->GetOriginN();
  }
  MatchsObj::move = 0;
  history.Clear();
  ShowMoves();
  if (host) host->BoardChanged();
}

void MatchPuzzleScr::Moved(Move m) {
  history.Record(m);
  ClearHint();
  ShowMoves();
  if (host) host->BoardChanged();
}

int MatchPuzzleScr::Moves() const {
  return MatchsObj::move;
}

bool MatchPuzzleScr::Undo() {
  if (!history.CanTakeBack()) return false;
  MatchsObj::Unpick();
  // The move's matchstick now stands at `to` and the slot it left is named `from`.
  const Move m = *history.TakeBack();
  MatchsObj* stick = Obj(StickAt(m.to));
  MatchsObj* slot = Obj(StickAt(m.from));
  if (!stick || !slot) {
    plat::Log("matchsticks: the move " + std::to_string(m.from) + " to " + std::to_string(m.to) +
              " has no matchstick to take back");
    return false;
  }
  stick->SwapWith(*slot);
  MatchsObj::move = std::max(0, MatchsObj::move - 1);
  ClearHint();
  ShowMoves();
  if (host) host->BoardChanged();
  return true;
}

void MatchPuzzleScr::ClearHint() {
  if (MatchsObj* s = Obj(hintStick_)) plat::SetShown(s->glow, false);
  if (MatchsObj* t = Obj(hintSlot_); t && t->outline) t->outline->SetSprite(t->outlineSprite);
  plat::SetShown(checkGlow, false);
  plat::SetShown(revertGlow, false);
  hintStick_ = {};
  hintSlot_ = {};
}

void MatchPuzzleScr::ShowHint() {
  MatchsObj::Unpick();
  ClearHint();
  std::optional<Board> board = BoardNow();
  if (!board) return;
  const int left = limitMove - MatchsObj::move;
  std::optional<std::vector<Move>> fix = Solve(*board, std::max(0, left));
  if (!fix) {
    // The moves left cannot fix this board: start again, and every move is there once more.
    plat::SetShown(revertGlow, true);
    return;
  }
  if (fix->empty()) {
    plat::SetShown(checkGlow, true);
    return;
  }
  const Move next = fix->front();
  hintStick_ = StickAt(next.from);
  hintSlot_ = StickAt(next.to);
  if (MatchsObj* s = Obj(hintStick_)) plat::SetShown(s->glow, true);
  if (MatchsObj* t = Obj(hintSlot_); t && t->outline) t->outline->SetSprite(t->targetSprite);
}

}  // namespace matchsticks
