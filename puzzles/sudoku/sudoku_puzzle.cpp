#include "puzzles/sudoku/sudoku_puzzle.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/puzzle_kind.h"

namespace sudoku {

void SSquare::SetNum(int i) {
  num = i;
  if (plat::Node* n = t.get()) n->SetText(i >= 1 ? std::to_string(i) : "");
}

void SSquare::SetLook(plat::Color color, bool bold) {
  plat::Node* n = t.get();
  if (!n || !n->text) return;
  n->SetTextColor(color);
  // No setter for the weight: it changes only in a deal, whose new digits redraw the cell.
  n->text->bold = bold;
}

void SudokuPuzzle::Awake() {
  if (numbers.size() != kCells) {
    plat::Log("sudoku: the board needs 81 cells, has " + std::to_string(numbers.size()));
    return;
  }
  const GroupTables& g = Groups();
  auto table = [this](const std::array<Group, kSide>& groups) {
    std::vector<std::vector<SSquare*>> out(kSide);
    for (int n = 0; n < kSide; ++n)
      for (int k : groups[n]) out[n].push_back(numbers[k]);
    return out;
  };
  squares = table(g.squares);
  hor = table(g.hor);
  ver = table(g.ver);
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) numbers[9 * i + j]->SetPos(j, i, 3 * (i / 3) + j / 3);
}

void SudokuPuzzle::SetInfo(int limit) {
  _nh = limit;
  SetBoard();
}

void SudokuPuzzle::SetBoard() {
  if (numbers.size() != kCells) return;
  plat::Random& rng = *node()->scene().services().random;
  GridFiller fill;
  fill.Fill(rng);
  for (int k = 0; k < kCells; ++k) {
    numbers[k]->passlist = fill.passlist[k];
    numbers[k]->listnum = fill.listnum[k];
  }
  returnN = fill.returnN;

  if (_nh > kCells) plat::Log("sudoku: " + std::to_string(_nh) + " blanks asked, 81 blanked");
  std::vector<int> blanks = PickBlanks(_nh, rng);
  Grid dealt = fill.nums;
  for (int k : blanks) dealt[k] = 0;
  Deal(dealt, blanks);
}

void SudokuPuzzle::SetGivens(const Grid& givens) {
  if (numbers.size() != kCells) return;
  std::vector<int> blanks;
  for (int k = 0; k < kCells; ++k) {
    numbers[k]->listnum.Clear();
    numbers[k]->passlist.Clear();
    if (givens[k] == 0) blanks.push_back(k);
  }
  _nh = static_cast<int>(blanks.size());
  Deal(givens, blanks);
}

void SudokuPuzzle::Restart() {
  if (numbers.size() != kCells) return;
  Grid dealt = dealt_;
  std::vector<int> blanks = dealtBlanks_;
  Deal(dealt, blanks);
  host_.BoardChanged();
}

void SudokuPuzzle::Deal(const Grid& dealt, const std::vector<int>& blanks) {
  plat::Scene& scene = node()->scene();
  solved_ = false;
  dealt_ = dealt;
  dealtBlanks_ = blanks;
  history_.clear();
  clashing_.clear();
  lit_.clear();
  plat::SetShown(colorBg, false);
  choseN = nullptr;
  Highlight(nullptr);

  for (plat::NodeRef& m : bgs)
    if (plat::Node* n = m.get()) scene.Destroy(n);
  bgs.clear();
  listToCheck.clear();

  for (int k = 0; k < kCells; ++k) {
    SSquare* c = numbers[k];
    c->SetNum(dealt[k]);
    c->node()->SetButtonEnabled(false);
    c->SetLook(givenColor, true);
  }
  for (int k : blanks) {
    SSquare* c = numbers[k];
    plat::Node* cell = c->node();
    c->SetNum(0);
    cell->SetButtonEnabled(true);
    c->SetLook(playerColor, false);
    // Markers go first among the cells' siblings so they are drawn behind every cell.
    if (hbg) {
      plat::Node* m = scene.Instantiate(hbg, cell->parent());
      m->SetSiblingIndex(0);
      m->SetAnchoredPosition(cell->rect.anchoredPosition);
      m->SetActive(true);
      bgs.push_back(m);
    }
    listToCheck.push_back(c);
  }
}

void SudokuPuzzle::NButton(SSquare* s) {
  host_.ClickSound();
  if (!s) return;
  choseN = s;
  if (plat::Node* h = colorBg.get()) {
    h->SetAnchoredPosition(s->node()->rect.anchoredPosition);
    h->SetActive(true);
  }
  Highlight(s);
}

void SudokuPuzzle::ChageN(int n) {
  host_.ClickSound();
  if (choseN) Enter(9 * choseN->horPos + choseN->verPos, n);
}

void SudokuPuzzle::Enter(int k, int v) {
  if (solved_ || k < 0 || k >= static_cast<int>(numbers.size())) return;
  SSquare* c = numbers[k];
  if (c->num == v) return;
  history_.push_back({k, c->num});
  c->SetNum(v);
  ClearMarks();
  host_.BoardChanged();
}

