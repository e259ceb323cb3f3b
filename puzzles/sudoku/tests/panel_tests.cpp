// The sudoku panel in the game, driven through real pointer and key events. The kind is built
// with a host that counts what the board reports and passes it on to the game's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/sudoku/kind.h"
#include "puzzles/sudoku/rules.h"
#include "puzzles/sudoku/sudoku_puzzle.h"
#include "shell/game_control.h"
#include "shell/puzzle_kind.h"
#include "tests/support/counting_host.h"
#include "tests/support/game_fixture.h"

namespace {
using plat::Node;
using sudoku::SudokuPuzzle;

constexpr const char* kPanel = "Canvas/Game/gameScene/types/sudokuPuzzle";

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

class SudokuPanel : public testkit::CountedKindGame {
 protected:
  SudokuPanel() : CountedKindGame(sudoku::Kind) {}
  void SetUp() override {
    GameFixture::SetUp();
    Attach();
  }
  void Reboot(uint64_t seed) {
    Boot(seed);
    Attach();
  }
  void Attach() {
    panel = Find(kPanel);
    board = panel ? panel->Get<SudokuPuzzle>() : nullptr;
    ASSERT_NE(board, nullptr);
  }
  void Open(int level) {
    OpenLevelByTaps(level);
    ASSERT_TRUE(Shown(kPanel)) << "level " << level;
  }

  // A node of the panel by its path under it.
  Node* Part(const std::string& rel) {
    Node* n = panel->Find(rel);
    EXPECT_NE(n, nullptr) << "no node " << rel;
    return n;
  }
  Node* Cell(int k) { return Part("board/cell" + std::to_string(k)); }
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
    for (auto& c : Part("board")->children())
      if (c->name == "marker" && c->activeSelf()) out.push_back(c.get());
    return out;
  }
  sudoku::Grid Values() {
    sudoku::Grid g{};
    for (int k = 0; k < 81; ++k) g[k] = Label(k).empty() ? 0 : std::stoi(Label(k));
    return g;
  }
  void Digit(int d) { Tap(Part(d == 0 ? "pad/erase" : "pad/key" + std::to_string(d))); }
  // Taps every blank cell and its digit from a completion of the shown board.
  void SolveByTaps() {
    sudoku::Grid g = Values();
    ASSERT_TRUE(Complete(g, Blanks()));
    for (int k : Blanks()) {
      Tap(Cell(k));
      Digit(g[k]);
    }
  }

  Node* panel = nullptr;
  SudokuPuzzle* board = nullptr;
};

TEST_F(SudokuPanel, EachLevelBlanksItsCountOfCellsEachWithAMarker) {
  struct Case {
    int level;
    size_t blanks;
  };
  for (Case c : {Case{12, 5}, Case{23, 6}, Case{32, 7}, Case{41, 7}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level);
    std::vector<int> blanks = Blanks();
    ASSERT_EQ(blanks.size(), c.blanks);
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
    sudoku::Grid g = Values();
    EXPECT_TRUE(Complete(g, blanks));
    EXPECT_TRUE(sudoku::IsValidSolution(g));
  }
}

TEST_F(SudokuPanel, ASecondOpeningLeavesNothingOfTheFirst) {
  Open(32);
  std::vector<plat::NodeRef> oldMarkers;
  for (Node* m : Markers()) oldMarkers.push_back(m);
  Tap(Cell(Blanks()[0]));
  Digit(3);
  sudoku::Grid first = Values();

  Open(12);
  for (const plat::NodeRef& m : oldMarkers) EXPECT_FALSE(m) << "a marker of the first deal";
  EXPECT_EQ(Markers().size(), 5u);
  std::vector<int> blanks = Blanks();
  ASSERT_EQ(blanks.size(), 5u);
  std::set<int> now(blanks.begin(), blanks.end());
  for (int k = 0; k < 81; ++k) EXPECT_EQ(Selectable(k), now.count(k) > 0) << "cell " << k;
  // No selection carries over, and the grid is a new one.
  EXPECT_EQ(board->choseN, nullptr);
  EXPECT_FALSE(Part("board/colorBg")->activeSelf());
  EXPECT_NE(Values(), first);
  Digit(4);
  for (int k : blanks) EXPECT_EQ(Label(k), "");
}

