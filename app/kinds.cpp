#include "app/kinds.h"

#include <string>
#include <utility>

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

namespace {
// The name the player reads where generated puzzles are listed.
shell::PuzzleKind Named(shell::PuzzleKind kind, std::string name) {
  kind.name = std::move(name);
  return kind;
}
}  // namespace

std::vector<shell::PuzzleKind> AllKinds() {
  return {
      answers::NumberAnswerKind(),
      answers::PictureChoiceKind(),
      answers::LetterWordKind(),
      answers::DifferencesKind(),
      blockfit::Kind(),
      tiles::Kind(),
      bricks::Kind(),
      Named(lights::Kind(), "Lights"),
      Named(matchsticks::Kind(), "Matchsticks"),
      Named(sudoku::Kind(), "Sudoku"),
      woodblocks::Kind(),
  };
}

}  // namespace app
