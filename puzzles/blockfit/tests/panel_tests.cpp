// The block-fitting panel in a headless game, played through real pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "puzzles/blockfit/block_pz.h"
#include "puzzles/blockfit/kind.h"
#include "puzzles/blockfit/tblock.h"
#include "shell/game_control.h"
#include "shell/level_record.h"
#include "tests/support/counting_host.h"
#include "tests/support/game_fixture.h"

namespace {
using blockfit::BlockPz;
using blockfit::Tblock;
using plat::Node;
using plat::PointerPhase;
using plat::Vec2;

const std::string kPanel = "Canvas/Game/gameScene/types/blockPz";

// The game with only the block-fitting kind, its reports counted on their way to the shell.
class BlockfitPanel : public testkit::CountedKindGame {
 protected:
  BlockfitPanel() : CountedKindGame(blockfit::Kind) {}
  void SetUp() override {
    GameFixture::SetUp();
    board = Find(kPanel)->Get<BlockPz>();
    ASSERT_NE(board, nullptr);
  }

  // A record of our own, set up the way a level's is.
  void OpenRecord(const std::string& record) {
    game.gameControl->ShowGame(17);
    SetUpRecord(record);
    Frames(1 + FadeFrames());  // taps reach the board once the screen has faded in
  }
  void SetUpRecord(const std::string& record) {
    game.gameControl->kinds[blockfit::kBlockfitType].hooks.setUp(shell::LevelRecord(0, record));
  }
  static Vec2 Screen(const Node* n) { return plat::WorldToScreen(n->WorldPosition()); }

  Tblock* Piece(int k) { return board->m.at(static_cast<size_t>(k))->child(0)->Get<Tblock>(); }
  Node* Cell(int i) { return board->Cell(i); }

  // Presses piece k, lifts it, and moves it so that its anchor is drawn at `anchorScreen`;
  // returns the pointer position that does it (the piece rides above the finger).
  Vec2 Hold(int k, Vec2 anchorScreen, int moves = 1) {
    Node* ori = Piece(k)->ori.get();
    Vec2 start = Screen(ori);
    Pointer(PointerPhase::kDown, start);
    Vec2 probe = start + Vec2{0, 40};
    Pointer(PointerPhase::kMove, probe);
    Vec2 lift = Screen(ori) - probe;
    Vec2 to = anchorScreen - lift;
    for (int i = 1; i <= moves; ++i)
      Pointer(PointerPhase::kMove, probe + (to - probe) * (static_cast<float>(i) / moves));
    return to;
  }
  void DropAt(int k, Vec2 anchorScreen, int moves = 1) {
    Vec2 at = Hold(k, anchorScreen, moves);
    Pointer(PointerPhase::kUp, at);
  }
  void DropOn(int k, int cell, Vec2 nudge = {}) { DropAt(k, Screen(Cell(cell)) + nudge); }

  std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  void ExpectInTray(int k) {
    Tblock* t = Piece(k);
    EXPECT_TRUE(t->nbg.empty()) << "piece " << k;
    EXPECT_EQ(t->node()->rect.scale, (Vec2{0.5f, 0.5f})) << "piece " << k;
    EXPECT_EQ(t->node()->rect.anchoredPosition, t->oriR) << "piece " << k;
    EXPECT_EQ(t->node()->tag, "tray");
  }

