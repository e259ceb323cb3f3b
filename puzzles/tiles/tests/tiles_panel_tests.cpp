// The tile panel in the game, played through real pointer events.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "puzzles/tiles/create_level_board.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/kind.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/panel.h"
#include "puzzles/tiles/types_of_items.h"
#include "shell/game_control.h"
#include "tests/support/game_fixture.h"

namespace {
using plat::Node;
using tiles::Itemscr;

constexpr const char* kLayer1 = "Canvas/Game/gameScene/types/mahjongsControl/board/layer1/";

class TilePanel : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return {tiles::Kind()}; }
  tiles::MahjongsControl* Control() {
    return tiles::ControlOf(Find("Canvas/Game/gameScene/types/mahjongsControl"));
  }
  Node* TileAt(const std::string& name) { return Find(kLayer1 + name); }
  // Free tiles by picture, in board order.
  std::map<std::string, std::vector<Node*>> FreeByPicture() {
    std::map<std::string, std::vector<Node*>> out;
    for (const auto& r : Control()->clb->itemsOn)
      out[r->Get<Itemscr>()->PictureName()].push_back(r.get());
    return out;
  }
  std::pair<Node*, Node*> AFreePair() {
    for (auto& [name, list] : FreeByPicture())
      if (list.size() >= 2) return {list[0], list[1]};
    ADD_FAILURE() << "no free pair";
    return {nullptr, nullptr};
  }
};

TEST_F(TilePanel, LevelNineteenIsClearedByTaps) {
  OpenLevelByTaps(19);
  EXPECT_TRUE(Shown("Canvas/Game/gameScene/types/mahjongsControl"));
  Wait(2.5);  // the opening: sixteen tiles, one every 0.1 s
  EXPECT_TRUE(Control()->isFirstAni);
  int pairs = 0;
  while (!Control()->clb->allItem.empty() && pairs < 8) {
    auto [a, b] = AFreePair();
    ASSERT_NE(a, nullptr);
    Tap(a);
    EXPECT_EQ(Control()->ChosenItem.size(), 1u);
    Tap(b);
    ++pairs;
    Wait(0.6);  // the pair leaves; the taps that follow must reach the tiles under it
  }
  EXPECT_EQ(pairs, 8);
  EXPECT_TRUE(Control()->isWin);
  EXPECT_EQ(Setting("level118"), 118);
  Wait(2);
  EXPECT_EQ(Setting("stat19"), 1);
  EXPECT_TRUE(Shown("Canvas/Game/resultP"));
}

TEST_F(TilePanel, BlockedTilesIgnoreTapsAndPicksAreHighlighted) {
  OpenLevelByTaps(19);
  Wait(2.5);
  Node* blocked = TileAt("1_3");
  ASSERT_FALSE(blocked->button->interactable);
  Tap(blocked);
  EXPECT_TRUE(Control()->ChosenItem.empty());
  Node* free = TileAt("1_2");
  Tap(free);
  ASSERT_EQ(Control()->ChosenItem.size(), 1u);
  EXPECT_TRUE(scene().tweens().IsTweening(free->child(0)));
  Wait(0.25);
  EXPECT_NE(free->child(0)->image->color, tiles::kFreeColour) << "the highlight pulses";
}

TEST_F(TilePanel, ATileThatLeftCatchesNoMoreTaps) {
  OpenLevelByTaps(19);
  Wait(2.5);
  auto [a, b] = AFreePair();
  ASSERT_NE(a, nullptr);
  Tap(a);
  Tap(b);
  Wait(0.6);
  EXPECT_FALSE(a->activeSelf());
  // Anywhere on the board, a free tile still takes the tap.
  auto [c, d] = AFreePair();
  ASSERT_NE(c, nullptr);
  Tap(c);
  ASSERT_EQ(Control()->ChosenItem.size(), 1u);
  EXPECT_EQ(Control()->ChosenItem[0].get(), c);
  (void)d;
}

TEST_F(TilePanel, LeavingTheLevelMidOpeningOrWithATilePickedLetsTheScreenRest) {
  OpenLevelByTaps(19);
  Wait(0.5);  // the opening has only begun
  Tap("Canvas/Game/backBt");
  Wait(0.2);
  for (const auto& r : Control()->clb->allItem) EXPECT_FLOAT_EQ(r->rect.scale.x, 1);
  Wait(3.5);  // the level list fills
  EXPECT_FALSE(scene().Animating());

  OpenLevelByTaps(19);
  Wait(2.5);
  auto [a, b] = AFreePair();
  ASSERT_NE(a, nullptr);
  Tap(a);
  Wait(2);
  EXPECT_TRUE(scene().tweens().IsTweening(a->child(0))) << "it pulses while on screen";
  Tap("Canvas/Game/backBt");
  Wait(3.5);
  EXPECT_FALSE(scene().Animating());
  EXPECT_EQ(a->child(0)->image->color, tiles::kMarkColour);
  (void)b;
}

TEST_F(TilePanel, AStillBoardDrawsNothing) {
  OpenLevelByTaps(19);
  Wait(3);
  uint64_t drawn = engine->drawn();
  Frames(30);
  EXPECT_EQ(engine->drawn(), drawn);
  EXPECT_FALSE(scene().Animating());
}

}  // namespace
