// The layout catalogue and the rules that need no scene.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/random.h"
#include "puzzles/tiles/levels_m.h"
#include "puzzles/tiles/rules.h"
#include "shell/level_record.h"

namespace {
using tiles::LevelsM;

// Rows per layer, layer codes and tile counts of layouts 1 to 120, ten at a time.
struct Group {
  int rows;
  std::vector<std::string> codes;
  std::vector<int> tiles;
};
const Group kGroups[] = {
    {4, {"ct"}, {16, 18, 20, 20, 22, 28, 24, 24, 28, 32}},
    {4, {"ct", "dr"}, {24, 30, 32, 32, 38, 44, 38, 44, 44, 52}},
    {5, {"ct"}, {14, 16, 24, 28, 30, 34, 34, 30, 30, 40}},
    {5, {"ct", "dr"}, {26, 32, 40, 40, 46, 48, 58, 60, 56, 68}},
    {4, {"ct", "dr", "dr"}, {26, 38, 38, 38, 40, 54, 52, 52, 54, 64}},
    {5, {"ct", "dr", "dr"}, {32, 36, 50, 48, 54, 58, 70, 72, 72, 86}},
    {6, {"ct"}, {20, 24, 32, 36, 34, 38, 42, 40, 48, 48}},
    {6, {"ct", "dr"}, {28, 36, 52, 52, 46, 56, 64, 66, 68, 80}},
    {7, {"ct"}, {24, 28, 30, 34, 34, 34, 40, 44, 46, 56}},
    {7, {"ct", "dr"}, {38, 38, 46, 62, 62, 56, 64, 76, 80, 98}},
    {6, {"ct", "dr", "dr"}, {36, 44, 64, 66, 68, 74, 80, 84, 94, 106}},
    {7, {"ct", "dr", "dr"}, {50, 48, 50, 68, 74, 78, 72, 80, 100, 128}},
};

// Layer `layer` (0 based) of a layout as rows of '#' and '.'.
std::vector<std::string> Rows(const std::vector<std::string>& entries, int layer, int rows) {
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < 8; ++c) {
      const std::string& e = entries.at(static_cast<size_t>(layer * rows * 8 + r * 8 + c));
      line += e.substr(1) == "ct" ? '#' : '.';
    }
    out.push_back(line);
  }
  return out;
}

TEST(TileCatalogue, EveryLayoutHasTheRowsCodesAndTilesOfItsGroup) {
  LevelsM m;
  ASSERT_EQ(LevelsM::numberLevel, 120);
  ASSERT_EQ(m.levels.size(), 120u);
  ASSERT_EQ(m.layerlv.size(), 120u);
  EXPECT_TRUE(m.levelLayer.empty());
  for (int n = 1; n <= 120; ++n) {
    SCOPED_TRACE("layout " + std::to_string(n));
    const Group& g = kGroups[(n - 1) / 10];
    const auto& entries = m.GetLevelIndex(n);
    const auto& codes = m.GetLayerIndex(n);
    int layers = static_cast<int>(g.codes.size());
    EXPECT_EQ(codes, g.codes);
    ASSERT_EQ(entries.size(), static_cast<size_t>(layers * g.rows * 8));
    int tiles = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
      const std::string& e = entries[k];
      int layer = static_cast<int>(k) / (g.rows * 8);
      int cell = static_cast<int>(k) % (g.rows * 8);
      ASSERT_EQ(e.size(), 3u);
      EXPECT_EQ(e[0], '1' + layer) << "entry " << k;
      ASSERT_TRUE(e.substr(1) == "ct" || e.substr(1) == "nn") << e;
      if (e.substr(1) != "ct") continue;
      ++tiles;
      if (layer > 0) {
        // Every lower cell an upper tile covers lies inside the lower block.
        EXPECT_NE(cell % 8, 7) << "upper tile in column 7, entry " << k;
        EXPECT_LT(cell / 8, g.rows - 1) << "upper tile in the last row, entry " << k;
      }
    }
    EXPECT_EQ(tiles, g.tiles[static_cast<size_t>((n - 1) % 10)]);
    EXPECT_EQ(tiles % 2, 0);
    EXPECT_GE(tiles, 14);
    EXPECT_LE(tiles, 128);
  }
}

