// The matchstick equation's panel (type 1): the slate with its 23 matchsticks and the equals
// sign, the instruction with its move counter, and the check and revert buttons.
#pragma once

#include "platform/node.h"
#include "shell/puzzle_kind.h"

namespace matchsticks {

class MatchPuzzleScr;

inline constexpr int kMatchType = 1;

// Builds the panel's content; the matchsticks are the panel's children "1" to "23".
MatchPuzzleScr* BuildMatchPanel(plat::Node* panel, shell::PuzzleHost& host);
// Opens a level from its record "1,limit,hidden...": every matchstick back and lit, then the
// limit and the hidden ones. Throws shell::RecordError on a bad field, before hiding anything.
void SetUpLevel(MatchPuzzleScr& puzzle, const shell::LevelRecord& record);
// The panel and what the shell may ask of it: set-up, the step hint, restart, undo, moves.
shell::KindHooks BuildMatchKind(plat::Node* panel, shell::PuzzleHost& host);
// The class-wide fields back to their first values.
void ResetStatics();

// Where the panel lays things out, for the tests: the centre of the equation, the distance
// between two neighbouring segments, and the centre of each cell's and the operator's glyph.
inline constexpr float kEquationY = 44;
inline constexpr float kPitch = 92;
inline constexpr float kGlyphX[] = {-260, 0, 260};  // cells A, B, C
inline constexpr float kOperatorX = -128;
inline constexpr float kEqualsX = 128;

}  // namespace matchsticks
