// The board, the free rule, matching and dealing, on a panel of its own in a headless scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "puzzles/tiles/create_level_board.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/levels_m.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/panel.h"
#include "puzzles/tiles/rules.h"
#include "puzzles/tiles/types_of_items.h"
#include "shell/level_record.h"

namespace {
using plat::Node;
using tiles::CreateLevelBoard;
using tiles::Itemscr;
using tiles::MahjongsControl;

struct FakeHost : shell::PuzzleHost {
  int rights = 0, wrongs = 0, clicks = 0, corrects = 0;
  std::map<std::string, int> saved;
  void RightStat() override { ++rights; }
  void WrongStat() override { ++wrongs; }
  void HideWrong() override {}
  void MarkSolved() override {}
  void ShowResultPanel() override {}
  void ClickSound() override { ++clicks; }
  void CorrectSound() override { ++corrects; }
  void BallContactSound() override {}
  void WinSound() override {}
  void SetHintShown(bool) override {}
  void SaveSetting(const std::string& key, int value) override { saved[key] = value; }
};

class TileBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetLogSink([this](const std::string& l) { log.push_back(l); });
    engine = plat::Engine::Start(plat::HeadlessConfig("", 1));
    panel = plat::AddPanel(engine->scene().root(), tiles::kPanelName);
    hooks = tiles::BuildTilesPanel(panel, host);
    mc = tiles::ControlOf(panel);
    clb = mc->clb;
  }
  void TearDown() override {
    engine.reset();
    tiles::ResetStatics();
    plat::SetLogSink(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->scene().Advance(plat::kFixedStep);
  }
  // Opens a layout the way a level record does and lets the build run.
  void Open(int layout, uint64_t seed = 1) {
    engine->random().Seed(seed);
    hooks.setUp(shell::LevelRecord(1, "9," + std::to_string(layout)));
    Frames(2);
  }
  // A layout of our own, one list of rows per layer (upper layers "dr"); returns its number.
  int Fixture(const std::vector<std::vector<std::string>>& layers) {
    std::vector<std::string> entries, codes;
    for (size_t l = 0; l < layers.size(); ++l) {
      codes.push_back(l == 0 ? "ct" : "dr");
      for (const std::string& row : layers[l])
        for (char c : row) entries.push_back(std::to_string(l + 1) + (c == '#' ? "ct" : "nn"));
    }
    mc->levels->levels.push_back(entries);
    mc->levels->layerlv.push_back(codes);
    return static_cast<int>(mc->levels->levels.size());
  }
  Node* Layer(int i) { return clb->boardsTranform[static_cast<size_t>(i)].get(); }
  Node* Tile(const std::string& name) {
    for (int i = 0; i < 3; ++i)
      if (Node* t = Layer(i)->Find(name)) return t;
    ADD_FAILURE() << "no tile " << name;
    return nullptr;
  }
  Itemscr* Scr(const std::string& name) { return Tile(name)->Get<Itemscr>(); }
  bool Free(const std::string& name) { return Scr(name)->btt->interactable; }
  std::vector<std::string> Names(const std::vector<plat::NodeRef>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r->name);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> Around(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& a : Scr(name)->objectsAround) out.push_back(a.node->name);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Gives a tile picture j of the current set.
  void Show(const std::string& name, int j) {
    Node* ig = Scr(name)->ig.get();
    ig->image->sprite =
        clb->typeOfItems
            ->GetListSprites()[static_cast<size_t>(clb->indexI)][static_cast<size_t>(j)];
  }
  void Pick(const std::string& name) { Scr(name)->ClickItem(); }
  bool Marked(const std::string& name) {
    return engine->scene().tweens().IsTweening(Tile(name)->child(0));
  }
  // The free tiles' picture names, by name.
  std::map<std::string, std::vector<Node*>> FreeByPicture() {
    std::map<std::string, std::vector<Node*>> out;
    for (const auto& r : clb->itemsOn) out[r->Get<Itemscr>()->PictureName()].push_back(r.get());
    return out;
  }

  std::vector<std::string> log;
  std::unique_ptr<plat::Engine> engine;
  FakeHost host;
  Node* panel = nullptr;
  shell::KindHooks hooks;
  MahjongsControl* mc = nullptr;
  CreateLevelBoard* clb = nullptr;
};