TEST_F(SudokuPanel, ADigitBeforeAnySelectionOnlyClicks) {
  Open(12);
  sudoku::Grid before = Values();
  host.clicks = 0;
  Digit(5);
  Digit(0);
  EXPECT_EQ(host.clicks, 2);
  EXPECT_EQ(Values(), before);
  EXPECT_EQ(host.right + host.wrong, 0);
}

TEST_F(SudokuPanel, SelectionLightsTheCellItsRowColumnAndBox) {
  Open(41);
  int k = Blanks()[0];
  Tap(Cell(k));
  Node* sel = Part("board/colorBg");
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
  Open(23);
  std::vector<int> blanks = Blanks();
  // Empty blanks: wrong, and the game shows its wrong mark.
  Tap(Part("okBt"));
  EXPECT_EQ(host.wrong, 1);
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/wrong"));

  // A digit that repeats in its row, the rest right: wrong once for each press.
  sudoku::Grid solved = Values();
  ASSERT_TRUE(Complete(solved, blanks));
  SolveByTaps();
  int k = blanks[0];
  int repeat = solved[9 * sudoku::RowOf(k) + (sudoku::ColOf(k) + 1) % 9];
  Tap(Cell(k));
  Digit(repeat);
  host.wrong = 0;
  Tap(Part("okBt"));
  EXPECT_EQ(host.wrong, 1);
  Tap(Part("okBt"));
  EXPECT_EQ(host.wrong, 2);
  EXPECT_EQ(host.right, 0);
  EXPECT_EQ(Setting("stat23"), 0);

  // The erase key empties the cell; the right digit then wins the level.
  Digit(0);
  EXPECT_EQ(Label(k), "");
  Digit(solved[k]);
  Tap(Part("okBt"));
  EXPECT_EQ(host.right, 1);
  EXPECT_EQ(host.wrong, 2);
  Wait(1.5);
  EXPECT_EQ(Setting("stat23"), 1);
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
}

TEST_F(SudokuPanel, AcceptsACompletionOtherThanTheGeneratedOne) {
  Open(12);
  // Put a grid with two fillings of four blank cells on the board.
  const char* rows[] = {"249368715", "356971824", "781542639", "512783496", "874629153",
                        "693154278", "967415382", "425837961", "138296547"};
  const std::vector<int> rectangle = {1, 8, 10, 17};
  for (int k = 0; k < 81; ++k) {
    board->numbers[k]->SetNum(rows[k / 9][k % 9] - '0');
    Cell(k)->SetButtonEnabled(false);
  }
  board->listToCheck.clear();
  for (int k : rectangle) {
    board->numbers[k]->SetNum(0);
    board->listToCheck.push_back(board->numbers[k]);
    Cell(k)->SetButtonEnabled(true);
  }
  // The original holds 4, 5 / 5, 4; the player enters 5, 4 / 4, 5.
  const int swapped[] = {5, 4, 4, 5};
  for (size_t n = 0; n < rectangle.size(); ++n) {
    Tap(Cell(rectangle[n]));
    Digit(swapped[n]);
  }
  Tap(Part("okBt"));
  EXPECT_EQ(host.right, 1);
  EXPECT_EQ(host.wrong, 0);
}