bool SudokuPuzzle::Undo() {
  if (!CanUndo()) return false;
  Move m = history_.back();
  history_.pop_back();
  numbers[m.cell]->SetNum(m.before);
  ClearMarks();
  host_.BoardChanged();
  return true;
}

void SudokuPuzzle::ClearMarks() {
  if (clashing_.empty() && lit_.empty()) return;
  clashing_.clear();
  lit_.clear();
  for (const SSquare* c : listToCheck) c->t.get()->SetTextColor(playerColor);
  Highlight(choseN);
}

void SudokuPuzzle::ShowHint() {
  if (solved_ || numbers.size() != kCells) return;
  Hint h = NextStep(dealt_, Values());
  if (h.cell < 0) return;
  // The step's cell becomes the selection, so the next digit or Undo works on it.
  SSquare* s = numbers[h.cell];
  choseN = s;
  if (plat::Node* sel = colorBg.get()) {
    sel->SetAnchoredPosition(s->node()->rect.anchoredPosition);
    sel->SetActive(true);
  }
  Enter(h.cell, h.digit);
  lit_ = h.lit;
  Highlight(s);
}

Grid SudokuPuzzle::Values() const {
  Grid g{};
  for (int k = 0; k < kCells && k < static_cast<int>(numbers.size()); ++k) g[k] = numbers[k]->num;
  return g;
}

void SudokuPuzzle::OKButton() {
  host_.ClickSound();
  std::vector<int> blanks;
  for (const SSquare* c : listToCheck) blanks.push_back(9 * c->horPos + c->verPos);
  switch (Judge(Values(), blanks)) {
    case Verdict::kWrong:
      ClearMarks();
      clashing_ = ClashingCells(Values());
      for (int k : clashing_)
        if (numbers[k]->node()->button->enabled) numbers[k]->t.get()->SetTextColor(clashColor);
      Highlight(choseN);
      host_.WrongStat();
      break;
    case Verdict::kRight:
      solved_ = true;
      host_.HideWrong();
      host_.RightStat();
      break;
    case Verdict::kNone:
      break;
  }
}

void SudokuPuzzle::Highlight(const SSquare* s) {
  auto marked = [](const std::vector<int>& cells, int k) {
    return std::binary_search(cells.begin(), cells.end(), k);
  };
  for (SSquare* c : numbers) {
    plat::Node* n = c->node();
    if (!n->image) continue;
    int k = 9 * c->horPos + c->verPos;
    // A clash and a hint's reason outrank the selection's peers.
    if (marked(clashing_, k)) {
      n->SetColor(clashTint);
      continue;
    }
    if (marked(lit_, k)) {
      n->SetColor(hintTint);
      continue;
    }
    bool peer = s && c != s &&
                (c->horPos == s->horPos || c->verPos == s->verPos || c->squarePos == s->squarePos);
    // The selected cell shows the highlight under it; a blank peer keeps its warm marker, deepened.
    bool blank = n->button && n->button->enabled;
    n->SetColor(!peer ? plat::kClear : blank ? blankPeerColor : peerColor);
  }
}

SSquare* SudokuPuzzle::Neighbour(int di, int dj) const {
  if (!choseN) return listToCheck.empty() ? nullptr : listToCheck.front();
  auto index = [](const SSquare* c) { return 9 * c->horPos + c->verPos; };
  int here = index(choseN);
  SSquare* best = nullptr;
  if (dj != 0) {
    // Left and right read like text: the next blank cell in reading order, round at the ends,
    // so every blank cell can be reached.
    auto distance = [&](const SSquare* c) { return ((index(c) - here) * dj + kCells) % kCells; };
    for (SSquare* c : listToCheck)
      if (c != choseN && (!best || distance(c) < distance(best))) best = c;
    return best;
  }
  // Up and down: of the blank cells in rows that way, the nearest with the least sideways drift.
  int bestScore = 0;
  for (SSquare* c : listToCheck) {
    int ahead = (c->horPos - choseN->horPos) * di;
    if (ahead <= 0) continue;
    int score = ahead + 3 * std::abs(c->verPos - choseN->verPos);
    if (!best || score < bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

bool SudokuPuzzle::OnKey(const std::string& key) {
  if (!node()->activeInHierarchy() || solved_ || numbers.size() != kCells) return false;
  std::string k = key;
  if (k.rfind("keypad ", 0) == 0) k = k.substr(7);
  int digit = k.size() == 1 && k[0] >= '0' && k[0] <= '9' ? k[0] - '0' : -1;
  bool clear = k == "backspace" || k == "delete";
  bool ok = k == "return" || k == "enter";
  int di = k == "down" ? 1 : k == "up" ? -1 : 0;
  int dj = k == "right" ? 1 : k == "left" ? -1 : 0;
  if (digit < 0 && !clear && !ok && di == 0 && dj == 0) return false;
  if (ok) {
    OKButton();
  } else if (digit >= 0 || clear) {
    // Same as the pad: 0 and the erase key empty the cell.
    if (choseN) ChageN(clear ? 0 : digit);
  } else if (SSquare* next = Neighbour(di, dj)) {
    NButton(next);
  }
  return true;
}

}  // namespace sudoku
