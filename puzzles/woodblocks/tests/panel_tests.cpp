// The wood-block panel in a whole game, played through real pointer events.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "puzzles/woodblocks/kind.h"
#include "puzzles/woodblocks/move_blocks.h"
#include "puzzles/woodblocks/rules.h"
#include "puzzles/woodblocks/tests/level_cases.h"
#include "puzzles/woodblocks/wood_scr.h"
#include "shell/game_control.h"
#include "tests/support/game_fixture.h"

namespace {
using plat::Node;
using plat::Vec2;
using woodblocks::MoveBlocks;
using woodblocks::WoodScr;

constexpr const char* kPanel = "Canvas/Game/gameScene/types/moveBlocks";
constexpr const char* kBoardWood = "Canvas/Game/gameScene/types/moveBlocks/board/boardWood";
constexpr float kCellPx = 77 * 1.3f;  // one cell on the screen

class Wood : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return {woodblocks::Kind()}; }
  // The set-up the shell runs when a level of the kind opens.
  const shell::KindHooks& Hooks() { return game.gameControl->kinds[woodblocks::kWoodType].hooks; }
  MoveBlocks* Board() { return Find(kPanel)->Get<MoveBlocks>(); }
  void Open(int level) { OpenLevel(level, RatingPopUp::kHidden); }
  Node* Block(int i) { return Find(std::string(kBoardWood) + "/wood" + std::to_string(i)); }
  WoodScr* Scr(int i) { return Block(i)->Get<WoodScr>(); }
  std::vector<int> Cells(int i) { return Scr(i)->GetCovers(); }
  // Presses block i at a point `along` cells from its centre (along its length), moves the
  // pointer by `by` screen pixels in `steps` events, lets go and waits for the glide.
  void Drag(int i, Vec2 by, int steps = 4, float along = 0) {
    Node* b = Block(i);
    scene().Layout();
    Vec2 from = ScreenCentre(b);
    if (along != 0) {
      const bool h = Scr(i)->GetHg() == 1;
      from = from + (h ? Vec2{along * kCellPx, 0} : Vec2{0, -along * kCellPx});
    }
    GameFixture::Drag(from, from + by, steps);
    Wait(0.3);
  }
  float AxisAt(int i) {
    WoodScr* w = Scr(i);
    return w->GetHg() == 1 ? w->rec->anchoredPosition.x : w->rec->anchoredPosition.y;
  }
  // The block rests exactly on the cells it claims.
  void ExpectAtRest(int i) {
    WoodScr* w = Scr(i);
    woodblocks::Block b = w->AsBlock();
    EXPECT_FLOAT_EQ(AxisAt(i), woodblocks::AxisCoordinate(b, b.lead())) << "block " << i;
    EXPECT_EQ(w->GetCovers(), woodblocks::Covers(b)) << "block " << i;
  }
};

TEST_F(Wood, EachLevelLaysOutItsBlocks) {
  for (const woodtest::LevelCase& c : woodtest::Levels()) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level);
    MoveBlocks* m = Board();
    ASSERT_EQ(Find(kBoardWood)->childCount(), static_cast<int>(c.cells.size()));
    ASSERT_EQ(MoveBlocks::listWoods.size(), c.cells.size());
    EXPECT_EQ(m->posWin, c.target);
    const char* bg = c.level == 16 || c.level == 37 ? "Woodblocks/bg1" : "Woodblocks/bg2";
    EXPECT_EQ(m->bg->image->sprite->path, bg);
    for (size_t i = 0; i < c.cells.size(); ++i) {
      Node* b = Block(static_cast<int>(i));
      EXPECT_EQ(Cells(static_cast<int>(i)), c.cells[i]) << i;
      EXPECT_EQ(MoveBlocks::listWoods[i].get(), b);
      // The red block is the first one; the others keep the wood's own colour.
      EXPECT_EQ(b->tag, i == 0 ? "red" : "wood");
      EXPECT_EQ(b->image->color, i == 0 ? (plat::Color{1, 0, 0, 1}) : plat::kWhite);
      const bool upright = c.cells[i][1] - c.cells[i][0] == 6;
      EXPECT_FLOAT_EQ(b->rect.rotation, upright ? 90.f : 0.f) << i;
      EXPECT_EQ(b->image->sprite->path,
                c.cells[i].size() == 2 ? "Woodblocks/block2" : "Woodblocks/block3");
      // The cells are readable from the scene as text that is not drawn.
      std::string cells;
      for (int cell : c.cells[i]) cells += (cells.empty() ? "" : " ") + std::to_string(cell);
      EXPECT_EQ(b->text->text, cells);
      EXPECT_FALSE(b->text->enabled);
      ExpectAtRest(static_cast<int>(i));
    }
    EXPECT_EQ(m->redGo.get(), Block(0));
    // Target and exit: the red block's row, at the right edge of the board.
    EXPECT_TRUE(Shown(std::string(kPanel) + "/board/target"));
    EXPECT_TRUE(Shown(std::string(kPanel) + "/board/exit"));
    const float rowY = woodblocks::CellCentre(0, static_cast<int>(c.target.y)).y;
    EXPECT_NEAR(m->exitGate->rect.anchoredPosition.y, rowY, 1.5f);
    EXPECT_NEAR(m->exitGate->rect.anchoredPosition.x, 231 + 14.5f, 0.01f);
    EXPECT_NEAR(m->target->rect.anchoredPosition.x, woodblocks::CellCentre(4, 0).x + 38.5f, 1.5f);
  }
}

