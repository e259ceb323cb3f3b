// A level record from the fuzzer's bytes, opened the way its level button opens it: the record's
// fields, then the set-up of the kind its first field names, then a few frames and presses on
// the open panel. Bad records must end in a log line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/levels_info.h"
#include "tests/fuzz/headless_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return -1;
  fuzz::HeadlessGame& g = fuzz::Game();
  std::string& record = g.game.levelsInfo->levelStr[0];
  const std::string kept = record;
  record.assign(reinterpret_cast<const char*>(data), size);
  g.Run("level 1");
  g.Run("frames 3");
  g.Run("tap 360 900");
  g.Run("drag 200 1000 500 700 3");
  g.Run("key 1");
  record = kept;
  // Back to the list, so the next input starts from the same screen.
  g.Run("key escape");
  g.Run("frames 2");
  return 0;
}
