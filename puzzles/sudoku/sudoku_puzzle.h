// The sudoku board (puzzle type 4): a fresh full grid every deal, a few cells blanked for the
// player to fill with the digit pad, and the OK button judging the groups of those cells. A
// generated puzzle brings its own givens instead. The player can start over on the same deal,
// take back digits one at a time, and ask for one step.
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "puzzles/sudoku/rules.h"

namespace shell {
class PuzzleHost;
}

namespace sudoku {

// One cell: its value, its place on the board and the generator's two lists. The cell's node
// carries its label and its button.
class SSquare : public plat::Component {
 public:
  // The label shows i when i >= 1, nothing otherwise.
  void SetNum(int i);
  // Given digits and the player's differ in colour and weight.
  void SetLook(plat::Color color, bool bold);
  int GetNum() const { return num; }
  void SetListNum(int i) { listnum.AddOnce(i); }
  DigitList& GetListNum() { return listnum; }
  void SetPassList(int i) { passlist.AddOnce(i); }
  DigitList& GetPassList() { return passlist; }
  void SetPos(int ver, int hor, int squ) {
    verPos = ver;
    horPos = hor;
    squarePos = squ;
  }
  int GetVerPos() const { return verPos; }
  int GetHorPos() const { return horPos; }
  int GetSquPos() const { return squarePos; }

  int num = 0;
  plat::NodeRef t;  // the cell's own label
  int horPos = 0, verPos = 0, squarePos = 0;
  DigitList passlist, listnum;
};

class SudokuPuzzle : public plat::Component {
 public:
  explicit SudokuPuzzle(shell::PuzzleHost& host) : host_(host) {}

  // Builds the row, column and box tables and gives every cell its place; once, after the
  // 81 cells are in `numbers`.
  void Awake();
  void SetInfo(int limit);
  void SetBoard();
  // Deals the given puzzle (0 for a blank) instead of a random one.
  void SetGivens(const Grid& givens);
  // The deal again, every blank empty; nothing to undo.
  void Restart();
  // Takes back the last digit entered or erased; false when there is none, or after a win.
  bool Undo();
  bool CanUndo() const { return !solved_ && !history_.empty(); }
  int Moves() const { return static_cast<int>(history_.size()); }
  // Fills (or, on a board gone wrong, empties) one cell as the logic solver's next step and
  // lights the cells that show why.
  void ShowHint();
  // The cells a wrong answer or a hint lights, ascending.
  const std::vector<int>& Clashing() const { return clashing_; }
  const std::vector<int>& Lit() const { return lit_; }
  void NButton(SSquare* s);
  void ChageN(int n);
  void OKButton();

  // Desktop keys on the selected cell: digits, Backspace or Delete, arrows between the blank
  // cells, Enter for OK. Returns whether the key was the board's; after a right answer none is.
  bool OnKey(const std::string& key);

  std::vector<SSquare*> numbers;
  std::vector<std::vector<SSquare*>> squares, hor, ver;
  std::vector<SSquare*> listToCheck;
  SSquare* choseN = nullptr;
  plat::NodeRef colorBg;
  plat::Template hbg;
  int returnN = 1;
  int _nh = 5;
  std::vector<plat::NodeRef> bgs;

  // Looks, set by the panel builder.
  plat::Color givenColor, playerColor, peerColor, blankPeerColor, clashColor, clashTint, hintTint;

 private:
  // Row, column and box of the selection tinted; none when s is null.
  void Highlight(const SSquare* s);
  // The blank cell an arrow key moves the selection to, or null.
  SSquare* Neighbour(int di, int dj) const;
  Grid Values() const;
  // Lays out a deal: every cell shows `dealt`, the cells of `blanks` take the player's digits.
  void Deal(const Grid& dealt, const std::vector<int>& blanks);
  // Writes v into cell k as a move of the player's (or the hint's), to be taken back by Undo.
  void Enter(int k, int v);
  void ClearMarks();

  shell::PuzzleHost& host_;
  bool solved_ = false;  // a right answer stops the keys until the next deal
  Grid dealt_{};         // the deal as opened: the givens, 0 in every blank
  std::vector<int> dealtBlanks_;
  struct Move {
    int cell, before;
  };
  std::vector<Move> history_;
  std::vector<int> clashing_, lit_;
};

}  // namespace sudoku
