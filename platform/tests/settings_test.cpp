// The settings store: round trips, one transaction per save, and broken or unreachable files.
#include <sqlite3.h>
#include <sys/stat.h>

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

// Makes the store's file by hand with the given SQL, as another program or an older game would.
void MakeDb(const TempDir& d, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath(d).c_str(), &db), SQLITE_OK);
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql;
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

// A store whose key index disagrees with its rows (the index of another table took its place):
// it passes a quick check, and a save through the index would write a value under the wrong
// key.
std::string IndexOutOfStep() {
  TempDir d;
  sqlite3* db = nullptr;
  sqlite3_open(DbPath(d).c_str(), &db);
  for (const char* sql :
       {"CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
        "INSERT INTO settings VALUES('stat1', 1), ('stat2', 1)",
        "CREATE TABLE other(key TEXT PRIMARY KEY, value INTEGER)",
        "INSERT INTO other VALUES('stat2', 0), ('stat1', 0)", "PRAGMA writable_schema=ON",
        "UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM sqlite_master WHERE "
        "name LIKE 'sqlite_autoindex_%') - rootpage WHERE name LIKE 'sqlite_autoindex_%'"})
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
  return ReadAll(DbPath(d));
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
        BrokenCase{"text_file", [] { return std::string("lv=12\nsound=1\n"); }},
        BrokenCase{"index_out_of_step_with_its_rows", IndexOutOfStep}),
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

// A file system under SQLite that fails the way a full disk or a read-only folder does, so the
// store's handling of them is tested without either (the tests often run as root, who can
// write anywhere).
class FaultVfs {
 public:
  // kReadOnlyFile: the database file itself opens only for reading (its mode says so), while
  // the folder takes new files.
  enum Mode { kNone, kFull, kReadOnly, kReadOnlyFile };
  static inline Mode mode = kNone;
  static const char* Name() {
    Register();
    return "fifty-fault";
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs vfs_;
  static inline sqlite3_io_methods io_;

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static void Register() {
    if (real_) return;
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "fifty-fault";
    vfs_.pNext = nullptr;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = Open;
    vfs_.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
      return mode == kReadOnly ? SQLITE_IOERR_DELETE : real_->xDelete(real_, name, sync);
    };
    io_ = {};
    io_.iVersion = 2;  // no memory mapping
    io_.xClose = [](sqlite3_file* f) {
      sqlite3_file* r = Real(f);
      return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    };
    io_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    io_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      return mode == kFull ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    io_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return mode == kFull ? SQLITE_FULL : Real(f)->pMethods->xTruncate(Real(f), size);
    };
    io_.xSync = [](sqlite3_file* f, int fl) { return Real(f)->pMethods->xSync(Real(f), fl); };
    io_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
      return Real(f)->pMethods->xFileSize(Real(f), s);
    };
    io_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    io_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    io_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    };
    io_.xFileControl = [](sqlite3_file* f, int op, void* a) {
      return Real(f)->pMethods->xFileControl(Real(f), op, a);
    };
    io_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    io_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    // The shared-memory file of the write-ahead log needs room (a full disk) or a writable
    // folder (a read-only one).
    io_.xShmMap = [](sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
      if (mode == kFull) return SQLITE_IOERR_SHMSIZE;
      if (mode == kReadOnly) return SQLITE_READONLY_CANTINIT;
      return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, p);
    };
    io_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
      return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
    };
    io_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    io_.xShmUnmap = [](sqlite3_file* f, int del) {
      return Real(f)->pMethods->xShmUnmap(Real(f), del);
    };
    sqlite3_vfs_register(&vfs_, 0);
  }
  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    f->pMethods = nullptr;
    if (mode == kReadOnly && (flags & (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))) {
      // What the real file system does in a read-only folder: the database itself opens for
      // reading, nothing else opens at all.
      if (!(flags & SQLITE_OPEN_MAIN_DB) || !name || !fs::exists(name)) return SQLITE_CANTOPEN;
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    if (mode == kReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB))
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    int rc = real_->xOpen(real_, name, file->real, flags, out);
    if (rc == SQLITE_OK) f->pMethods = &io_;
    return rc;
  }
};

