// The sudoku board (puzzle type 4): a fresh full grid every deal, a few cells blanked for the
// player to fill with the digit pad, and the OK button judging the groups of those cells.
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
  plat::Color givenColor, playerColor, peerColor, blankPeerColor;

 private:
  // Row, column and box of the selection tinted; none when s is null.
  void Highlight(const SSquare* s);
  // The blank cell an arrow key moves the selection to, or null.
  SSquare* Neighbour(int di, int dj) const;
  Grid Values() const;

  shell::PuzzleHost& host_;
  bool solved_ = false;  // a right answer stops the keys until the next deal
};

}  // namespace sudoku