TEST_F(SudokuPanel, NoBlankCellsMeansOkReportsNothing) {
  Open(12);
  for (int limit : {0, -2}) {
    board->SetInfo(limit);
    EXPECT_TRUE(Blanks().empty());
    EXPECT_TRUE(Markers().empty());
    EXPECT_TRUE(sudoku::IsValidSolution(Values()));
    Tap(Part("okBt"));
    EXPECT_EQ(host.right + host.wrong, 0);
  }
  // More blanks than cells: the whole board, and a line in the log.
  logLines.clear();
  board->SetInfo(90);
  EXPECT_EQ(Blanks().size(), 81u);
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SudokuPanel, KeysWorkOnTheSelectedCell) {
  Open(32);
  std::vector<int> blanks = Blanks();

  // An arrow with nothing selected takes the first blank cell; digits then fill it.
  PressKey("right");
  ASSERT_NE(board->choseN, nullptr);
  int k = 9 * board->choseN->horPos + board->choseN->verPos;
  EXPECT_EQ(k, blanks[0]);
  PressKey("7");
  EXPECT_EQ(Label(k), "7");
  PressKey("keypad 3");
  EXPECT_EQ(Label(k), "3");
  PressKey("backspace");
  EXPECT_EQ(Label(k), "");
  PressKey("8");
  PressKey("delete");
  EXPECT_EQ(Label(k), "");

  // Arrows move between blank cells only, never onto a given one.
  for (const char* dir : {"right", "down", "left", "up", "right", "right"}) {
    PressKey(dir);
    ASSERT_NE(board->choseN, nullptr);
    EXPECT_TRUE(Selectable(9 * board->choseN->horPos + board->choseN->verPos)) << dir;
  }
  // Right walks every blank cell in reading order and comes round; left walks back.
  std::vector<int> order = blanks;
  std::sort(order.begin(), order.end());
  auto selected = [&] { return 9 * board->choseN->horPos + board->choseN->verPos; };
  Tap(Cell(order[0]));
  for (size_t n = 1; n <= order.size(); ++n) {
    PressKey("right");
    EXPECT_EQ(selected(), order[n % order.size()]);
  }
  PressKey("left");
  EXPECT_EQ(selected(), order.back());

  // Keys the board does not know still reach the shell: M is the sound switch.
  bool muted = Shown("Canvas/Game/soundBt/muteSymbol");
  PressKey("m");
  EXPECT_NE(Shown("Canvas/Game/soundBt/muteSymbol"), muted);

  // Enter judges like OK; after the win the board takes no more digits.
  sudoku::Grid g = Values();
  ASSERT_TRUE(Complete(g, blanks));
  for (int b : blanks) {
    Tap(Cell(b));
    PressKey(std::to_string(g[b]));
  }
  PressKey("return");
  EXPECT_EQ(host.right, 1);
  PressKey("5");
  PressKey("backspace");
  EXPECT_EQ(Values(), g);
  Wait(1.5);
  EXPECT_EQ(Setting("stat32"), 1);
}

TEST_F(SudokuPanel, KeysLeaveTheBoardAloneOnceItIsLeft) {
  Open(12);
  int k = Blanks()[0];
  Tap(Cell(k));
  PressKey("4");
  EXPECT_EQ(Label(k), "4");
  Tap("Canvas/Game/backBt");
  ASSERT_FALSE(Shown(kPanel));
  PressKey("5");
  PressKey("backspace");
  EXPECT_EQ(Label(k), "4");
}

TEST_F(SudokuPanel, EveryPictureIsRealAndTheBoardsAreDrawnAtTheirSize) {
  Open(41);
  Tap(Cell(Blanks()[0]));
  int checked = 0;
  ExpectNoPlaceholderSprites(panel, "level 41");
  ForEachSprite(panel, [&](const Node& n, const plat::Sprite& sp) {
    if (sp.path.rfind("Sudoku/", 0) != 0) return;
    EXPECT_EQ(sp.width(), static_cast<int>(n.rect.size.x)) << sp.path;
    EXPECT_EQ(sp.height(), static_cast<int>(n.rect.size.y)) << sp.path;
    ++checked;
  });
  EXPECT_GT(checked, 7);  // the board, the selection, the erase icon and the markers
}