TEST_F(Wood, EverySpriteOfThePanelIsARealPicture) {
  plat::Resources& res = engine->resources();
  std::set<std::string> seen;
  for (int level : {16, 26}) {
    Open(level);
    ForEachSprite(Find(kPanel), [&](const Node& n, const plat::Sprite& s) {
      seen.insert(s.path);
      EXPECT_TRUE(res.Exists(s.path)) << s.path << " on " << n.Path();
    });
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Woodblocks/bg1", "Woodblocks/bg2", "Woodblocks/block2",
                                         "Woodblocks/block3", "Woodblocks/arrow",
                                         "Woodblocks/target", "Woodblocks/exit"}));
}

TEST_F(Wood, OpeningAgainLeavesOnlyTheNewBlocks) {
  Open(16);
  Drag(0, {2 * kCellPx, 0});
  ASSERT_EQ(Cells(0), (std::vector<int>{20, 21}));
  Open(26);
  EXPECT_EQ(Find(kBoardWood)->childCount(), 5);
  EXPECT_EQ(Cells(1), (std::vector<int>{8, 14}));
  Open(16);
  EXPECT_EQ(Find(kBoardWood)->childCount(), 5);
  EXPECT_EQ(MoveBlocks::listWoods.size(), 5u);
  EXPECT_EQ(Cells(0), (std::vector<int>{18, 19}));
  ExpectAtRest(0);
}

TEST_F(Wood, TheRedBlockDraggedToTheEdgeWinsOnce) {
  Open(16);
  const int quiet = Plays();
  // Nothing stands right of the red block: limits 0 to 4.
  Drag(0, {10 * kCellPx, 0}, 6);
  EXPECT_EQ(Scr(0)->numLimit, (Vec2{0, 4}));
  EXPECT_EQ(Scr(0)->GetPos(), (Vec2{4, 3}));
  EXPECT_EQ(Cells(0), (std::vector<int>{22, 23}));
  EXPECT_TRUE(Board()->won());
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/right"));
  EXPECT_EQ(Plays(), quiet + 2);  // the block's landing and the win
  Node* right = Find("Canvas/Game/gameScene/right");
  // 0.6 s into the win sequence (the drag waited 0.3 s for the glide) ...
  Wait(0.3);
  EXPECT_GT(right->rect.scale.x, 0.5f);
  // ... another release while the red block stays on the target: the win is not reported
  // again (no second win sound) and the sequence is not started over.
  const int plays = Plays();
  WoodScr* other = Scr(2);
  other->SetBfMove();
  other->SetAfMove();
  Board()->CheckWin();
  Frames(1);
  EXPECT_EQ(Plays(), plays);
  EXPECT_GT(right->rect.scale.x, 0.5f);
  // The result panel opens 1 s after the first report, not after the second; by then the red
  // block has left through the exit.
  Wait(0.5);
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
  EXPECT_EQ(Setting("stat16"), 1);
  EXPECT_GT(Block(0)->rect.anchoredPosition.x, 231 + 29);
  EXPECT_EQ(Plays(), plays);
}