TEST(TileCatalogue, TheGivenLayoutsAreCellForCell) {
  LevelsM m;
  struct Case {
    int layout, layer, rows;
    std::vector<std::string> cells;
  } cases[] = {
      {1, 0, 4, {"..####..", "..####..", "..####..", "..####.."}},
      {3, 0, 4, {".######.", ".##..##.", ".##..##.", ".######."}},
      {5, 0, 4, {"..#####.", ".######.", ".######.", ".#####.."}},
      {7, 0, 4, {".######.", "###..###", "########", ".#.##.#."}},
      {9, 0, 4, {"##.#####", "###.####", "####.###", "#####.##"}},
      {10, 0, 4, {"########", "########", "########", "########"}},
      {11, 0, 4, {"..####..", "..####..", "..####..", "..####.."}},
      {11, 1, 4, {"..###...", "..#.#...", "..###...", "........"}},
      {41, 0, 4, {"..####..", "..#.##..", "..##.#..", "..####.."}},
      {41, 1, 4, {"..###...", "..#.#...", "..###...", "........"}},
      {41, 2, 4, {"..##....", "..##....", "........", "........"}},
      {120, 0, 7, std::vector<std::string>(7, "########")},
      {120,
       1,
       7,
       {"#######.", "#######.", "#######.", "#######.", "#######.", "#######.", "........"}},
      {120,
       2,
       7,
       {"######..", "######..", "######..", "######..", "######..", "........", "........"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rows(m.GetLevelIndex(c.layout), c.layer, c.rows), c.cells)
        << "layout " << c.layout << " layer " << c.layer + 1;
}

TEST(TileCatalogue, TheThreeWorkedExamples) {
  LevelsM m;
  const auto& one = m.GetLevelIndex(1);
  EXPECT_EQ(one.size(), 32u);
  EXPECT_EQ(std::count(one.begin(), one.end(), "1ct"), 16);
  EXPECT_EQ(m.GetLayerIndex(1), std::vector<std::string>{"ct"});
  std::vector<std::string> row{"1nn", "1nn", "1ct", "1ct", "1ct", "1ct", "1nn", "1nn"};
  for (int r = 0; r < 4; ++r)
    EXPECT_TRUE(std::equal(row.begin(), row.end(), one.begin() + r * 8)) << "row " << r;

  const auto& fortyOne = m.GetLevelIndex(41);
  ASSERT_EQ(fortyOne.size(), 96u);
  for (size_t k = 0; k < 96; ++k) EXPECT_EQ(fortyOne[k][0], '1' + static_cast<int>(k / 32)) << k;
  EXPECT_EQ(m.GetLayerIndex(41), (std::vector<std::string>{"ct", "dr", "dr"}));

  const auto& last = m.GetLevelIndex(120);
  EXPECT_EQ(last.size(), 168u);
  EXPECT_EQ(std::count_if(last.begin(), last.end(),
                          [](const std::string& e) { return e.substr(1) == "ct"; }),
            128);
}

TEST(TileCatalogue, NumbersOutsideTheCatalogueAreRefused) {
  LevelsM m;
  for (int n : {0, -1, 121, 1000}) {
    EXPECT_THROW(m.GetLevelIndex(n), std::out_of_range) << n;
    EXPECT_THROW(m.GetLayerIndex(n), std::out_of_range) << n;
  }
}

TEST(TileRules, CoveredCellsFollowThePlacementCode) {
  struct Case {
    const char* code;
    int k, lowerSize;
    std::vector<int> cells;
  } cases[] = {
      {"ct", 10, 32, {10}},
      {"dn", 10, 32, {10, 18}},
      {"rt", 10, 32, {10, 11}},
      {"dr", 10, 32, {10, 18, 11, 19}},
      {"dr", 22, 32, {22, 30, 23, 31}},
      {"dr", 23, 32, {23}},  // the lower layer has fewer than k + 10 cells
      {"dn", 27, 32, {27}},  // k + 8 is past the lower layer
      {"xx", 5, 32, {5}},    // no placement: only the cell itself
      {"ct", 40, 32, {}},    // past the lower layer altogether
  };
  for (const Case& c : cases)
    EXPECT_EQ(tiles::CoveredCells(c.code, c.k, c.lowerSize), c.cells) << c.code << " " << c.k;
}

TEST(TileRules, SplitLayersKeepsOrderAndDropsUnknownLayers) {
  auto l = tiles::SplitLayers({"1ct", "1nn", "2ct", "3nn", "4ct", "", "2nn"});
  EXPECT_EQ(l[0], (std::vector<std::string>{"ct", "nn"}));
  EXPECT_EQ(l[1], (std::vector<std::string>{"ct", "nn"}));
  EXPECT_EQ(l[2], (std::vector<std::string>{"nn"}));
}

TEST(TileRules, FreeRule) {
  EXPECT_TRUE(tiles::FreeRule(0, false));
  EXPECT_TRUE(tiles::FreeRule(1, true));    // one side neighbour left
  EXPECT_FALSE(tiles::FreeRule(1, false));  // covered from above
  EXPECT_FALSE(tiles::FreeRule(2, true));   // both sides, or a side and a cover
}

TEST(TileRules, DrawPairNeverDrawsOneTileTwice) {
  plat::Random random(7);
  std::map<int, int> firsts;
  for (int i = 0; i < 2000; ++i) {
    tiles::PairDraw d = tiles::DrawPair(5, 3, random);
    ASSERT_GE(d.first, 0);
    ASSERT_LT(d.first, 5);
    ASSERT_GE(d.second, 0);
    ASSERT_LT(d.second, 5);
    ASSERT_NE(d.first, d.second);
    ASSERT_GE(d.picture, 0);
    ASSERT_LT(d.picture, 3);
    ++firsts[d.second];
  }
  EXPECT_EQ(firsts.size(), 5u) << "every tile can be the second";
  tiles::PairDraw two = tiles::DrawPair(2, 1, random);
  EXPECT_EQ(two.first + two.second, 1);
}

TEST(TileRules, HasPair) {
  EXPECT_FALSE(tiles::HasPair({}));
  EXPECT_FALSE(tiles::HasPair({"a"}));
  EXPECT_FALSE(tiles::HasPair({"a", "b", "c"}));
  EXPECT_TRUE(tiles::HasPair({"a", "b", "a"}));
}

// A board of remaining tiles from rows of '#', one list of rows per layer.
tiles::Standing Board(std::vector<std::vector<std::string>> layers) {
  tiles::Standing s;
  s.rows = static_cast<int>(layers[0].size());
  for (size_t l = 0; l < layers.size(); ++l) {
    s.codes.push_back(l == 0 ? "ct" : "dr");
    for (const std::string& row : layers[l])
      for (char ch : row) s.tile[l].push_back(ch == '#');
  }
  return s;
}

TEST(TileRules, FreeTilesOnSmallBoards) {
  using Cells = std::vector<std::pair<int, int>>;
  // A row of three: the ends are free, the middle has both sides taken.
  EXPECT_EQ(tiles::FreeTiles(Board({{"###.....", "........"}})), (Cells{{0, 0}, {0, 2}}));
  // A two by two block under one tile: only the top one is free.
  EXPECT_EQ(tiles::FreeTiles(Board(
                {{"##......", "##......", "........"}, {"#.......", "........", "........"}})),
            (Cells{{1, 0}}));
}

TEST(TileRules, LayerCodesPastTheThirdLayerAreIgnored) {
  // A fourth code has no layer of tiles to read: the top layer is not under anything.
  tiles::Standing s =
      Board({{"#.......", "........"}, {"#.......", "........"}, {"#.......", "........"}});
  s.codes.push_back("dr");
  s.codes.push_back("dn");
  EXPECT_EQ(tiles::FreeTiles(s), (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_TRUE(tiles::RestingCell(s, 2, 0).has_value());
}

TEST(TileRules, RestingCellFreesTheTilesUnderAStrandedOne) {
  // One tile on three: the only free tile. It goes down where nothing is near, and then the
  // three it stood on are free.
  tiles::Standing s = Board({{"..##....", "..#.....", "........", "........"},
                             {"..#.....", "........", "........", "........"}});
  ASSERT_EQ(tiles::FreeTiles(s).size(), 1u);
  auto cell = tiles::RestingCell(s, 1, 2);
  ASSERT_TRUE(cell.has_value());
  EXPECT_FALSE(s.tile[0][static_cast<size_t>(*cell)]);
  s.tile[1][2] = false;
  s.tile[0][static_cast<size_t>(*cell)] = true;
  EXPECT_GE(tiles::FreeTiles(s).size(), 3u);
  // A full bottom layer has nowhere to put it.
  tiles::Standing full = Board({{"########", "########"}, {"#.......", "........"}});
  EXPECT_FALSE(tiles::RestingCell(full, 1, 0).has_value());
}

// A board with pictures, one letter a picture and '.' no tile, layers as Board's.
tiles::Dealt Deal(const std::vector<std::vector<std::string>>& layers) {
  std::vector<std::vector<std::string>> marks = layers;
  tiles::Dealt d;
  for (size_t l = 0; l < layers.size(); ++l) {
    for (std::string& row : marks[l])
      for (char& ch : row) {
        d.picture[l].push_back(ch == '.' ? -1 : ch - 'A');
        ch = ch == '.' ? '.' : '#';
      }
  }
  d.standing = Board(marks);
  return d;
}

TEST(TileSolver, ClearableBoardsAndTheHintsPair) {
  using Pair = std::pair<tiles::TileAt, tiles::TileAt>;
  struct Case {
    const char* what;
    tiles::Dealt deal;
    std::optional<bool> clearable;
    std::optional<Pair> hint;
  };
  const std::vector<Case> cases = {
      {"nothing left", Deal({{"........"}}), true, std::nullopt},
      {"the ends first, then the middle", Deal({{"ABBA...."}}), true, Pair{{0, 0}, {0, 3}}},
      {"no two free tiles match", Deal({{"ABAB...."}}), false, std::nullopt},
      // The lone A row's pair first would leave the Bs of the top row flanking no match: the
      // pair whose picture is all free goes first.
      {"a picture with every tile free", Deal({{"AB......", "AC......", "CABA...."}}), true,
       Pair{{0, 9}, {0, 16}}},
      {"one on top of two", Deal({{"AA......", "........"}, {"B.......", "........"}}), false,
       std::nullopt},
      // Odd counts never clear; a hint still names a free pair.
      {"a dead board", Deal({{"ABAB....", "AB......"}}), false, Pair{{0, 0}, {0, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tiles::Clearable(c.deal, 1000), c.clearable);
    EXPECT_EQ(tiles::ClearingPair(c.deal), c.hint);
  }
  // A budget spent says so rather than guessing.
  EXPECT_EQ(tiles::Clearable(Deal({{"ABBA....", "CDDC...."}}), 1), std::nullopt);
}

// On every layout dealt at random: a hint on a board that can be cleared takes a free matching
// pair and leaves a board that can still be cleared.
TEST(TileSolver, TheHintsPairKeepsEveryClearableDealClearable) {
  plat::PortableRandom random(7);
  int clearable = 0;
  for (int layout = 1; layout <= 120; layout += 7) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    tiles::Dealt d = tiles::PairedAtRandom(
        tiles::LayoutStanding(tiles::Catalogue()[static_cast<size_t>(layout - 1)]), 12, random);
    if (!tiles::Clearable(d, 1 << 20).value_or(false)) continue;
    ++clearable;
    auto pair = tiles::ClearingPair(d);
    ASSERT_TRUE(pair);
    const auto free = tiles::FreeTiles(d.standing);
    for (tiles::TileAt t : {pair->first, pair->second})
      EXPECT_NE(std::find(free.begin(), free.end(), t), free.end());
    auto picture = [&d](tiles::TileAt t) {
      return d.picture[static_cast<size_t>(t.first)][static_cast<size_t>(t.second)];
    };
    EXPECT_EQ(picture(pair->first), picture(pair->second));
    for (tiles::TileAt t : {pair->first, pair->second})
      d.standing.tile[static_cast<size_t>(t.first)][static_cast<size_t>(t.second)] = false;
    EXPECT_EQ(tiles::Clearable(d, 1 << 20), true);
  }
  EXPECT_GT(clearable, 5);
}

}  // namespace
