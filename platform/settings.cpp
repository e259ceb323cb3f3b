#include "platform/settings.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <filesystem>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's folder lives in memory: a save is kept once it is copied to IndexedDB.
// Copies run one at a time (two at once could finish out of order); a save made meanwhile
// is copied right after. Module.fiftyStorage.saved counts the copies that succeeded; failed
// says the last copy (or the load at start) did not reach IndexedDB, which blocked storage,
// private browsing or a full quota do; unread, that the start could not load it. While it fails a
// copy is tried again every few seconds, and the page tells the player once. Returns whether the
// browser is known to keep the saves.
EM_JS(int, fifty_persist_storage, (), {
  var s = Module.fiftyStorage || (Module.fiftyStorage = {busy : false, again : false, saved : 0});
  var known = !s.failed;
  // What the start could not read must not be overwritten by this run's defaults.
  if (s.unread) return 0;
  if (s.busy) {
    s.again = true;
    return known;
  }
  s.busy = true;
  (function copy() {
    clearTimeout(s.retry);
    FS.syncfs(
        false, function(err) {
          if (err) {
            if (!s.failed)
              console.warn("settings: the browser did not keep the save (" + err + ")");
            s.failed = true;
            if (Module.fiftyStorageTrouble) Module.fiftyStorageTrouble(true);
          } else {
            if (s.failed) console.log("settings: the browser keeps the progress again");
            s.failed = false;
            s.saved++;
            if (Module.fiftyStorageTrouble) Module.fiftyStorageTrouble(false);
          }
          if (s.again) {
            s.again = false;
            copy();
          } else {
            s.busy = false;
            if (s.failed)
              s.retry = setTimeout(
                  function() {
                    s.busy = true;
                    copy();
                  },
                  3000);
          }
        });
  })();
  return known;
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
bool fifty_persist_storage() {
  return true;
}
#endif

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// A column that holds a whole number in range, as an integer or as its digits in text (what a
// table that keeps text makes of every value written to it).
bool WholeNumber(sqlite3_stmt* st, int col, int& out) {
  if (sqlite3_column_type(st, col) == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(st, col);
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (sqlite3_column_type(st, col) != SQLITE_TEXT) return false;
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  std::string_view digits(text, static_cast<size_t>(sqlite3_column_bytes(st, col)));
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return !digits.empty() && r.ec == std::errc() && r.ptr == digits.data() + digits.size();
}

const char* VfsName(const std::string& vfs) {
  return vfs.empty() ? nullptr : vfs.c_str();
}

// A key as it may be shown in a log line: control bytes would break the line.
std::string Printable(const std::string& key) {
  std::string out;
  for (unsigned char c : key) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

// The path as a file: URI, every byte that could mean something there percent-encoded.
std::string FileUri(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
}  // namespace

SettingsStore::SettingsStore(const std::string& dir, const std::string& vfs) : vfs_(vfs) {
  if (dir.empty()) return;
  std::error_code ec;
  fs::create_directories(dir, ec);
  path_ = (fs::path(dir) / FileName()).string();
  // Opening a pipe blocks for ever, and a folder or a device is nothing the game can keep
  // progress in: look at what the name is before SQLite opens it.
  fs::file_status kind = fs::status(path_, ec);
  if (fs::exists(kind) && !fs::is_regular_file(kind)) {
    keepNothing_ = true;
    Log("settings: " + path_ +
        " is not a regular file (a folder, a pipe or a device); progress of this run is kept "
        "in memory only");
    return;
  }
  if (!TakeInstanceLock()) {
    keepNothing_ = true;
    std::string what = ReadOnlyLoad() ? "its progress is read but" : "progress";
    Log("settings: " + path_ + " is in use by another copy of the game; in this one " + what +
        " is not saved");
    return;
  }
  OpenResult r = OpenForWriting(values_);
  if (r == OpenResult::kOk) return;
  Close();
  values_.clear();
  if (r == OpenResult::kDamaged) {
    MoveAside(lastError_);
    if (OpenForWriting(values_) == OpenResult::kOk) return;
    Close();
    values_.clear();
  }
  // Not damaged, only out of reach for writing (a full disk, a read-only folder, a lock held by
  // another program): what it holds is still the player's progress.
  saidUnsaved_ = true;
  std::string why = lastError_;  // reading it below may fail for a reason of its own
  if (fs::exists(path_, ec) && ReadOnlyLoad()) {
    Log("settings: " + path_ + " cannot be written (" + why +
        "); progress is read from it but not saved until it can be");
  } else {
    values_.clear();
    Log("settings: cannot create " + path_ + " (" + why +
        "); progress is kept in memory and saved there once it can be");
  }
}

bool SettingsStore::TakeInstanceLock() {
#ifndef __EMSCRIPTEN__
  // A lock file of its own: SQLite's locks last one transaction, and closing any other
  // descriptor of the database file would drop them. Where no lock file can be made (a
  // read-only folder) nothing can be written either.
  int fd = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return true;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return true;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
#endif
  return true;
}

SettingsStore::~SettingsStore() {
  Close();
#ifndef __EMSCRIPTEN__
  if (lockFd_ >= 0) ::close(lockFd_);
#endif
}

void SettingsStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

SettingsStore::OpenResult SettingsStore::Classify(sqlite3* db, int rc) {
  int primary = rc & 0xff;
  lastError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (lastError_ == "not an error") lastError_ = sqlite3_errstr(rc);
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenResult::kDamaged
                                                               : OpenResult::kUnavailable;
}

SettingsStore::OpenResult SettingsStore::OpenForWriting(std::map<std::string, int>& loaded) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           VfsName(vfs_));
  if (rc != SQLITE_OK) return Classify(db_, rc);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    lastError_ = "the file is read-only";
    return OpenResult::kUnavailable;
  }
  // Never wait for another writer: a frame would wait with it. A save that finds the store
  // locked keeps its values and is tried again later.
  sqlite3_busy_timeout(db_, 0);
  // The file opens even when it is garbage: the damage shows at the first statement. The full
  // check, not the quick one: an index out of step with its rows passes the quick check, and a
  // save through it would write a value under another key. The store is a few pages.
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) return Classify(db_, rc);
  rc = sqlite3_step(st);
  bool intact = rc == SQLITE_ROW &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) return Classify(db_, rc);
  if (!intact) {
    lastError_ = "failed the integrity check";
    return OpenResult::kDamaged;
  }
  // Known only now the header is read: a file written by a later format opens for reading only.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    lastError_ = "the file's format is newer than this game writes";
    return OpenResult::kUnavailable;
  }
  for (const char* sql : {kJournalMode, "PRAGMA synchronous=FULL", kCreateTable}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Classify(db_, rc);
  }
  OpenResult r = Load(db_, loaded);
  return r == OpenResult::kOk ? EnsureWritableSchema(loaded) : r;
}