TEST_F(Wood, WonBoardsTakeNoMoreDrags) {
  Open(16);
  Drag(0, {4 * kCellPx, 0});
  ASSERT_TRUE(Board()->won());
  // Straight to the component: the input blocker of the win sequence keeps the pointer away.
  WoodScr* w = Scr(1);
  const float before = AxisAt(1);
  w->SetBfMove();
  w->MoveWood();
  w->SetAfMove();
  Frames(10);
  EXPECT_EQ(AxisAt(1), before);
  EXPECT_EQ(Cells(1), (std::vector<int>{1, 2}));
  // A new set-up plays again.
  Open(16);
  EXPECT_FALSE(Board()->won());
  Drag(0, {4 * kCellPx, 0});
  EXPECT_TRUE(Board()->won());
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/right"));
}

TEST_F(Wood, LeavingTheLevelMidDragWinsNothing) {
  OpenLevelByTaps(16);
  scene().Layout();
  Vec2 from = ScreenCentre(Block(0));
  Pointer(plat::PointerPhase::kDown, from);
  Pointer(plat::PointerPhase::kMove, from + Vec2{5 * kCellPx, 0});
  // The phone's back button while the finger is still down.
  PressKey("escape");
  ASSERT_FALSE(Shown(kPanel));
  Pointer(plat::PointerPhase::kUp, from + Vec2{5 * kCellPx, 0});
  Wait(1.5);
  EXPECT_FALSE(Board()->won());
  EXPECT_EQ(Setting("stat16"), 0);
  EXPECT_FALSE(Shown("Canvas/Game/resultP"));
  // Opened again, the level starts afresh and is won as usual.
  OpenLevelByTaps(16);
  Drag(0, {4 * kCellPx, 0});
  EXPECT_TRUE(Board()->won());
}