TEST_F(TileBoard, LayoutOneBuildsSixteenTilesWithTheirSideNeighbours) {
  Open(1);
  Node* bottom = Layer(0);
  ASSERT_EQ(bottom->childCount(), 32);
  EXPECT_EQ(Layer(1)->childCount(), 0);
  EXPECT_EQ(Layer(2)->childCount(), 0);
  std::vector<std::string> tilesMade, expected;
  int placeholders = 0;
  for (auto& c : bottom->children()) {
    if (c->name == "none") {
      ++placeholders;
    } else {
      tilesMade.push_back(c->name);
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 2; c <= 5; ++c) expected.push_back("1_" + std::to_string(r * 8 + c));
  EXPECT_EQ(tilesMade, expected);
  EXPECT_EQ(placeholders, 16);
  EXPECT_EQ(clb->allItem.size(), 16u);
  for (int r = 0; r < 4; ++r) {
    auto name = [r](int c) { return "1_" + std::to_string(r * 8 + c); };
    EXPECT_EQ(Around(name(2)), std::vector<std::string>{name(3)});
    EXPECT_EQ(Around(name(3)), (std::vector<std::string>{name(2), name(4)}));
    EXPECT_EQ(Around(name(4)), (std::vector<std::string>{name(3), name(5)}));
    EXPECT_EQ(Scr(name(2))->GetPosIndex(), r * 8 + 2);
    EXPECT_EQ(Scr(name(2))->GetPos(), tiles::Pos::Center);
    EXPECT_TRUE(Free(name(2)));
    EXPECT_FALSE(Free(name(3)));
    EXPECT_EQ(Scr(name(3))->igb->image->color, tiles::kBlockedColour);
    EXPECT_EQ(Scr(name(5))->igb->image->color, tiles::kFreeColour);
  }
  EXPECT_EQ(Names(clb->itemsOn), (std::vector<std::string>{"1_10", "1_13", "1_18", "1_2", "1_21",
                                                           "1_26", "1_29", "1_5"}));
}

TEST_F(TileBoard, AnUpperTileIsListedByTheFourTilesItCovers) {
  int n = Fixture({{"........", ".#####..", ".#####..", ".#####..", "........"},
                   {"........", "..#.....", "........", "........", "........"}});
  Open(n);
  for (const char* lower : {"1_10", "1_11", "1_18", "1_19"}) {
    auto around = Around(lower);
    EXPECT_EQ(std::count(around.begin(), around.end(), "2_10"), 1) << lower;
  }
  for (const char* beside : {"1_9", "1_12", "1_17", "1_20", "1_26"}) {
    auto around = Around(beside);
    EXPECT_EQ(std::count(around.begin(), around.end(), "2_10"), 0) << beside;
  }
  EXPECT_TRUE(Around("2_10").empty()) << "covering tiles are listed by the lower one only";
  EXPECT_FALSE(Free("1_10"));  // covered, and with a side neighbour
  EXPECT_TRUE(Free("2_10"));
}

TEST_F(TileBoard, FreeRuleOnSmallFixtures) {
  // Bottom: a row of three (ends free, middle blocked) and a pair under one upper tile.
  int n = Fixture({{"###.....", "........", ".....##.", "........"},
                   {"........", "........", ".....#..", "........"}});
  Open(n);
  EXPECT_TRUE(Free("1_0"));
  EXPECT_FALSE(Free("1_1")) << "blocked left and right";
  EXPECT_TRUE(Free("1_2"));
  EXPECT_FALSE(Free("1_21")) << "one side open but covered from above";
  EXPECT_FALSE(Free("1_22")) << "covered from above";
  EXPECT_TRUE(Free("2_21"));

  // The left end goes: the middle has one side open.
  Scr("1_0")->SetIRMove();
  EXPECT_EQ(Scr("1_1")->SetOnOff(), Tile("1_1"));
  // The covering tile goes: the two under it each have only the other beside them.
  Scr("2_21")->SetIRMove();
  EXPECT_EQ(Scr("1_21")->SetOnOff(), Tile("1_21"));
  EXPECT_EQ(Scr("1_22")->SetOnOff(), Tile("1_22"));
  EXPECT_EQ(Scr("1_22")->igb->image->color, tiles::kFreeColour);

  // Its side neighbour gone, a covered tile lists only the tile above it: still blocked, until
  // that one goes too.
  Open(n);
  Scr("1_21")->SetIRMove();
  EXPECT_EQ(Scr("1_22")->SetOnOff(), nullptr);
  ASSERT_EQ(Around("1_22"), std::vector<std::string>{"2_21"});
  Scr("2_21")->SetIRMove();
  EXPECT_EQ(Scr("1_22")->SetOnOff(), Tile("1_22"));
}

TEST_F(TileBoard, EveryDealShowsPicturesInPairsWithAFreePair) {
  for (int layout : {1, 3, 5, 7, 9, 41, 120}) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Open(layout, seed);
      std::map<std::string, int> count;
      for (const auto& r : clb->allItem) ++count[r->Get<Itemscr>()->PictureName()];
      for (auto& [name, c] : count) {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(c % 2, 0) << "layout " << layout << " seed " << seed << " " << name;
      }
      auto free = FreeByPicture();
      EXPECT_TRUE(
          std::any_of(free.begin(), free.end(), [](auto& p) { return p.second.size() >= 2; }))
          << "layout " << layout << " seed " << seed;
      EXPECT_EQ(clb->redeals, 0);
    }
  }
}

