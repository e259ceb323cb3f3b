// The tile panel in the game, played through real pointer events.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/renderer.h"
#include "platform/tests/support.h"
#include "puzzles/tiles/create_level_board.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/kind.h"
#include "puzzles/tiles/look.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/panel.h"
#include "puzzles/tiles/types_of_items.h"
#include "shell/game_control.h"
#include "shell/level_record.h"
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

// Frames stepped by hand, without drawing: of those that ask to be drawn, how many show a
// tile changed. A pulse or spin held between its steps must not ask.
struct AskedFrames {
  int asked = 0, changedUnasked = 0, askedUnchanged = 0;
};

template <class Look>
AskedFrames StepAndWatch(plat::Scene& scene, int frames, Look look) {
  AskedFrames out;
  scene.TakeDirty();
  for (int i = 0; i < frames; ++i) {
    const auto before = look();
    scene.Advance(1.0 / 60);
    const bool asked = scene.TakeDirty(), changed = look() != before;
    out.asked += asked;
    out.changedUnasked += changed && !asked;
    out.askedUnchanged += asked && !changed;
  }
  return out;
}

TEST_F(TilePanel, APulseOrASpinAsksForAFrameOnlyWhenItsTileChanges) {
  OpenLevelByTaps(19);
  Wait(2.5);
  auto [a, b] = AFreePair();
  ASSERT_NE(a, nullptr);
  Tap(a);
  Node* face = a->child(0);
  // Two rounds of the pulse; each round's end may ask once more (it starts the next).
  AskedFrames pulse = StepAndWatch(scene(), 120, [face] { return face->image->color; });
  EXPECT_EQ(pulse.changedUnasked, 0);
  EXPECT_LE(pulse.askedUnchanged, 2);
  EXPECT_GE(pulse.asked, 20) << "the pulse goes on";

  Tap(b);
  AskedFrames spin = StepAndWatch(scene(), 40, [a, b] {
    return std::vector<float>{a->rect.scale.x, a->rect.rotation, b->rect.scale.x, b->rect.rotation,
                              static_cast<float>(a->activeSelf())};
  });
  EXPECT_EQ(spin.changedUnasked, 0);
  EXPECT_LE(spin.askedUnchanged, 1) << "only the spin's end, which hides the pair";
  EXPECT_GE(spin.asked, 10) << "the pair spins away";
  EXPECT_FALSE(a->activeSelf());
}

// The pulse and the spin redraw only their tiles' places, over pictures of what lies under them:
// each such frame must leave the window as a full redraw leaves it, on a board of stacked tiles.
TEST_F(TilePanel, APulseAndASpinRedrawnInPartsMatchAFullRedraw) {
  OpenLevelByTaps(19);
  Wait(2.5);
  auto [a, b] = AFreePair();
  ASSERT_NE(a, nullptr);
  const uint64_t picturedBefore = engine->renderer().regionPictureDraws();
  struct Phase {
    const char* name;
    Node* tap;
    int frames;
  };
  const Phase phases[] = {{"a picked tile's pulse", a, 70}, {"the pair's spin", b, 40}};
  for (const Phase& phase : phases) {
    Tap(phase.tap);
    int partial = 0;
    for (int frame = 0; frame < phase.frames; ++frame) {
      const uint64_t before = engine->partialDraws();
      Frames(1);
      if (engine->partialDraws() == before) continue;
      ++partial;
      ASSERT_EQ(ptest::PixelsOffAFullRedraw(*engine), 0) << phase.name << ", frame " << frame;
    }
    EXPECT_GE(partial, 5) << phase.name << " was redrawn in parts";
  }
  EXPECT_GT(engine->renderer().regionPictureDraws(), picturedBefore);
}

