// How a puzzle kind plugs into the shell. Each kind describes itself once, in its own folder, as
// a PuzzleKind; the game is built from a list of them. Puzzles talk back to the shell only
// through PuzzleHost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/node.h"
#include "shell/level_record.h"

namespace shell {

// What a puzzle may ask of the shell. The game controller implements it.
class PuzzleHost {
 public:
  virtual ~PuzzleHost() = default;
  // Answers: a right one (interstitial when loaded, then the win sequence), a wrong one (the
  // wrong mark) and hiding the wrong mark at once.
  virtual void RightStat() = 0;
  virtual void WrongStat() = 0;
  virtual void HideWrong() = 0;
  // A wrong answer whose mark sits over what was tapped, `size` across (canvas units), rather
  // than in the middle of the screen.
  virtual void WrongStatAt(plat::Vec2 world, float size) {
    (void)world;
    (void)size;
    WrongStat();
  }
  // For a kind that shows its own win (the brick breaker): progress saved and the level button
  // turned green, then the result panel.
  virtual void MarkSolved() = 0;
  virtual void ShowResultPanel() = 0;
  // The four sound effects.
  virtual void ClickSound() = 0;
  virtual void CorrectSound() = 0;
  virtual void BallContactSound() = 0;
  virtual void WinSound() = 0;
  // The game screen's hint button.
  virtual void SetHintShown(bool shown) = 0;
  // A settings value, saved at once.
  virtual void SaveSetting(const std::string& key, int value) = 0;
  // The board changed by a move of the player's (or an undo, a restart): the shell asks the
  // kind's canUndo and moves again, to dim the undo button and count moves. Cheap; call it after
  // every move.
  virtual void BoardChanged() {}
};

// What building a kind's panel gives back to the shell.
struct KindHooks {
  // Configures the panel from a level record; throws RecordError (or std::out_of_range) on a
  // bad field, which stops the level's set-up with one log line.
  std::function<void(const LevelRecord& record)> setUp;
  // The rewarded video's pay-out on this kind's open level; empty when the kind has no hint.
  std::function<void()> showHint;
  // A key pressed while one of this kind's levels is open and no pop-up covers it (names as
  // SDL gives them, lower case: "5", "backspace", "return", "left", "a"...). Returns true when
  // the kind used the key. May be empty.
  std::function<bool(const std::string& key)> onKey;

  // Puts the open level back as it was when set up: the same deal where the set-up is random
  // (the same blanks, counts, letters, pictures), not a new one. Empty: the kind has no restart.
  std::function<void()> restart;
  // One step back: the last move of the player's. Returns false when there was nothing to undo;
  // never brings back a move past a win. Empty: the kind has no undo.
  std::function<bool()> undo;
  // Whether undo would do something now (false after a win).
  std::function<bool()> canUndo;
  // The moves the player made on the open level (undone ones taken off), for the result panel.
  // Empty: the kind does not count moves.
  std::function<int()> moves;
};

// One difficulty of a kind's generated puzzles.
struct Grade {
  std::string name;     // as the player reads it: "Easy", "Medium", "Hard", "Expert"
  std::string meaning;  // one short line: what makes a puzzle of this grade
};

struct PuzzleKind {
  int type = -1;          // field 0 of its records; not negative, one kind per type
  std::string panelName;  // its panel's node name under Canvas/Game/gameScene/types, one per kind
  bool hasHint = false;   // the hint button is shown on its levels
  // Builds the kind's components into its (empty, hidden) full-canvas panel. Called once, while
  // the scene is built.
  std::function<KindHooks(plat::Node* panel, PuzzleHost& host)> build;
  // Puts the kind's class-wide fields back to their initial values; runs at scene teardown.
  std::function<void()> resetStatics;

  // Generated puzzles, optional: the grades, easiest first, and a pure function of (seed, grade
  // index) giving a record of this kind's type (field 0 included) that opens through setUp like
  // a level's. Deterministic on every platform. Empty when the kind generates nothing.
  std::vector<Grade> grades;
  std::function<std::string(uint64_t seed, int grade)> generate;
  // What the player calls it ("Sudoku"), where generated puzzles list it; empty: panelName.
  std::string name;
};

// A kind with generated puzzles: its grades from a table of bands (each with a name and a
// meaning), easiest first, and its generator.
template <class Band, size_t N>
PuzzleKind WithGrades(PuzzleKind kind, const Band (&bands)[N],
                      std::string (*generate)(uint64_t seed, int grade)) {
  for (const Band& band : bands) kind.grades.push_back({band.name, band.meaning});
  kind.generate = generate;
  return kind;
}

using KindBuilder = std::function<KindHooks(plat::Node* panel, PuzzleHost& host)>;

// A kind's registration in one expression, so every kind.cpp reads the same.
inline PuzzleKind MakeKind(int type, std::string panelName, bool hasHint, KindBuilder build,
                           std::function<void()> resetStatics = {}) {
  PuzzleKind k;
  k.type = type;
  k.panelName = std::move(panelName);
  k.hasHint = hasHint;
  k.build = std::move(build);
  k.resetStatics = std::move(resetStatics);
  return k;
}

// The builder of a kind whose panel is one component, set up from each level's record and
// asked nothing else (no hint, no keys).
template <class Component>
KindBuilder SetUpEachLevel(Component* (*build)(plat::Node*, PuzzleHost&),
                           void (*setUp)(Component&, const LevelRecord&)) {
  return [build, setUp](plat::Node* panel, PuzzleHost& host) {
    Component* c = build(panel, host);
    KindHooks hooks;
    hooks.setUp = [c, setUp](const LevelRecord& record) { setUp(*c, record); };
    return hooks;
  };
}

// The hooks of a board kind whose component answers the usual questions itself: its step hint,
// restart, undo and the moves made. A kind sets `setUp` (and any hook it answers otherwise).
template <class Board>
KindHooks BoardHooks(Board* board) {
  KindHooks hooks;
  hooks.showHint = [board] { board->ShowHint(); };
  hooks.restart = [board] { board->Restart(); };
  hooks.undo = [board] { return board->Undo(); };
  hooks.canUndo = [board] { return board->CanUndo(); };
  hooks.moves = [board] { return board->Moves(); };
  return hooks;
}

}  // namespace shell
