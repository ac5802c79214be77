/*
 * Places blocks of text lines and table grids in the drawing, reads selected texts back as lines,
 * and stretches a single text to a new end point. A block is first measured, which sets Width and
 * Height (and the scales of a table); BasePoint then turns the mouse point into the block's
 * bottom-left corner and moves the preview frame, and PlaceLines or PasteTable takes that frame
 * off and makes the entities. Measuring and placing have to use the same text kind and line pitch,
 * or the result will not fill the previewed frame. World Y grows upwards, while the grid's pixel
 * rows grow downwards.
 */
#include "operations/TextBlocks.h"

#include <algorithm>
#include <cmath>

#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"

namespace {

// Base points of the texts a block makes (the text tool's numbering).
enum : int {
  kBlockAnchorBottomLeft = 1,
  kBlockAnchorBottomCentre = 2,
  kBlockAnchorBottomRight = 3,
  kBlockAnchorMiddleRight = 4,
  kBlockAnchorMiddleLeft = 8,
  kBlockAnchorCentre = 9,
};

// The frame is drawn in colour table entry 9, which keeps its built-in
// colour whatever the pens are.
constexpr uint8_t kBlockFrameColour = 9;

// The grid's cell alignments.
enum : uint8_t { kCellLeft = 0, kCellRight = 1, kCellCentre = 2 };

const TCharSet& BlockKindStyle(const TMvkCanvasModel& Canvas, int Kind) {
  // A kind outside 0 to 11 is brought to the nearer end, here and in CommitBlockText alike, so
  // that a block is measured in the kind it is made in.
  return Canvas.CharSets[static_cast<std::size_t>(std::clamp(Kind, 0, 11))];
}

// Commits one text of a block at P; the text tool only computes its box
// on the way, so no outline is left on the screen.
bool CommitBlockText(TMvkCanvasModel& Canvas, TFPoint P, const std::string& Text, int Kind, int VerticalAdd,
                     int Anchor, const std::array<int, 2>& Offset) {
  // TextTool needs somewhere to put the box; its contents are not used here.
  std::array<TFPoint, 2> Box{};
  return Canvas.TextTool(P, mvk::Cp932Truncate(Text, TMvkText::MaxTextBytes), std::clamp(Kind, 0, 11),
                         VerticalAdd, Anchor, Offset, -1.0f, 0.0f, 1, 1, false, Box) != nullptr;
}

}  // namespace

TFPoint MeasureTextBlock(const std::vector<std::string>& Lines, const TCharSet& Style, float LinePitch) {
  float Width = 0;
  for (const std::string& Line : Lines) {
    // Cut to the same byte limit as CommitBlockText, so an overlong line is measured as it will be
    // placed.
    Width = std::max(Width, TextLength(mvk::Cp932Truncate(Line, TMvkText::MaxTextBytes), Style.Width, Style.Spacing));
  }
  const float H = static_cast<float>(Style.Height / 10.0L);
  const float Height = static_cast<float>(Lines.size()) * (H + LinePitch) - LinePitch;
  return TFPoint{Width, Height};
}

// Subtracts the base point's distance from the bottom-left corner: a block 40 by 10 with anchor 5
// at (100, 50) has its corner at (60, 40).
TFPoint TextBlockCorner(TFPoint P, int Anchor, float W, float H) {
  switch (Anchor) {
    case 1:
      return P;
    case 2:
      return TFPoint{P.X - W / 2, P.Y};
    case 3:
      return TFPoint{P.X - W, P.Y};
    case 4:
      return TFPoint{P.X - W, P.Y - H / 2};
    case 5:
      return TFPoint{P.X - W, P.Y - H};
    case 6:
      return TFPoint{P.X - W / 2, P.Y - H};
    case 7:
      return TFPoint{P.X, P.Y - H};
    case 8:
      return TFPoint{P.X, P.Y - H / 2};
    default:
      return TFPoint{P.X - W / 2, P.Y - H / 2};
  }
}