  BlockPz* board = nullptr;
};

constexpr float kCellScreen = blockfit::kBoardPitch * 1.8f;  // one board cell on the canvas

TEST_F(BlockfitPanel, LevelEighteenBuildsItsBoardOnceHoweverOftenItOpens) {
  OpenLevel(18);
  OpenLevel(18);
  ASSERT_EQ(board->blocks->childCount(), 24);
  EXPECT_EQ(board->mers->childCount(), 4);
  EXPECT_EQ(board->noBl,
            (std::vector<int>{3, 5, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
  EXPECT_TRUE(board->hasBl.empty());
  for (int i = 0; i < 24; ++i) {
    bool hidden = std::find(board->noBl.begin(), board->noBl.end(), i) == board->noBl.end();
    Node* c = Cell(i);
    EXPECT_EQ(c->name, std::to_string(i));
    EXPECT_EQ(c->image->enabled, !hidden) << i;
    EXPECT_EQ(c->body()->collider()->enabled(), !hidden) << i;
    EXPECT_EQ(c->tag, hidden ? "hidden" : "free") << i;
  }
  // Six columns from the top left, a cell pitch apart.
  EXPECT_NEAR(Screen(Cell(1)).x - Screen(Cell(0)).x, kCellScreen, 0.01f);
  EXPECT_NEAR(Screen(Cell(6)).y - Screen(Cell(0)).y, kCellScreen, 0.01f);
  for (int k = 0; k < 4; ++k) ExpectInTray(k);
  // Every piece rests in the tray, below the board and on the canvas.
  for (int k = 0; k < 4; ++k) {
    Vec2 s = Screen(Piece(k)->ori.get());
    EXPECT_GT(s.y, Screen(Cell(23)).y) << k;
    EXPECT_LT(s.y, 1280 - 110) << k;
  }
}

TEST_F(BlockfitPanel, OffsetsReadBackFromTheLaidOutCellsInTheTrayAndOnTheBoard) {
  OpenLevel(40);
  DropOn(5, 0);  // the L "22" on cell 0, at board size
  ASSERT_TRUE(Piece(5)->placed());
  for (int k = 0; k < 6; ++k) {
    Tblock* t = Piece(k);
    const std::vector<blockfit::Offset> want = t->id;
    t->id.clear();
    t->SetId();
    EXPECT_EQ(t->id, want) << "piece " << k;
  }
}

TEST_F(BlockfitPanel, EveryLevelIsWonByDraggingItsCover) {
  for (int level : {18, 28, 40}) {
    SCOPED_TRACE("level " + std::to_string(level));
    host.right = host.clicks = 0;
    Boot();  // a fresh run: the last win's result panel is over the board
    board = Find(kPanel)->Get<BlockPz>();
    OpenLevel(level);
    auto cover = blockfit::SolveCover(board->board());
    ASSERT_TRUE(cover);
    EXPECT_TRUE(board->trayBg->activeSelf());
    for (size_t k = 0; k < cover->size(); ++k) {
      EXPECT_EQ(host.right, 0) << "won with pieces still in the tray";
      DropOn(static_cast<int>(k), (*cover)[k]);
      EXPECT_FALSE(Piece(static_cast<int>(k))->nbg.empty()) << "piece " << k << " was refused";
    }
    EXPECT_TRUE(board->noBl.empty());
    EXPECT_FALSE(board->trayBg->activeSelf()) << "an empty tray stays on screen";
    EXPECT_EQ(host.right, 1);
    EXPECT_EQ(host.clicks, static_cast<int>(cover->size()));
    for (int i : board->hasBl) EXPECT_EQ(Cell(i)->tag, "covered");
    Wait(2);
    EXPECT_EQ(Setting(shell::StatKey(level)), 1);
    EXPECT_TRUE(Shown("Canvas/Game/resultP"));
  }
}

TEST_F(BlockfitPanel, PiecesThatDoNotFitGoBackToTheTray) {
  // Level 18, with the square (piece 1) on 21 (21, 15, 22, 16) before each drop.
  struct Case {
    const char* what;
    int piece;
    int cell;
    Vec2 offset;  // from the cell's centre, in cells (x right, y down the screen)
  } cases[] = {
      {"a cell on the square", 3, 15, {0, 0}},  // T of four: 15, 16, 10, 17
      {"the anchor on a hidden cell", 3, 12, {0, 0}},
      {"another cell on a hidden one", 2, 17, {0, 0}},  // 17, 13, 18, 19
      {"above the board", 0, 5, {0, -3}},
      {"below the board", 3, 20, {0, 2}},
      {"left of the board", 2, 18, {-2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenLevel(18);
    DropOn(1, 21);
    ASSERT_EQ(Sorted(Piece(1)->nbg), (std::vector<int>{15, 16, 21, 22}));
    const std::vector<int> noBl = board->noBl, hasBl = board->hasBl;
    DropAt(c.piece, Screen(Cell(c.cell)) + c.offset * kCellScreen);
    ExpectInTray(c.piece);
    EXPECT_EQ(board->noBl, noBl);
    EXPECT_EQ(board->hasBl, hasBl);
  }
}

TEST_F(BlockfitPanel, ADropThatWouldWrapIntoTheNextRowIsRefused) {
  // Boards of two rows where a lying line of four reaches the other row's free cells only by
  // running off one edge: the index arithmetic alone would take them.
  struct Case {
    const char* record;
    std::vector<int> visible;
    int anchor;
  } cases[] = {
      {"8,6,2,02,0/1/2/3/8/9/10/11", {4, 5, 6, 7}, 5},  // off the right: 5, 4, 6, 7
      {"8,6,2,02,0/1/2/3/4/9/10/11", {5, 6, 7, 8}, 6},  // off the left: 6, 5, 7, 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    OpenRecord(c.record);
    ASSERT_EQ(board->noBl, c.visible);
    DropOn(0, c.anchor);
    ExpectInTray(0);
    EXPECT_EQ(board->noBl, c.visible);
    // On the row it fits, it is taken.
    OpenRecord("8,6,2,02,0/1/6/7/8/9/10/11");
    DropOn(0, 3);
    EXPECT_EQ(Sorted(Piece(0)->nbg), (std::vector<int>{2, 3, 4, 5}));
  }
  EXPECT_EQ(host.right, 2);
}

TEST_F(BlockfitPanel, APlacedPieceMovesOverItsOwnCellsOrStaysWhenRefused) {
  OpenLevel(18);
  DropOn(1, 21);  // square: 21, 15, 22, 16
  const Vec2 placed = Piece(1)->node()->WorldPosition();
  // One cell left: 20, 14, 21, 15 overlaps its own old cells and is taken.
  DropOn(1, 20);
  EXPECT_EQ(Sorted(Piece(1)->nbg), (std::vector<int>{14, 15, 20, 21}));
  EXPECT_EQ(Sorted(board->hasBl), (std::vector<int>{14, 15, 20, 21}));
  // Cells 22 and 16 went back to the end of the free list.
  EXPECT_EQ(std::vector<int>(board->noBl.end() - 2, board->noBl.end()), (std::vector<int>{22, 16}));
  EXPECT_NE(Piece(1)->node()->WorldPosition(), placed);
  // With a cell on a hidden one (9, 3, 10, 4): back where it was, its cells and size kept.
  const Vec2 now = Piece(1)->node()->WorldPosition();
  DropOn(1, 9);
  EXPECT_EQ(Piece(1)->node()->WorldPosition(), now);
  EXPECT_EQ(Sorted(Piece(1)->nbg), (std::vector<int>{14, 15, 20, 21}));
  EXPECT_EQ(Piece(1)->node()->rect.scale, (Vec2{0.9f, 0.9f}));
  EXPECT_EQ(Piece(1)->node()->tag, "placed");
  // Dragged well off the board: back to the tray, its cells freed at the end of the list.
  DropAt(1, Screen(Cell(5)) + Vec2{0, -3 * kCellScreen});
  ExpectInTray(1);
  EXPECT_TRUE(board->hasBl.empty());
  EXPECT_EQ(board->noBl.size(), 16u);
}

TEST_F(BlockfitPanel, APieceLetGoOffTheScreenReturnsToTheTray) {
  OpenLevel(18);
  DropOn(0, 23);
  ASSERT_EQ(Piece(0)->nbg.size(), 4u);
  // Lifted over the board but let go past the screen's right edge.
  Vec2 at = Hold(0, Screen(Cell(23)));
  Pointer(PointerPhase::kMove, {760, at.y});
  Pointer(PointerPhase::kUp, {760, at.y});
  ExpectInTray(0);
  EXPECT_EQ(board->noBl.size(), 16u);
  // Lifted from the tray and let go below the screen.
  Hold(3, Screen(Cell(8)));
  Pointer(PointerPhase::kUp, {360, 1400});
  ExpectInTray(3);
}

TEST_F(BlockfitPanel, AFastDragLandsWhereItEndsAndAHeldPieceIsOnTopWithItsShadow) {
  OpenLevel(18);
  // Down, one jump across half the screen, up: the piece lands on the cell under it.
  Vec2 at = Hold(2, Screen(Cell(18)), 1);
  Node* slot = Piece(2)->node()->parent();
  EXPECT_EQ(slot->siblingIndex(), board->mers->childCount() - 1);
  EXPECT_EQ(Piece(2)->node()->rect.scale, (Vec2{0.9f, 0.9f}));
  // The finger is below every cell of the piece.
  for (Node* c : {Piece(2)->ori.get(), Piece(2)->others[0].get(), Piece(2)->others[1].get()})
    EXPECT_LT(Screen(c).y, at.y - 0.5f * kCellScreen);
  // The shadow shows the four cells it would take.
  ASSERT_TRUE(board->shadow->activeInHierarchy());
  std::vector<Vec2> want, shown;
  for (int i : {18, 14, 19, 20}) want.push_back(Screen(Cell(i)));
  for (int k = 0; k < board->shadow->childCount(); ++k)
    if (board->shadow->child(k)->activeSelf()) shown.push_back(Screen(board->shadow->child(k)));
  EXPECT_EQ(shown, want);
  Pointer(PointerPhase::kUp, at);
  EXPECT_EQ(Sorted(Piece(2)->nbg), (std::vector<int>{14, 18, 19, 20}));
  EXPECT_FALSE(board->shadow->activeInHierarchy());
  // Over hidden cells there is no shadow.
  Hold(3, Screen(Cell(12)));
  EXPECT_FALSE(board->shadow->activeInHierarchy());
}

TEST_F(BlockfitPanel, APressWithoutADragChangesNothing) {
  OpenLevel(18);
  Node* ori = Piece(3)->ori.get();
  Pointer(PointerPhase::kDown, Screen(ori));
  Pointer(PointerPhase::kUp, Screen(ori));
  ExpectInTray(3);
  DropOn(3, 8);
  const Vec2 placed = Piece(3)->node()->WorldPosition();
  // A tap, and a press with a tremble shorter than a drag, leave the placed piece be.
  for (Vec2 tremble : {Vec2{}, Vec2{4, -3}}) {
    Pointer(PointerPhase::kDown, Screen(ori));
    Pointer(PointerPhase::kMove, Screen(ori) + tremble);
    Pointer(PointerPhase::kUp, Screen(ori) + tremble);
    EXPECT_EQ(Piece(3)->node()->WorldPosition(), placed);
    EXPECT_EQ(Sorted(Piece(3)->nbg), (std::vector<int>{3, 8, 9, 10}));
  }
  EXPECT_EQ(host.right, 0);
}

TEST_F(BlockfitPanel, APressBesideATrayPieceInItsSlotPicksItUp) {
  OpenLevel(18);
  // The upright line is one cell wide: press in its slot well to the right of it.
  Node* slot = board->m[0].get();
  Vec2 beside = Screen(slot) + Vec2{70, 0};
  ASSERT_GT(beside.x - Screen(Piece(0)->ori.get()).x, 60);
  Pointer(PointerPhase::kDown, beside);
  EXPECT_EQ(Tblock::ChoseO.get(), Piece(0)->node());
  Pointer(PointerPhase::kUp, beside);
  DropOn(0, 23);
  ASSERT_TRUE(Piece(0)->placed());
  // Its slot, now empty, picks up nothing.
  Pointer(PointerPhase::kDown, beside);
  EXPECT_FALSE(Tblock::ChoseO);
  Pointer(PointerPhase::kMove, beside + Vec2{0, -300});
  Pointer(PointerPhase::kUp, beside + Vec2{0, -300});
  EXPECT_EQ(Sorted(Piece(0)->nbg), (std::vector<int>{5, 11, 17, 23}));
}

TEST_F(BlockfitPanel, TheNearerOfTwoCellsTakesTheAnchor) {
  OpenLevel(18);
  // The square held 0.4 of a cell right of 21 and a little up: 21 is nearer than 22.
  DropOn(1, 21, {0.4f * kCellScreen, -0.1f * kCellScreen});
  EXPECT_EQ(Sorted(Piece(1)->nbg), (std::vector<int>{15, 16, 21, 22}));
  DropOn(1, 20, {0.6f * kCellScreen, 0});  // nearer 21 again: stays
  EXPECT_EQ(Sorted(Piece(1)->nbg), (std::vector<int>{15, 16, 21, 22}));
}

TEST_F(BlockfitPanel, TheWinComesWithTheLastCellAndOnlyOnce) {
  OpenLevel(18);
  DropOn(0, 23);
  DropOn(1, 21);
  DropOn(2, 18);
  EXPECT_EQ(host.right, 0);    // cells 3, 8, 9, 10 free: releases report nothing
  DropAt(3, Screen(Cell(2)));  // refused: still nothing
  EXPECT_EQ(host.right, 0);
  DropOn(3, 8);
  EXPECT_EQ(host.right, 1);
  // Another release on the covered board does not start the win a second time.
  board->CheckWin();
  EXPECT_EQ(host.right, 1);
  // The next set-up starts afresh.
  OpenLevel(18);
  DropOn(0, 23);
  DropOn(1, 21);
  DropOn(2, 18);
  DropOn(3, 8);
  EXPECT_EQ(host.right, 2);
}

TEST_F(BlockfitPanel, ABadRecordNamesItsFieldAndLeavesAnEmptyBoard) {
  OpenLevel(18);
  struct Case {
    const char* record;
    size_t field;
  } cases[] = {
      {"8,6,4,01/77,0", 3}, {"8,6,4,01,99", 4}, {"8,0,4,01,0", 1},
      {"8,6,4,01", 4},      {"8,6,x,01,0", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    try {
      SetUpRecord(c.record);
      ADD_FAILURE() << c.record << " was set up";
    } catch (const shell::RecordError& e) {
      EXPECT_EQ(e.field(), c.field) << c.record << ": " << e.what();
    }
  }
  Frames(1);
  // Whatever was built before is gone; the panel stays usable.
  EXPECT_LE(board->mers->childCount(), 0);
  OpenLevel(28);
  EXPECT_EQ(board->mers->childCount(), 4);
  EXPECT_EQ(board->noBl.size(), 17u);
}

}  // namespace

// Restart, undo and the step hint, through the hooks the shell calls and real drags.
class BlockfitMoves : public BlockfitPanel {
 protected:
  const shell::KindHooks& Hooks() { return game.gameControl->kinds[blockfit::kBlockfitType].hooks; }
  void Open(int level) {
    Boot();  // a fresh run: the last win's result panel would be over the board
    board = Find(kPanel)->Get<BlockPz>();
    OpenLevel(level, RatingPopUp::kHidden);
  }
  // Off every board cell, on the canvas: a piece let go here goes back to the tray.
  void ToTray(int k) { DropAt(k, {360, 1240}); }

  struct Hint {
    blockfit::FitHint::What what = blockfit::FitHint::What::kNone;
    int piece = -1;
    std::vector<int> cells;  // as shown, anchor first
  };
  // The hint as the player sees it: the cells lit, and whose they are by their colour or, for a
  // piece to take back, by the cells it covers.
  Hint ShownHint() {
    Hint h;
    Node* lit = Find(kPanel + "/play/hint");
    const bool note = Shown(kPanel + "/hintNote");
    EXPECT_NE(note, Shown(kPanel + "/caption")) << "the note takes the instruction's place";
    if (!lit->activeInHierarchy()) {
      EXPECT_FALSE(note);
      return h;
    }
    plat::Color colour;
    for (int k = 0; k < lit->childCount(); ++k) {
      Node* s = lit->child(k);
      if (!s->activeSelf()) continue;
      colour = s->image->color;
      for (size_t i = 0; i < board->bg.size(); ++i)
        if (plat::Distance(board->bg[i]->WorldPosition(), s->WorldPosition()) < 0.01f)
          h.cells.push_back(static_cast<int>(i));
    }
    const auto placed = board->Placed();
    for (int k = 0; k < static_cast<int>(placed.size()); ++k) {
      const plat::Color own = board->colours[static_cast<size_t>(k) % board->colours.size()];
      if (note && Sorted(placed[static_cast<size_t>(k)]) == Sorted(h.cells))
        h = {blockfit::FitHint::What::kTakeBack, k, h.cells};
      else if (!note && placed[static_cast<size_t>(k)].empty() && own.r == colour.r &&
               own.g == colour.g && own.b == colour.b)
        h = {blockfit::FitHint::What::kPlace, k, h.cells};
    }
    EXPECT_GE(h.piece, 0) << "lit cells that name no piece";
    return h;
  }
  // Shows a hint and follows it, until the board is covered.
  void FollowHintsToTheWin() {
    for (int step = 0; step < 20 && board->noBl.size() > 0; ++step) {
      SCOPED_TRACE("hint " + std::to_string(step));
      Hooks().showHint();
      const Hint h = ShownHint();
      ASSERT_GE(h.piece, 0);
      if (h.what == blockfit::FitHint::What::kPlace) {
        // Legal: its cells are free, and it keeps a cover with the pieces already down.
        for (int i : h.cells)
          EXPECT_NE(std::find(board->noBl.begin(), board->noBl.end(), i), board->noBl.end());
        auto placed = board->Placed();
        placed[static_cast<size_t>(h.piece)] = h.cells;
        EXPECT_TRUE(blockfit::SolveCover(board->board(), placed));
        DropOn(h.piece, h.cells.front());
        EXPECT_EQ(Piece(h.piece)->nbg, h.cells);
      } else {
        ToTray(h.piece);
        ExpectInTray(h.piece);
      }
      EXPECT_EQ(ShownHint().piece, -1) << "the hint stays after the move";
    }
    EXPECT_TRUE(board->noBl.empty());
    EXPECT_EQ(host.right, 1);
  }
  // A piece and an anchor where it fits on the empty board but leaves no cover.
  std::pair<int, int> Blocker() {
    const blockfit::Board& b = board->board();
    for (size_t k = 0; k < b.shapes.size(); ++k)
      for (int a : b.Visible()) {
        auto cells = blockfit::WantedCells(a, b.shapes[k].others, b.ver, b.hor);
        if (!cells) continue;
        std::vector<std::vector<int>> placed(b.shapes.size());
        placed[k] = *cells;
        const std::vector<int> visible = b.Visible();
        const bool fits = std::all_of(cells->begin(), cells->end(), [&](int i) {
          return std::find(visible.begin(), visible.end(), i) != visible.end();
        });
        if (fits && !blockfit::SolveCover(b, placed)) return {static_cast<int>(k), a};
      }
    ADD_FAILURE() << "no piece blocks every cover";
    return {-1, -1};
  }
};

TEST_F(BlockfitMoves, UndoPutsTheLastMovedPieceBackWhereItCameFrom) {
  // Level 18 (cover 23, 21, 18, 8); each row is one move, undone in turn from the last.
  struct Step {
    const char* what;
    int piece, cell;  // cell -1: dragged off the board
    bool moves;       // a refused drop is no move
  };
  const std::vector<Step> steps = {
      {"the line from the tray", 0, 23, true},
      {"the square from the tray", 1, 21, true},
      {"the square one cell left", 1, 20, true},
      {"the L on the line's cells: refused", 2, 23, false},
      {"the square back to the tray", 1, -1, true},
      {"the L from the tray", 2, 18, true},
  };
  OpenLevel(18, RatingPopUp::kHidden);
  EXPECT_FALSE(Hooks().canUndo());
  std::vector<std::vector<std::vector<int>>> before;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.moves) before.push_back(board->Placed());
    const int was = Hooks().moves();
    if (s.cell < 0)
      ToTray(s.piece);
    else
      DropOn(s.piece, s.cell);
    EXPECT_EQ(Hooks().moves(), was + (s.moves ? 1 : 0));
  }
  EXPECT_TRUE(Hooks().canUndo());
  for (size_t n = before.size(); n-- > 0;) {
    SCOPED_TRACE("undo back to move " + std::to_string(n));
    ASSERT_TRUE(Hooks().undo());
    EXPECT_EQ(board->Placed(), before[n]);
    EXPECT_EQ(Hooks().moves(), static_cast<int>(n));
    // The lists and tags agree with where the pieces lie.
    std::vector<int> covered;
    for (int k = 0; k < 4; ++k) {
      if (before[n][static_cast<size_t>(k)].empty()) ExpectInTray(k);
      for (int i : before[n][static_cast<size_t>(k)]) covered.push_back(i);
    }
    EXPECT_EQ(Sorted(board->hasBl), Sorted(covered));
    EXPECT_EQ(board->noBl.size() + board->hasBl.size(), 16u);
    for (int i : covered) EXPECT_EQ(Cell(i)->tag, "covered");
  }
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  // The pieces undone to the tray pick up and land as before.
  DropOn(1, 21);
  EXPECT_EQ(Sorted(Piece(1)->nbg), (std::vector<int>{15, 16, 21, 22}));
}

TEST_F(BlockfitMoves, UndoWithAPieceInTheHandPutsThatOneBackToo) {
  OpenLevel(18, RatingPopUp::kHidden);
  DropOn(0, 23);
  const Vec2 at = Hold(1, Screen(Cell(21)));
  ASSERT_TRUE(Hooks().undo());
  Pointer(PointerPhase::kUp, at);
  ExpectInTray(0);
  ExpectInTray(1);
  EXPECT_FALSE(board->shadow->activeSelf());
  EXPECT_EQ(board->noBl.size(), 16u);
  EXPECT_EQ(Hooks().moves(), 0);
}

TEST_F(BlockfitMoves, NoUndoPastTheWin) {
  OpenLevel(18, RatingPopUp::kHidden);
  const std::vector<int> cover{23, 21, 18, 8};
  for (int k = 0; k < 4; ++k) DropOn(k, cover[static_cast<size_t>(k)]);
  ASSERT_EQ(host.right, 1);
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  EXPECT_TRUE(board->noBl.empty());
  EXPECT_EQ(Hooks().moves(), 4);
}

TEST_F(BlockfitMoves, RestartPutsEveryPieceBackInTheTray) {
  for (int level : {18, 28, 40}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Open(level);
    const std::vector<int> free = board->noBl;
    const auto [k, anchor] = Blocker();
    DropOn(k, anchor);
    Hooks().showHint();
    Hooks().restart();
    Frames(1);
    EXPECT_EQ(board->noBl, free);
    EXPECT_TRUE(board->hasBl.empty());
    for (int p = 0; p < static_cast<int>(board->m.size()); ++p) ExpectInTray(p);
    EXPECT_EQ(Hooks().moves(), 0);
    EXPECT_FALSE(Hooks().canUndo());
    EXPECT_EQ(ShownHint().piece, -1);
    FollowHintsToTheWin();
  }
}

TEST_F(BlockfitMoves, FollowingHintsAloneWinsEveryLevel) {
  for (int level : {18, 28, 40}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Open(level);
    FollowHintsToTheWin();
  }
}

TEST_F(BlockfitMoves, APieceThatBlocksEveryCoverIsNamedToTakeBack) {
  for (int level : {18, 28, 40}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Open(level);
    const auto [k, anchor] = Blocker();
    DropOn(k, anchor);
    ASSERT_TRUE(Piece(k)->placed());
    Hooks().showHint();
    const Hint h = ShownHint();
    EXPECT_EQ(h.what, blockfit::FitHint::What::kTakeBack);
    EXPECT_EQ(h.piece, k);
    EXPECT_TRUE(Shown(kPanel + "/hintNote"));
    FollowHintsToTheWin();
  }
}
