// A generated puzzle of a kind and grade the fuzzer's bytes choose, opened as the More puzzles
// screen opens it, then played by the bytes that follow: taps, drags, undo, restart and paid
// step hints in any order, so the hint solvers meet boards the player made worse. Nothing may
// crash; a kind that gives a bad record logs it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/kinds.h"
#include "shell/game_control.h"
#include "tests/fuzz/headless_game.h"

namespace {

const std::vector<shell::PuzzleKind>& Generating() {
  static const std::vector<shell::PuzzleKind> kinds = [] {
    std::vector<shell::PuzzleKind> out;
    for (shell::PuzzleKind& k : app::AllKinds())
      if (k.generate && !k.grades.empty()) out.push_back(std::move(k));
    return out;
  }();
  return kinds;
}

float Coord(uint8_t b, float span) {
  return static_cast<float>(b) / 255.f * span;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A few dozen moves reach every panel state that matters; more only slow each input down.
  if (size < 10 || size > 100) return -1;
  const auto& kinds = Generating();
  if (kinds.empty()) return -1;
  const shell::PuzzleKind& kind = kinds[data[0] % kinds.size()];
  int grade = data[1] % static_cast<int>(kind.grades.size());
  uint64_t seed = 0;
  for (size_t i = 2; i < 10; ++i) seed = seed << 8 | data[i];
  fuzz::HeadlessGame& g = fuzz::Game();
  shell::GameControl* gc = g.game.gameControl;
  std::string record;
  try {
    record = kind.generate(seed, grade);
  } catch (const std::exception&) {
    return 0;  // refused: the screen logs it and stays
  }
  gc->OpenRecord(record, "Fuzz", shell::PuzzleOrigin{"more", {}, {}, {}});
  g.Run("frames 6");
  int hints = 0;
  for (size_t i = 10; i + 2 < size; i += 3) {
    float x = Coord(data[i + 1], 720), y = Coord(data[i + 2], 1280);
    switch (data[i] % 8) {
      case 0:
      case 1:
        g.Run("tap " + std::to_string(x) + " " + std::to_string(y));
        break;
      case 2:
        g.Run("drag " + std::to_string(x) + " " + std::to_string(y) + " " +
              std::to_string(720 - x) + " " + std::to_string(y / 2) + " 3");
        break;
      case 3:
        // A few paid hints an input, each on the board the moves before it made; more would
        // only repeat the search on the same board.
        if (hints < 4) gc->ShowHintOfOpenPanel();  // the video's pay-out
        ++hints;
        break;
      case 4:
        g.Run("key ctrl+z");
        break;
      case 5:
        g.Run("key ctrl+r");
        break;
      case 6:
        g.Run("frames " + std::to_string(1 + data[i + 1] % 8));
        break;
      default:
        g.Run("frames 6");
        break;
    }
  }
  // Back to where the next input starts from.
  g.Run("key escape");
  g.Run("frames 15");
  g.Run("key escape");
  g.Run("frames 2");
  return 0;
}