std::vector<std::string> SelectedTextsInReadingOrder(TMvkCanvasModel& Canvas) {
  std::vector<TMvkData*> Selected;
  if (TMvkList* Texts = Canvas.DocLists[lkTexts]) {
    for (int i = 0; i < Texts->Count(); ++i) {
      TMvkData* Data = Texts->Item(i);
      if (Data->State != stSelected) continue;
      Canvas.DrawData(*Data, dmNormal);
      Selected.push_back(Data);
    }
  }
  // From the bottom up; the strings are then taken from the top down.
  std::sort(Selected.begin(), Selected.end(),
            [](const TMvkData* A, const TMvkData* B) { return A->GetCoord(2) < B->GetCoord(2); });
  std::vector<std::string> Lines;
  Lines.reserve(Selected.size());
  // The cast relies on the text list holding nothing but TMvkText.
  for (auto It = Selected.rbegin(); It != Selected.rend(); ++It) Lines.push_back(static_cast<TMvkText*>(*It)->Text);
  return Lines;
}

const TTableCell& TGridTable::At(int Col, int Row) const {
  // Clamping lets PasteTable ask for the row above the first body row even when that is -1, which
  // becomes row 0. Cells must not be empty, since a grid without cells would still be indexed at
  // 0.
  const int C = std::clamp(Col, 0, std::max(Cols - 1, 0));
  const int R = std::clamp(Row, 0, std::max(Rows - 1, 0));
  return Cells[static_cast<std::size_t>(R) * static_cast<std::size_t>(Cols) + static_cast<std::size_t>(C)];
}

// The frame starts as a point at the origin; BasePoint gives it its corners before it is drawn.
TTextBlock::TTextBlock() : Frame(TFPoint{0, 0}, 0, TFPoint{0, 0}, 1, kBlockFrameColour, stNormal, 0, 0) {}

void TTextBlock::MeasureLines(const TMvkCanvasModel& Canvas, const std::vector<std::string>& Lines, int Kind,
                              float LinePitch) {
  const TFPoint Size = MeasureTextBlock(Lines, BlockKindStyle(Canvas, Kind), LinePitch);
  Width = Size.X;
  Height = Size.Y;
}

void TTextBlock::EraseFrame(TMvkCanvasModel& Canvas) {
  if (!FrameShown) return;
  // Drawing the same box a second time removes it, so Frame must still hold the corners it was
  // last drawn with. FrameShown guards against a call that would draw a box instead of removing
  // one.
  Canvas.DrawLineBox(Frame, pmNotXor);
  FrameShown = false;
}

TFPoint TTextBlock::BasePoint(TMvkCanvasModel& Canvas, TFPoint P, int Anchor, bool NoDraw) {
  const TFPoint Corner = TextBlockCorner(P, Anchor, Width, Height);
  // The old frame has to go before Frame changes. With NoDraw the corners change but the screen
  // does not, so a caller must take a shown frame off beforehand, as PlaceLines and PasteTable do.
  if (!NoDraw) EraseFrame(Canvas);
  Frame.Pos = TFPoint{Corner.X, Corner.Y + Height};
  Frame.EndPos = TFPoint{Corner.X + Width, Corner.Y};
  if (!NoDraw) {
    Canvas.DrawLineBox(Frame, pmNotXor);
    FrameShown = true;
  }
  return Corner;
}