SettingsStore::OpenResult SettingsStore::Load(sqlite3* db, std::map<std::string, int>& out,
                                              bool quiet) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    OpenResult r = Classify(db, rc);
    // A table without the columns the game keeps can be neither read nor repaired.
    return (rc & 0xff) == SQLITE_ERROR ? OpenResult::kDamaged : r;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!k) continue;
    int v = 0;
    // Only whole numbers in range count: "1.9" or 2^32 + 1 must not read as a solved level.
    if (WholeNumber(st, 1, v)) {
      out[k] = v;
    } else {
      out.erase(k);
      if (!quiet)
        Log("settings: the value stored under \"" + Printable(k) +
            "\" is not a whole number the game uses; it counts as absent");
    }
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? OpenResult::kOk : Classify(db, rc);
}

SettingsStore::Probe SettingsStore::ProbeWrite(const std::map<std::string, int>& loaded) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, kUpsert, -1, &st, nullptr);
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return Probe::kNeverWritable;
  // A save tried and undone: a new key and (if any) a kept one, as the game's saves write them,
  // then read back. A constraint or trigger that refuses them, or a table that turns them
  // into text, would refuse every save.
  if (!Exec(db_, "SAVEPOINT probe")) return Probe::kBusy;
  std::vector<std::pair<std::string, int>> rows = {{"\x01probe", 1}};
  if (!loaded.empty()) rows.push_back(*loaded.begin());
  Probe verdict = Probe::kWritable;
  for (const auto& [key, value] : rows) {
    st = nullptr;
    rc = sqlite3_prepare_v2(db_, kUpsert, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 2, value);
      rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
      int primary = rc & 0xff;
      verdict =
          primary == SQLITE_CONSTRAINT || primary == SQLITE_ERROR || primary == SQLITE_MISMATCH
              ? Probe::kNeverWritable
              : Probe::kBusy;
      break;
    }
    st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT typeof(value) FROM settings WHERE key = ?1", -1, &st,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) != SQLITE_ROW ||
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "integer")
        verdict = Probe::kNeverWritable;
    }
    sqlite3_finalize(st);
    if (verdict != Probe::kWritable) break;
  }
  Exec(db_, "ROLLBACK TO probe");
  Exec(db_, "RELEASE probe");
  return verdict;
}

