#include "platform/settings.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's folder lives in memory: a save is kept once it is copied to IndexedDB.
// Copies run one at a time (two at once could finish out of order); a save made meanwhile
// is copied right after. Module.fiftyStorage.saved counts the copies that succeeded.
EM_JS(void, fifty_persist_storage, (), {
  var s = Module.fiftyStorage || (Module.fiftyStorage = {busy : false, again : false, saved : 0});
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  (function copy() {
    FS.syncfs(
        false, function(err) {
          if (err)
            console.warn("settings: the browser did not keep the save (" + err + ")");
          else
            s.saved++;
          if (s.again) {
            s.again = false;
            copy();
          } else {
            s.busy = false;
          }
        });
  })();
});
#endif

namespace plat {
namespace fs = std::filesystem;

namespace {
bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (err) sqlite3_free(err);
  return rc == SQLITE_OK;
}

#ifdef __EMSCRIPTEN__
// WAL needs shared memory, which the browser's file system lacks; a rollback journal keeps
// every save one transaction there too.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
void fifty_persist_storage() {}
#endif
}  // namespace

SettingsStore::SettingsStore(const std::string& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  fs::create_directories(dir, ec);
  path_ = (fs::path(dir) / FileName()).string();
  if (Open() && Load()) return;
  std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
  if (why == "not an error") why = "failed the integrity check";
  Close();
  // No file means the folder itself is out of reach: nothing to move aside, nothing to retry.
  if (fs::exists(path_, ec)) {
    MoveAside(why);
    values_.clear();
    if (Open() && Load()) return;
    Close();
  }
  values_.clear();
  Log("settings: cannot create " + path_ + ", progress of this run will not be kept");
}

SettingsStore::~SettingsStore() {
  Close();
}

void SettingsStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SettingsStore::Open() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, 2000);
  // The file opens even when it is garbage: the damage shows at the first statement.
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (!ok) return false;
  return Exec(db_, kJournalMode) && Exec(db_, "PRAGMA synchronous=FULL") &&
         Exec(db_,
              "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
}

bool SettingsStore::Load() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr) != SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (k) values_[k] = sqlite3_column_int(st, 1);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

void SettingsStore::MoveAside(const std::string& why) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string dest = path_ + ".broken-" + std::to_string(stamp);
  // Never overwrite an earlier kept copy.
  for (int n = 2; fs::exists(dest); ++n)
    dest = path_ + ".broken-" + std::to_string(stamp) + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path_, dest, ec);
  for (const char* side : {"-wal", "-shm"}) {
    std::error_code ec2;
    if (fs::exists(path_ + side, ec2)) fs::rename(path_ + side, dest + side, ec2);
  }
  movedAside_ = ec ? "" : dest;
  Log("settings: " + path_ + " could not be read (" + why + "); " +
      (ec ? "it could not be moved: " + ec.message() : "kept as " + dest) +
      ", starting with default settings");
}

int SettingsStore::Get(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::Set(const std::string& key, int value) {
  values_[key] = value;
  dirty_.insert(key);
}

bool SettingsStore::Save() {
  if (dirty_.empty()) return true;
  if (!db_) return false;
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db_,
                                "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &st, nullptr) == SQLITE_OK;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    sqlite3_bind_text(st, 1, it->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, values_[*it]);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ok = ok && Exec(db_, "COMMIT");
  if (!ok) {
    Log(std::string("settings: saving failed (") + sqlite3_errmsg(db_) + "), will retry");
    Exec(db_, "ROLLBACK");
    return false;
  }
  dirty_.clear();
  fifty_persist_storage();
  return true;
}

}  // namespace plat
