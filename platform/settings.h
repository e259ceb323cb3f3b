// Persistent integers under text keys, in an SQLite file. Set() changes the value in memory;
// Save() writes every changed value in one durable transaction. A store that cannot be opened
// or read is moved aside (kept, renamed) and replaced by an empty one.
#pragma once

#include <map>
#include <set>
#include <string>

struct sqlite3;

namespace plat {

class SettingsStore {
 public:
  // dir empty: memory only (nothing persists).
  explicit SettingsStore(const std::string& dir);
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

  static std::string FileName() { return "settings.db"; }

 private:
  bool Open();
  bool Load();
  void Close();
  void MoveAside(const std::string& why);

  std::string path_;
  std::string movedAside_;
  sqlite3* db_ = nullptr;
  std::map<std::string, int> values_;
  std::set<std::string> dirty_;
};

}  // namespace plat
