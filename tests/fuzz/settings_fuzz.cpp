// A settings store file made of the fuzzer's bytes, opened as the game opens it at start: read,
// changed and saved. A file that is not a store must be set aside, one that is must keep only
// whole numbers; nothing may crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/settings.h"

namespace {
namespace fs = std::filesystem;

const std::string& Dir() {
  static const std::string dir = [] {
    // FIFTY_FUZZ_LOG=1 keeps the store's log lines, to see why an input failed.
    if (!std::getenv("FIFTY_FUZZ_LOG")) plat::SetLogSink([](const std::string&) {});
    fs::path p = fs::temp_directory_path() / ("fifty-fuzz-settings-" + std::to_string(getpid()));
    fs::create_directories(p);
    return p.string();
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return -1;
  const std::string& dir = Dir();
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  {
    std::ofstream out(fs::path(dir) / plat::SettingsStore::FileName(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    plat::SettingsStore s(dir);
    for (const auto& [key, value] : s.all()) s.Get(key, value);
    s.Set("stat1", 1);
    s.Set("soundState", s.Get("soundState") ^ 1);
    if (!s.Save() && s.writable()) std::abort();  // a writable store that would not save
  }
  // What was saved reads back.
  plat::SettingsStore again(dir);
  if (again.writable() && again.Get("stat1") != 1) std::abort();
  return 0;
}
