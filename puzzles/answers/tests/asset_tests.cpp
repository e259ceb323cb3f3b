// Every picture the level table addresses, and every sprite of the answer panels, is a real
// picture of the size it is shown at: its slot's, times the record's scale for a riddle.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/resources.h"
#include "puzzles/answers/rules.h"
#include "puzzles/answers/tests/answers_game.h"
#include "shell/level_record.h"
#include "shell/levels_info.h"

namespace {

class AnswerAssets : public answers_test::AnswersGame {};

struct Size {
  int w, h;
};

Size Expected(int type, const std::string& path) {
  switch (type) {
    case 0:
      return {640, 560};
    case 2:
      return path.find("rs/") != std::string::npos ? Size{200, 200} : Size{640, 360};
    case 3:
      return {640, 440};
    default:
      return {560, 360};
  }
}

TEST_F(AnswerAssets, EveryPictureTheRecordsAddressLoadsAtItsSize) {
  plat::Resources& res = engine->resources();
  std::set<std::string> seen;
  for (int i = 0; i < game.levelsInfo->count(); ++i) {
    shell::LevelRecord record(i + 1, game.levelsInfo->GetLevelInfo(i));
    int type = record.Int(0);
    for (const std::string& path : answers::PicturesOfRecord(record)) {
      seen.insert(path);
      EXPECT_TRUE(res.Exists(path)) << path;
      const plat::Sprite* s = res.GetSprite(path);
      ASSERT_NE(s, nullptr) << path;
      EXPECT_FALSE(s->placeholder()) << path;
      Size want = Expected(type, path);
      // A riddle the record shows smaller is drawn at the size it is shown, no larger.
      if ((type == 0 || type == 2 || type == 3) && path == answers::LevelPicture(i + 1)) {
        float k = record.Dec(1);
        want = {static_cast<int>(std::lround(want.w * k)),
                static_cast<int>(std::lround(want.h * k))};
      }
      EXPECT_EQ(s->width(), want.w) << path;
      EXPECT_EQ(s->height(), want.h) << path;
    }
  }
  // 8 number, 6 word and 4 choice riddles with 6 answers each, 3 pairs of differences.
  EXPECT_EQ(seen.size(), 8u + 6u + 4u * 7u + 3u * 2u);
}

TEST_F(AnswerAssets, NoPanelSpriteIsAPlaceholderOnAnyAnswerLevel) {
  for (int level : {1, 2, 5, 6, 11, 31, 45, 50, 4, 10, 21, 35, 8, 9, 15, 22, 36, 44, 17, 24, 39}) {
    game.gameControl->ShowGame(level - 1);
    Frames(1);
    int type = shell::GameControl::typeG;
    plat::Node* panel = game.panels[static_cast<size_t>(type)];
    ASSERT_TRUE(panel->activeSelf()) << level;
    EXPECT_GT(ExpectNoPlaceholderSprites(panel, "level " + std::to_string(level)), 1) << level;
  }
  for (const std::string& l : logLines) EXPECT_EQ(l.find("missing"), std::string::npos) << l;
}

}  // namespace
