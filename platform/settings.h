// Persistent integers under text keys, in an SQLite file. Set() changes the value in memory;
// Save() writes every changed value in one durable transaction. Only a file that is really
// damaged (not a database, or failing the integrity check) is moved aside (kept, renamed) and
// replaced by an empty one. A store that can be read but not written (a full disk, a read-only
// folder, a lock held by another program) is read and used; saving is tried again at every save
// until it works, never waiting for a lock. Another program's writes are merged, not taken for
// damage; a second copy of the game on the same folder reads the store and writes nothing.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

struct sqlite3;

namespace plat {

class SettingsStore {
 public:
  // dir empty: memory only (nothing persists). vfs: the SQLite VFS to use (empty: the
  // default; tests pass one that injects faults).
  explicit SettingsStore(const std::string& dir, const std::string& vfs = "");
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;

  int Get(const std::string& key, int defaultValue = 0) const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  void Set(const std::string& key, int value);
  // Returns false (and keeps the changes for the next save) when the write failed.
  bool Save();
  const std::map<std::string, int>& all() const { return values_; }
  const std::string& path() const { return path_; }
  // Where a broken store was moved, if that happened at open.
  const std::string& movedAside() const { return movedAside_; }
  // False while the file can be read but not written: changes wait in memory.
  bool writable() const { return db_ != nullptr; }
  // Changes wait for a save that failed and may work later (not for one that never can).
  bool waiting() const { return !dirty_.empty() && saidUnsaved_ && !keepNothing_; }

  // Keys whose value only grows, whoever writes it (the game's progress marks): when another
  // writer stored a different value, the higher one is kept and written back.
  void KeepHighest(std::function<bool(const std::string& key)> onlyGrows) {
    onlyGrows_ = std::move(onlyGrows);
  }

  static std::string FileName() { return "settings.db"; }

 private:
  enum class OpenResult { kOk, kDamaged, kUnavailable };
  enum class Probe { kWritable, kNeverWritable, kBusy };
  // Opens db_ for writing and reads the file's values into `loaded`.
  OpenResult OpenForWriting(std::map<std::string, int>& loaded);
  OpenResult Classify(sqlite3* db, int rc);
  // Checks the file after this run's first save, as the next start will read it; rebuilds it
  // from memory if the save showed damage the check at open could not see. Returns whether
  // everything is saved.
  bool CheckAfterFirstSave();
  bool ReadOnlyLoad();
  // quiet: no log line for the values that do not count.
  OpenResult Load(sqlite3* db, std::map<std::string, int>& out, bool quiet = false);
  OpenResult EnsureWritableSchema(const std::map<std::string, int>& loaded);
  // Whether the table takes the rows a save writes, tried inside a savepoint undone after.
  Probe ProbeWrite(const std::map<std::string, int>& loaded);
  // Takes what another writer stored, except the keys this run changed since its last save.
  void Merge(const std::map<std::string, int>& onDisk);
  // False when another copy of the game holds the store's folder.
  bool TakeInstanceLock();
  void Close();
  // valuesKept: what the file held is in memory and goes into the new file.
  void MoveAside(const std::string& why, bool valuesKept = false);

  std::function<bool(const std::string&)> onlyGrows_;
  std::string path_;
  std::string movedAside_;
  std::string vfs_;
  sqlite3* db_ = nullptr;  // open for writing; null while the file cannot be written
  std::string lastError_;
  bool saidUnsaved_ = false;        // the one line saying progress is not being saved
  bool checkedAfterWrite_ = false;  // the file was checked once after this run's first save
  bool probed_ = false;             // the table was seen to take the game's rows
  bool keepNothing_ = false;        // not a file, or another copy of the game writes it
#ifndef __EMSCRIPTEN__
  int lockFd_ = -1;  // held while this copy of the game writes the store
#endif
  std::map<std::string, int> values_;
  std::set<std::string> dirty_;
};

}  // namespace plat