// A settings table that reads but can never be saved to as it is (no key constraint, a view,
// a column or trigger that refuses the game's rows, values kept as text): its values move into
// a table the game can write, and the old table is kept beside it.
SettingsStore::OpenResult SettingsStore::EnsureWritableSchema(
    const std::map<std::string, int>& loaded) {
  Probe probe = ProbeWrite(loaded);
  probed_ = probe != Probe::kBusy;  // locked by another writer: tried again at the next save
  if (probe != Probe::kNeverWritable) return OpenResult::kOk;
  sqlite3_stmt* st = nullptr;
  bool isView = false;
  if (sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_master WHERE name = 'settings'", -1, &st,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    isView = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "view";
  sqlite3_finalize(st);
  std::string kept = "settings_old";
  for (int n = 2;; ++n) {
    bool taken = false;
    std::string q = "SELECT 1 FROM sqlite_master WHERE name = ?1";
    if (sqlite3_prepare_v2(db_, q.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, kept.c_str(), -1, SQLITE_TRANSIENT);
      taken = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    if (!taken) break;
    kept = "settings_old_" + std::to_string(n);
  }
  // `kept` is made here from letters, digits and '_' only.
  std::string moveOld = isView ? "DROP VIEW settings" : "ALTER TABLE settings RENAME TO " + kept;
  bool ok = Exec(db_, "BEGIN IMMEDIATE") && Exec(db_, moveOld.c_str()) && Exec(db_, kCreateTable);
  st = nullptr;  // finalized above: not to be finalized again when the steps before fail
  ok = ok && sqlite3_prepare_v2(db_, "INSERT INTO settings(key, value) VALUES(?1, ?2)", -1, &st,
                                nullptr) == SQLITE_OK;
  for (auto it = loaded.begin(); ok && it != loaded.end(); ++it) {
    sqlite3_bind_text(st, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, it->second);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ok = ok && Exec(db_, "COMMIT");
  if (!ok) {
    OpenResult r = Classify(db_, sqlite3_errcode(db_));
    Exec(db_, "ROLLBACK");
    return r == OpenResult::kDamaged ? r : OpenResult::kUnavailable;
  }
  probed_ = true;
  Log("settings: " + path_ + " kept its values in a form the game cannot save to; its " +
      std::to_string(loaded.size()) + " values now live in a new table" +
      (isView ? "" : " (the old one is kept as " + kept + ")"));
  return OpenResult::kOk;
}

bool SettingsStore::ReadOnlyLoad() {
  // Plainly read-only first, which still sees the latest saves in the write-ahead log; when
  // even that needs a write (a log's shared-memory file in a read-only folder), the file alone.
  // Without a log or journal beside it the file alone is everything, and reading it so creates
  // no log: one made now would take the file's read-only mode and fail every save once the file
  // is writable again.
  std::error_code ec;
  std::vector<std::string> uris = {FileUri(path_) + "?immutable=1"};
  if (fs::exists(path_ + "-wal", ec) || fs::exists(path_ + "-journal", ec))
    uris.insert(uris.begin(), FileUri(path_) + "?mode=ro");
  for (const std::string& uri : uris) {
    sqlite3* ro = nullptr;
    int rc =
        sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, VfsName(vfs_));
    std::map<std::string, int> loaded;
    bool ok = rc == SQLITE_OK && Load(ro, loaded) == OpenResult::kOk;
    sqlite3_close(ro);
    if (ok) {
      values_ = std::move(loaded);
      return true;
    }
  }
  return false;
}

void SettingsStore::MoveAside(const std::string& why, bool valuesKept) {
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
      (valuesKept ? ", its values go into a new one" : ", starting with default settings"));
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
  if (keepNothing_) return false;
  if (!db_) {
    // Out of reach at open or since: try again, keeping what this run changed.
    std::map<std::string, int> onDisk;
    if (path_.empty() || OpenForWriting(onDisk) != OpenResult::kOk) {
      Close();
      return false;
    }
    Merge(onDisk);
  }
  if (!probed_ && EnsureWritableSchema(values_) != OpenResult::kOk) return false;
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  // Another program may have written since this run read the file: what it wrote stays, except
  // where this run changed the same key later.
  std::map<std::string, int> onDisk;
  ok = ok && Load(db_, onDisk, true) == OpenResult::kOk;
  if (ok) Merge(onDisk);
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db_, kUpsert, -1, &st, nullptr) == SQLITE_OK;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    sqlite3_bind_text(st, 1, it->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, values_[*it]);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ok = ok && Exec(db_, "COMMIT");
  if (!ok) {
    int primary = sqlite3_errcode(db_) & 0xff;
    if (!saidUnsaved_)
      Log(primary == SQLITE_BUSY || primary == SQLITE_LOCKED
              ? "settings: " + path_ +
                    " is locked by another program; saving waits, progress is kept and saved "
                    "once the lock goes"
              : std::string("settings: saving failed (") + sqlite3_errmsg(db_) +
                    "); progress is kept and saved as soon as it can be");
    saidUnsaved_ = true;
    Exec(db_, "ROLLBACK");
    return false;
  }
  if (saidUnsaved_) Log("settings: progress is being saved again");
  saidUnsaved_ = false;
  dirty_.clear();
  // In the browser the file is kept only once copied out of memory; a copy known to fail
  // makes the save fail too (the copy is retried, nothing is lost from this run).
  bool kept = fifty_persist_storage();
  return CheckAfterFirstSave() && kept;
}