TEST_F(SudokuPanel, SameSeedDealsTheSameBoard) {
  Open(12);
  sudoku::Grid a = Values();
  std::vector<int> blanksA = Blanks();
  Reboot(1);
  Open(12);
  EXPECT_EQ(Values(), a);
  EXPECT_EQ(Blanks(), blanksA);
  Reboot(2);
  Open(12);
  EXPECT_NE(Values(), a);
}

// ---- Restart, undo, clashes, hints, generated puzzles ----

class SudokuPlay : public SudokuPanel {
 protected:
  const shell::KindHooks& Hooks() { return game.gameControl->kinds[sudoku::kSudokuType].hooks; }
  // Opens level 41 and puts a generated puzzle of the grade on its board through the hooks.
  void OpenGenerated(uint64_t seed, int grade) {
    Open(41);
    Hooks().setUp(shell::LevelRecord(41, sudoku::Kind().generate(seed, grade)));
  }
  int Selected() { return board->choseN ? 9 * board->choseN->horPos + board->choseN->verPos : -1; }
  void Put(int k, int d) {
    Tap(Cell(k));
    Digit(d);
  }
};

TEST_F(SudokuPlay, RestartGivesBackTheSameDealEmpty) {
  Open(32);
  sudoku::Grid dealt = Values();
  std::vector<int> blanks = Blanks();
  Put(blanks[0], 3);
  Put(blanks[1], 4);
  Tap(Part("okBt"));  // wrong: clashes or empties lit
  host.boardChanges = 0;
  Hooks().restart();
  EXPECT_EQ(Values(), dealt);
  EXPECT_EQ(Blanks(), blanks);
  EXPECT_EQ(Markers().size(), blanks.size());
  EXPECT_EQ(board->choseN, nullptr);
  EXPECT_TRUE(board->Clashing().empty());
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_EQ(Hooks().moves(), 0);
  EXPECT_EQ(host.boardChanges, 1);
  for (int k = 0; k < 81; ++k) EXPECT_EQ(Selectable(k), Label(k).empty()) << "cell " << k;
  // A restarted board still plays to a win.
  SolveByTaps();
  Tap(Part("okBt"));
  EXPECT_EQ(host.right, 1);
}

TEST_F(SudokuPlay, UndoTakesBackOneDigitAtATime) {
  Open(41);
  std::vector<int> b = Blanks();
  ASSERT_GE(b.size(), 3u);
  struct Step {
    const char* name;
    int cell, digit;  // digit 0: the erase key
  } steps[] = {
      {"a digit", b[0], 5},        {"another cell", b[1], 2}, {"over a digit", b[0], 7},
      {"the same again", b[0], 7}, {"erased", b[1], 0},       {"a third cell", b[2], 9},
  };
  std::vector<sudoku::Grid> seen = {Values()};
  for (const Step& s : steps) {
    Put(s.cell, s.digit);
    if (Values() != seen.back()) seen.push_back(Values());
    EXPECT_EQ(Hooks().moves(), static_cast<int>(seen.size()) - 1) << s.name;
  }
  EXPECT_EQ(host.boardChanges, static_cast<int>(seen.size()) - 1);
  // Back through every board that was, to the deal; then nothing more.
  while (seen.size() > 1) {
    seen.pop_back();
    EXPECT_TRUE(Hooks().canUndo());
    EXPECT_TRUE(Hooks().undo());
    EXPECT_EQ(Values(), seen.back()) << "after undo to board " << seen.size() - 1;
  }
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  EXPECT_EQ(Hooks().moves(), 0);
}

TEST_F(SudokuPlay, NoUndoPastAWin) {
  Open(12);
  SolveByTaps();
  EXPECT_TRUE(Hooks().canUndo());
  Tap(Part("okBt"));
  ASSERT_EQ(host.right, 1);
  sudoku::Grid won = Values();
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  EXPECT_EQ(Values(), won);
  Hooks().showHint();
  EXPECT_EQ(Values(), won);
}

