// The settings store: round trips, one transaction per save, and broken or unreachable files.
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "platform/settings.h"
#include "platform/tests/support.h"

namespace {
namespace fs = std::filesystem;
using plat::SettingsStore;
using ptest::LogCapture;
using ptest::TempDir;

std::string DbPath(const TempDir& d) {
  return d / SettingsStore::FileName();
}

// A second, independent connection to the same file, as another process would have.
class Peer {
 public:
  explicit Peer(const std::string& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  ~Peer() { sqlite3_close(db_); }
  Peer(const Peer&) = delete;
  std::map<std::string, int> All() {
    std::map<std::string, int> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr) != SQLITE_OK)
      return out;
    while (sqlite3_step(st) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    return out;
  }
  bool Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies of broken stores kept aside (their -wal and -shm companions not counted).
std::vector<fs::path> BrokenCopies(const TempDir& d) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(d.path())) {
    std::string name = e.path().filename().string();
    bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.find(".broken-") != std::string::npos && !companion) out.push_back(e.path());
  }
  return out;
}

TEST(Settings, SetSaveReopenRoundTrip) {
  TempDir dir;
  const std::map<std::string, int> values = {
      {"lv", 12},       {"stat_1", 1},          {"negative", -7},   {"max", INT_MAX},
      {"min", INT_MIN}, {"it's \"quoted\"", 3}, {"ünïcødé key", 4}, {"", 5}};
  {
    SettingsStore s(dir.path());
    EXPECT_EQ(s.path(), DbPath(dir));
    for (auto& [k, v] : values) s.Set(k, v);
    EXPECT_TRUE(s.Save());
    s.Set("lv", 13);  // set, never saved: lost with the run
  }
  SettingsStore again(dir.path());
  for (auto& [k, v] : values) {
    EXPECT_TRUE(again.Has(k)) << k;
    EXPECT_EQ(again.Get(k, 999), v) << k;
  }
  EXPECT_EQ(again.all().size(), values.size());
  EXPECT_TRUE(again.movedAside().empty());
}

TEST(Settings, GetGivesTheDefaultWhenAbsent) {
  TempDir dir;
  SettingsStore s(dir.path());
  EXPECT_FALSE(s.Has("nothing"));
  EXPECT_EQ(s.Get("nothing"), 0);
  EXPECT_EQ(s.Get("nothing", 42), 42);
  EXPECT_EQ(s.Get("nothing", -1), -1);
  s.Set("something", 0);
  EXPECT_EQ(s.Get("something", 42), 0);  // a stored zero is not "absent"
  SettingsStore memory("");
  EXPECT_EQ(memory.Get("x", 5), 5);
  memory.Set("x", 6);
  EXPECT_EQ(memory.Get("x", 5), 6);
}

TEST(Settings, ReopenAfterEverySaveKeepsEverythingSavedSoFar) {
  TempDir dir;
  for (int run = 0; run < 12; ++run) {
    SettingsStore s(dir.path());
    for (int k = 0; k < run; ++k) ASSERT_EQ(s.Get("k" + std::to_string(k), -1), k * 10) << run;
    EXPECT_EQ(s.Get("runs"), run);
    s.Set("k" + std::to_string(run), run * 10);
    s.Set("runs", run + 1);
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(s.Save());  // nothing new: a no-op
  }
}

