// Graded block-fitting boards: the cover counter on boards whose covers are known, a thousand
// seeds per grade proved by the exact-cover solver, and one board opened on the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "puzzles/blockfit/block_pz.h"
#include "puzzles/blockfit/generator.h"
#include "puzzles/blockfit/kind.h"
#include "puzzles/blockfit/rules.h"
#include "puzzles/blockfit/tblock.h"
#include "shell/game_control.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"
#include "tests/support/game_fixture.h"
#include "tests/support/graded_kind.h"

namespace {
using blockfit::Board;
using blockfit::kGradeBands;
using blockfit::kGradeCount;

// A board with nothing hidden (a record always hides a cell; the counter does not care).
Board Solid(int ver, int hor, const std::string& codes) {
  // The parser gets cell 0 as the hidden field and the list is emptied afterwards, so all ver *
  // hor cells have to be covered: Solid(4, 2, ...) asks for eight.
  Board b = blockfit::ParseBoard(ver, hor, codes, "0");
  b.hidden.clear();
  return b;
}

// Each row pairs a small board with a count that can be worked out by hand. With two lying lines
// and two squares on a 4 by 4, the squares need two adjacent rows, which leaves the lines three
// choices of rows.
TEST(BlockfitCovers, CountsTheWaysKnownBoardsCanBeCovered) {
  const struct {
    const char* label;
    Board board;
    // Swapping identical pieces makes no new cover, so "11/11" on a 4 by 2 counts 1, not 2.
    int covers;
  } rows[] = {
      {"two squares side by side, interchangeable", Solid(4, 2, "11/11"), 1},
      {"four squares in a 4 by 4", Solid(4, 4, "11/11/11/11"), 1},
      {"two lying lines and two squares: lines on rows 0-1, 2-3 or 0 and 3",
       Solid(4, 4, "02/02/11/11"), 3},
      {"upright and lying lines of four always cross", Solid(4, 4, "01/01/02/02"), 0},
      {"too few cells for the pieces", Solid(4, 1, "02/02"), 0},
      {"cells left over", Solid(4, 2, "02"), 0},
      {"a line of four does not wrap onto the next row", Solid(3, 4, "02/02/02"), 0},
      {"four upright lines in a 4 by 4", Solid(4, 4, "01/01/01/01"), 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    // The limit of 10 lies above the largest expected count, 3, so a surplus would show instead of
    // being cut off.
    EXPECT_EQ(blockfit::CountCovers(r.board, 10), r.covers);
    // The game's solver agrees on whether there is a cover at all.
    EXPECT_EQ(blockfit::SolveCover(r.board).has_value(), r.covers > 0);
  }
  // Counting stops at the limit.
  EXPECT_EQ(blockfit::CountCovers(Solid(4, 4, "02/02/11/11"), 2), 2);
}

// The cells a cover puts each piece on, checked cell by cell rather than trusted.
void ExpectCovered(const Board& b, const std::vector<int>& anchors) {
  std::vector<int> covered;
  for (size_t k = 0; k < anchors.size(); ++k) {
    // anchors[k] belongs to shapes[k]. An empty result means the piece runs off the board, and the
    // assert leaves the helper before it is dereferenced.
    auto cells = blockfit::WantedCells(anchors[k], b.shapes[k].others, b.ver, b.hor);
    ASSERT_TRUE(cells) << "piece " << k << " off the board";
    covered.insert(covered.end(), cells->begin(), cells->end());
  }
  std::sort(covered.begin(), covered.end());
  // One comparison of sorted lists catches every kind of bad cover: a gap is a missing number, an
  // overlap a repeated one, and a hidden cell one that Visible() lacks.
  EXPECT_EQ(covered, b.Visible());
}

// The parameter is a grade, used as the index into kGradeBands.
class BlockfitGenerated : public testing::TestWithParam<int> {};

TEST_P(BlockfitGenerated, AThousandSeedsGiveCoveredBoardsOfTheGrade) {
  const int grade = GetParam();
  const blockfit::GradeBand& band = kGradeBands[grade];
  std::set<std::string> records;
  for (uint64_t seed = 0; seed < 1000; ++seed) {
    const std::string record = blockfit::Generate(seed, grade);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + record);
    // Generating twice from one seed must give the same text, or a board could not be reproduced
    // from its seed and grade.
    ASSERT_EQ(blockfit::Generate(seed, grade), record) << "the same seed, another record";
    records.insert(record);
    const shell::LevelRecord r(0, record);
    ASSERT_EQ(r.Int(0), blockfit::kBlockfitType);
    // Fields 1 to 4 are the columns, the rows, the piece codes and the hidden cells; field 0 is
    // the kind's type, checked above.
    const Board b = blockfit::ParseBoard(r.Int(1), r.Int(2), r.Text(3), r.Text(4));
    EXPECT_EQ(b.ver, band.columns);
    EXPECT_EQ(b.hor, band.rows);
    const int pieces = static_cast<int>(b.pieces.size());
    EXPECT_GE(pieces, band.minPieces);
    EXPECT_LE(pieces, band.maxPieces);
    // The set drops duplicates, so the sizes differ as soon as one cell is repeated.
    EXPECT_EQ(std::set<int>(b.hidden.begin(), b.hidden.end()).size(), b.hidden.size())
        << "a hidden cell listed twice";
    const auto cover = blockfit::SolveCover(b);
    ASSERT_TRUE(cover) << "no cover";
    ExpectCovered(b, *cover);
    // A limit of 2 is enough to tell one cover from several, without counting them all. Grades not
    // marked unique only need the cover found above.
    if (band.unique) {
      EXPECT_EQ(blockfit::CountCovers(b, 2), 1);
    }
  }
  // Some repeats are tolerated: at least 901 different records out of 1000 seeds, so at most 99
  // repeats.
  EXPECT_GT(records.size(), 900u) << "seeds repeat boards";
}

// Range leaves out its end, so the grades run from 0 to kGradeCount - 1.
INSTANTIATE_TEST_SUITE_P(EachGrade, BlockfitGenerated, testing::Range(0, kGradeCount),
                         [](const testing::TestParamInfo<int>& info) {
                           // The band's name becomes part of the test's name, so it must be unique
                           // and made of letters, digits or underscores.
                           return std::string(kGradeBands[info.param].name);
                         });

TEST(BlockfitGenerated, TheKindOffersItsGradesAndGenerator) {
  testkit::ExpectGradedKind(blockfit::Kind(), kGradeCount, &blockfit::Generate);
}

class BlockfitOpened : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return {blockfit::Kind()}; }
};