TEST_F(SudokuPlay, AWrongAnswerLightsTheCellsThatRepeatADigit) {
  Open(23);
  sudoku::Grid g = Values();
  std::vector<int> blanks = Blanks();
  ASSERT_TRUE(Complete(g, blanks));
  SolveByTaps();
  // The first blank takes the digit of a given in its row.
  int k = blanks[0];
  int other = -1;
  for (int j = 0; j < 9 && other < 0; ++j) {
    int o = 9 * sudoku::RowOf(k) + j;
    if (!Selectable(o)) other = o;
  }
  ASSERT_GE(other, 0);
  Put(k, g[other]);
  Tap(Part("okBt"));
  EXPECT_EQ(host.wrong, 1);
  std::vector<int> clash = board->Clashing();
  EXPECT_TRUE(std::binary_search(clash.begin(), clash.end(), k));
  EXPECT_TRUE(std::binary_search(clash.begin(), clash.end(), other));
  EXPECT_EQ(clash, sudoku::ClashingCells(Values()));
  for (int c : clash) EXPECT_EQ(Cell(c)->image->color, board->clashTint) << "cell " << c;
  EXPECT_EQ(Cell(k)->text->color, board->clashColor);
  // The next digit puts the marks away.
  Digit(g[k]);
  EXPECT_TRUE(board->Clashing().empty());
  EXPECT_EQ(Cell(k)->text->color, board->playerColor);
  EXPECT_NE(Cell(other)->image->color, board->clashTint);
  // Empty blanks repeat nothing: wrong, nothing lit.
  Digit(0);
  Tap(Part("okBt"));
  EXPECT_EQ(host.wrong, 2);
  EXPECT_TRUE(board->Clashing().empty());
}

TEST_F(SudokuPlay, TheHintFillsOneCellAndLightsWhy) {
  Open(41);
  ASSERT_TRUE(Shown("Canvas/Game/gameScene/Hints"));
  sudoku::Grid before = Values();
  Hooks().showHint();
  sudoku::Grid after = Values();
  int changed = 0, k = -1;
  for (int c = 0; c < 81; ++c)
    if (before[c] != after[c]) {
      ++changed;
      k = c;
    }
  ASSERT_EQ(changed, 1);
  EXPECT_TRUE(Selectable(k));
  EXPECT_EQ(Selected(), k);
  EXPECT_GT(sudoku::CountSolutions(after, 1), 0);
  const std::vector<int>& lit = board->Lit();
  EXPECT_TRUE(std::binary_search(lit.begin(), lit.end(), k));
  for (int c : lit) EXPECT_EQ(Cell(c)->image->color, board->hintTint) << "cell " << c;
  // The hint's digit is a move like any other.
  EXPECT_TRUE(Hooks().undo());
  EXPECT_EQ(Values(), before);
  EXPECT_TRUE(board->Lit().empty());
}

