// The sudoku panel on a headless engine, driven through real pointer and key events, with a
// host that counts what the board reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/sudoku/panel.h"
#include "puzzles/sudoku/rules.h"
#include "puzzles/sudoku/sudoku_puzzle.h"
#include "shell/puzzle_kind.h"

namespace {
using plat::Node;
using sudoku::SudokuPuzzle;

struct CountingHost : shell::PuzzleHost {
  int right = 0, wrong = 0, hideWrong = 0, clicks = 0;
  void RightStat() override { ++right; }
  void WrongStat() override { ++wrong; }
  void HideWrong() override { ++hideWrong; }
  void MarkSolved() override {}
  void ShowResultPanel() override {}
  void ClickSound() override { ++clicks; }
  void CorrectSound() override {}
  void BallContactSound() override {}
  void WinSound() override {}
  void SetHintShown(bool) override {}
  void SaveSetting(const std::string&, int) override {}
};

// Fills the blank cells of a board so that every group is whole; false if it cannot.
bool Complete(sudoku::Grid& g, const std::vector<int>& blanks, size_t at = 0) {
  if (at == blanks.size()) return true;
  int k = blanks[at];
  for (int v = 1; v <= 9; ++v) {
    bool clash = false;
    for (int o = 0; o < 81 && !clash; ++o)
      clash = o != k && g[o] == v &&
              (sudoku::RowOf(o) == sudoku::RowOf(k) || sudoku::ColOf(o) == sudoku::ColOf(k) ||
               sudoku::BoxOf(o) == sudoku::BoxOf(k));
    if (clash) continue;
    g[k] = v;
    if (Complete(g, blanks, at + 1)) return true;
  }
  g[k] = 0;
  return false;
}

class SudokuPanel : public ::testing::Test {
 protected:
  void SetUp() override { Boot(1); }
  void TearDown() override {
    engine.reset();
    plat::SetLogSink(nullptr);
  }

  void Boot(uint64_t seed) {
    engine.reset();
    plat::SetLogSink([this](const std::string& l) { logLines.push_back(l); });
    engine = std::make_unique<plat::Engine>(plat::HeadlessConfig("", seed));
    ASSERT_TRUE(engine->ok());
    host = CountingHost{};
    panel = plat::AddPanel(engine->scene().root(), "sudokuPuzzle");
    board = sudoku::BuildSudokuPanel(panel, host);
  }

  plat::Scene& scene() { return engine->scene(); }
  Node* Find(const std::string& rel) {
    Node* n = panel->Find(rel);
    EXPECT_NE(n, nullptr) << "no node " << rel;
    return n;
  }
  Node* Cell(int k) { return Find("board/cell" + std::to_string(k)); }
  std::string Label(int k) { return Cell(k)->text->text; }
  bool Selectable(int k) {
    const auto& b = Cell(k)->button;
    return b && b->enabled && b->interactable;
  }
  std::vector<int> Blanks() {
    std::vector<int> out;
    for (const sudoku::SSquare* s : board->listToCheck) out.push_back(9 * s->horPos + s->verPos);
    return out;
  }
  std::vector<Node*> Markers() {
    std::vector<Node*> out;
    for (auto& c : Find("board")->children())
      if (c->name == "marker" && c->activeSelf()) out.push_back(c.get());
    return out;
  }
  sudoku::Grid Shown() {
    sudoku::Grid g{};
    for (int k = 0; k < 81; ++k) g[k] = Label(k).empty() ? 0 : std::stoi(Label(k));
    return g;
  }
  void Tap(Node* n) {
    plat::Rect r = n->LocalRect();
    plat::Vec2 s = plat::WorldToScreen(n->WorldMatrix().Apply({r.x + r.w / 2, r.y + r.h / 2}));
    plat::InputEvent e;
    e.screen = s;
    e.phase = plat::PointerPhase::kDown;
    scene().Queue(e);
    e.phase = plat::PointerPhase::kUp;
    scene().Queue(e);
    engine->RunOneFrame(plat::kFixedStep);
  }
  void Key(const std::string& name) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::kKey;
    e.key = name;
    scene().Queue(e);
    engine->RunOneFrame(plat::kFixedStep);
  }
  void Digit(int d) { Tap(Find(d == 0 ? "pad/erase" : "pad/key" + std::to_string(d))); }
  // Taps every blank cell and its digit from a completion of the shown board.
  void SolveByTaps() {
    sudoku::Grid g = Shown();
    ASSERT_TRUE(Complete(g, Blanks()));
    for (int k : Blanks()) {
      Tap(Cell(k));
      Digit(g[k]);
    }
  }