TEST_F(TileBoard, AWrongPairKeepsTheSecondPickedAndARightOneGoes) {
  Open(1);
  // Row 0: A = 1_2 and B = 1_5 different, C = 1_10 with B's picture.
  Show("1_2", 0);
  Show("1_5", 1);
  Show("1_10", 1);
  Pick("1_2");
  EXPECT_TRUE(Marked("1_2"));
  Pick("1_5");
  EXPECT_FALSE(Marked("1_2"));
  EXPECT_EQ(Scr("1_2")->igb->image->color, tiles::kFreeColour);
  ASSERT_EQ(mc->ChosenItem.size(), 1u);
  EXPECT_EQ(mc->ChosenItem[0].get(), Tile("1_5"));
  EXPECT_EQ(host.corrects, 0);
  Pick("1_10");
  EXPECT_EQ(host.corrects, 1);
  EXPECT_TRUE(mc->ChosenItem.empty());
  EXPECT_TRUE(Scr("1_5")->GetIRMove());
  EXPECT_TRUE(Scr("1_10")->GetIRMove());
  EXPECT_FALSE(Scr("1_2")->GetIRMove());
  EXPECT_EQ(clb->allItem.size(), 14u);
  EXPECT_FALSE(Scr("1_5")->btt->enabled);
  // Their neighbours are free now.
  EXPECT_TRUE(Free("1_4"));
  EXPECT_TRUE(Free("1_11"));
  EXPECT_EQ(host.clicks, 3);
  // The pair shrinks away, then leaves sight and the pointer's reach.
  Frames(40);
  EXPECT_FALSE(Tile("1_5")->activeSelf());
  EXPECT_FALSE(Scr("1_5")->ig->image->enabled);
  EXPECT_FALSE(engine->scene().tweens().IsTweening(Tile("1_10")));
}

TEST_F(TileBoard, PickingOneTileTwiceOrAThirdTileDoesNothing) {
  Open(1);
  Pick("1_2");
  Pick("1_2");
  EXPECT_EQ(mc->ChosenItem.size(), 1u);
  EXPECT_EQ(host.clicks, 2);
  // Two held (as while a pair is decided): a third pick only clicks.
  mc->ChosenItem.push_back(Tile("1_5"));
  Pick("1_10");
  EXPECT_EQ(mc->ChosenItem.size(), 2u);
  EXPECT_EQ(host.clicks, 3);
}

TEST_F(TileBoard, NoFreePairLeftDealsAgain) {
  Open(1);
  // Give every tile its own picture except the pair picked next, then remove that pair: the
  // free tiles all differ, so the board deals again.
  const char* nextFree[] = {"1_3", "1_4", "1_10", "1_13", "1_18", "1_21", "1_26", "1_29"};
  for (int i = 0; i < 8; ++i) Show(nextFree[i], i);
  Show("1_2", 9);
  Show("1_5", 9);
  log.clear();
  Pick("1_2");
  Pick("1_5");
  EXPECT_EQ(std::count(log.begin(), log.end(), "no cp"), 1);
  EXPECT_EQ(clb->redeals, 1);
  // The pictures under the pair taken changed with the deal: it cannot come back.
  EXPECT_FALSE(mc->CanUndo());
  EXPECT_FALSE(mc->Undo());
  EXPECT_EQ(mc->Moves(), 1);
  EXPECT_TRUE(engine->scene().tweens().IsTweening(Scr("1_3")->ig->parent()))
      << "the new pictures pop in";
  auto free = FreeByPicture();
  EXPECT_TRUE(std::any_of(free.begin(), free.end(), [](auto& p) { return p.second.size() >= 2; }));
  std::map<std::string, int> count;
  for (const auto& r : clb->allItem) ++count[r->Get<Itemscr>()->PictureName()];
  for (auto& [name, c] : count) EXPECT_EQ(c % 2, 0) << name;
}

