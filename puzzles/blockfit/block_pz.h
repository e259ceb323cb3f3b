// The block-fitting board (type 8): builds its cells and pieces from a level record, keeps the
// lists of free and covered cells, and reports the covered board as the right answer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/undo_history.h"
#include "puzzles/blockfit/rules.h"

namespace shell {
class PuzzleHost;
}

namespace blockfit {

class Tblock;

// Cell pitches and scales of a piece: small in the tray, board-sized when picked up or placed.
inline constexpr float kTrayScale = 0.5f, kTrayPitch = 53.65f;
inline constexpr float kDragScale = 0.9f, kDragPitch = 60.f;
// A piece's cells are drawn a little smaller than its pitch, so neighbours show a seam.
inline constexpr float kPieceSeam = 3.f;
// The board's pitch matches a placed piece's: 60 units at scale 0.9.
inline constexpr float kBoardPitch = kDragPitch * kDragScale, kBoardCell = kBoardPitch - 2.f;
// Physics layers of the board cells and of a piece's anchor cell.
inline constexpr const char* kCellLayer = "blockCells";
inline constexpr const char* kPieceLayer = "blockPieces";
// Piece colours, one per piece in record order.
inline constexpr int kPieceColours = 6;

class BlockPz : public plat::Component {
 public:
  explicit BlockPz(shell::PuzzleHost& h) : gameControl(&h) {}

  // Builds a level; `ver` columns, `hor` rows. The old cells and pieces go first; a field that
  // does not read throws std::invalid_argument (FieldError) and leaves the board empty.
  void SetGame(int ver, int hor, const std::string& mergeO, const std::string& hides);
  // After every release of a piece: a board with no free cell is the right answer.
  void CheckWin();
  // Destroys the cells and pieces and empties the lists.
  void ClearBoard();
  std::vector<int>& GetNoBl() { return noBl; }
  std::vector<int>& GetHasBl() { return hasBl; }
  int columns() const { return ver_; }
  int rows() const { return hor_; }
  const Board& board() const { return board_; }

  // The board cell with this index, or null.
  plat::Node* Cell(int index) const;
  // Shows where a piece would land (its cells, anchor first), or hides that shadow.
  void ShowShadow(const std::vector<int>& cells);
  void HideShadow();
  // Marks every cell and piece as hidden, free or covered (their tags) after a change.
  void RefreshTags();

  // The piece of slot k, or null; the slot of a piece, or -1.
  Tblock* Piece(int k) const;
  int IndexOf(const Tblock* t) const;
  // Per piece, the cells it covers (anchor first), empty for one in the tray.
  std::vector<std::vector<int>> Placed() const;
  // A piece let go somewhere else than it was: `from` its cells before (empty: the tray).
  void Moved(const Tblock* t, std::vector<int> from);
  // The last moved piece back where it came from; false when nothing was moved, or after the
  // win.
  bool Undo();
  bool CanUndo() const { return history_.CanTakeBack(); }
  int Moves() const { return history_.size(); }
  // Every piece back in the tray, as the level opened.
  void Restart();
  // One piece shown at its place in a cover, or the placed piece to take back; the player
  // moves it. False when there is nothing to show.
  bool ShowHint();
  void HideHint();

  // Scene
  plat::GridLayout* g = nullptr;  // the grid of `blocks`
  plat::Template squ;             // one board cell
  std::array<plat::Template, kFamilies> ts;
  plat::NodeRef blocks, mers, shadow, trayBg;
  // The hint: cells in the hinted piece's colour, over everything, and a line for a piece to
  // take back.
  plat::NodeRef hint, hintNote, caption;
  std::array<plat::Color, kPieceColours> colours{};
  shell::PuzzleHost* gameControl = nullptr;

  // State
  std::vector<int> hasBl, noBl;
  std::vector<plat::NodeRef> bg;  // cells, in index order
  std::vector<plat::NodeRef> m;   // piece slots, in the order of the piece codes

 private:
  void PlaceTray();
  // The children of `group` over these cells, one each in order; the rest hidden.
  void LayOver(plat::Node* group, const std::vector<int>& cells) const;
  void ShowHintCells(const std::vector<int>& cells, plat::Color colour);
  void Changed();
  int ver_ = 0, hor_ = 0;
  // The level as opened, for the restart.
  std::string mergeO_, hides_;
  struct Move {
    int piece = 0;
    std::vector<int> from;
  };
  // Each as the move that takes it back, latest last; sealed by the win.
  plat::UndoHistory<Move> history_;
  Board board_;
};

}  // namespace blockfit
