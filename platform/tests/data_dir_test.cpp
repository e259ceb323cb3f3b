// The per-user data folder: where it is, and the one move from the folder earlier builds used.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/data_dir.h"
#include "platform/tests/support.h"

namespace {
namespace fs = std::filesystem;
using Files =
    std::map<std::string, std::string>;  // name -> content; a name ending in / is a folder

// Sets (or, for nullopt, removes) an environment variable for one scope.
class EnvVar {
 public:
  // The name is held as a bare pointer, so it must outlive the object; the string literals passed
  // here do.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer getenv returned.
    if (const char* v = std::getenv(name)) old_ = v;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // A variable that was set but empty comes back as empty, while one that was not set is removed
  // again; old_ keeps the two apart.
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct DirCase {
  const char* name;
  // nullopt runs the case with the variable unset, "" with it set but empty.
  std::optional<std::string> xdg, home;
  // Ends in a slash, or is empty when neither variable gives an absolute path.
  const char* expected;
};

class DefaultDataDirTest : public testing::TestWithParam<DirCase> {};

TEST_P(DefaultDataDirTest, FollowsTheBaseDirectoryRules) {
  // Both variables stay changed until the test body ends and are then restored, even when the
  // expectation fails.
  EnvVar xdg("XDG_DATA_HOME", GetParam().xdg), home("HOME", GetParam().home);
  EXPECT_EQ(plat::DefaultDataDir(), GetParam().expected);
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, and they must be unique.
INSTANTIATE_TEST_SUITE_P(
    DataDir, DefaultDataDirTest,
    testing::Values(DirCase{"xdg_data_home", "/x/data", "/h", "/x/data/fifty/"},
                    DirCase{"home", std::nullopt, "/h", "/h/.local/share/fifty/"},
                    DirCase{"relative_xdg_is_ignored", "data", "/h", "/h/.local/share/fifty/"},
                    DirCase{"empty_xdg_is_ignored", "", "/h", "/h/.local/share/fifty/"},
                    DirCase{"no_home_at_all", std::nullopt, std::nullopt, ""},
                    DirCase{"relative_home", std::nullopt, "h", ""}),
    [](const testing::TestParamInfo<DirCase>& i) { return std::string(i.param.name); });

TEST(DataDir, TheDefaultFolderIsNotMade) {
  ptest::TempDir d;
  // The base folder exists and is empty, so a folder made by the call would show up as fifty
  // inside it.
  EnvVar xdg("XDG_DATA_HOME", d.path());
  plat::DefaultDataDir();
  EXPECT_FALSE(fs::exists(d / "fifty"));
}

// Creates dir even when files is empty, so a caller that wants no folder must not call it.
void Make(const std::string& dir, const Files& files) {
  fs::create_directories(dir);
  for (const auto& [name, content] : files) {
    // The temporary stream closes at the end of its statement, so the content is on disk before
    // the code under test looks.
    if (name.ends_with('/'))
      fs::create_directories(fs::path(dir) / name);
    else
      std::ofstream(fs::path(dir) / name, std::ios::binary) << content;
  }
}

// What a folder holds, as Make takes it; nullopt when the folder is gone.
std::optional<Files> Read(const std::string& dir) {
  // A missing folder and an empty one give different results, which lets a case tell a removed
  // folder from one left empty.
  if (!fs::exists(dir)) return std::nullopt;
  Files out;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (e.is_directory()) {
      // Only the name is recorded; what the folder holds is not read.
      out[name + "/"] = "";
      continue;
    }
    std::ostringstream content;
    // An empty file sets the fail bit on content, but str() still gives the empty string wanted
    // here.
    content << std::ifstream(e.path(), std::ios::binary).rdbuf();
    out[name] = content.str();
  }
  return out;
}

struct MoveCase {
  const char* name;
  Files earlier, current;  // before: dir/fifty/ and dir/ (beside the earlier folder)
  // nullopt expects the earlier folder itself to be gone, not just emptied.
  std::optional<Files> earlierAfter;
  Files currentAfter;
  bool said;
};

class MoveEarlierDataDirTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveEarlierDataDirTest, MovesEverythingOnceAndNeverOverAStore) {
  const MoveCase& c = GetParam();
  ptest::TempDir d;
  std::string dir = d / "fifty", earlier = d / "fifty/fifty";
  // Without this check, nothing_earlier would start with an empty earlier folder instead of none.
  if (!c.earlier.empty()) Make(earlier, c.earlier);
  Make(dir, c.current);
  std::string line = plat::MoveEarlierDataDir(dir);
  EXPECT_EQ(!line.empty(), c.said) << line;
  if (c.said) {
    EXPECT_NE(line.find("moved from " + earlier), std::string::npos) << line;
  }
  EXPECT_EQ(Read(earlier), c.earlierAfter);
  Files current = *Read(dir);
  // The earlier folder lies inside dir, so Read lists it when it survives. In
  // a_folder_inside_stays, {"fifty/", "settings.db"} becomes {"settings.db"}; where the folder is
  // gone, erase does nothing.
  current.erase("fifty/");
  EXPECT_EQ(current, c.currentAfter);
  // The second start finds nothing more to do.
  EXPECT_EQ(plat::MoveEarlierDataDir(dir), "");
}

INSTANTIATE_TEST_SUITE_P(
    DataDir, MoveEarlierDataDirTest,
    testing::Values(
        MoveCase{"store_log_and_kept_copy",
                 {{"settings.db", "S"}, {"settings.db-wal", "W"}, {"settings.db.broken-5", "B"}},
                 {},
                 std::nullopt,
                 {{"settings.db", "S"}, {"settings.db-wal", "W"}, {"settings.db.broken-5", "B"}},
                 true},
        // Cut short after the log went: the store follows it at the next start.
        MoveCase{"a_move_cut_short_is_finished",
                 {{"settings.db", "S"}},
                 {{"settings.db-wal", "W"}},
                 std::nullopt,
                 {{"settings.db", "S"}, {"settings.db-wal", "W"}},
                 true},
        MoveCase{"a_newer_store_is_never_replaced",
                 {{"settings.db", "old"}, {"settings.db-wal", "W"}},
                 {{"settings.db", "new"}},
                 Files{{"settings.db", "old"}, {"settings.db-wal", "W"}},
                 {{"settings.db", "new"}},
                 false},
        MoveCase{"no_earlier_store_no_move",
                 {{"notes.txt", "N"}},
                 {},
                 Files{{"notes.txt", "N"}},
                 {},
                 false},
        MoveCase{"nothing_earlier", {}, {}, std::nullopt, {}, false},
        MoveCase{"a_folder_inside_stays",
                 {{"settings.db", "S"}, {"extra/", ""}},
                 {},
                 Files{{"extra/", ""}},
                 {{"settings.db", "S"}},
                 true}),
    [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

}  // namespace
