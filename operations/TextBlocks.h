#pragma once
// Text blocks: several lines of text turned into texts of the drawing and
// back. The memo pad's lines are measured as a block, previewed as a frame
// that follows the mouse and placed as one text per line; the selected
// texts of the drawing are collected into lines, topmost first; a table
// grid is measured, previewed the same way and pasted as the lines of its
// rules and one text per filled cell; and a picked text is stretched to a
// new end point (even spacing).
//
// The block works on the canvas the current document is attached to: every
// text and line it makes is created, inserted, logged as added and drawn
// through the canvas's tools; the caller closes the undo step with its
// label and updates the counters from the returned counts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/MvkCanvasModel.h"
#include "core/MvkCharSet.h"
#include "core/MvkLine.h"
#include "core/MvkTypes.h"
#include "platform/CanvasTypes.h"

class TMenuPanel;
class TMvkText;
struct TCommandState;

// How the texts of a block are made: the command state's current text kind
// (0 the one-point font), the writing offset (0 horizontal, 100 vertical)
// and the current base-point offset (0.1 mm along and across the baseline).
struct TTextBlockStyle {
  int Kind = 1;
  int VerticalAdd = 0;
  std::array<int32_t, 2> AnchorOffset{};
  // The drawing's six base-point offsets (0.1 mm): X of the left, centre
  // and right columns, then Y of the bottom, middle and top rows.
  std::array<int16_t, 6> AnchorOffsets{};
};

// The size of a block of Lines in text kind Style (its width, spacing and
// height, 0.1 mm): the longest line's length wide, and n lines with a gap
// of LinePitch mm between them high (n * (h + pitch) - pitch, so an empty
// block is -pitch high).
TFPoint MeasureTextBlock(const std::vector<std::string>& Lines, const TCharSet& Style, float LinePitch);

// The bottom-left corner of a block W wide and H high whose base point
// Anchor lies at P: 1 bottom-left, 2 bottom-centre, 3 bottom-right,
// 4 middle-right, 5 top-right, 6 top-centre, 7 top-left, 8 middle-left,
// 9 and any other value the centre.
TFPoint TextBlockCorner(TFPoint P, int Anchor, float W, float H);

// The strings of the selected texts (state 1) of the canvas's text list,
// topmost first (texts at the same height in no fixed order). Each one is
// drawn again on the way.
std::vector<std::string> SelectedTextsInReadingOrder(TMvkCanvasModel& Canvas);

// A table grid as the table paste reads it: its cells' texts (CP932),
// alignments and pixel rectangles measured from the table's origin, the
// pixel size of a blank in its font, and the marks of a lot area table.
// The grid's rectangles follow its own rule: with IncludeFixed off the
// first row and column lie before the origin.
struct TTableCellRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};
struct TTableCell {
  std::string Text;
  uint8_t Alignment = 0;  // 0 left, 1 right, 2 centred
  TTableCellRect Rect;
};
struct TGridTable {
  // A grid tagged so holds a lot area table.
  static constexpr int LotAreaTableTag = 7;

  int Cols = 0;
  int Rows = 0;
  bool IncludeFixed = false;
  int Tag = 0;
  int BodyFirstRow = 0;
  int BodyLastRow = 0;
  int BlankWidth = 0;   // pixels
  int BlankHeight = 0;  // pixels
  std::vector<TTableCell> Cells;  // row by row, Cols * Rows of them

  bool Valid() const { return Cols > 0 && Rows > 0 && Cells.size() == static_cast<std::size_t>(Cols) * Rows; }
  // Col and Row are brought into the grid first.
  const TTableCell& At(int Col, int Row) const;
};

// What a paste made, for the counters.
struct TTablePasteCounts {
  int Texts = 0;
  int Lines = 0;
};

// One block being placed: its size, the frame that previews it and, for a
// table, the scales from grid pixels to paper millimetres.
class TTextBlock {
 public:
  TTextBlock();

  float Width = 0;   // mm
  float Height = 0;  // mm
  float TableScaleX = 0;  // mm of paper per pixel of the grid
  float TableScaleY = 0;
  // The frame: its two points are the block's top-left and bottom-right
  // corners; it is drawn as an axis-parallel box in XOR in colour 9.
  TMvkLine Frame;
  bool FrameShown = false;