// Hints alone, then OK, win: on levels and on a generated puzzle of every grade.
TEST_F(SudokuPlay, FollowingHintsAloneWins) {
  struct Case {
    const char* name;
    int level;
    int grade;  // -1: the level's own deal
  } cases[] = {{"level 12", 12, -1}, {"level 41", 41, -1}, {"Easy", 41, 0},
               {"Medium", 41, 1},    {"Hard", 41, 2},      {"Expert", 41, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reboot(1);
    if (c.grade < 0)
      Open(c.level);
    else
      OpenGenerated(7, c.grade);
    for (int guard = 0; guard < 81 && !Blanks().empty(); ++guard) {
      sudoku::Grid b = Values();
      if (std::find(b.begin(), b.end(), 0) == b.end()) break;
      Hooks().showHint();
      ASSERT_NE(Values(), b) << "a hint changed nothing";
      ASSERT_GT(sudoku::CountSolutions(Values(), 1), 0) << "a hint spoilt the board";
    }
    Tap(Part("okBt"));
    EXPECT_EQ(host.right, 1);
  }
}

TEST_F(SudokuPlay, HintsMendABoardThePlayerMadeWorse) {
  OpenGenerated(11, 1);
  sudoku::Grid givens = Values();
  sudoku::Grid solution{};
  ASSERT_TRUE(sudoku::SolveAny(givens, solution));
  std::vector<int> blanks = Blanks();
  // Two wrong digits: one repeating a given in its box, one repeating nothing.
  int a = blanks[0], b = blanks[1];
  int boxGiven = -1;
  for (int o : sudoku::GroupCells(18 + sudoku::BoxOf(a)))
    if (givens[o] != 0) boxGiven = givens[o];
  ASSERT_GT(boxGiven, 0);
  Put(a, boxGiven);
  for (int v = 1; v <= 9; ++v) {
    if (v == solution[b]) continue;
    Put(b, v);
    std::vector<int> clashing = sudoku::ClashingCells(Values());
    if (!std::binary_search(clashing.begin(), clashing.end(), b)) break;
  }
  Hooks().showHint();
  EXPECT_EQ(Label(a), "") << "the repeated digit goes first";
  for (int guard = 0; guard < 100; ++guard) {
    sudoku::Grid v = Values();
    if (std::find(v.begin(), v.end(), 0) == v.end()) break;
    Hooks().showHint();
  }
  EXPECT_EQ(Values(), solution);
  Tap(Part("okBt"));
  EXPECT_EQ(host.right, 1);
}

TEST_F(SudokuPlay, AGeneratedRecordDealsItsGivensAndRestartsToThem) {
  OpenGenerated(21, 3);
  sudoku::Grid expected = sudoku::GeneratePuzzle(21, 3);
  EXPECT_EQ(Values(), expected);
  std::vector<int> blanks = Blanks();
  for (int k = 0; k < 81; ++k) EXPECT_EQ(Selectable(k), expected[k] == 0) << "cell " << k;
  EXPECT_EQ(Markers().size(), blanks.size());
  Put(blanks[0], 1);
  Hooks().restart();
  EXPECT_EQ(Values(), expected);
}

TEST_F(SudokuPlay, BadGeneratedRecordsStopTheSetUp) {
  Open(41);
  std::string givens;
  sudoku::Grid p = sudoku::GeneratePuzzle(2, 0);
  for (int v : p) givens += "," + std::to_string(v);
  int blanks = static_cast<int>(std::count(p.begin(), p.end(), 0));
  // Two 1s side by side in row 0, all else blank: no completion.
  std::string ones = ",1,1";
  for (int k = 2; k < 81; ++k) ones += ",0";
  struct Case {
    const char* name;
    std::string record;
    size_t field;
  } cases[] = {
      {"80 givens", "4," + std::to_string(blanks) + givens.substr(0, givens.rfind(',')), 2},
      {"a digit past 9", "4," + std::to_string(blanks) + ",12" + givens.substr(givens.find(',', 1)),
       2},
      {"the blank count disagrees", "4," + std::to_string(blanks + 1) + givens, 1},
      {"givens that repeat", "4,79" + ones, 2},
      {"not a number", "4," + std::to_string(blanks) + ",x" + givens.substr(givens.find(',', 1)),
       2},
  };
  for (const Case& c : cases) {
    try {
      Hooks().setUp(shell::LevelRecord(41, c.record));
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const shell::RecordError& e) {
      EXPECT_EQ(e.field(), c.field) << c.name << ": " << e.what();
    }
  }
  // The good record still deals.
  Hooks().setUp(shell::LevelRecord(41, "4," + std::to_string(blanks) + givens));
  EXPECT_EQ(Values(), p);
}

TEST_F(SudokuPlay, TheInstructionLineSaysWhatToDo) {
  Open(12);
  Node* line = Part("instruction");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->activeInHierarchy());
  EXPECT_EQ(line->text->text, "Fill every row, column and box with 1 to 9.");
  // Above the board, clear of it.
  EXPECT_GT(line->rect.anchoredPosition.y - line->rect.size.y / 2,
            Part("boardBg")->rect.anchoredPosition.y + Part("boardBg")->rect.size.y / 2 - 1);
}

}  // namespace