// Restart, undo and the step hint, through the hooks the shell calls and real taps.
class TileMoves : public TilePanel {
 protected:
  const shell::KindHooks& Hooks() { return game.gameControl->kinds[tiles::kTilesType].hooks; }
  tiles::CreateLevelBoard* Board() { return Control()->clb; }
  void Open(int level) {
    OpenLevel(level, RatingPopUp::kHidden);
    Wait(8);  // the opening, one tile every 0.1 s
  }
  // What the player sees of every tile left: its picture, and whether it takes a tap.
  std::map<std::string, std::pair<std::string, bool>> Seen() {
    std::map<std::string, std::pair<std::string, bool>> out;
    for (const auto& r : Board()->allItem) {
      EXPECT_TRUE(r->activeInHierarchy()) << r->name;
      EXPECT_FLOAT_EQ(r->rect.scale.x, 1) << r->name;
      out[r->name] = {r->Get<Itemscr>()->PictureName(), r->button->interactable};
    }
    return out;
  }
  void TapPair(Node* a, Node* b) {
    Tap(a);
    Tap(b);
    Wait(0.6);
  }
  // The two tiles whose faces the hint lit, or none.
  std::vector<Node*> Lit() {
    std::vector<Node*> out;
    for (const auto& r : Board()->allItem)
      if (r->child(0)->image->color == tiles::kHintColour) out.push_back(r.get());
    return out;
  }
  // Searched to the end: the tiles left can all be taken without a new deal.
  bool Clearable() {
    auto c = tiles::Clearable(Control()->DealtNow(), 1 << 20);
    EXPECT_TRUE(c.has_value()) << "the search gave up";
    return c.value_or(false);
  }
  // Shows a hint and taps the pair it lights, until the board is cleared.
  void FollowHintsToTheWin() {
    for (int step = 0; step < 80 && !Control()->isWin; ++step) {
      SCOPED_TRACE("hint " + std::to_string(step));
      Hooks().showHint();
      const std::vector<Node*> lit = Lit();
      ASSERT_EQ(lit.size(), 2u);
      for (Node* t : lit) EXPECT_TRUE(t->button->interactable) << t->name << " is not free";
      EXPECT_EQ(lit[0]->Get<Itemscr>()->PictureName(), lit[1]->Get<Itemscr>()->PictureName());
      const size_t left = Board()->allItem.size();
      const bool clearable = Clearable();
      TapPair(lit[0], lit[1]);
      ASSERT_EQ(Board()->allItem.size() + 2, left) << "the lit pair was not taken";
      if (clearable && !Control()->isWin) {
        EXPECT_TRUE(Clearable()) << "the hint's pair left a board that cannot be cleared";
      }
    }
    EXPECT_TRUE(Control()->isWin);
  }
};

constexpr int kTileLevels[] = {19, 27, 34, 43, 46};

TEST_F(TileMoves, RestartDealsTheSamePicturesAgain) {
  for (int level : kTileLevels) {
    SCOPED_TRACE("level " + std::to_string(level));
    Open(level);
    const auto dealt = Seen();
    for (int k = 0; k < 2; ++k) {
      auto [a, b] = AFreePair();
      ASSERT_NE(a, nullptr);
      TapPair(a, b);
    }
    Tap(AFreePair().first);  // one picked, too
    Hooks().restart();
    Wait(8);
    EXPECT_EQ(Seen(), dealt);
    EXPECT_EQ(Hooks().moves(), 0);
    EXPECT_FALSE(Hooks().canUndo());
    EXPECT_TRUE(Control()->ChosenItem.empty());
    // A second restart deals the same again.
    Hooks().restart();
    Wait(8);
    EXPECT_EQ(Seen(), dealt);
  }
}

TEST_F(TileMoves, UndoBringsTheLastPairBack) {
  Open(46);
  ASSERT_EQ(Board()->deals(), 0);
  std::vector<std::map<std::string, std::pair<std::string, bool>>> before;
  std::vector<std::string> taken;
  EXPECT_FALSE(Hooks().canUndo());
  for (int k = 0; k < 3; ++k) {
    before.push_back(Seen());
    auto [a, b] = AFreePair();
    ASSERT_NE(a, nullptr);
    taken.push_back(a->name + " " + b->name);
    TapPair(a, b);
    EXPECT_EQ(Hooks().moves(), k + 1);
  }
  ASSERT_EQ(Board()->deals(), 0) << "a new deal came between";
  // Undone in turn, one mid-spin: the last pair had not finished leaving.
  auto [a, b] = AFreePair();
  before.push_back(Seen());
  taken.push_back(a->name + " " + b->name);
  Tap(a);
  Tap(b);
  Wait(0.2);
  for (size_t n = before.size(); n-- > 0;) {
    SCOPED_TRACE("undo of " + taken[n]);
    ASSERT_TRUE(Hooks().canUndo());
    ASSERT_TRUE(Hooks().undo());
    Wait(0.6);
    EXPECT_EQ(Seen(), before[n]);
    EXPECT_EQ(Hooks().moves(), static_cast<int>(n));
  }
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  // The tiles that came back take taps and pair as before.
  FollowHintsToTheWin();
}