// Restores the healthy file system when a test ends.
struct FaultScope {
  explicit FaultScope(FaultVfs::Mode m) { FaultVfs::mode = m; }
  ~FaultScope() { FaultVfs::mode = FaultVfs::kNone; }
};

void SaveProgress(const TempDir& dir, const std::map<std::string, int>& values) {
  SettingsStore s(dir.path(), FaultVfs::Name());
  for (auto& [k, v] : values) s.Set(k, v);
  ASSERT_TRUE(s.Save());
}

struct UnwritableCase {
  const char* name;
  FaultVfs::Mode mode;
};

class UnwritableStore : public ::testing::TestWithParam<UnwritableCase> {};

// A valid store that cannot be written is the player's progress all the same: it is read and
// used, never set aside, said once, and saved once it can be.
TEST_P(UnwritableStore, IsReadAndUsedAndSavedWhenItCanBe) {
  TempDir dir;
  SaveProgress(dir, {{"stat1", 1}, {"stat2", 1}, {"soundState", 1}});
  LogCapture logs;
  {
    FaultScope fault(GetParam().mode);
    SettingsStore s(dir.path(), FaultVfs::Name());
    EXPECT_EQ(s.all(), (std::map<std::string, int>{{"stat1", 1}, {"stat2", 1}, {"soundState", 1}}));
    EXPECT_TRUE(s.movedAside().empty());
    EXPECT_FALSE(s.writable());
    s.Set("stat3", 1);
    EXPECT_FALSE(s.Save());
    s.Set("stat4", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.Get("stat3"), 1) << "the run goes on with what it changed";
    ASSERT_EQ(logs.lines.size(), 1u) << logs.All();
    EXPECT_NE(logs.lines[0].find("not saved"), std::string::npos) << logs.lines[0];
    // The disk has room again (or the folder is writable): the next save keeps everything.
    FaultVfs::mode = FaultVfs::kNone;
    s.Set("stat5", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(s.writable());
  }
  EXPECT_TRUE(BrokenCopies(dir).empty());
  SettingsStore again(dir.path());
  EXPECT_EQ(again.all(), (std::map<std::string, int>{{"stat1", 1},
                                                     {"stat2", 1},
                                                     {"stat3", 1},
                                                     {"stat4", 1},
                                                     {"stat5", 1},
                                                     {"soundState", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableStore,
                         ::testing::Values(UnwritableCase{"full_disk", FaultVfs::kFull},
                                           UnwritableCase{"read_only_folder", FaultVfs::kReadOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading must not leave a write-ahead log beside a read-only file: made now, it would take the
// file's read-only mode and keep every save failing after the file is writable again.
TEST(Settings, AReadOnlyFileIsReadWithoutMakingFilesBesideIt) {
  TempDir dir;
  SaveProgress(dir, {{"stat1", 1}});
  {
    FaultScope fault(FaultVfs::kReadOnlyFile);
    SettingsStore s(dir.path(), FaultVfs::Name());
    EXPECT_FALSE(s.writable());
    EXPECT_EQ(s.Get("stat1"), 1);
  }
  for (const char* side : {"-wal", "-shm"}) EXPECT_FALSE(fs::exists(DbPath(dir) + side)) << side;
  SettingsStore s(dir.path(), FaultVfs::Name());
  s.Set("stat2", 1);
  EXPECT_TRUE(s.Save());
}

TEST(Settings, NoStoreYetOnAFullDiskSetsNothingAside) {
  TempDir dir;
  LogCapture logs;
  {
    FaultScope fault(FaultVfs::kFull);
    SettingsStore s(dir.path(), FaultVfs::Name());
    EXPECT_TRUE(s.all().empty());
    s.Set("stat1", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(s.movedAside().empty());
    // The line says what happens: the run's progress waits in memory and is saved once there
    // is room, which it then is.
    ASSERT_EQ(logs.lines.size(), 1u) << logs.All();
    EXPECT_NE(logs.lines[0].find("full"), std::string::npos) << logs.lines[0];
    EXPECT_EQ(logs.lines[0].find("will not be kept"), std::string::npos) << logs.lines[0];
    EXPECT_EQ(logs.lines[0].find("no such table"), std::string::npos) << logs.lines[0];
    FaultVfs::mode = FaultVfs::kNone;
    s.Set("stat2", 1);
    EXPECT_TRUE(s.Save());
  }
  EXPECT_TRUE(BrokenCopies(dir).empty());
  EXPECT_EQ(SettingsStore(dir.path()).all(),
            (std::map<std::string, int>{{"stat1", 1}, {"stat2", 1}}));
  // Once there is room, a new run starts on a working store.
  SettingsStore s(dir.path());
  s.Set("stat1", 1);
  EXPECT_TRUE(s.Save());
  EXPECT_TRUE(BrokenCopies(dir).empty());
}

// Settings tables the game can read but not save to: the values move into one it can.
TEST(Settings, ATableWithoutItsKeyOrAViewIsMigratedWithItsValues) {
  for (const char* schema :
       {"CREATE TABLE settings(key TEXT, value INTEGER);"
        "INSERT INTO settings VALUES('stat1', 1), ('stat9', 1), ('rate', 1);",
        "CREATE TABLE real_values(k TEXT, v INTEGER);"
        "INSERT INTO real_values VALUES('stat1', 1), ('stat9', 1), ('rate', 1);"
        "CREATE VIEW settings(key, value) AS SELECT k, v FROM real_values;"}) {
    SCOPED_TRACE(schema);
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeDb(dir, schema));
    LogCapture logs;
    {
      SettingsStore s(dir.path());
      EXPECT_EQ(s.all(), (std::map<std::string, int>{{"rate", 1}, {"stat1", 1}, {"stat9", 1}}));
      s.Set("stat2", 1);
      EXPECT_TRUE(s.Save());
      s.Set("stat2", 1);
      EXPECT_TRUE(s.Save()) << "a second save of the same key works too";
    }
    EXPECT_EQ(logs.lines.size(), 1u) << logs.All();
    SettingsStore again(dir.path());
    EXPECT_EQ(again.all(),
              (std::map<std::string, int>{{"rate", 1}, {"stat1", 1}, {"stat2", 1}, {"stat9", 1}}));
    EXPECT_EQ(logs.lines.size(), 1u) << "said once, not on every run: " << logs.All();
  }
}

// A store whose header says a later format wrote it reads fine but takes no write. It is used
// as an unwritable store (said once, file untouched), not taken for a writable one whose every
// save then fails.
TEST(Settings, AFileOfALaterFormatIsReadAndLeftAsItIs) {
  TempDir dir;
  SaveProgress(dir, {{"stat1", 1}, {"stat2", 1}});
  std::string bytes = ReadAll(DbPath(dir));
  bytes[18] = 3;  // the format version a writer must know
  WriteAll(DbPath(dir), bytes);
  LogCapture logs;
  {
    SettingsStore s(dir.path());
    EXPECT_EQ(s.all(), (std::map<std::string, int>{{"stat1", 1}, {"stat2", 1}}));
    EXPECT_FALSE(s.writable());
    EXPECT_TRUE(s.movedAside().empty());
    s.Set("stat3", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.Get("stat3"), 1);
  }
  ASSERT_EQ(logs.lines.size(), 1u) << logs.All();
  EXPECT_NE(logs.lines[0].find("newer"), std::string::npos) << logs.lines[0];
  EXPECT_EQ(ReadAll(DbPath(dir)), bytes);
}

// The move to a keyed table can fail (here the rename: a view names a table that is gone). The
// values are read all the same, and the failed move frees nothing twice.
TEST(Settings, AFailedMoveToAKeyedTableStillReadsTheValues) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeDb(dir,
                                 "CREATE TABLE settings(key TEXT, value INTEGER);"
                                 "INSERT INTO settings VALUES('stat1', 1), ('stat2', 1);"
                                 "CREATE TABLE gone(a); CREATE VIEW stale AS SELECT a FROM gone;"
                                 "PRAGMA legacy_alter_table=ON; DROP TABLE gone;"));
  LogCapture logs;
  SettingsStore s(dir.path());
  EXPECT_EQ(s.all(), (std::map<std::string, int>{{"stat1", 1}, {"stat2", 1}}));
  EXPECT_TRUE(s.movedAside().empty());
  EXPECT_EQ(logs.lines.size(), 1u) << logs.All();
}

// A header whose free page list points nowhere, with no free page counted, passes the check at
// open; the first page a write frees (here the view's move to a keyed table) makes the file
// fail it. What was read and what this run saved must all be there at the next start.
TEST(Settings, DamageTheFirstSaveShowsIsRebuiltFromMemory) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(
      MakeDb(dir,
             "CREATE TABLE real_values(k TEXT, v INTEGER);"
             "INSERT INTO real_values VALUES('stat1', 1), ('stat9', 1);"
             "CREATE VIEW settings(key, value) AS SELECT k, v FROM real_values;"));
  std::string bytes = ReadAll(DbPath(dir));
  bytes.replace(32, 4, std::string("\x01\x00\x00\x0b", 4));  // first free page: far away
  WriteAll(DbPath(dir), bytes);
  LogCapture logs;
  {
    SettingsStore s(dir.path());
    EXPECT_EQ(s.all(), (std::map<std::string, int>{{"stat1", 1}, {"stat9", 1}}));
    s.Set("stat2", 1);
    EXPECT_TRUE(s.Save());
  }
  SettingsStore again(dir.path());
  EXPECT_EQ(again.all(), (std::map<std::string, int>{{"stat1", 1}, {"stat2", 1}, {"stat9", 1}}))
      << logs.All();
  EXPECT_TRUE(again.movedAside().empty()) << logs.All();
}

// A view whose schema row a drop does not remove: the move to a keyed table commits, passes the
// integrity check, and the next start cannot read the schema (a view and a table of one name).
TEST(Settings, ASchemaTheNextStartCannotReadIsRebuiltFromMemory) {
  TempDir dir;
  WriteAll(DbPath(dir), ReadAll(FIFTY_TEST_FIXTURES "/settings_view_left_by_drop.db"));
  LogCapture logs;
  {
    SettingsStore s(dir.path());
    s.Set("stat1", 1);
    EXPECT_TRUE(s.Save());
  }
  SettingsStore again(dir.path());
  EXPECT_EQ(again.Get("stat1"), 1) << logs.All();
  EXPECT_TRUE(again.movedAside().empty()) << logs.All();
}

TEST(Settings, ValuesThatAreNotWholeNumbersCountAsAbsent) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(
      MakeDb(dir,
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO settings VALUES('stat1', 1), ('stat2', '1.9'),"
             "('stat3', 1.9), ('stat4', 4294967297), ('stat5', x'01'),"
             "('stat6', 'yes'), ('stat7', -1);"));
  LogCapture logs;
  SettingsStore s(dir.path());
  EXPECT_EQ(s.all(), (std::map<std::string, int>{{"stat1", 1}, {"stat7", -1}}));
  ASSERT_EQ(logs.lines.size(), 5u) << logs.All();
  for (const char* key : {"stat2", "stat3", "stat4", "stat5", "stat6"})
    EXPECT_NE(logs.All().find(std::string("\"") + key + "\""), std::string::npos) << key;
  EXPECT_TRUE(s.movedAside().empty());
}

// Tables that take reads but refuse every save as they are: their whole numbers (text "1"
// included) move once into a keyed table, the old table stays, one line, and saves then work.
TEST(Settings, TablesThatRefuseEverySaveAreMigratedOnce) {
  struct Case {
    const char* name;
    const char* schema;
  };
  const Case cases[] = {
      {"extra_not_null_column",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT NOT NULL);"
       "INSERT INTO settings VALUES('stat1', 1, 'a'), ('stat9', 1, 'b');"},
      {"abort_trigger",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
       "INSERT INTO settings VALUES('stat1', 1), ('stat9', 1);"
       "CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"
       "CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"},
      {"strict_text_values",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL) STRICT;"
       "INSERT INTO settings VALUES('stat1', '1'), ('stat9', '1'), ('note', 'yes');"},
      {"text_affinity",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT);"
       "INSERT INTO settings VALUES('stat1', 1), ('stat9', '1');"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeDb(dir, c.schema));
    LogCapture logs;
    {
      SettingsStore s(dir.path());
      EXPECT_EQ(s.Get("stat1"), 1);
      EXPECT_EQ(s.Get("stat9"), 1);
      EXPECT_TRUE(s.writable());
      s.Set("stat2", 1);
      EXPECT_TRUE(s.Save());
      s.Set("stat2", 2);
      EXPECT_TRUE(s.Save()) << "a second save of the same key works too";
    }
    SettingsStore again(dir.path());
    EXPECT_EQ(again.Get("stat1"), 1);
    EXPECT_EQ(again.Get("stat2"), 2);
    EXPECT_EQ(again.Get("stat9"), 1);
    EXPECT_TRUE(BrokenCopies(dir).empty());
    size_t moveLines = 0;
    for (const std::string& line : logs.lines)
      if (line.find("new table") != std::string::npos) ++moveLines;
    EXPECT_EQ(moveLines, 1u) << "moved once, not on every run: " << logs.All();
    EXPECT_EQ(logs.All().find("saving failed"), std::string::npos) << logs.All();
    Peer peer(DbPath(dir));
    EXPECT_TRUE(peer.Exec("SELECT 1 FROM settings_old")) << "the old table is kept";
  }
}

// A writer that is not the game (or an older copy of it) changes the store between this run's
// open and its saves: nothing is damaged, nothing is set aside, both writers' values stay.
TEST(Settings, AnotherWritersChangesAreMergedNotSetAside) {
  TempDir dir;
  SaveProgress(dir, {{"stat1", 1}, {"soundState", 1}});
  LogCapture logs;
  {
    SettingsStore s(dir.path());
    Peer other(DbPath(dir));
    ASSERT_TRUE(other.Exec("INSERT INTO settings VALUES('stat7', 1)"));
    ASSERT_TRUE(other.Exec("UPDATE settings SET value = 0 WHERE key = 'soundState'"));
    s.Set("stat2", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.Get("stat7"), 1) << "what the other wrote is read at the save";
    EXPECT_EQ(s.Get("soundState"), 0) << "the last writer of a key wins";
    EXPECT_TRUE(s.movedAside().empty());
  }
  EXPECT_TRUE(BrokenCopies(dir).empty()) << logs.All();
  EXPECT_EQ(
      SettingsStore(dir.path()).all(),
      (std::map<std::string, int>{{"soundState", 0}, {"stat1", 1}, {"stat2", 1}, {"stat7", 1}}));
  EXPECT_TRUE(logs.lines.empty()) << logs.All();
}

// Keys that only grow (the game's solved marks) keep the higher value whoever wrote the lower
// one: another writer's reset is undone, and this run's own lower value does not win either.
TEST(Settings, KeysThatOnlyGrowKeepTheHigherValueOfAnyWriter) {
  TempDir dir;
  SaveProgress(dir, {{"stat1", 1}, {"stat2", 0}, {"soundState", 1}});
  {
    SettingsStore s(dir.path());
    s.KeepHighest([](const std::string& key) { return key.rfind("stat", 0) == 0; });
    Peer other(DbPath(dir));
    ASSERT_TRUE(other.Exec("UPDATE settings SET value = 0 WHERE key = 'stat1'"));
    ASSERT_TRUE(other.Exec("UPDATE settings SET value = 1 WHERE key = 'stat2'"));
    ASSERT_TRUE(other.Exec("UPDATE settings SET value = 0 WHERE key = 'soundState'"));
    s.Set("stat2", 0);
    s.Set("stat3", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.Get("stat1"), 1) << "another writer's reset of a solved level is undone";
    EXPECT_EQ(s.Get("stat2"), 1) << "a level solved on disk stays solved over this run's 0";
    EXPECT_EQ(s.Get("soundState"), 0) << "other keys: the last writer wins";
  }
  EXPECT_EQ(
      SettingsStore(dir.path()).all(),
      (std::map<std::string, int>{{"soundState", 0}, {"stat1", 1}, {"stat2", 1}, {"stat3", 1}}));
}

// Another program holds a write transaction: saves neither wait for it nor fail for good. The
// store says once that saving waits, and the first save after the lock goes keeps everything.
TEST(Settings, ALockHeldByAnotherProgramDelaysSavesAndLosesNothing) {
  TempDir dir;
  SaveProgress(dir, {{"stat1", 1}});
  LogCapture logs;
  {
    SettingsStore s(dir.path());
    Peer other(DbPath(dir));
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.Exec("INSERT INTO settings VALUES('stat7', 1)"));
    s.Set("stat2", 1);
    EXPECT_FALSE(s.Save());
    s.Set("stat3", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.Get("stat2"), 1);
    ASSERT_EQ(logs.lines.size(), 1u) << logs.All();
    EXPECT_NE(logs.lines[0].find("waits"), std::string::npos) << logs.lines[0];
    ASSERT_TRUE(other.Exec("COMMIT"));
    EXPECT_TRUE(s.Save());
  }
  EXPECT_TRUE(BrokenCopies(dir).empty()) << logs.All();
  EXPECT_EQ(SettingsStore(dir.path()).all(),
            (std::map<std::string, int>{{"stat1", 1}, {"stat2", 1}, {"stat3", 1}, {"stat7", 1}}));
}