  std::unique_ptr<plat::Engine> engine;
  CountingHost host;
  Node* panel = nullptr;
  SudokuPuzzle* board = nullptr;
  std::vector<std::string> logLines;
};

TEST_F(SudokuPanel, DealBlanksExactlyTheAskedCellsEachWithAMarker) {
  for (int limit : {5, 6, 7}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    board->SetInfo(limit);
    std::vector<int> blanks = Blanks();
    ASSERT_EQ(blanks.size(), static_cast<size_t>(limit));
    std::set<int> distinct(blanks.begin(), blanks.end());
    EXPECT_EQ(distinct.size(), blanks.size());
    for (int k = 0; k < 81; ++k) {
      bool blank = distinct.count(k) > 0;
      EXPECT_EQ(Selectable(k), blank) << "cell " << k;
      EXPECT_EQ(Label(k).empty(), blank) << "cell " << k;
    }
    // One marker behind each blank cell, drawn before every cell.
    std::vector<Node*> markers = Markers();
    ASSERT_EQ(markers.size(), blanks.size());
    std::set<int> covered;
    for (Node* m : markers) {
      EXPECT_LT(m->siblingIndex(), Cell(0)->siblingIndex());
      for (int k : blanks)
        if (Cell(k)->rect.anchoredPosition == m->rect.anchoredPosition) covered.insert(k);
    }
    EXPECT_EQ(covered, distinct);
    // The givens with the blanks filled make a finished grid.
    sudoku::Grid g = Shown();
    EXPECT_TRUE(Complete(g, blanks));
    EXPECT_TRUE(sudoku::IsValidSolution(g));
  }
}

TEST_F(SudokuPanel, ASecondDealLeavesNothingOfTheFirst) {
  board->SetInfo(7);
  std::vector<plat::NodeRef> oldMarkers;
  for (Node* m : Markers()) oldMarkers.push_back(m);
  Tap(Cell(Blanks()[0]));
  Digit(3);
  sudoku::Grid first = Shown();

  board->SetInfo(5);
  for (const plat::NodeRef& m : oldMarkers) EXPECT_FALSE(m) << "a marker of the first deal";
  EXPECT_EQ(Markers().size(), 5u);
  std::vector<int> blanks = Blanks();
  ASSERT_EQ(blanks.size(), 5u);
  std::set<int> now(blanks.begin(), blanks.end());
  for (int k = 0; k < 81; ++k) EXPECT_EQ(Selectable(k), now.count(k) > 0) << "cell " << k;
  // No selection carries over, and the grid is a new one.
  EXPECT_EQ(board->choseN, nullptr);
  EXPECT_FALSE(Find("board/colorBg")->activeSelf());
  EXPECT_NE(Shown(), first);
  Digit(4);
  EXPECT_EQ(Markers().size(), 5u);
  for (int k : blanks) EXPECT_EQ(Label(k), "");
}

TEST_F(SudokuPanel, ADigitBeforeAnySelectionOnlyClicks) {
  board->SetInfo(5);
  sudoku::Grid before = Shown();
  host.clicks = 0;
  Digit(5);
  Digit(0);
  EXPECT_EQ(host.clicks, 2);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(host.right + host.wrong, 0);
}