TEST_F(TileBoard, OneFreeTileLeftIsSetDownSoAPairIsFree) {
  // One tile on three, and a free pair beside them: once the pair goes only the top tile is
  // free, and no picture can make a pair of it.
  int n = Fixture({{"........", ".##.....", ".#......", "........", ".....#.#"},
                   {"........", ".#......", "........", "........", "........"}});
  Open(n);
  Node* moved = Tile("2_9");
  Show("1_37", 3);
  Show("1_39", 3);
  Pick("1_37");
  Pick("1_39");
  EXPECT_EQ(clb->rescues, 1);
  EXPECT_FALSE(mc->CanUndo()) << "a tile set down is a new deal";
  EXPECT_GE(clb->itemsOn.size(), 2u);
  EXPECT_EQ(Layer(1)->Find("2_9"), nullptr);
  auto free = FreeByPicture();
  EXPECT_TRUE(std::any_of(free.begin(), free.end(), [](auto& p) { return p.second.size() >= 2; }));
  // The moved tile stands on the bottom layer, named for its new cell, and the board plays on.
  int bottomTiles = 0;
  for (auto& c : Layer(0)->children())
    if (c->name != "none" && !c->Get<Itemscr>()->GetIRMove()) ++bottomTiles;
  EXPECT_EQ(bottomTiles, 4);
  for (auto& c : Layer(0)->children())
    if (c->name != "none") {
      EXPECT_EQ(c->name, "1_" + std::to_string(c->siblingIndex()));
    }
  // It slides to its cell.
  ASSERT_EQ(moved->parent(), Layer(0));
  EXPECT_NE(moved->rect.anchoredPosition, clb->CellPosition(moved->siblingIndex()));
  Frames(30);
  EXPECT_EQ(moved->rect.anchoredPosition, clb->CellPosition(moved->siblingIndex()));
}

TEST_F(TileBoard, TheLastPairWinsOnceAndSavesTheKey) {
  int n = Fixture({{"........", "..##....", "........", "........"}});
  Open(n);
  Pick("1_10");
  Pick("1_11");
  EXPECT_TRUE(mc->isWin);
  EXPECT_EQ(host.rights, 1);
  EXPECT_EQ(host.saved, (std::map<std::string, int>{{"level118", 118}}));
  EXPECT_TRUE(clb->allItem.empty());
  Frames(1);
  EXPECT_EQ(Layer(0)->childCount(), 32) << "the last pair is still spinning away";
  Frames(30);
  EXPECT_EQ(Layer(0)->childCount(), 0);
  EXPECT_EQ(host.rights, 1);
}

TEST_F(TileBoard, ANewLevelNeverSharesTheContainersWithTheOld) {
  Open(120);
  hooks.setUp(shell::LevelRecord(1, "9,1"));
  // The old tiles are still there, marked to go; the new ones wait for them.
  EXPECT_EQ(Layer(0)->childCount(), 56);
  Frames(1);
  EXPECT_EQ(Layer(0)->childCount(), 0);
  EXPECT_EQ(Layer(1)->childCount(), 0);
  Frames(1);
  EXPECT_EQ(Layer(0)->childCount(), 32);
  EXPECT_EQ(clb->allItem.size(), 16u);
  // Twice in one frame still builds one board.
  hooks.setUp(shell::LevelRecord(1, "9,3"));
  hooks.setUp(shell::LevelRecord(1, "9,5"));
  Frames(3);
  EXPECT_EQ(Layer(0)->childCount(), 32);
  EXPECT_EQ(clb->allItem.size(), 22u);
  EXPECT_EQ(clb->countG, 4);
}

