// Graded wood-block puzzles: the catalogue against its proof file and the breadth-first solver,
// the records drawn from it, and one opened on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "puzzles/woodblocks/generator.h"
#include "puzzles/woodblocks/kind.h"
#include "puzzles/woodblocks/move_blocks.h"
#include "puzzles/woodblocks/rules.h"
#include "puzzles/woodblocks/wood_scr.h"
#include "shell/game_control.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"
#include "tests/support/game_fixture.h"
#include "tests/support/graded_kind.h"

namespace {
using woodblocks::Block;
using woodblocks::CatalogueEntry;
using woodblocks::kGradeBands;
using woodblocks::kGradeCount;

const plat::Vec2 kTarget{woodblocks::kExitLead, woodblocks::kRedRow};

// The slides of a shortest solution, by the game's own solver; -1 when there is none.
int Slides(const std::vector<Block>& blocks, plat::Vec2 target) {
  const auto path = woodblocks::Solve(blocks, target);
  return path ? static_cast<int>(path->size()) : -1;
}

struct Opened {
  std::vector<Block> blocks;
  plat::Vec2 target;
  int bg;
};
Opened Read(const std::string& record) {
  shell::LevelRecord r(0, record);
  std::vector<Block> blocks;
  for (int code : r.IntsFrom(3)) blocks.push_back(woodblocks::DecodeBlock(code));
  return {blocks, woodblocks::ParseTarget(r.Text(2)), r.Int(1)};
}

// The same blocks whatever their order after the red one.
std::vector<int> Sorted(const std::vector<Block>& blocks) {
  std::vector<int> codes;
  for (const Block& b : blocks) codes.push_back(std::stoi(woodblocks::WriteCodes({b})));
  std::sort(codes.begin() + 1, codes.end());
  return codes;
}

TEST(WoodCatalogue, EveryEntryNeedsTheSlidesItClaimsAndIsTheFarthestOfItsCluster) {
  const auto& entries = woodblocks::Catalogue();
  ASSERT_FALSE(entries.empty());
  for (size_t i = 0; i < entries.size(); ++i) {
    const CatalogueEntry& e = entries[i];
    SCOPED_TRACE("entry " + std::to_string(i + 1) + ": " + e.codes);
    const std::vector<Block> blocks = woodblocks::ReadCodes(e.codes);
    EXPECT_EQ(woodblocks::CheckBoard(blocks), "");
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0], (Block{2, 1, blocks[0].x, woodblocks::kRedRow})) << "the red block";
    EXPECT_GE(woodblocks::GradeOfSlides(e.slides), 0) << e.slides << " slides is in no grade";
    EXPECT_EQ(Slides(blocks, kTarget), e.slides);
    const woodblocks::ClusterDepth d = woodblocks::Farthest(blocks, kTarget, 1000000);
    EXPECT_EQ(d.slides, e.slides);
  }
}

TEST(WoodCatalogue, TheProofFileListsEveryEntryAsTheCatalogueHoldsIt) {
  std::ifstream in(WOOD_CATALOGUE_PROOF);
  ASSERT_TRUE(in) << WOOD_CATALOGUE_PROOF;
  std::vector<std::pair<int, std::string>> proved;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int n = 0, slides = 0;
    std::string grade, word;
    if (!(words >> n >> grade >> slides >> word) || word != "slides,") continue;
    ASSERT_NE(line.find(": "), std::string::npos) << line;
    proved.emplace_back(slides, line.substr(line.find(": ") + 2));
    EXPECT_EQ(grade, kGradeBands[woodblocks::GradeOfSlides(slides)].name) << line;
  }
  const auto& entries = woodblocks::Catalogue();
  ASSERT_EQ(proved.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(proved[i].first, entries[i].slides) << "entry " << i + 1;
    EXPECT_EQ(proved[i].second, entries[i].codes) << "entry " << i + 1;
  }
}

TEST(WoodCatalogue, EachGradeHasPuzzlesAndExpertReachesFortySlides) {
  std::map<int, int> perGrade;
  int deepest = 0;
  for (const CatalogueEntry& e : woodblocks::Catalogue()) {
    ++perGrade[woodblocks::GradeOfSlides(e.slides)];
    deepest = std::max(deepest, e.slides);
  }
  for (int g = 0; g < kGradeCount; ++g) EXPECT_GE(perGrade[g], 10) << kGradeBands[g].name;
  EXPECT_GE(deepest, 40);
}

TEST(WoodGrades, SlideCountsFallInTheirBands) {
  const struct {
    int slides, grade;
  } rows[] = {{0, -1}, {4, -1}, {5, 0},  {9, 0},  {10, 1}, {19, 1},
              {20, 2}, {34, 2}, {35, 3}, {51, 3}, {99, 3}, {100, -1}};
  for (const auto& r : rows) EXPECT_EQ(woodblocks::GradeOfSlides(r.slides), r.grade) << r.slides;
}

