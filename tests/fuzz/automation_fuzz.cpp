// Automation command lines from the fuzzer's bytes, one per line, on a running game. Every line
// must get an answer and leave the game running. Lines that would write a file (shot) or only
// spend time (long waits, frame counts, drags) are passed over: their parsing is fuzzed on the
// cheap forms, and the shot's file name through ShotFileName.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/fuzz/headless_game.h"

namespace {
std::string Word(const std::string& line, int n) {
  std::istringstream in(line);
  std::string w;
  for (int i = 0; i <= n; ++i)
    if (!(in >> w)) return "";
  return w;
}

// True when a number the game might read from `w` is small enough to run quickly.
bool Small(const std::string& w, double limit) {
  if (w.empty()) return true;
  double v = std::strtod(w.c_str(), nullptr);
  return !(v > limit) && w.find_first_of("xXpP") == std::string::npos;
}

bool Cheap(const std::string& line) {
  std::string cmd = Word(line, 0);
  if (cmd == "shot" || cmd == "quit") return false;
  if (cmd == "wait") return Small(Word(line, 1), 2);
  if (cmd == "frames") return Small(Word(line, 1), 120);
  if (cmd == "drag") return Small(Word(line, 5), 30);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return -1;
  fuzz::HeadlessGame& g = fuzz::Game();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(text);
  std::string line;
  for (int n = 0; n < 16 && std::getline(lines, line); ++n) {
    app::ShotFileName(line);
    if (Cheap(line)) g.Run(line);
  }
  return 0;
}