int TTextBlock::PlaceLines(TMvkCanvasModel& Canvas, TFPoint P, int Anchor, const std::vector<std::string>& Lines,
                           float LinePitch, int Alignment, const TTextBlockStyle& Style, bool KeepOld,
                           int& Removed) {
  EraseFrame(Canvas);
  Removed = 0;
  TMvkList* Texts = Canvas.DocLists[lkTexts];
  if (!KeepOld && Texts != nullptr) {
    int i = 0;
    // The index stays put after a deletion, because the next text moves into the freed place; it
    // advances past unselected texts and past a text that is still there after logging.
    while (i < Texts->Count()) {
      TMvkData* Data = Texts->Item(i);
      if (Data->State != stSelected) {
        ++i;
        continue;
      }
      // Kept selected: taking the block back returns them as they were.
      Canvas.DrawData(*Data, dmErase);
      Canvas.LogChange(Data, ckDeleted, lkTexts);
      ++Removed;
      if (i < Texts->Count() && Texts->Item(i) == Data) ++i;  // not taken out: never loop on it
    }
  }
  // The alignments 1 to 3 are also the numbers of the bottom-left, bottom-centre and bottom-right
  // anchors, so a valid one is used unchanged.
  const int TextAnchor = Alignment >= kBlockAnchorBottomLeft && Alignment <= kBlockAnchorBottomRight
                             ? Alignment
                             : kBlockAnchorBottomLeft;
  // The same height plus gap as in MeasureTextBlock: the last step up, (n - 1) * pitch, plus one
  // text height is exactly the block's height.
  const float Pitch = static_cast<float>(BlockKindStyle(Canvas, Style.Kind).Height / 10.0L) + LinePitch;
  const TFPoint Corner = BasePoint(Canvas, P, Anchor, true);
  float X = Corner.X;
  if (TextAnchor == kBlockAnchorBottomCentre) X += Width / 2;
  if (TextAnchor == kBlockAnchorBottomRight) X += Width;
  int Made = 0;
  const int Count = static_cast<int>(Lines.size());
  for (int j = 0; j < Count; ++j) {
    // Counts from the end: with three lines, j = 0 places Lines[2] at the corner and j = 2 places
    // Lines[0] at the top.
    const std::string& Line = Lines[static_cast<std::size_t>(Count - 1 - j)];
    if (Line.empty()) continue;
    const TFPoint At{X, Corner.Y + static_cast<float>(j) * Pitch};
    if (CommitBlockText(Canvas, At, Line, Style.Kind, Style.VerticalAdd, TextAnchor, Style.AnchorOffset)) ++Made;
  }
  return Made;
}

bool TTextBlock::MeasureTable(const TMvkCanvasModel& Canvas, const TGridTable& Grid, int Kind) {
  // Cleared first, so that after a failed measurement PasteTable finds scales of 0 and does
  // nothing.
  Width = Height = TableScaleX = TableScaleY = 0;
  if (!Grid.Valid() || Grid.BlankWidth <= 0 || Grid.BlankHeight <= 0) return false;
  const int C = Grid.Cols - 1;
  const int R = Grid.Rows - 1;
  // The last cell's right and bottom edges, measured from the origin, are the pixel size of the
  // whole table.
  const TTableCellRect& Corner = Grid.At(C, R).Rect;
  if (Corner.Right <= 0 || Corner.Bottom <= 0) return false;
  const TCharSet& Style = BlockKindStyle(Canvas, Kind);
  // Half the character width and half the spacing, in mm: one blank of the grid's font counts as
  // half a character.
  const Extended W = Style.Width / 20.0L;
  const Extended S = Style.Spacing / 20.0L;
  const Extended N = std::round(static_cast<Extended>(Corner.Right) / Grid.BlankWidth);
  const Extended M = std::round(static_cast<Extended>(Corner.Bottom) / Grid.BlankHeight);
  // The width is N half characters with the gaps between them, plus one half character for each
  // column after the first. With width 30, spacing 10, height 30, four columns, a grid of 200 by
  // 64 pixels and blanks of 8 by 16, N is 25 and M is 4, giving 37.5 + 12 + 4.5 = 54 mm by 12 mm.
  Width = static_cast<float>(N * W + (N - 1) * S + C * W);
  Height = static_cast<float>(M * (Style.Height / 10.0L));
  if (!(Width > 0) || !(Height > 0)) {
    Width = Height = 0;
    return false;
  }
  // In that example a pixel becomes 0.27 mm across and 0.1875 mm down.
  TableScaleX = Width / static_cast<float>(Corner.Right);
  TableScaleY = Height / static_cast<float>(Corner.Bottom);
  return true;
}