TEST(WoodGrades, CatalogueCodesReadAsFourDigitsEach) {
  const struct {
    const char* label;
    const char* codes;
    size_t blocks;  // 0: refused
  } rows[] = {
      {"two codes", "2102 3200", 2},
      {"blanks around and between", " 2102  3200 ", 2},
      {"nothing", "", 0},
      {"a code of three digits", "2102 320", 0},
      {"a code of five digits", "2102 32000", 0},
      {"a letter", "2102 32a0", 0},
      {"a sign", "-102", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    if (r.blocks == 0 && *r.codes) {
      EXPECT_THROW(woodblocks::ReadCodes(r.codes), std::invalid_argument);
    } else {
      EXPECT_EQ(woodblocks::ReadCodes(r.codes).size(), r.blocks);
    }
  }
  EXPECT_EQ(woodblocks::WriteCodes(woodblocks::ReadCodes("2102 3250")), "2102 3250");
}

TEST(WoodGrades, FlippingABoardKeepsItsSlidesAndMovesTheExitToRowThree) {
  // An entry of each grade, turned upside down.
  for (int g = 0; g < kGradeCount; ++g) {
    SCOPED_TRACE(kGradeBands[g].name);
    const auto& entries = woodblocks::Catalogue();
    const auto e = std::find_if(entries.begin(), entries.end(), [g](const CatalogueEntry& c) {
      return woodblocks::GradeOfSlides(c.slides) == g;
    });
    ASSERT_NE(e, entries.end());
    const std::vector<Block> flipped = woodblocks::FlipRows(woodblocks::ReadCodes(e->codes));
    EXPECT_EQ(woodblocks::CheckBoard(flipped), "");
    EXPECT_EQ(flipped[0].y, 3);
    EXPECT_EQ(Slides(flipped, {woodblocks::kExitLead, 3}), e->slides);
    EXPECT_EQ(woodblocks::FlipRows(flipped), woodblocks::ReadCodes(e->codes));
  }
}

// A thousand seeds per grade: each record reads, its blocks fit, it needs the slides of its
// grade, and the same seed gives it again. Each distinct board is solved once.
class WoodGenerated : public testing::TestWithParam<int> {};

TEST_P(WoodGenerated, AThousandSeedsGiveValidPuzzlesOfTheGrade) {
  const int grade = GetParam();
  std::map<std::pair<std::vector<int>, float>, int> solved;
  std::set<std::string> records;
  for (uint64_t seed = 0; seed < 1000; ++seed) {
    const std::string record = woodblocks::Generate(seed, grade);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + record);
    ASSERT_EQ(woodblocks::Generate(seed, grade), record) << "the same seed, another record";
    records.insert(record);
    const Opened o = Read(record);
    ASSERT_EQ(woodblocks::CheckBoard(o.blocks), "");
    EXPECT_TRUE(o.bg == 1 || o.bg == 2);
    EXPECT_EQ(o.target.x, woodblocks::kExitLead);
    EXPECT_EQ(o.target.y, static_cast<float>(o.blocks[0].y));
    auto [at, fresh] = solved.try_emplace({Sorted(o.blocks), o.target.y}, 0);
    if (fresh) at->second = Slides(o.blocks, o.target);
    EXPECT_EQ(woodblocks::GradeOfSlides(at->second), grade) << at->second << " slides";
  }
  // Upside down and in shuffled order, a thousand seeds give far more records than entries.
  EXPECT_GT(records.size(), 500u);
}

INSTANTIATE_TEST_SUITE_P(EachGrade, WoodGenerated, testing::Range(0, kGradeCount),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(kGradeBands[info.param].name);
                         });

TEST(WoodGenerated, TheKindOffersItsGradesAndGenerator) {
  testkit::ExpectGradedKind(woodblocks::Kind(), kGradeCount, &woodblocks::Generate);
}

class WoodOpened : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return {woodblocks::Kind()}; }
};

TEST_F(WoodOpened, AGeneratedRecordOpensAsALevelWithEveryBlockOnItsCells) {
  for (int grade = 0; grade < kGradeCount; ++grade) {
    SCOPED_TRACE(kGradeBands[grade].name);
    const std::string record = woodblocks::Generate(17, grade);
    game.levelsInfo->levelStr[15] = record;  // level 16 is a wood-block level
    OpenLevel(16, RatingPopUp::kHidden);
    const std::vector<woodblocks::WoodScr*> woods =
        Find("Canvas/Game/gameScene/types/moveBlocks")->Get<woodblocks::MoveBlocks>()->Woods();
    const Opened o = Read(record);
    ASSERT_EQ(woods.size(), o.blocks.size());
    for (size_t i = 0; i < o.blocks.size(); ++i)
      EXPECT_EQ(woods[i]->GetCovers(), woodblocks::Covers(o.blocks[i])) << "block " << i;
  }
}

}  // namespace
