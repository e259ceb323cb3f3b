/*
 * Drives the game through its text commands: the fixture tests send command lines to a headless
 * game and check the JSON answers, along with their effect on the open level, the key events or
 * the files written. Run makes a new Automation for each line, so whatever must last between
 * commands has to live in the engine or the game. A relative shot name resolves against the
 * current folder, so tests that use one switch to the temporary folder and back again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "app/automation.h"
#include "app/kinds.h"
#include "shell/levels_info.h"
#include "tests/support/game_fixture.h"

namespace {
namespace fs = std::filesystem;

// Spaces and tabs around the name are dropped, but those inside it stay, so a file name may hold
// blanks.
TEST(ShotFileName, IsTheRestOfTheLineAfterTheCommandWord) {
  struct Case {
    const char* line;
    const char* file;
  } cases[] = {
      {"shot t", "t"},  // a name found inside "shot" itself
      {"shot h", "h"},
      {"shot shot", "shot"},
      {"shot a.png", "a.png"},
      {"  shot   my level.png  ", "my level.png"},
      {"shot\t/tmp/x y/z.png\t", "/tmp/x y/z.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ShotFileName(c.line), c.file) << c.line;
}

class Automation : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override { return app::AllKinds(); }
  // The quit flag is dropped here, so a test of quit has to call Execute itself.
  std::string Run(const std::string& line) {
    bool quit = false;
    return app::Automation(*engine, game).Execute(line, quit);
  }
};

TEST_F(Automation, ShotWritesExactlyTheNamedFile) {
  fs::path before = fs::current_path();
  fs::current_path(dataDir.path());
  std::string answer = Run("shot t");
  fs::current_path(before);
  EXPECT_EQ(answer, R"({"ok":true})");
  EXPECT_TRUE(fs::exists(fs::path(dataDir.path()) / "t"));
  // Taking the name from the first "t" of "shot t", the one that ends the command word, would give
  // "t t".
  EXPECT_FALSE(fs::exists(fs::path(dataDir.path()) / "t t"));
}

TEST_F(Automation, LevelTakesItsBoundFromTheLevelTable) {
  EXPECT_EQ(Run("level 50"), R"({"ok":true})");
  EXPECT_EQ(game.gameControl->lv, 50);
  EXPECT_NE(Run("level 51").find("from 1 to 50"), std::string::npos);
  // Shrinking the table while level 50 is open shows that the bound is read for each command and
  // not kept from the start.
  game.levelsInfo->levelStr.resize(3);
  EXPECT_NE(Run("level 4").find("from 1 to 3"), std::string::npos);
  EXPECT_EQ(game.gameControl->lv, 50);  // refused: nothing opened
  EXPECT_EQ(Run("level 3"), R"({"ok":true})");
  EXPECT_EQ(game.gameControl->lv, 3);
}

TEST_F(Automation, EveryCommandIsFoundAndBadOnesAnswerAnError) {
  struct Case {
    const char* line;
    bool ok;
  } cases[] = {
      {"tap 360 640", true},   {"down 1 2", true},       {"move 1 2", true},
      {"up 1 2", true},        {"drag 1 2 3 4 2", true}, {"wait 0.1", true},
      {"frames 2", true},      {"key m", true},          {"state", true},
      {"tap 1", false},        {"wait -1", false},       {"frames x", false},
      {"key", false},          {"shot", false},          {"state now", false},
      {"level 0", false},      {"dance", false},         {"", false},
      {"quit now", false},     {"key Escape", true},     {"key nosuchkey", false},
      {"key Backspace", true},
  };
  for (const Case& c : cases) {
    std::string answer = Run(c.line);
    // rfind at position 0 can match only at the start, and the prefix has no closing brace, so an
    // answer may carry more fields after ok.
    EXPECT_EQ(answer.rfind(c.ok ? R"({"ok":true)" : R"({"ok":false)", 0), 0u)
        << c.line << " -> " << answer;
  }
  bool quit = false;
  EXPECT_EQ(app::Automation(*engine, game).Execute("quit", quit), R"({"ok":true})");
  EXPECT_TRUE(quit);
}

// Whatever bytes come in, from the command line or the settings store, every answer is one line
// of valid JSON and the game goes on.
TEST_F(Automation, EveryAnswerIsValidJsonWhateverTheBytes) {
  engine->settings().Set("stat\xff\xfe", 1);
  fs::path before = fs::current_path();
  fs::current_path(dataDir.path());
  // Among these are a byte that UTF-8 never uses, a lead byte with no valid continuation, a
  // three-byte sequence cut after two, and a byte order mark before a command.
  for (std::string line : {"\xff", "tap \xc3\x28 1", "key \xe2\x82", "\xef\xbb\xbfstate",
                           "shot \xfe\xfe.png", "state", "level \x80"}) {
    std::string answer = Run(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos) << line;
    EXPECT_TRUE(nlohmann::json::accept(answer)) << line << " -> " << answer;
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::exists(fs::path(dataDir.path()) / "\xfe\xfe.png")) << "the name is kept as given";
  EXPECT_EQ(Run("state").rfind(R"({"ok":true)", 0), 0u);
}

TEST_F(Automation, KeysArriveUnderTheNamesTheWindowGives) {
  std::vector<std::string> seen;
  scene().onKey = [&](const std::string& k) { seen.push_back(k); };
  for (const char* line : {"key Escape", "key M", "key backspace", "key Return", "key 5"})
    EXPECT_EQ(Run(line), R"({"ok":true})") << line;
  // Names are accepted in either case but reach the scene in lower case.
  EXPECT_EQ(seen, (std::vector<std::string>{"escape", "m", "backspace", "return", "5"}));
  EXPECT_NE(Run("key nosuchkey").find("escape"), std::string::npos) << "names the known keys";
}

TEST_F(Automation, AShotThatCannotBeWrittenIsAnError) {
  // /dev/full opens but refuses the data written to it, while the other path already fails at
  // opening.
  for (std::string file : {std::string("/dev/full"), dataDir.path() + "/no/such/folder/a.png"}) {
    std::string answer = Run("shot " + file);
    EXPECT_EQ(answer.rfind(R"({"ok":false)", 0), 0u) << file << " -> " << answer;
  }
  EXPECT_EQ(Run("shot " + dataDir.path() + "/a.png"), R"({"ok":true})");
  EXPECT_GT(fs::file_size(dataDir.path() + "/a.png"), 1000u);
}

}  // namespace
