/*
 * Checks the block-fitting rules from piece codes up to hints, mostly with tables of cases. A code
 * becomes offsets from an anchor cell, a board is parsed from four fields, and anchor plus offsets
 * become cell numbers, on which the solver's covers and the hints are judged. Cells are numbered
 * row by row from the top left, with ver cells to a row and hor rows, while dy counts upwards: one
 * step up subtracts ver. Some tests read real level records, others small boards written out in
 * place, and no test depends on another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "puzzles/blockfit/rules.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

namespace {
using blockfit::Board;
using blockfit::FieldError;
using blockfit::Offset;
using V = std::vector<Offset>;

// Levels count from 1 but GetLevelInfo from 0, hence the minus one. A record whose field 0 is not
// 8 fails the test, yet parsing still goes on because EXPECT does not stop.
Board BoardOfLevel(int level) {
  shell::LevelsInfo info;
  shell::LevelRecord r(level, info.GetLevelInfo(level - 1));
  EXPECT_EQ(r.Int(0), 8) << "level " << level;
  return blockfit::ParseBoard(r.Int(1), r.Int(2), r.Text(3), r.Text(4));
}

// The anchor {0, 0} is left out of the expected offsets, and the vectors are compared in order, so
// a reordering fails too. The mirror moves the side cell to the other end of the line: {0, 1} in
// "21" becomes {2, 1} in "212".
TEST(BlockfitShapes, EveryCodeGivesItsCellsInOrder) {
  struct Case {
    const char* code;
    bool laidOut;  // the other cells are placed at set-up, not the template's own
    V others;
  } cases[] = {
      {"01", false, {{0, 1}, {0, 2}, {0, 3}}},
      {"02", true, {{-1, 0}, {1, 0}, {2, 0}}},
      {"11", false, {{0, 1}, {1, 0}, {1, 1}}},
      {"21", true, {{0, 1}, {1, 0}, {2, 0}}},
      {"212", true, {{2, 1}, {1, 0}, {2, 0}}},  // mirrored
      {"22", true, {{1, 0}, {0, -1}, {0, -2}}},
      {"222", true, {{1, -2}, {0, -1}, {0, -2}}},
      {"23", true, {{0, -1}, {-1, 0}, {-2, 0}}},
      {"232", true, {{-2, -1}, {-1, 0}, {-2, 0}}},
      {"24", true, {{-1, 0}, {0, 1}, {0, 2}}},
      {"242", true, {{-1, 2}, {0, 1}, {0, 2}}},
      {"211", true, {{0, 1}, {1, 0}, {2, 0}}},  // an explicit 1 is no mirror
      {"31", true, {{1, 0}, {1, 1}, {2, 0}}},
      {"32", true, {{0, 1}, {1, 1}, {0, 2}}},
      {"33", true, {{0, 1}, {-1, 1}, {1, 1}}},
      {"34", true, {{0, 1}, {-1, 1}, {0, 2}}},
      {"312", true, {{1, 0}, {1, 1}, {2, 0}}},  // only family 2 reads the mirror digit
      {"41", true, {{-1, 0}, {1, 0}, {0, 1}, {0, 2}}},
      {"42", true, {{2, 1}, {1, 1}, {0, 1}, {0, 2}}},
      {"43", true, {{-1, 2}, {1, 2}, {0, 1}, {0, 2}}},
      {"44", true, {{-1, 1}, {-2, 1}, {0, 1}, {0, 2}}},
      {"51", true, {{1, 0}, {2, 0}, {0, 1}, {0, 2}}},
      {"52", true, {{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {"53", true, {{0, 1}, {0, 2}, {-1, 2}, {-2, 2}}},
      {"54", true, {{0, 1}, {0, 2}, {-1, 0}, {-2, 0}}},
  };
  for (const Case& c : cases) {
    blockfit::PieceCode p = blockfit::ParsePieceCode(c.code);
    blockfit::Shape s = blockfit::ShapeOf(p);
    EXPECT_EQ(s.others, c.others) << c.code;
    EXPECT_EQ(s.laidOut, c.laidOut) << c.code;
    EXPECT_EQ(static_cast<int>(s.others.size()), blockfit::TemplateOthers(p.c)) << c.code;
    // Every cell of a piece is distinct and joined to the others.
    std::set<std::pair<int, int>> cells{{0, 0}};
    // The set starts with the anchor, so a repeated offset or a second {0, 0} would leave it
    // smaller than expected; three offsets must give four entries.
    for (const Offset& o : s.others) cells.insert({o.dx, o.dy});
    EXPECT_EQ(cells.size(), s.others.size() + 1) << c.code;
  }
}

// Parsing and shaping sit in one expression, so either step may throw; the test does not fix which
// of them refuses a code.
TEST(BlockfitShapes, BadCodesAreRefused) {
  // A missing orientation would leave a piece drawn with four cells but covering one.
  for (const char* code : {"", "1", "61", "9", "1a", "x1", "2134", "12", "03", "25", "40", "55"})
    EXPECT_THROW(blockfit::ShapeOf(blockfit::ParsePieceCode(code)), std::invalid_argument) << code;
}

TEST(BlockfitBoard, LevelEighteenReadsAsTheRecordSays) {
  Board b = BoardOfLevel(18);
  EXPECT_EQ(b.ver, 6);
  EXPECT_EQ(b.hor, 4);
  EXPECT_EQ(b.codes, (std::vector<std::string>{"01", "11", "212", "31"}));
  EXPECT_EQ(b.hidden, (std::vector<int>{0, 1, 2, 4, 6, 7, 12, 13}));
  // The visible cells come in ascending order and are what the hidden list leaves of 6 x 4 = 24
  // cells, here 16.
  EXPECT_EQ(b.Visible(),
            (std::vector<int>{3, 5, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
  EXPECT_EQ(b.pieces[2].f, 2);
}

// An exact cover is possible only if the piece sizes sum to the visible cells. Level 28, for
// example, has 17 cells for 4 pieces, so they cannot all be of four cells.
TEST(BlockfitBoard, EveryLevelsPiecesAddUpToItsVisibleCells) {
  struct Case {
    int level, hidden, visible, pieces;
  } cases[] = {{18, 8, 16, 4}, {28, 7, 17, 4}, {40, 5, 25, 6}};
  for (const Case& c : cases) {
    Board b = BoardOfLevel(c.level);
    EXPECT_EQ(b.hidden.size(), static_cast<size_t>(c.hidden)) << c.level;
    EXPECT_EQ(b.Visible().size(), static_cast<size_t>(c.visible)) << c.level;
    ASSERT_EQ(b.shapes.size(), static_cast<size_t>(c.pieces)) << c.level;
    size_t cells = 0;
    for (const auto& s : b.shapes) cells += s.others.size() + 1;
    EXPECT_EQ(cells, b.Visible().size()) << c.level;
  }
}

// Field numbers follow the record: 1 is ver, 2 is hor, 3 the piece codes and 4 the hidden cells.
// Each row spoils one field only, so the number reported is unambiguous. Cell 24 is refused
// because 6 x 4 cells end at 23.
TEST(BlockfitBoard, BadFieldsNameTheirField) {
  struct Case {
    int ver, hor;
    const char* mergeO;
    const char* hides;
    int field;
  } cases[] = {
      {0, 4, "01", "0", 1},     {13, 4, "01", "0", 1}, {6, 0, "01", "0", 2},
      {6, -1, "01", "0", 2},    {6, 99, "01", "0", 2}, {6, 4, "", "0", 3},
      {6, 4, "01//11", "0", 3}, {6, 4, "71", "0", 3},  {6, 4, "12", "0", 3},
      {6, 4, "01", "", 4},      {6, 4, "01", "24", 4}, {6, 4, "01", "-1", 4},
      {6, 4, "01", "3/x", 4},   {6, 4, "01", "3/", 4},
  };
  for (const Case& c : cases) {
    try {
      blockfit::ParseBoard(c.ver, c.hor, c.mergeO, c.hides);
      ADD_FAILURE() << c.mergeO << " " << c.hides << " was read";
    } catch (const FieldError& e) {
      EXPECT_EQ(e.field, c.field) << c.ver << "," << c.hor << "," << c.mergeO << "," << c.hides
                                  << ": " << e.what();
    }
  }
  // A hidden cell given twice is simply hidden.
  Board b = blockfit::ParseBoard(6, 4, "01", "07/7/23");
  // "07" reads as 7, so the three entries hide only cells 7 and 23, and 24 - 2 = 22 stay visible.
  EXPECT_EQ(b.Visible().size(), 22u);
}

// The result lists the anchor first and then the others in offset order. Anchor 18 on six columns
// is row 3, column 0; its offset {2, 1} gives row 2, column 2, which is cell 14. One cell off the
// board voids the whole placement.
TEST(BlockfitPlacement, CellsFollowTheRowsAndNeverWrap) {
  const V line{{-1, 0}, {1, 0}, {2, 0}};  // lying line of four
  const V upright{{0, 1}, {0, 2}, {0, 3}};
  struct Case {
    int anchor;
    V others;
    int ver, hor;
    std::optional<std::vector<int>> want;
  } cases[] = {
      {23, upright, 6, 4, std::vector<int>{23, 17, 11, 5}},
      {8, {{1, 0}, {1, 1}, {2, 0}}, 6, 4, std::vector<int>{8, 9, 3, 10}},
      {18, {{2, 1}, {1, 0}, {2, 0}}, 6, 4, std::vector<int>{18, 14, 19, 20}},
      {13, line, 6, 4, std::vector<int>{13, 12, 14, 15}},
      {12, line, 6, 4, std::nullopt},  // its left cell would be 11, the row above's last
      {5, line, 6, 4, std::nullopt},   // its right cells would be 6 and 7, the next row's first
      {4, line, 6, 4, std::nullopt},
      {3, line, 6, 4, std::vector<int>{3, 2, 4, 5}},
      {17, upright, 6, 4, std::nullopt},   // its top cell would be above row 0
      {0, {{0, -1}}, 6, 1, std::nullopt},  // below the last row
      {-1, {}, 6, 4, std::nullopt},
      {24, {}, 6, 4, std::nullopt},
      {4, {{1, 0}, {-1, 1}}, 5, 2, std::nullopt},  // a five-column board wraps at 5, not 6
      {6, {{1, 0}, {-1, 1}}, 5, 2, std::vector<int>{6, 7, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(blockfit::WantedCells(c.anchor, c.others, c.ver, c.hor), c.want)
        << "anchor " << c.anchor << " on " << c.ver << "x" << c.hor;
}

// Checks a cover independently of the solver: every visible cell exactly once, no piece off
// the board or wrapped.
void ExpectExactCover(const Board& b, const std::vector<int>& anchors) {
  // The sizes must agree before the loop, which indexes the shapes by piece. A failing ASSERT
  // leaves only this helper, not the test that called it.
  ASSERT_EQ(anchors.size(), b.shapes.size());
  std::vector<int> seen;
  for (size_t p = 0; p < anchors.size(); ++p) {
    auto cells = blockfit::WantedCells(anchors[p], b.shapes[p].others, b.ver, b.hor);
    ASSERT_TRUE(cells) << "piece " << p << " at " << anchors[p];
    seen.insert(seen.end(), cells->begin(), cells->end());
  }
  std::sort(seen.begin(), seen.end());
  // Duplicates are kept in the sorted list, so a cell covered twice, a gap or a hidden cell each
  // make it differ from the visible cells.
  EXPECT_EQ(seen, b.Visible());
}

TEST(BlockfitSolver, EveryBlockFittingLevelHasAnExactCover) {
  shell::LevelsInfo info;
  int found = 0;
  for (int level = 1; level <= info.count(); ++level) {
    shell::LevelRecord r(level, info.GetLevelInfo(level - 1));
    // Levels of other types are skipped, because their fields need not describe a board.
    if (r.Int(0) != 8) continue;
    ++found;
    Board b = blockfit::ParseBoard(r.Int(1), r.Int(2), r.Text(3), r.Text(4));
    auto cover = blockfit::SolveCover(b);
    ASSERT_TRUE(cover) << "level " << level;
    ExpectExactCover(b, *cover);
  }
  // Without this count the test would pass even if the loop met no block-fitting level at all.
  EXPECT_EQ(found, 3);
}

TEST(BlockfitSolver, LevelEighteenCoverIsTheKnownOne) {
  // Its pieces fit one way only.
  auto cover = blockfit::SolveCover(BoardOfLevel(18));
  ASSERT_TRUE(cover);
  // One anchor per piece, in the order of the codes. They cover 23, 17, 11, 5, then 21, 15, 22,
  // 16, then 18, 14, 19, 20, and last 8, 9, 3, 10.
  EXPECT_EQ(*cover, (std::vector<int>{23, 21, 18, 8}));
}

TEST(BlockfitSolver, RefusesCoversThatNeedAWrapOrAreShort) {
  // Cells 4, 5 (end of row 0) and 6, 7 (start of row 1): a lying line on 5 reaches them only by
  // wrapping round the edge.
  Board wrap = blockfit::ParseBoard(6, 2, "02", "0/1/2/3/8/9/10/11");
  EXPECT_FALSE(blockfit::SolveCover(wrap));
  // One cell too many to cover, and one piece too many.
  EXPECT_FALSE(blockfit::SolveCover(blockfit::ParseBoard(6, 1, "02", "5")));
  // Seven visible cells cannot take two lines of four, and three lines, twelve cells, fit still
  // less.
  EXPECT_FALSE(blockfit::SolveCover(blockfit::ParseBoard(4, 2, "02/02", "0")));
  EXPECT_FALSE(blockfit::SolveCover(blockfit::ParseBoard(4, 2, "02/02/02", "0/0")));
  auto two = blockfit::SolveCover(blockfit::ParseBoard(4, 3, "02/02", "8/9/10/11"));
  ASSERT_TRUE(two);
  // A line of four fits a four-column row only with its anchor in column 1, so the anchors are 1
  // and 5, the earlier piece taking the upper row.
  EXPECT_EQ(*two, (std::vector<int>{1, 5}));
}

// Each placed entry is a piece's cell list with its anchor first; an empty or absent entry means
// the piece is still free. The line on 1 to 4 allows no cover because it cuts cell 0 off from cell
// 1, and neither a line nor the square can take cell 0 without it.
TEST(BlockfitSolver, CoversKeepThePlacedPieces) {
  // Two lying lines and a square on two rows of six: cells 0-5 and 6-11 (the third row hidden).
  const Board b = blockfit::ParseBoard(6, 3, "02/02/11", "12/13/14/15/16/17");
  struct Case {
    const char* what;
    std::vector<std::vector<int>> placed;
    std::optional<std::vector<int>> anchors;
  };
  const std::vector<Case> cases = {
      {"nothing placed", {}, std::vector<int>{1, 7, 10}},
      {"the square on the left", {{}, {}, {6, 0, 7, 1}}, std::vector<int>{3, 9, 6}},
      {"a line where it can stay", {{}, {3, 2, 4, 5}}, std::vector<int>{9, 3, 6}},
      {"a line across the middle", {{2, 1, 3, 4}}, std::nullopt},
      {"a piece on hidden cells", {{13, 12, 14, 15}}, std::nullopt},
      {"two pieces on one cell", {{1, 0, 2, 3}, {2, 1, 3, 4}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cover = blockfit::SolveCover(b, c.placed);
    // Once both sides agree on whether a cover exists, the expected anchors can be dereferenced
    // after the check for an empty cover.
    ASSERT_EQ(cover.has_value(), c.anchors.has_value());
    if (!cover) continue;
    EXPECT_EQ(*cover, *c.anchors);
    ExpectExactCover(b, *cover);
  }
}

// A hint holds the action, the piece's index and the anchor to use, which is -1 when a piece is to
// be taken back. A finished board and one without a cover both expect the default hint.
TEST(BlockfitHint, APieceToPlaceOrOneToTakeBack) {
  using What = blockfit::FitHint::What;
  const Board b = blockfit::ParseBoard(6, 3, "02/02/11", "12/13/14/15/16/17");
  struct Case {
    const char* what;
    Board board;
    std::vector<std::vector<int>> placed;
    blockfit::FitHint hint;
  };
  const std::vector<Case> cases = {
      {"an empty board: the first piece", b, {}, {What::kPlace, 0, 1}},
      {"the first piece down: the next", b, {{1, 0, 2, 3}}, {What::kPlace, 1, 7}},
      {"placed pieces stay", b, {{}, {3, 2, 4, 5}}, {What::kPlace, 0, 9}},
      {"a line that blocks every cover", b, {{2, 1, 3, 4}}, {What::kTakeBack, 0, -1}},
      {"the blocker behind a good piece",
       b,
       {{1, 0, 2, 3}, {8, 7, 9, 10}},
       {What::kTakeBack, 1, -1}},
      // Either line alone still leaves the other in the way: the one standing apart from the
      // empty board's cover goes first.
      {"two in the way", b, {{2, 1, 3, 4}, {8, 7, 9, 10}}, {What::kTakeBack, 0, -1}},
      {"covered", b, {{1, 0, 2, 3}, {7, 6, 8, 9}, {10, 4, 11, 5}}, {}},
      {"no cover at all", blockfit::ParseBoard(4, 2, "02/02", "0"), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(blockfit::NextPiece(c.board, c.placed), c.hint);
  }
}

}  // namespace