TEST_F(TileMoves, UndoLetsGoOfAPickedTile) {
  Open(19);
  auto [a, b] = AFreePair();
  TapPair(a, b);
  auto [c, d] = AFreePair();
  Tap(c);
  ASSERT_TRUE(Hooks().undo());
  EXPECT_TRUE(Control()->ChosenItem.empty());
  EXPECT_FALSE(scene().tweens().IsTweening(c->child(0)));
  // The pair that came back is taken again, the old pick no part of it.
  Tap(a);
  Tap(b);
  Wait(0.6);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(Hooks().moves(), 1);
  (void)d;
}

TEST_F(TileMoves, NoUndoPastTheWin) {
  Open(19);
  FollowHintsToTheWin();
  EXPECT_FALSE(Hooks().canUndo());
  EXPECT_FALSE(Hooks().undo());
  EXPECT_TRUE(Board()->allItem.empty());
  EXPECT_EQ(Hooks().moves(), 8);
}

TEST_F(TileMoves, FollowingHintsAloneClearsEveryLevelWithoutANewDeal) {
  int clearableDeals = 0;
  for (int level : kTileLevels) {
    for (uint64_t seed : {1, 2, 3}) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      engine->random().Seed(seed);
      Open(level);
      // The deal is at random: one that cannot be cleared still ends, through a new deal.
      const bool clearable = Clearable();
      clearableDeals += clearable;
      FollowHintsToTheWin();
      if (clearable) {
        EXPECT_EQ(Board()->deals(), 0);
      }
      Wait(3);
      EXPECT_EQ(Setting(shell::StatKey(level)), 1);
    }
  }
  EXPECT_GT(clearableDeals, 10) << "too few deals tried the hints without a new deal";
}

TEST_F(TileMoves, HintsLeadOnFromPairsTakenAtRandom) {
  for (int level : {34, 43, 46}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Open(level);
    std::mt19937 player(static_cast<unsigned>(level));
    for (int k = 0; k < 4; ++k) {
      std::vector<std::pair<Node*, Node*>> pairs;
      for (auto& [name, list] : FreeByPicture())
        for (size_t i = 0; i < list.size(); ++i)
          for (size_t j = i + 1; j < list.size(); ++j) pairs.push_back({list[i], list[j]});
      ASSERT_FALSE(pairs.empty());
      auto [a, b] = pairs[player() % pairs.size()];
      TapPair(a, b);
    }
    const int deals = Board()->deals();
    const bool clearable = Clearable();
    FollowHintsToTheWin();
    // From a board that can still be cleared, hints need no new deal.
    if (clearable) {
      EXPECT_EQ(Board()->deals(), deals);
    }
  }
}

TEST_F(TileMoves, TheHintGoesWithTheNextPairOrAnUndo) {
  Open(46);
  Hooks().showHint();
  ASSERT_EQ(Lit().size(), 2u);
  auto [a, b] = AFreePair();
  TapPair(a, b);
  EXPECT_TRUE(Lit().empty());
  Hooks().showHint();
  ASSERT_EQ(Lit().size(), 2u);
  ASSERT_TRUE(Hooks().undo());
  EXPECT_TRUE(Lit().empty());
}

TEST_F(TileMoves, TheInstructionSaysWhatMakesATileFree) {
  Open(19);
  Node* caption = Find("Canvas/Game/gameScene/types/mahjongsControl/caption");
  EXPECT_TRUE(caption->activeInHierarchy());
  EXPECT_NE(caption->text->text.find("free"), std::string::npos);
}

}  // namespace