TTablePasteCounts TTextBlock::PasteTable(TMvkCanvasModel& Canvas, TFPoint P, int Anchor, const TGridTable& Grid,
                                         const TTextBlockStyle& Style) {
  TTablePasteCounts Counts;
  if (!Grid.Valid() || !(TableScaleX > 0) || !(TableScaleY > 0)) return Counts;
  // First row and column to paste; 1 leaves out the fixed ones, which lie before the origin.
  const int F = Grid.IncludeFixed ? 0 : 1;
  EraseFrame(Canvas);
  const TFPoint Corner = BasePoint(Canvas, P, Anchor, true);
  const float L = Corner.X;
  const float B = Corner.Y;
  const float T = Corner.Y + Height;
  const float Rt = Corner.X + Width;
  TFPoint Size;
  Canvas.RectangleTool(TFPoint{L, T}, TFPoint{Rt, B}, Size, dmCommit, false, 0, 0, 0);
  Counts.Lines += 4;

  // Pixel rows run down from the top edge, so they are subtracted from T: a row ending at pixel 16
  // with a scale of 0.1875 gets its rule 3 mm below the top.
  auto RowY = [&](int Row) { return T - static_cast<float>(Grid.At(0, Row).Rect.Bottom) * TableScaleY; };
  auto ColumnX = [&](int Col) { return L + static_cast<float>(Grid.At(Col, 0).Rect.Right) * TableScaleX; };
  auto Rule = [&](TFPoint A, TFPoint E) {
    Canvas.LineTool(A, E, 0, dmCommit);
    ++Counts.Lines;
  };
  // Stops at the second last row, because the bottom of the last one is already the frame's lower
  // side.
  for (int i = F; i <= Grid.Rows - 2; ++i) Rule(TFPoint{L, RowY(i)}, TFPoint{Rt, RowY(i)});
  float Y1 = T;
  float Y2 = B;
  if (Grid.Tag == TGridTable::LotAreaTableTag) {
    // The body reaches from the bottom of the row above it to the bottom of its last row. The
    // first pasted column gets two extra pieces above and below, which with the body piece from
    // the next loop rule it over the full height.
    Y1 = RowY(Grid.BodyFirstRow - 1);
    Y2 = RowY(Grid.BodyLastRow);
    const float X = ColumnX(F);
    Rule(TFPoint{X, T}, TFPoint{X, Y1});
    Rule(TFPoint{X, Y2}, TFPoint{X, B});
  }
  for (int j = F; j <= Grid.Cols - 2; ++j) Rule(TFPoint{ColumnX(j), Y1}, TFPoint{ColumnX(j), Y2});

  const auto& O = Style.AnchorOffsets;
  for (int Row = F; Row < Grid.Rows; ++Row) {
    for (int Col = F; Col < Grid.Cols; ++Col) {
      const TTableCell& Cell = Grid.At(Col, Row);
      if (Cell.Text.empty()) continue;
      const TTableCellRect& R = Cell.Rect;
      // Half the cell's height below its top edge: a cell from pixel 16 to 32 is centred on 24,
      // which is 4.5 mm below T at a scale of 0.1875.
      const float Y = T - (static_cast<float>(R.Top) + static_cast<float>(R.Bottom - R.Top) / 2) * TableScaleY;
      float X = 0;
      int TextAnchor = 0;
      std::array<int, 2> Offset{};
      if (Cell.Alignment == kCellRight) {
        X = L + static_cast<float>(R.Right) * TableScaleX;
        TextAnchor = kBlockAnchorMiddleRight;
        // O[0] to O[2] are the X offsets for left, centre and right; the Y offset is O[4], the
        // middle row, in all three cases because the text is centred vertically.
        Offset = {O[2], O[4]};
      } else if (Cell.Alignment == kCellCentre) {
        X = L + (static_cast<float>(R.Left) + static_cast<float>(R.Right - R.Left) / 2) * TableScaleX;
        TextAnchor = kBlockAnchorCentre;
        Offset = {O[1], O[4]};
      } else {
        X = L + static_cast<float>(R.Left) * TableScaleX;
        TextAnchor = kBlockAnchorMiddleLeft;
        Offset = {O[0], O[4]};
      }
      if (CommitBlockText(Canvas, TFPoint{X, Y}, Cell.Text, Style.Kind, 0, TextAnchor, Offset)) ++Counts.Texts;
    }
  }
  return Counts;
}

