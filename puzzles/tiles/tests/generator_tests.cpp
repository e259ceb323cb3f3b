// Generated tile boards: every layout in one grade, deals the solver clears, and a deal played
// on the board by its own clearing order with no re-deal.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "puzzles/tiles/create_level_board.h"
#include "puzzles/tiles/generator.h"
#include "puzzles/tiles/itemscr.h"
#include "puzzles/tiles/kind.h"
#include "puzzles/tiles/mahjongs_control.h"
#include "puzzles/tiles/panel.h"
#include "puzzles/tiles/rules.h"
#include "puzzles/tiles/types_of_items.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"
#include "tests/support/counting_host.h"
#include "tests/support/graded_kind.h"

namespace {
using tiles::kGradeBands;
using tiles::kGradeCount;

struct Generated {
  int layout, set;
  std::vector<int> pictures;
};
Generated Read(const std::string& record) {
  const shell::LevelRecord r(0, record);
  EXPECT_EQ(r.Int(0), tiles::kTilesType);
  const int layout = r.Int(1), set = r.Int(2);
  return {
      layout, set,
      tiles::ReadDeal(r.Text(3), tiles::TilesOf(layout).tiles.size(), tiles::PicturesInSet(set))};
}

TEST(TileGrades, EveryLayoutFallsInOneGradeByItsLayersAndTiles) {
  std::map<int, int> perGrade;
  for (int layout = 1; layout <= 120; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    const tiles::LayoutTiles t = tiles::TilesOf(layout);
    const int n = static_cast<int>(t.tiles.size()), grade = tiles::GradeOfLayout(layout);
    ++perGrade[grade];
    switch (grade) {
      case 0:
        EXPECT_EQ(t.layers, 1);
        break;
      case 1:
        EXPECT_TRUE(t.layers == 2 && n <= 48);
        break;
      case 2:
        EXPECT_TRUE((t.layers == 2 && n > 48) || (t.layers == 3 && n <= 48));
        break;
      case 3:
        EXPECT_TRUE(t.layers == 3 && n > 48);
        break;
      default:
        ADD_FAILURE() << "grade " << grade;
    }
  }
  for (int g = 0; g < kGradeCount; ++g) EXPECT_GE(perGrade[g], 10) << kGradeBands[g].name;
}

TEST(TileGrades, PictureCountsMatchThePictureSets) {
  for (int set = 0; set < 3; ++set)
    EXPECT_EQ(static_cast<size_t>(tiles::PicturesInSet(set)), tiles::PictureNames(set).size());
}

// Layout 1 is four rows of four tiles in one layer: only a row's two end tiles are free.
std::vector<int> RowsOf(int (*picture)(int row, int column)) {
  std::vector<int> out;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) out.push_back(picture(row, column));
  return out;
}

TEST(TileDeals, TheSolverClearsWhatCanBeClearedAndNothingElse) {
  const tiles::LayoutTiles t = tiles::TilesOf(1);
  ASSERT_EQ(t.tiles.size(), 16u);
  const struct {
    const char* label;
    std::vector<int> pictures;
    bool clears;
  } rows[] = {
      {"each row a b b a: the ends, then the middle",
       RowsOf([](int r, int c) { return 2 * r + (c == 1 || c == 2); }), true},
      {"each row a a b b: eight free tiles, all different",
       RowsOf([](int r, int c) { return 2 * r + (c >= 2); }), false},
      {"each row's ends match the next row's: pairs across rows",
       RowsOf([](int r, int c) { return c == 0   ? r / 2
                                        : c == 3 ? 2 + r / 2
                                                 : 4 + r; }), true},
      {"one picture everywhere", RowsOf([](int, int) { return 0; }), true},
      {"a deal for another board", {1, 1}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    const auto order = tiles::ClearingOrder(t, r.pictures);
    ASSERT_EQ(order.has_value(), r.clears);
    if (!order) continue;
    // Every tile taken once, each pair of one picture.
    std::set<int> taken;
    for (const auto& [a, b] : *order) {
      EXPECT_EQ(r.pictures[static_cast<size_t>(a)], r.pictures[static_cast<size_t>(b)]);
      taken.insert(a);
      taken.insert(b);
    }
    EXPECT_EQ(taken.size(), 16u);
  }
}

class TileGenerated : public testing::TestWithParam<int> {};

TEST_P(TileGenerated, AThousandSeedsGiveDealsTheSolverClears) {
  const int grade = GetParam();
  std::set<int> layouts;
  for (uint64_t seed = 0; seed < 1000; ++seed) {
    const std::string record = tiles::Generate(seed, grade);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + record);
    ASSERT_EQ(tiles::Generate(seed, grade), record) << "the same seed, another record";
    const Generated g = Read(record);
    EXPECT_EQ(tiles::GradeOfLayout(g.layout), grade);
    layouts.insert(g.layout);
    std::map<int, int> shown;
    for (int p : g.pictures) ++shown[p];
    for (const auto& [picture, n] : shown) EXPECT_EQ(n % 2, 0) << "picture " << picture;
    const tiles::LayoutTiles t = tiles::TilesOf(g.layout);
    const auto order = tiles::ClearingOrder(t, g.pictures);
    ASSERT_TRUE(order) << "no clearing order";
    EXPECT_EQ(order->size() * 2, t.tiles.size());
  }
  // A thousand seeds reach every layout of the grade.
  std::set<int> all;
  for (int layout = 1; layout <= 120; ++layout)
    if (tiles::GradeOfLayout(layout) == grade) all.insert(layout);
  EXPECT_EQ(layouts, all);
}