TEST_F(TileBoard, LevelsOpenedInOneFrameBuildTheLastAndQuitCleanly) {
  Open(1);
  for (const char* record : {"9,3", "9,5", "9,120", "9,7"})
    hooks.setUp(shell::LevelRecord(1, record));
  Frames(2);
  EXPECT_EQ(clb->allItem.size(), 24u);
  EXPECT_EQ(Layer(1)->childCount(), 0);
  hooks.setUp(shell::LevelRecord(1, "9,9"));
  hooks.setUp(shell::LevelRecord(1, "9,10"));
  // The game may end right here, with a build still waiting.
}

TEST_F(TileBoard, TheOpeningGrowsOneTileEveryTenthOfASecond) {
  Open(1);
  EXPECT_FALSE(mc->isFirstAni);
  Node* first = clb->allItem[0].get();
  Node* last = clb->allItem[15].get();
  EXPECT_FLOAT_EQ(first->rect.scale.x, tiles::kOpeningScale);
  Frames(7);  // 0.1 s after the build: the first tile starts
  EXPECT_TRUE(engine->scene().tweens().IsTweening(first));
  EXPECT_FALSE(engine->scene().tweens().IsTweening(last));
  Frames(60 * 3);
  EXPECT_FLOAT_EQ(first->rect.scale.x, 1);
  EXPECT_FLOAT_EQ(last->rect.scale.x, 1);
  EXPECT_TRUE(mc->isFirstAni);
  EXPECT_FALSE(engine->scene().Animating()) << "a still board wants no frames";
}

TEST_F(TileBoard, ABadLayoutNumberStopsTheSetUp) {
  EXPECT_THROW(hooks.setUp(shell::LevelRecord(1, "9,0")), std::out_of_range);
  EXPECT_THROW(hooks.setUp(shell::LevelRecord(1, "9,121")), std::out_of_range);
  EXPECT_THROW(hooks.setUp(shell::LevelRecord(1, "9")), shell::RecordError);
  Frames(2);
  EXPECT_TRUE(clb->allItem.empty());
}

// Plays every layout to the end as a player would, any free pair at random, letting the game
// deal again (and set tiles down) whenever it must: there is always a free pair.
TEST_F(TileBoard, EveryLayoutIsClearedFromItsDeal) {
  const uint64_t seeds[] = {1, 2, 3, 5, 8, 13};
  int redeals = 0, rescues = 0;
  for (int layout = 1; layout <= 120; ++layout) {
    for (uint64_t seed : seeds) {
      SCOPED_TRACE("layout " + std::to_string(layout) + " seed " + std::to_string(seed));
      host = FakeHost{};
      Open(layout, seed);
      std::mt19937 player(static_cast<unsigned>(seed * 131 + static_cast<uint64_t>(layout)));
      size_t tiles = clb->allItem.size();
      size_t moves = 0;
      while (!clb->allItem.empty()) {
        std::vector<std::pair<Node*, Node*>> pairs;
        for (auto& [name, list] : FreeByPicture())
          for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j) pairs.push_back({list[i], list[j]});
        ASSERT_FALSE(pairs.empty()) << clb->allItem.size() << " tiles left, no free pair";
        auto [a, b] = pairs[player() % pairs.size()];
        a->Get<Itemscr>()->ClickItem();
        b->Get<Itemscr>()->ClickItem();
        ASSERT_EQ(++moves * 2 + clb->allItem.size(), tiles);
      }
      redeals += clb->redeals;
      rescues += clb->rescues;
      EXPECT_EQ(host.rights, 1);
      EXPECT_EQ(host.saved["level118"], 118);
    }
  }
  RecordProperty("redeals", redeals);
  RecordProperty("rescues", rescues);
}

}  // namespace

namespace {
// The solver's view of a layout is the board the scene builds, tile for tile.
TEST_F(TileBoard, TheSolverSeesTheBoardAsBuilt) {
  int compared = 0;
  for (int layout = 1; layout <= 120; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    Open(layout);
    if (clb->rescues > 0) continue;  // a tile was set down before the first deal
    ++compared;
    const tiles::Standing built = clb->StandingNow();
    const tiles::Standing read = tiles::LayoutStanding(tiles::Catalogue()[size_t(layout - 1)]);
    EXPECT_EQ(built.codes, read.codes);
    for (size_t l = 0; l < 3; ++l) {
      std::vector<bool> want = read.tile[l];
      want.resize(built.tile[l].size(), false);  // empty cells past the last tile
      EXPECT_EQ(built.tile[l], want) << "layer " << l;
    }
  }
  EXPECT_GT(compared, 100);
}
}  // namespace