// Two copies of the game on one folder: the first writes, the second reads what is there,
// says once that another copy holds the store, and never writes (its saves would scatter the
// first one's). Once the first is gone, a new copy writes again.
TEST(Settings, ASecondCopyOfTheGameReadsTheStoreAndWritesNothing) {
  TempDir dir;
  SaveProgress(dir, {{"stat1", 1}});
  LogCapture logs;
  {
    SettingsStore first(dir.path());
    SettingsStore second(dir.path());
    EXPECT_EQ(second.Get("stat1"), 1);
    first.Set("stat2", 1);
    EXPECT_TRUE(first.Save());
    second.Set("stat3", 1);
    EXPECT_FALSE(second.Save());
    EXPECT_FALSE(second.Save());
    EXPECT_EQ(second.Get("stat3"), 1) << "the second copy plays on in memory";
    first.Set("stat4", 1);
    EXPECT_TRUE(first.Save());
    EXPECT_TRUE(first.movedAside().empty());
    EXPECT_TRUE(second.movedAside().empty());
  }
  ASSERT_EQ(logs.lines.size(), 1u) << logs.All();
  EXPECT_NE(logs.lines[0].find("another copy"), std::string::npos) << logs.lines[0];
  EXPECT_TRUE(BrokenCopies(dir).empty());
  SettingsStore next(dir.path());
  EXPECT_EQ(next.all(), (std::map<std::string, int>{{"stat1", 1}, {"stat2", 1}, {"stat4", 1}}));
  next.Set("stat5", 1);
  EXPECT_TRUE(next.Save());
}

// A store that is not a regular file (a pipe would block the start for ever): one line, the run
// plays in memory, and the thing under the store's name is left as it is.
TEST(Settings, AStoreThatIsNotARegularFileIsLeftAloneAndTheRunPlaysInMemory) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"folder", [](const std::string& p) { fs::create_directory(p); }},
      {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(c.make(DbPath(dir)));
    const fs::file_type before = fs::symlink_status(DbPath(dir)).type();
    LogCapture logs;
    {
      SettingsStore s(dir.path());
      EXPECT_FALSE(s.writable());
      s.Set("stat1", 1);
      EXPECT_EQ(s.Get("stat1"), 1);
      EXPECT_FALSE(s.Save());
      EXPECT_FALSE(s.Save());
      EXPECT_TRUE(s.movedAside().empty());
    }
    ASSERT_EQ(logs.lines.size(), 1u) << logs.All();
    EXPECT_NE(logs.lines[0].find("not a regular file"), std::string::npos) << logs.lines[0];
    EXPECT_EQ(fs::symlink_status(DbPath(dir)).type(), before);
    EXPECT_TRUE(BrokenCopies(dir).empty());
  }
}

}  // namespace
