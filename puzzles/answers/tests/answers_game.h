// The shell with the four answer kinds and no other puzzle.
#pragma once

#include <vector>

#include "puzzles/answers/kind.h"
#include "tests/support/game_fixture.h"

namespace answers_test {

class AnswersGame : public testkit::GameFixture {
 protected:
  std::vector<shell::PuzzleKind> Kinds() const override {
    return {answers::NumberAnswerKind(), answers::PictureChoiceKind(), answers::LetterWordKind(),
            answers::DifferencesKind()};
  }
};

}  // namespace answers_test