void SettingsStore::Merge(const std::map<std::string, int>& onDisk) {
  for (const auto& [key, value] : onDisk) {
    auto mine = values_.find(key);
    if (onlyGrows_ && mine != values_.end() && onlyGrows_(key)) {
      // The higher value stays; when it is this run's, the save writes it back.
      if (value > mine->second)
        mine->second = value;
      else if (value < mine->second)
        dirty_.insert(key);
      continue;
    }
    if (!dirty_.count(key)) values_[key] = value;
  }
}

bool SettingsStore::CheckAfterFirstSave() {
  if (checkedAfterWrite_) return true;
  checkedAfterWrite_ = true;
  // Some damage passes the check at open and surfaces only when a write uses it (a stray free
  // page list in the header, a schema row a drop cannot remove). A connection of its own reads
  // the file as the next start will; the values in memory are whole, so when it cannot read
  // the file they go into a fresh one. Values that differ are no damage: another program may
  // have written since.
  sqlite3_stmt* st = nullptr;
  bool intact = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  sqlite3* next = nullptr;
  std::map<std::string, int> seen;
  intact =
      intact &&
      sqlite3_open_v2(path_.c_str(), &next, SQLITE_OPEN_READONLY, VfsName(vfs_)) == SQLITE_OK &&
      Load(next, seen, true) == OpenResult::kOk;
  sqlite3_close(next);
  if (intact) return true;
  Close();
  MoveAside("the first save showed damage", true);
  for (const auto& kv : values_) dirty_.insert(kv.first);
  std::map<std::string, int> none;
  if (OpenForWriting(none) != OpenResult::kOk) {
    Close();
    return false;  // everything waits in memory for the next save
  }
  return Save();
}

}  // namespace plat