// The grades share one running game and one level, so from the second pass on the counts also show
// that nothing of the previous board is left.
TEST_F(BlockfitOpened, AGeneratedRecordOpensAsALevelWithItsCellsAndPieces) {
  for (int grade = 0; grade < kGradeCount; ++grade) {
    SCOPED_TRACE(kGradeBands[grade].name);
    const std::string record = blockfit::Generate(21, grade);
    // Levels count from 1 and this list from 0. The record has to be in place before the level
    // opens.
    game.levelsInfo->levelStr[17] = record;  // level 18 is a block-fitting level
    OpenLevel(18, RatingPopUp::kHidden);
    const shell::LevelRecord r(0, record);
    const Board b = blockfit::ParseBoard(r.Int(1), r.Int(2), r.Text(3), r.Text(4));
    const auto* pz = Find("Canvas/Game/gameScene/types/blockPz")->Get<blockfit::BlockPz>();
    // Hidden cells have nodes too, so this compares with all the cells, while the free list below
    // holds only the visible ones.
    EXPECT_EQ(pz->bg.size(), static_cast<size_t>(b.cells()));
    EXPECT_EQ(pz->m.size(), b.pieces.size());
    std::vector<int> free = pz->noBl;
    std::sort(free.begin(), free.end());
    EXPECT_EQ(free, b.Visible());
    // Every cell and every piece's cells show whole between the title bar and the banner
    // (a cell is about 97 pixels across).
    scene().Layout();
    // The bounds keep a centre half a cell, about 48 pixels, inside the area: x from 0 to 720
    // becomes 48 to 672, and y from 110 to 1190 becomes 158 to 1142.
    auto whole = [](plat::Vec2 p) { return p.x > 48 && p.x < 672 && p.y > 158 && p.y < 1142; };
    for (const plat::NodeRef& c : pz->bg)
      EXPECT_TRUE(whole(ScreenCentre(c.get()))) << "cell " << c->name;
    for (const plat::NodeRef& slot : pz->m) {
      const blockfit::Tblock* t = slot->child(0)->Get<blockfit::Tblock>();
      EXPECT_TRUE(whole(ScreenCentre(t->ori.get()))) << "piece " << slot->name;
      // Entries of others may be empty, and those have no centre to check.
      for (const plat::NodeRef& o : t->others)
        if (o) {
          EXPECT_TRUE(whole(ScreenCentre(o.get()))) << "piece " << slot->name;
        }
    }
  }
}

}  // namespace