  // Sets the block's size for Lines in Kind of the canvas's text kinds.
  void MeasureLines(const TMvkCanvasModel& Canvas, const std::vector<std::string>& Lines, int Kind,
                    float LinePitch);
  // The block's bottom-left corner for its base point Anchor at P. Unless
  // NoDraw, the frame is taken off where it was shown, moved there and
  // drawn.
  TFPoint BasePoint(TMvkCanvasModel& Canvas, TFPoint P, int Anchor, bool NoDraw);
  // Takes the frame off the screen when it is shown.
  void EraseFrame(TMvkCanvasModel& Canvas);

  // Places Lines with the block's base point Anchor at P, one text per
  // non-empty line from the bottom up (the last line at the corner, each
  // earlier one a text height plus LinePitch higher; an empty line keeps
  // its place). Alignment 1 left, 2 centre, 3 right (the memo pad's; any
  // other value left) gives the texts' base point at the bottom left,
  // centre or right of the block. Unless KeepOld the selected texts are
  // first erased and logged as deleted (still selected, so that taking the
  // block back returns them selected), their number going to Removed.
  // Lines longer than a text can hold are cut. Returns the texts made.
  int PlaceLines(TMvkCanvasModel& Canvas, TFPoint P, int Anchor, const std::vector<std::string>& Lines,
                 float LinePitch, int Alignment, const TTextBlockStyle& Style, bool KeepOld, int& Removed);

  // Sets the table's size and scales for Grid in Kind: the grid's pixel
  // size counted in blanks of its font becomes characters of the kind.
  // False (size and scales 0) for a grid with no size to measure.
  bool MeasureTable(const TMvkCanvasModel& Canvas, const TGridTable& Grid, int Kind);
  // Pastes the measured Grid with the block's base point Anchor at P: the
  // frame as four lines, a rule under every row and after every column but
  // the last (in a lot area table the inner column rules only through the
  // body rows), and each non-empty cell text in the middle of its cell,
  // placed by the cell's alignment. The first row and column are left out
  // unless Grid.IncludeFixed. Nothing happens before MeasureTable succeeded.
  TTablePasteCounts PasteTable(TMvkCanvasModel& Canvas, TFPoint P, int Anchor, const TGridTable& Grid,
                               const TTextBlockStyle& Style);
};

// The command mode of a table following the mouse.
inline constexpr int32_t TablePasteMode = 27;

// Starts placing Grid as a table. With Interrupt not -1 the running command
// is interrupted first (category Interrupt; its menu, mode, step and points
// saved). The table is measured in Kind, the command mode becomes
// TablePasteMode and the menu at Level offers "基点変更" (item 3) and "[ESC]"
// with the prompt to place the table and the base-point mark at Anchor;
// the clicks that follow go to PasteTable. Returns what MeasureTable did.
bool StartTablePaste(TMenuPanel& MenuP, TCommandState& S, TTextBlock& Block, const TMvkCanvasModel& Canvas,
                     const TGridTable& Grid, int Kind, int Anchor, int32_t Interrupt, int32_t Level);

// Even spacing: a picked text stretched from its first point to a new end
// point, its characters then spread evenly between the two. Filled when the
// text is picked: its height (mm), its natural length (the shortest it may
// become, mm), its angle and the direction of its "up" (radians).
struct TJustifyFrame {
  float Height = 0;
  float Length = 0;
  Extended Angle = 0;
  Extended Normal = 0;
};

// The end point for the mouse at P: P projected onto the text's baseline
// through Start, at least J.Length from Start (an end behind the start
// keeps its side); RememberedEnd when no direction can be had from P. The
// frame of the stretched text is drawn in teal with PenMode (XOR previews
// take themselves off when drawn again). Unless NoMove the text is erased,
// given the new end point and drawn again. Returns the end point.
TFPoint JustifyTextBand(TMvkCanvasModel& Canvas, TMvkText* Text, TFPoint Start, TFPoint RememberedEnd,
                        const TJustifyFrame& J, TFPoint P, bool NoMove, TPenMode PenMode);