bool StartTablePaste(TMenuPanel& MenuP, TCommandState& S, TTextBlock& Block, const TMvkCanvasModel& Canvas,
                     const TGridTable& Grid, int Kind, int Anchor, int32_t Interrupt, int32_t Level) {
  // Must come before CmdMode changes, since the interrupt saves the mode of the running command.
  if (Interrupt != -1) StartInterrupt(MenuP, S, Interrupt);
  const bool Measured = Block.MeasureTable(Canvas, Grid, Kind);
  // The mode is entered even when measuring failed; the caller learns of it from the result, and
  // PasteTable then makes nothing.
  S.CmdMode = TablePasteMode;
  MenuP.SetMenu({QString(), QString(), QStringLiteral("基点変更")}, true,
                QStringLiteral("◆表張付位置ﾏｳｽ指示◆水平(L,R)"), {0, 0, 0}, Level);
  MenuP.DrawBasePointMark(Anchor, true);
  S.RubberMode = 1;
  return Measured;
}

TFPoint JustifyTextBand(TMvkCanvasModel& Canvas, TMvkText* Text, TFPoint Start, TFPoint RememberedEnd,
                        const TJustifyFrame& J, TFPoint P, bool NoMove, TPenMode PenMode) {
  TFPoint E = P;
  ProjectByAngle(Start, E, J.Angle);
  // A mouse point that projects onto Start or to no finite point gives no direction, so the
  // remembered end stands in.
  if (!std::isfinite(E.X) || !std::isfinite(E.Y) || E == Start) E = RememberedEnd;
  if (FPointDistance(Start, E) < J.Length) {
    // The remembered end can coincide with Start too; the direction then has to come from J.Angle.
    // Otherwise a short end is pushed out on its own side: 5 mm left of Start with a length of 20
    // becomes 20 mm left.
    if (E == Start) {
      PolarOffset(Start, E, J.Length, HalfPi - J.Angle);
    } else {
      PointTowards(Start, E, J.Length);
    }
  }
  const TFPoint Up{static_cast<float>(J.Height * std::cos(J.Normal)),
                   static_cast<float>(J.Height * std::sin(J.Normal))};
  // Starts and finishes at E, so that the open polyline closes into a box.
  const std::array<QPoint, 5> Frame{Canvas.WorldToScreen(E), Canvas.WorldToScreen(Start),
                                    Canvas.WorldToScreen(TFPoint{Start.X + Up.X, Start.Y + Up.Y}),
                                    Canvas.WorldToScreen(TFPoint{E.X + Up.X, E.Y + Up.Y}), Canvas.WorldToScreen(E)};
  Canvas.Canvas.Pen.Color = TMvkCanvasModel::ToolTeal;
  Canvas.Canvas.Pen.Style = psSolid;
  Canvas.Canvas.Pen.Mode = PenMode;
  Canvas.Canvas.Pen.Width = 1;
  Canvas.Canvas.Polyline(Frame);
  if (!NoMove && Text != nullptr) {
    // Erased while it still has its old end point, as erasing after SetEndPos would draw over the
    // wrong place.
    Canvas.DrawData(*Text, dmErase);
    Text->SetEndPos(E);
    Canvas.DrawData(*Text, dmNormal);
  }
  return E;
}