INSTANTIATE_TEST_SUITE_P(EachGrade, TileGenerated, testing::Range(0, kGradeCount),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(kGradeBands[info.param].name);
                         });

TEST(TileGenerated, TheKindOffersItsGradesAndGenerator) {
  testkit::ExpectGradedKind(tiles::Kind(), kGradeCount, &tiles::Generate);
}

TEST(TileGenerated, ADealThatDoesNotReadIsRefused) {
  const struct {
    const char* label;
    const char* deal;
    bool reads;
  } rows[] = {
      {"a letter per tile", "aabbccddeeffgghh", true},
      {"one letter short", "aabbccddeeffggh", false},
      {"one letter over", "aabbccddeeffgghha", false},
      {"a letter past the set's twelve pictures", "aabbccddeeffggzz", false},
      {"a capital", "aabbccddeeffggHH", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    if (r.reads) {
      EXPECT_EQ(tiles::ReadDeal(r.deal, 16, 12).size(), 16u);
    } else {
      EXPECT_THROW(tiles::ReadDeal(r.deal, 16, 12), std::invalid_argument);
    }
  }
}

// The board in a whole game, its reports counted.
class TileGeneratedBoard : public testkit::CountedKindGame {
 protected:
  TileGeneratedBoard() : CountedKindGame(tiles::Kind) {}
  void SetUp() override {
    GameFixture::SetUp();
    clb = tiles::ControlOf(Find("Canvas/Game/gameScene/types/" + std::string(tiles::kPanelName)))
              ->clb;
  }
  // Opens the record in the place of level 19, a tile level, and lets the board build.
  void Open(const std::string& record) {
    game.levelsInfo->levelStr[18] = record;
    OpenLevel(19, RatingPopUp::kHidden);
    Frames(3);
  }
  tiles::CreateLevelBoard* clb = nullptr;
};

TEST_F(TileGeneratedBoard, EachGradesDealShowsAsDealtAndClearsByItsOrderWithoutARedeal) {
  for (int grade = 0; grade < kGradeCount; ++grade) {
    for (uint64_t seed : {3u, 77u}) {
      const std::string record = tiles::Generate(seed, grade);
      SCOPED_TRACE(record);
      host.right = 0;
      Open(record);
      const Generated g = Read(record);
      EXPECT_EQ(clb->indexI, g.set);
      const auto& sprites = clb->typeOfItems->GetListSprites()[static_cast<size_t>(g.set)];
      // The board's tiles, by name, and the picture each shows.
      std::vector<plat::Node*> tiles(clb->allItem.size());
      ASSERT_EQ(tiles.size(), g.pictures.size());
      for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i] = clb->allItem[i].get();
        EXPECT_EQ(tiles[i]->Get<tiles::Itemscr>()->PictureName(),
                  sprites[static_cast<size_t>(g.pictures[i])]->path)
            << "tile " << tiles[i]->name;
      }
      const auto order = tiles::ClearingOrder(tiles::TilesOf(g.layout), g.pictures);
      ASSERT_TRUE(order);
      for (const auto& [a, b] : *order) {
        tiles[static_cast<size_t>(a)]->Get<tiles::Itemscr>()->ClickItem();
        tiles[static_cast<size_t>(b)]->Get<tiles::Itemscr>()->ClickItem();
      }
      EXPECT_TRUE(clb->allItem.empty());
      EXPECT_EQ(host.right, 1);
      EXPECT_EQ(clb->redeals, 0);
      EXPECT_EQ(clb->rescues, 0);
      Wait(2);  // the win sequence
    }
  }
}

TEST_F(TileGeneratedBoard, ALevelAfterAGeneratedBoardDealsAtRandomAgain) {
  Open(tiles::Generate(5, 0));
  const std::string generated = tiles::Generate(5, 0);
  const Generated g = Read(generated);
  // The same layout as a level: its pictures come from the engine's random source, and a deal
  // left over from before would have matched the generated one tile for tile.
  Open("9," + std::to_string(g.layout));
  std::vector<int> shown;
  const auto& sprites = clb->typeOfItems->GetListSprites()[static_cast<size_t>(clb->indexI)];
  for (const auto& r : clb->allItem) {
    const std::string name = r->Get<tiles::Itemscr>()->PictureName();
    for (size_t p = 0; p < sprites.size(); ++p)
      if (sprites[p]->path == name) shown.push_back(static_cast<int>(p));
  }
  EXPECT_NE(shown, g.pictures);
}

}  // namespace
