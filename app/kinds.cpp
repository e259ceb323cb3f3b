#include "app/kinds.h"

// One include and one line per kind; a type left out shows the "Coming soon" card.
#include "puzzles/answers/kind.h"
#include "puzzles/blockfit/kind.h"
#include "puzzles/bricks/kind.h"
#include "puzzles/lights/kind.h"
#include "puzzles/matchsticks/kind.h"
#include "puzzles/sudoku/kind.h"
#include "puzzles/tiles/kind.h"
#include "puzzles/woodblocks/kind.h"

namespace app {

std::vector<shell::PuzzleKind> AllKinds() {
  return {
      answers::NumberAnswerKind(),
      answers::PictureChoiceKind(),
      answers::LetterWordKind(),
      answers::DifferencesKind(),
      blockfit::Kind(),
      tiles::Kind(),
      bricks::Kind(),
      lights::Kind(),
      matchsticks::Kind(),
      sudoku::Kind(),
      woodblocks::Kind(),
  };
}

}  // namespace app