TEST_F(Wood, AFastDragStopsAtTheFirstBlockOrTheEdge) {
  // Level 16, each block pressed and the pointer thrown far in one event.
  struct Case {
    const char* what;
    int block;
    Vec2 by;
    std::vector<int> cells;
  } cases[] = {
      {"2110 right, 3250 in the way", 1, {1000, 0}, {3, 4}},
      {"2110 left, against 2200", 1, {-1000, 0}, {1, 2}},
      {"2200 up past the red block and 3104", 4, {0, -1000}, {6, 12}},
      {"3250 up to the top edge", 3, {0, -1000}, {23, 29, 35}},
      {"3104 right to the edge", 2, {1000, 0}, {27, 28, 29}},
      {"3104 down off the board: it does not leave its row", 2, {0, 1000}, {24, 25, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(16);
    const woodblocks::Limits lim = woodblocks::SlideLimits(
        [&] {
          std::vector<woodblocks::Block> all;
          for (WoodScr* w : Board()->Woods()) all.push_back(w->AsBlock());
          return all;
        }(),
        static_cast<size_t>(c.block));
    scene().Layout();
    Vec2 from = ScreenCentre(Block(c.block));
    Pointer(plat::PointerPhase::kDown, from);
    Pointer(plat::PointerPhase::kMove, from + c.by);
    // While held, the block is already at the limit, not beyond it.
    woodblocks::Block b = Scr(c.block)->AsBlock();
    EXPECT_GE(AxisAt(c.block), woodblocks::AxisCoordinate(b, lim.lo));
    EXPECT_LE(AxisAt(c.block), woodblocks::AxisCoordinate(b, lim.hi));
    Pointer(plat::PointerPhase::kUp, from + c.by);
    Wait(0.3);
    EXPECT_EQ(Cells(c.block), c.cells);
    ExpectAtRest(c.block);
    // No two blocks share a cell.
    std::vector<woodblocks::Block> all;
    for (WoodScr* w : Board()->Woods()) all.push_back(w->AsBlock());
    EXPECT_EQ(woodblocks::CheckBoard(all), "");
  }
  EXPECT_FALSE(Board()->won());
}

TEST_F(Wood, ReleasesSnapToACellAndGlideThere) {
  // The red block of level 16 dragged right by a part of a cell.
  struct Case {
    float cells;
    std::vector<int> covers;
  } cases[] = {
      {0.2f, {18, 19}},  {0.49f, {18, 19}},
      {0.51f, {19, 20}}, {0.5f, {18, 19}},  // exactly half-way: back where it came from
      {1.5f, {19, 20}},  // half-way between columns 1 and 2: column 1, nearer its start
      {2.7f, {21, 22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    Open(16);
    scene().Layout();
    Vec2 from = ScreenCentre(Block(0));
    Pointer(plat::PointerPhase::kDown, from);
    Pointer(plat::PointerPhase::kMove, from + Vec2{c.cells * kCellPx, 0});
    const float held = AxisAt(0);
    Pointer(plat::PointerPhase::kUp, from + Vec2{c.cells * kCellPx, 0});
    // The cells change at the release; the block glides to them over a few frames.
    EXPECT_EQ(Cells(0), c.covers);
    const float rest = woodblocks::AxisCoordinate(Scr(0)->AsBlock(), Scr(0)->GetVtx());
    if (std::fabs(held - rest) > 5) {
      EXPECT_GT(std::fabs(AxisAt(0) - held), 0.f);
      EXPECT_GT(std::fabs(AxisAt(0) - rest), 0.f);
    }
    Wait(0.2);
    ExpectAtRest(0);
  }
}

TEST_F(Wood, PressingABlockAtItsEndDoesNotMoveIt) {
  Open(16);
  const int quiet = Plays();
  // 3104 held by its right-hand cell and let go without moving, and nudged a little.
  Drag(2, {0, 0}, 1, 1.0f);
  EXPECT_EQ(Cells(2), (std::vector<int>{24, 25, 26}));
  ExpectAtRest(2);
  Drag(2, {20, 0}, 2, -1.0f);
  EXPECT_EQ(Cells(2), (std::vector<int>{24, 25, 26}));
  ExpectAtRest(2);
  // Upright blocks likewise: 3250 held by its top cell.
  Drag(3, {0, 0}, 1, 1.0f);
  EXPECT_EQ(Cells(3), (std::vector<int>{5, 11, 17}));
  EXPECT_EQ(Plays(), quiet);
  // A real move clicks once.
  Drag(3, {0, -kCellPx}, 3, 1.0f);
  EXPECT_EQ(Cells(3), (std::vector<int>{11, 17, 23}));
  EXPECT_EQ(Plays(), quiet + 1);
}

TEST_F(Wood, ABlockMeetsTheBlockItTouchesAtOnce) {
  Open(16);
  // 2200 (cells 0 and 6) stands right under... nothing; 2110 touches it on the left.
  Drag(1, {-kCellPx, 0});
  EXPECT_EQ(Scr(1)->numLimit, (Vec2{1, 3}));
  EXPECT_EQ(Cells(1), (std::vector<int>{1, 2}));
  // Brought against 3250, it can go no further right.
  Drag(1, {2 * kCellPx, 0});
  EXPECT_EQ(Cells(1), (std::vector<int>{3, 4}));
  Drag(1, {kCellPx, 0});
  EXPECT_EQ(Scr(1)->numLimit, (Vec2{1, 3}));
  EXPECT_EQ(Cells(1), (std::vector<int>{3, 4}));
}

TEST_F(Wood, ReleasingAnyBlockRunsTheWinTest) {
  // The red block put on the target without a drag (as a release of its own would leave it):
  // the next release of another block reports the win.
  Open(16);
  WoodScr* red = Scr(0);
  red->vtx = 4;
  red->SetCovers({22, 23});
  EXPECT_FALSE(Board()->won());
  Drag(2, {kCellPx, 0});
  EXPECT_TRUE(Board()->won());
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/right"));
}

TEST_F(Wood, BadRecordsLeaveAnEmptyBoardAndALogLine) {
  struct Case {
    const char* record;
    size_t field;
    const char* says;
  } cases[] = {
      {"6,1,4x,2103", 2, "not two digits"},
      {"6,1,431,2103", 2, "not two digits"},
      {"6,1", 2, "missing"},
      {"6,x,43,2103", 1, "not an integer"},
      {"6,1,43", 3, "no block codes"},
      {"6,1,43,21a3", 3, "not an integer"},
      {"6,1,43,2103,2113", 3, "block 1 overlaps block 0 at cell 19"},
      {"6,1,43,2160", 3, "runs off the board"},
      {"6,1,43,-2103", 3, "not four digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Open(16);
    ASSERT_EQ(Find(kBoardWood)->childCount(), 5);
    try {
      Hooks().setUp(shell::LevelRecord(16, c.record));
      ADD_FAILURE() << "accepted";
    } catch (const shell::RecordError& e) {
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_EQ(Find(kBoardWood)->childCount(), 0);
    EXPECT_TRUE(MoveBlocks::listWoods.empty());
    EXPECT_EQ(Board()->redGo.get(), nullptr);
    EXPECT_FALSE(Shown(std::string(kPanel) + "/board/target"));
  }
}

TEST_F(Wood, ATargetOffTheRedBlocksLineIsLogged) {
  Open(16);
  logLines.clear();
  Hooks().setUp(shell::LevelRecord(16, "6,1,42,2103,2110"));
  EXPECT_EQ(Find(kBoardWood)->childCount(), 2);
  EXPECT_FALSE(Shown(std::string(kPanel) + "/board/target"));
  EXPECT_FALSE(Shown(std::string(kPanel) + "/board/exit"));
  bool logged = false;
  for (const std::string& l : logLines) logged |= l.find("cannot be won") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace

// Restart, undo and the step hint, through the hooks the shell calls and real drags.
class WoodMoves : public Wood {
 protected:
  // Drags block i so that its lead coordinate becomes `to`.
  void SlideTo(int i, int to) {
    const woodblocks::Block b = Scr(i)->AsBlock();
    const float cells = static_cast<float>(to - b.lead()) * kCellPx;
    // Rows count upwards on the board and downwards on the screen.
    Drag(i, b.horizontal() ? Vec2{cells, 0} : Vec2{0, -cells});
  }
  std::vector<woodblocks::Block> Now() { return Board()->Blocks(); }
  size_t Distance() {
    auto s = woodblocks::Solve(Now(), Board()->posWin);
    EXPECT_TRUE(s.has_value());
    return s ? s->size() : 0;
  }
  // The hint as the player sees it: the block carrying the arrow and the lead coordinate at
  // which the outline stands; block -1 when no arrow shows.
  woodblocks::Move ShownHint() {
    woodblocks::Move m{-1, -1};
    int arrows = 0;
    for (int i = 0; i < static_cast<int>(MoveBlocks::listWoods.size()); ++i)
      if (Block(i)->Find("hint")) m.index = i, ++arrows;
    EXPECT_LE(arrows, 1);
    Node* goal = Find("Canvas/Game/gameScene/types/moveBlocks/board/hintGoal");
    if (m.index < 0) {
      EXPECT_FALSE(goal->activeInHierarchy());
      return m;
    }
    EXPECT_TRUE(goal->activeInHierarchy());
    woodblocks::Block b = Scr(m.index)->AsBlock();
    for (int p = 0; p + b.cells() <= woodblocks::kSide; ++p) {
      b.SetLead(p);
      const Vec2 at = woodblocks::LayoutPosition(b);
      if (plat::Distance(at, goal->rect.anchoredPosition) < 0.5f) m.to = p;
    }
    EXPECT_GE(m.to, 0) << "the outline stands where block " << m.index << " cannot rest";
    return m;
  }
  // Drags from the opening to the position farthest from every win (breadth-first searches
  // over every position the blocks reach without winning): a board a wandering player leaves.
  void WanderFarthest() {
    using Leads = std::vector<int>;
    const std::vector<woodblocks::Block> blocks = Now();
    auto boardOf = [&blocks](const Leads& leads) {
      std::vector<woodblocks::Block> b = blocks;
      for (size_t i = 0; i < b.size(); ++i) b[i].SetLead(leads[i]);
      return b;
    };
    auto won = [&](const Leads& l) { return woodblocks::IsWon(boardOf(l), Board()->posWin); };
    auto eachSlide = [&](const Leads& from, auto&& f) {
      const std::vector<woodblocks::Block> board = boardOf(from);
      for (size_t i = 0; i < board.size(); ++i) {
        const woodblocks::Limits lim = woodblocks::SlideLimits(board, i);
        for (int to = lim.lo; to <= lim.hi; ++to) {
          Leads next = from;
          next[i] = to;
          f(next, woodblocks::Move{static_cast<int>(i), to});
        }
      }
    };
    Leads start;
    for (const woodblocks::Block& b : blocks) start.push_back(b.lead());
    std::map<Leads, std::pair<Leads, woodblocks::Move>> parent{{start, {start, {}}}};
    std::deque<Leads> open{start};
    std::map<Leads, int> toWin;
    while (!open.empty()) {
      const Leads at = open.front();
      open.pop_front();
      if (won(at)) {
        toWin[at] = 0;
        continue;  // nothing is played past a win
      }
      eachSlide(at, [&](const Leads& next, woodblocks::Move m) {
        if (parent.emplace(next, std::pair{at, m}).second) open.push_back(next);
      });
    }
    for (const auto& [w, d] : toWin) open.push_back(w);
    Leads farthest = start;
    while (!open.empty()) {
      const Leads at = open.front();
      open.pop_front();
      if (toWin[at] > toWin[farthest]) farthest = at;
      eachSlide(at, [&](const Leads& next, woodblocks::Move) {
        if (parent.count(next) && toWin.emplace(next, toWin[at] + 1).second) open.push_back(next);
      });
    }
    std::vector<woodblocks::Move> path;
    for (Leads at = farthest; at != start; at = parent[at].first) path.push_back(parent[at].second);
    for (auto m = path.rbegin(); m != path.rend(); ++m) SlideTo(m->index, m->to);
    ASSERT_EQ(Now(), boardOf(farthest));
  }
  // Shows a hint, checks it is a slide of a shortest solution, makes it; until the win.
  void FollowHintsToTheWin() {
    size_t left = Distance();
    for (size_t step = 0; step < 60 && !Board()->won(); ++step) {
      SCOPED_TRACE("hint " + std::to_string(step));
      Hooks().showHint();
      const woodblocks::Move m = ShownHint();
      ASSERT_GE(m.index, 0);
      const woodblocks::Limits lim = woodblocks::SlideLimits(Now(), static_cast<size_t>(m.index));
      ASSERT_TRUE(m.to >= lim.lo && m.to <= lim.hi) << "not a legal slide";
      SlideTo(m.index, m.to);
      // The slide made, the hint is gone and the board is one slide nearer the win.
      EXPECT_LT(ShownHint().index, 0);
      if (!Board()->won()) {
        ASSERT_EQ(Distance(), left - 1);
        left = Distance();
      }
    }
    EXPECT_TRUE(Board()->won());
    EXPECT_EQ(left, 1u);
  }
};

TEST_F(WoodMoves, UndoTakesBackTheLastSlideOnly) {
  // Level 48; each row names the cells of blocks 0 (red), 1 and 5 after the step.
  struct Step {
    const char* what;
    int block, to;  // a slide; block -1 is an undo
    bool undone;    // what the undo answered
    std::vector<std::vector<int>> cells;
    int moves;
  };
  const std::vector<Step> steps = {
      {"a slide up", 1, 2, false, {{13, 14}, {12, 18, 24}, {10, 16, 22}}, 1},
      {"another block down", 5, 0, false, {{13, 14}, {12, 18, 24}, {4, 10, 16}}, 2},
      {"the first block again", 1, 0, false, {{13, 14}, {0, 6, 12}, {4, 10, 16}}, 3},
      {"undo: back to its second place", -1, 0, true, {{13, 14}, {12, 18, 24}, {4, 10, 16}}, 2},
      {"undo: the other block", -1, 0, true, {{13, 14}, {12, 18, 24}, {10, 16, 22}}, 1},
      {"undo: back to the start", -1, 0, true, {{13, 14}, {6, 12, 18}, {10, 16, 22}}, 0},
      {"nothing left to undo", -1, 0, false, {{13, 14}, {6, 12, 18}, {10, 16, 22}}, 0},
  };
  Open(48);
  EXPECT_FALSE(Hooks().canUndo());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.block >= 0) {
      SlideTo(s.block, s.to);
    } else {
      EXPECT_EQ(Hooks().undo(), s.undone);
      Wait(0.3);
    }
    EXPECT_EQ(Cells(0), s.cells[0]);
    EXPECT_EQ(Cells(1), s.cells[1]);
    EXPECT_EQ(Cells(5), s.cells[2]);
    for (int i = 0; i < 6; ++i) ExpectAtRest(i);
    EXPECT_EQ(Hooks().moves(), s.moves);
    EXPECT_EQ(Hooks().canUndo(), s.moves > 0);
  }
}

TEST_F(WoodMoves, AReleaseOnTheSameCellIsNoMove) {
  Open(48);
  SlideTo(3, 2);  // block 3 is already at rows 3 and 4
  EXPECT_EQ(Hooks().moves(), 0);
  EXPECT_FALSE(Hooks().canUndo());
}

TEST_F(WoodMoves, UndoPutsABlockInTheHandBackFirst) {
  Open(48);
  SlideTo(1, 2);
  // Block 5 picked up and pulled down one and a half cells while the undo comes.
  scene().Layout();
  const Vec2 from = ScreenCentre(Block(5));
  Press(from);
  MoveTo(from + Vec2{0, 1.5f * kCellPx}, 3);
  ASSERT_TRUE(Hooks().undo());
  Release(from + Vec2{0, 1.5f * kCellPx});
  Wait(0.3);
  EXPECT_EQ(Cells(1), (std::vector<int>{6, 12, 18}));
  EXPECT_EQ(Cells(5), (std::vector<int>{10, 16, 22}));
  for (int i = 0; i < 6; ++i) ExpectAtRest(i);
  EXPECT_EQ(Hooks().moves(), 0);
}

TEST_F(WoodMoves, NoUndoPastTheWin) {
  Open(16);
  SlideTo(1, 3);
  SlideTo(0, 4);
  ASSERT_TRUE(Board()->won());
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  EXPECT_EQ(Cells(0), (std::vector<int>{22, 23}));
  EXPECT_EQ(Cells(1), (std::vector<int>{3, 4}));
  EXPECT_EQ(Hooks().moves(), 2);
}

TEST_F(WoodMoves, RestartPutsEveryBlockBack) {
  for (const woodtest::LevelCase& c : woodtest::Levels()) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level);
    SlideTo(0, Scr(0)->AsBlock().lead() == 0 ? 1 : 0);
    Hooks().showHint();
    Hooks().restart();
    Frames(1);
    ASSERT_EQ(Find(kBoardWood)->childCount(), static_cast<int>(c.cells.size()));
    for (size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(Cells(static_cast<int>(i)), c.cells[i]) << i;
      ExpectAtRest(static_cast<int>(i));
    }
    EXPECT_EQ(Hooks().moves(), 0);
    EXPECT_FALSE(Hooks().canUndo());
    EXPECT_LT(ShownHint().index, 0);
    EXPECT_EQ(Distance(), c.shortest);
  }
}

TEST_F(WoodMoves, RestartAfterTheWinPlaysAgain) {
  Open(16);
  SlideTo(0, 4);
  ASSERT_TRUE(Board()->won());
  Wait(0.5);  // the red block has slid out and faded
  Hooks().restart();
  EXPECT_FALSE(Board()->won());
  EXPECT_EQ(Cells(0), (std::vector<int>{18, 19}));
  ExpectAtRest(0);
  EXPECT_EQ(Block(0)->image->color.a, 1.f);
}

TEST_F(WoodMoves, FollowingHintsAloneWinsEveryLevel) {
  for (const woodtest::LevelCase& c : woodtest::Levels()) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level);
    FollowHintsToTheWin();
    EXPECT_TRUE(Shown("Canvas/Game/gameScene/right"));
  }
}

TEST_F(WoodMoves, HintsLeadBackFromABoardMadeWorse) {
  for (const woodtest::LevelCase& c : woodtest::Levels()) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level);
    const std::vector<woodblocks::Block> start = Now();
    WanderFarthest();
    // Most levels open as far from the win as their blocks can be; the wander gets there (or
    // further) by another way.
    EXPECT_NE(Now(), start);
    EXPECT_GE(Distance(), c.shortest);
    FollowHintsToTheWin();
  }
}

TEST_F(WoodMoves, AnUndoTakesTheHintAway) {
  Open(48);
  SlideTo(1, 2);
  Hooks().showHint();
  ASSERT_GE(ShownHint().index, 0);
  ASSERT_TRUE(Hooks().undo());
  EXPECT_LT(ShownHint().index, 0);
  // A won board has no slide to hint.
  Open(16);
  SlideTo(0, 4);
  Hooks().showHint();
  EXPECT_LT(ShownHint().index, 0);
}
