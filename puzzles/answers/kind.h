// The four answer kinds: number answer (type 0), picture choice (2), letter word (3) and find
// the differences (7).
#pragma once

#include "shell/puzzle_kind.h"

namespace answers {

shell::PuzzleKind NumberAnswerKind();
shell::PuzzleKind PictureChoiceKind();
shell::PuzzleKind LetterWordKind();
shell::PuzzleKind DifferencesKind();

}  // namespace answers