TEST_F(SudokuPanel, SelectionLightsTheCellItsRowColumnAndBox) {
  board->SetInfo(7);
  int k = Blanks()[0];
  Tap(Cell(k));
  Node* sel = Find("board/colorBg");
  EXPECT_TRUE(sel->activeSelf());
  EXPECT_EQ(sel->rect.anchoredPosition, Cell(k)->rect.anchoredPosition);
  EXPECT_EQ(board->choseN, Cell(k)->Get<sudoku::SSquare>());
  for (int o = 0; o < 81; ++o) {
    bool peer =
        o != k && (sudoku::RowOf(o) == sudoku::RowOf(k) || sudoku::ColOf(o) == sudoku::ColOf(k) ||
                   sudoku::BoxOf(o) == sudoku::BoxOf(k));
    EXPECT_EQ(Cell(o)->image->color.a > 0, peer) << "cell " << o;
  }
  // The player's digits look unlike the given ones.
  Digit(9);
  EXPECT_EQ(Label(k), "9");
  int given = (k + 1) % 81;
  while (Selectable(given)) given = (given + 1) % 81;
  EXPECT_FALSE(Cell(k)->text->bold);
  EXPECT_TRUE(Cell(given)->text->bold);
  EXPECT_NE(Cell(k)->text->color, Cell(given)->text->color);
  // Given cells do not take the selection.
  Tap(Cell(given));
  EXPECT_EQ(board->choseN, Cell(k)->Get<sudoku::SSquare>());
}

TEST_F(SudokuPanel, OkJudgesTheBlankGroupsAndReportsOncePerPress) {
  board->SetInfo(6);
  std::vector<int> blanks = Blanks();
  // Empty blanks: wrong.
  Tap(Find("okBt"));
  EXPECT_EQ(host.wrong, 1);

  // A digit that repeats in its row, the rest right: wrong once for each press.
  sudoku::Grid solved = Shown();
  ASSERT_TRUE(Complete(solved, blanks));
  SolveByTaps();
  int k = blanks[0];
  int repeat = solved[9 * sudoku::RowOf(k) + (sudoku::ColOf(k) + 1) % 9];
  Tap(Cell(k));
  Digit(repeat);
  host.wrong = 0;
  Tap(Find("okBt"));
  EXPECT_EQ(host.wrong, 1);
  Tap(Find("okBt"));
  EXPECT_EQ(host.wrong, 2);
  EXPECT_EQ(host.right, 0);

  // The erase key empties the cell; the right digit then wins.
  Digit(0);
  EXPECT_EQ(Label(k), "");
  Digit(solved[k]);
  Tap(Find("okBt"));
  EXPECT_EQ(host.right, 1);
  EXPECT_EQ(host.wrong, 2);
}

TEST_F(SudokuPanel, AcceptsACompletionOtherThanTheGeneratedOne) {
  board->SetInfo(4);
  // Put a grid with two fillings of four blank cells on the board.
  const char* rows[] = {"249368715", "356971824", "781542639", "512783496", "874629153",
                        "693154278", "967415382", "425837961", "138296547"};
  const std::vector<int> rectangle = {1, 8, 10, 17};
  for (int k = 0; k < 81; ++k) board->numbers[k]->SetNum(rows[k / 9][k % 9] - '0');
  board->listToCheck.clear();
  for (int k : rectangle) {
    board->numbers[k]->SetNum(0);
    board->listToCheck.push_back(board->numbers[k]);
    Cell(k)->button->enabled = true;
  }
  // The original holds 4, 5 / 5, 4; the player enters 5, 4 / 4, 5.
  const int swapped[] = {5, 4, 4, 5};
  for (size_t n = 0; n < rectangle.size(); ++n) {
    Tap(Cell(rectangle[n]));
    Digit(swapped[n]);
  }
  Tap(Find("okBt"));
  EXPECT_EQ(host.right, 1);
  EXPECT_EQ(host.wrong, 0);
}