TEST(Settings, ASavedValueIsVisibleToAnotherConnectionAtOnce) {
  TempDir dir;
  SettingsStore s(dir.path());
  s.Set("a", 1);
  s.Set("b", 2);
  ASSERT_TRUE(s.Save());
  Peer peer(DbPath(dir));
  EXPECT_EQ(peer.All(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  s.Set("a", 10);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(peer.All(), (std::map<std::string, int>{{"a", 10}, {"b", 2}}));
}

TEST(Settings, ASaveThatFailsHalfWayLeavesNothingOfItAndIsRetried) {
  TempDir dir;
  SettingsStore s(dir.path());
  s.Set("before", 1);
  ASSERT_TRUE(s.Save());
  Peer peer(DbPath(dir));
  // The third new key makes the write fail after two rows went in.
  ASSERT_TRUE(
      peer.Exec("CREATE TRIGGER stop BEFORE INSERT ON settings WHEN NEW.key = 'k3' "
                "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
  for (const char* k : {"k1", "k2", "k3", "k4"}) s.Set(k, 7);
  s.Set("before", 2);
  {
    LogCapture logs;
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(logs.lines.size(), 1u) << logs.All();
  }
  EXPECT_EQ(peer.All(), (std::map<std::string, int>{{"before", 1}}));
  EXPECT_EQ(s.Get("k1"), 7);  // still held for the next save
  ASSERT_TRUE(peer.Exec("DROP TRIGGER stop"));
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(peer.All(), (std::map<std::string, int>{
                            {"before", 2}, {"k1", 7}, {"k2", 7}, {"k3", 7}, {"k4", 7}}));
}

// The files as a power cut would leave them: copied while the store is still open, after one
// save and before the next, so the saved values may live only in the write-ahead log.
TEST(Settings, FilesCopiedRightAfterASaveHoldExactlyWhatWasSaved) {
  TempDir dir, crash;
  SettingsStore s(dir.path());
  s.Set("lv", 7);
  s.Set("stat_7", 1);
  ASSERT_TRUE(s.Save());
  s.Set("lv", 8);  // not saved yet when the power goes
  for (const char* side : {"", "-wal"}) {
    std::error_code ec;
    fs::copy_file(DbPath(dir) + side, DbPath(crash) + side, ec);
  }
  LogCapture logs;
  SettingsStore after(crash.path());
  EXPECT_EQ(after.all(), (std::map<std::string, int>{{"lv", 7}, {"stat_7", 1}}));
  EXPECT_TRUE(logs.lines.empty()) << logs.All();
}

// Makes a real store with enough rows to span several pages, and returns its bytes.
std::string RealDatabase() {
  TempDir d;
  {
    SettingsStore s(d.path());
    for (int i = 0; i < 400; ++i) s.Set("a fairly long key number " + std::to_string(i), i);
    EXPECT_TRUE(s.Save());
  }
  return ReadAll(DbPath(d));
}

std::string RandomBytes(size_t n) {
  std::mt19937 gen(1234);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

struct BrokenCase {
  const char* name;
  std::function<std::string()> bytes;
};

class BrokenFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFile, OpensWithDefaultsKeepsTheFileAsideAndLogsOneLine) {
  TempDir dir;
  std::string original = GetParam().bytes();
  WriteAll(DbPath(dir), original);
  LogCapture logs;
  {
    SettingsStore s(dir.path());
    EXPECT_TRUE(s.all().empty());
    EXPECT_EQ(s.Get("lv", 1), 1);
    ASSERT_FALSE(s.movedAside().empty());
    EXPECT_NE(s.movedAside().find(".broken-"), std::string::npos);
    EXPECT_EQ(ReadAll(s.movedAside()), original) << "the broken file is kept as it was";
    // The fresh store works.
    s.Set("lv", 5);
    EXPECT_TRUE(s.Save());
  }
  EXPECT_EQ(logs.lines.size(), 1u) << logs.All();
  EXPECT_NE(logs.lines.at(0).find("settings"), std::string::npos);
  EXPECT_EQ(BrokenCopies(dir).size(), 1u);
  SettingsStore reopened(dir.path());
  EXPECT_EQ(reopened.Get("lv"), 5);
  EXPECT_TRUE(reopened.movedAside().empty());
  EXPECT_EQ(logs.lines.size(), 1u) << logs.All();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenFile,
    ::testing::Values(
        BrokenCase{"random_bytes", [] { return RandomBytes(8192); }},
        BrokenCase{"a_few_random_bytes", [] { return RandomBytes(37); }},
        BrokenCase{"truncated_to_one_page", [] { return RealDatabase().substr(0, 4096); }},
        BrokenCase{"truncated_mid_page",
                   [] {
                     std::string db = RealDatabase();
                     return db.substr(0, db.size() / 2 + 100);
                   }},
        BrokenCase{"truncated_inside_the_header", [] { return RealDatabase().substr(0, 60); }},
        BrokenCase{"text_file", [] { return std::string("lv=12\nsound=1\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, TwoBreakagesInOneSecondKeepBothCopies) {
  TempDir dir;
  LogCapture logs;
  for (std::string bytes : {RandomBytes(4096), std::string(4096, 'x')}) {
    WriteAll(DbPath(dir), bytes);
    SettingsStore s(dir.path());
    ASSERT_FALSE(s.movedAside().empty());
    EXPECT_EQ(ReadAll(s.movedAside()), bytes);
  }
  EXPECT_EQ(BrokenCopies(dir).size(), 2u);
  ASSERT_EQ(logs.lines.size(), 2u);
  EXPECT_EQ(logs.lines[0].find("not an error"), std::string::npos) << logs.lines[0];
}

// A zero-length file is what SQLite itself calls an empty database (a crash right after the
// file was made leaves one); it holds nothing to rescue, so it is simply used.
TEST(Settings, AZeroLengthFileOpensAsAnEmptyStore) {
  TempDir dir;
  WriteAll(DbPath(dir), "");
  LogCapture logs;
  {
    SettingsStore s(dir.path());
    EXPECT_TRUE(s.all().empty());
    EXPECT_EQ(s.Get("lv", 1), 1);
    s.Set("lv", 3);
    EXPECT_TRUE(s.Save());
  }
  SettingsStore reopened(dir.path());
  EXPECT_EQ(reopened.Get("lv"), 3);
  EXPECT_TRUE(logs.lines.empty()) << logs.All();
}

TEST(Settings, AFolderThatCannotBeMadeDoesNotCrashAndSaysSoOnce) {
  TempDir dir;
  WriteAll(dir / "file", "not a folder");
  LogCapture logs;
  SettingsStore s(dir / "file/settings");
  EXPECT_EQ(s.Get("lv", 1), 1);
  s.Set("lv", 2);
  EXPECT_EQ(s.Get("lv", 1), 2);  // the run goes on in memory
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(logs.lines.size(), 1u) << logs.All();
  EXPECT_NE(logs.All().find("file/settings"), std::string::npos) << logs.All();
}

}  // namespace
