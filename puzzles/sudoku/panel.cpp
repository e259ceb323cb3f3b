#include "puzzles/sudoku/panel.h"

#include <string>

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzles/sudoku/sudoku_puzzle.h"
#include "shell/puzzle_kind.h"
#include "shell/style.h"

namespace sudoku {
namespace {
using plat::Color;
using plat::Node;
using plat::Vec2;

constexpr Color kPlayerBlue = Color::Rgba(36, 110, 220);
constexpr Color kPeerTint = Color::Rgba(64, 140, 240, 40);
constexpr Color kBlankPeerTint = Color::Rgba(255, 176, 40, 70);
constexpr Color kClashRed = Color::Rgba(200, 40, 40);
constexpr Color kClashTint = Color::Rgba(230, 60, 60, 90);
constexpr Color kHintTint = Color::Rgba(60, 190, 110, 80);
constexpr const char* kInstruction = "Fill every row, column and box with 1 to 9.";
constexpr float kInstructionY = kBoardCentre.y + kBoardSide / 2 + 20;
constexpr float kKeyPitch = 132, kKeySize = 116;
constexpr float kPadTop = -232, kPadRowGap = 128;
constexpr float kDigitFont = 46;

// Distance from the board's left (or top) edge to the centre of cell n along that axis.
float Offset(int n) {
  float lines = 0;
  for (int m = 1; m <= n; ++m) lines += m % 3 == 0 ? kThickLine : kThinLine;
  return kBorder + kCellSize * static_cast<float>(n) + lines + kCellSize / 2;
}
}  // namespace

Vec2 CellCentre(int i, int j) {
  return {Offset(j) - kBoardSide / 2, kBoardSide / 2 - Offset(i)};
}

SudokuPuzzle* BuildSudokuPanel(Node* panel, shell::PuzzleHost& host) {
  plat::Resources& res = *panel->scene().services().resources;
  auto* sp = panel->AddComponent<SudokuPuzzle>(host);
  sp->givenColor = shell::kInk;
  sp->playerColor = kPlayerBlue;
  sp->peerColor = kPeerTint;
  sp->blankPeerColor = kBlankPeerTint;
  sp->clashColor = kClashRed;
  sp->clashTint = kClashTint;
  sp->hintTint = kHintTint;

  plat::AddLabel(panel, "instruction", kInstruction, 26, {0, kInstructionY}, {kBoardSide, 36},
                 plat::kWhite, false);

  // The picture sits outside the cells' parent: the markers go first among the cells' siblings
  // and must still be drawn over it.
  Node* pic = plat::AddImage(panel, "boardBg", res.GetSprite("Sudoku/board"), kBoardCentre,
                             {kBoardSide, kBoardSide});
  pic->image->raycastTarget = false;
  Node* board = plat::AddPanel(panel, "board", {kBoardSide, kBoardSide}, kBoardCentre);

  Node* sel =
      plat::AddImage(board, "colorBg", res.GetSprite("Sudoku/select"), {}, {kCellSize, kCellSize});
  sel->image->raycastTarget = false;
  sel->SetActive(false);
  sp->colorBg = sel;

  const plat::Sprite* markSprite = res.GetSprite("Sudoku/marker");
  sp->hbg = [markSprite](Node* parent) {
    Node* m = plat::AddImage(parent, "marker", markSprite, {}, {kCellSize, kCellSize});
    m->image->raycastTarget = false;
    m->SetActive(false);
    return m;
  };

  for (int k = 0; k < kCells; ++k) {
    Node* cell = plat::AddButton(board, "cell" + std::to_string(k), nullptr,
                                 CellCentre(k / kSide, k % kSide), {kCellSize, kCellSize}, {});
    cell->minHitSize = plat::kFingerSize;  // the grid's lines and edges go to the nearest cell
    cell->image->color = plat::kClear;
    cell->text = plat::Text{};
    cell->text->fontSize = kDigitFont;
    cell->text->color = shell::kInk;
    auto* sq = cell->AddComponent<SSquare>();
    sq->t = cell;
    cell->button->onClick = [sp, sq] { sp->NButton(sq); };
    cell->button->enabled = false;
    sp->numbers.push_back(sq);
  }
  sp->Awake();

  // Digit pad: 1 to 5 over 6 to 9 and the erase key, which passes 0.
  Node* pad = plat::AddPanel(panel, "pad", {720, 260}, {0, kPadTop - kPadRowGap / 2});
  const plat::Sprite* key = res.GetSprite("UI/key");
  for (int d = 1; d <= 10; ++d) {
    int slot = d - 1;
    Vec2 pos{(static_cast<float>(slot % 5) - 2) * kKeyPitch,
             kPadRowGap / 2 - kPadRowGap * static_cast<float>(slot / 5)};
    int value = d % 10;
    std::string name = value == 0 ? "erase" : "key" + std::to_string(value);
    std::string label = value == 0 ? "" : std::to_string(value);
    Node* b = plat::AddButton(
        pad, name, key, pos, {kKeySize, kKeySize}, [sp, value] { sp->ChageN(value); }, label, 56,
        shell::kInk);
    if (b->text) b->text->outline = plat::kClear;
    if (value == 0) {
      Node* icon = plat::AddImage(b, "icon", res.GetSprite("Sudoku/erase"), {0, 4}, {64, 44});
      icon->image->raycastTarget = false;
    }
  }

  plat::AddButton(
      panel, "okBt", res.GetSprite("UI/btn_green"), {0, -476}, {276, 100}, [sp] { sp->OKButton(); },
      "OK", 52);
  return sp;
}

}  // namespace sudoku
