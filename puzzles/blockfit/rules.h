// Block-fitting rules as plain functions: the board and piece fields of a record, the shapes,
// where a dropped piece's cells land, and an exact-cover solver. Nothing here needs a scene.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace blockfit {

inline constexpr int kFamilies = 6;  // piece templates 0 to 5
// Board sizes a record may ask for; anything larger is refused rather than built.
inline constexpr int kMaxColumns = 12, kMaxRows = 12;

// One cell of a piece relative to its anchor, in whole cells: dx to the right, dy upwards.
struct Offset {
  int dx = 0, dy = 0;
  bool operator==(const Offset&) const = default;
};

struct PieceCode {
  int c = 0;  // template and shape family, 0 to 5
  int d = 0;  // orientation, 1 to 4
  int f = 1;  // mirror choice, read by family 2 only
};

struct Shape {
  std::vector<Offset> others;  // in the order of the piece's other cells
  bool laidOut = false;        // the other cells are placed at set-up (else the template's own)
};

// How many other cells (besides the anchor) the template of a family has.
int TemplateOthers(int family);

// "31" -> family 3, orientation 1; "212" -> family 2, orientation 1, mirror 2. Throws
// std::invalid_argument unless the code is two or three digits and the family is 0 to 5.
PieceCode ParsePieceCode(const std::string& code);

// The cells of a piece. Throws std::invalid_argument for an orientation its family does not
// have: such a piece would be drawn with more cells than it covers.
Shape ShapeOf(const PieceCode& p);

struct Board {
  int ver = 0, hor = 0;              // columns, rows
  std::vector<int> hidden;           // as listed, repeats kept
  std::vector<std::string> codes;    // piece codes, in order
  std::vector<PieceCode> pieces;     // parsed codes
  std::vector<Shape> shapes;         // one per piece
  std::vector<int> Visible() const;  // every cell not hidden, in index order
  int cells() const { return ver * hor; }
};

// A block-fitting field that does not read; `field` is its number in the level record (1 columns,
// 2 rows, 3 pieces, 4 hidden cells).
class FieldError : public std::invalid_argument {
 public:
  FieldError(int field, const std::string& what) : std::invalid_argument(what), field(field) {}
  int field;
};

// Reads the four block-fitting fields. Throws FieldError naming what is wrong.
Board ParseBoard(int ver, int hor, const std::string& mergeO, const std::string& hides);

// The board cells a piece covers with its anchor on `anchor`: the anchor first, then one per
// offset, a row being `ver` cells. Nothing when a cell would fall off the board: above or below
// it, or past its left or right edge (which the index arithmetic alone would wrap into the
// neighbouring row).
std::optional<std::vector<int>> WantedCells(int anchor, const std::vector<Offset>& others, int ver,
                                            int hor);

// Smallest box around a piece's cells (the anchor included), in cells.
struct Extent {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};
Extent ExtentOf(const std::vector<Offset>& others);

// An anchor cell for every piece, in piece order, so that the pieces cover every visible cell
// exactly once; nothing when there is no such cover.
std::optional<std::vector<int>> SolveCover(const Board& board);
// The same with some pieces already on the board: placed[k] holds the cells piece k covers,
// anchor first, or is empty for a piece still in the tray. A placed piece keeps its anchor in
// the answer.
std::optional<std::vector<int>> SolveCover(const Board& board,
                                           const std::vector<std::vector<int>>& placed);

// One step towards a covered board from where the pieces lie now.
struct FitHint {
  enum class What {
    kPlace,     // put `piece` with its anchor on `anchor`: the other placed pieces can stay
    kTakeBack,  // `piece` stands where no cover has it: it has to come off first
    kNone,      // the board is covered already, or the pieces cover it in no way at all
  };
  What what = What::kNone;
  int piece = -1;
  int anchor = -1;
  bool operator==(const FitHint&) const = default;
};
// A tray piece at its place in a cover that keeps every placed piece, when there is such a
// cover; else the placed piece to take back: one whose removal alone lets the others stay, or
// failing that one that stands apart from a cover of the empty board.
FitHint NextPiece(const Board& board, const std::vector<std::vector<int>>& placed);

}  // namespace blockfit