TEST_F(SudokuPanel, NoBlankCellsMeansOkReportsNothing) {
  for (int limit : {0, -2}) {
    board->SetInfo(limit);
    EXPECT_TRUE(Blanks().empty());
    EXPECT_TRUE(Markers().empty());
    EXPECT_TRUE(sudoku::IsValidSolution(Shown()));
    Tap(Find("okBt"));
    EXPECT_EQ(host.right + host.wrong, 0);
  }
  // More blanks than cells: the whole board, and a line in the log.
  board->SetInfo(90);
  EXPECT_EQ(Blanks().size(), 81u);
  EXPECT_FALSE(logLines.empty());
}

TEST_F(SudokuPanel, KeysWorkOnTheSelectedCell) {
  std::vector<std::string> passedOn;
  scene().onKey = [&](const std::string& k) { passedOn.push_back(k); };
  board->SetInfo(7);
  std::vector<int> blanks = Blanks();

  // An arrow with nothing selected takes the first blank cell; digits then fill it.
  Key("right");
  ASSERT_NE(board->choseN, nullptr);
  int k = 9 * board->choseN->horPos + board->choseN->verPos;
  EXPECT_EQ(k, blanks[0]);
  Key("7");
  EXPECT_EQ(Label(k), "7");
  Key("keypad 3");
  EXPECT_EQ(Label(k), "3");
  Key("backspace");
  EXPECT_EQ(Label(k), "");

  // Arrows move between blank cells only, never onto a given one.
  for (const char* dir : {"right", "down", "left", "up", "right", "right"}) {
    Key(dir);
    ASSERT_NE(board->choseN, nullptr);
    EXPECT_TRUE(Selectable(9 * board->choseN->horPos + board->choseN->verPos)) << dir;
  }
  // Right walks every blank cell in reading order and comes round; left walks back.
  std::vector<int> order = blanks;
  std::sort(order.begin(), order.end());
  auto selected = [&] { return 9 * board->choseN->horPos + board->choseN->verPos; };
  Tap(Cell(order[0]));
  for (size_t n = 1; n <= order.size(); ++n) {
    Key("right");
    EXPECT_EQ(selected(), order[n % order.size()]);
  }
  Key("left");
  EXPECT_EQ(selected(), order.back());

  // Keys the board does not know reach the shell's handler.
  Key("escape");
  Key("m");
  EXPECT_EQ(passedOn, (std::vector<std::string>{"escape", "m"}));

  // Enter judges like OK.
  sudoku::Grid g = Shown();
  ASSERT_TRUE(Complete(g, blanks));
  for (int b : blanks) {
    Tap(Cell(b));
    Key(std::to_string(g[b]));
  }
  Key("return");
  EXPECT_EQ(host.right, 1);
  // After the win the board no longer takes digits.
  Key("5");
  EXPECT_EQ(Shown(), g);
}

TEST_F(SudokuPanel, KeysDoNotReachACoveredOrHiddenBoard) {
  board->SetInfo(5);
  int k = Blanks()[0];
  Tap(Cell(k));
  // A pop-up over the board takes the keys away from it.
  Node* veil = plat::AddImage(scene().root(), "veil", nullptr, {}, {720, 1280});
  Key("4");
  EXPECT_EQ(Label(k), "");
  veil->SetActive(false);
  Key("4");
  EXPECT_EQ(Label(k), "4");
  panel->SetActive(false);
  Key("5");
  EXPECT_EQ(Label(k), "4");
}

TEST_F(SudokuPanel, SameSeedDealsTheSameBoard) {
  board->SetInfo(5);
  sudoku::Grid a = Shown();
  std::vector<int> blanksA = Blanks();
  Boot(1);
  board->SetInfo(5);
  EXPECT_EQ(Shown(), a);
  EXPECT_EQ(Blanks(), blanksA);
  Boot(2);
  board->SetInfo(5);
  EXPECT_NE(Shown(), a);
}

}  // namespace
