#include "platform/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/settings.h"

namespace fs = std::filesystem;

namespace plat {

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules ask.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "fifty" / "").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return (fs::path(home) / ".local" / "share" / "fifty" / "").string();
  return "";
}

std::string MoveEarlierDataDir(const std::string& dir) {
  if (dir.empty()) return "";
  std::error_code ec;
  const fs::path to(dir), from = to / "fifty";
  const std::string store = SettingsStore::FileName();
  if (!fs::is_directory(from, ec) || !fs::exists(from / store, ec) || fs::exists(to / store, ec))
    return "";
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec))
    if (e.is_regular_file(ec) && e.path().filename() != store) files.push_back(e.path());
  files.push_back(from / store);
  for (const fs::path& f : files) {
    fs::rename(f, to / f.filename(), ec);
    if (ec)
      return "settings: could not move " + f.string() + " to " + dir + " (" + ec.message() +
             "); progress stays in " + from.string();
  }
  fs::remove(from, ec);  // only when empty: anything else in it stays
  return "settings: progress moved from " + from.string() + " to " + dir;
}

}  // namespace plat
