#pragma once
// The entity renderers of the canvas and its text kinds: one entity of any
// class drawn in its display state and colour, in a drawing mode.
//
// Modes: 1 XOR preview (pen mode pmNotXor: drawn twice, the screen is as it
// was), 4 erase (everything in the background colour Colors[0], so erasing
// after drawing gives the background back), 5 placeholder (pictures and OLE
// objects as grey frames), anything else normal drawing in copy mode.
// States: 1, 6, 7, 8 red (a selected text or point is teal in XOR), 5 grey
// (Colors[8]), 4 never drawn, others in Colors by colour number. An XOR
// preview of a selected entity keeps the pen colour its caller chose, and
// DrawData hands that colour back afterwards, so a preview of several
// entities drawn again from the same colour takes itself back exactly.
//
// Renderers never change the drawing: an entity that cannot be drawn (a
// coordinate beyond any pixel, a paint outline too long to fill) is drawn as
// far as it can be, or skipped, and stays as it is; painting never shows a
// message or opens a dialog. Labels drawn in another text kind than their
// own (survey and parcel labels) are drawn through a styled copy.
//
// The renderers are split by what they draw: MvkCanvasRender.cpp (dispatch,
// colours, points, text kinds), MvkCanvasRenderText.cpp,
// MvkCanvasRenderPaint.cpp, MvkCanvasRenderFramed.cpp (pictures, OLE
// objects), MvkCanvasRenderDimension.cpp, MvkCanvasRenderSurvey.cpp (survey
// points, parcels).

#include <QDateTime>
#include <QPoint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/MvkCanvasBase.h"
#include "core/MvkImage.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkPixelClip.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"

// Drawing modes.
enum : int {
  dmNormal = 0,
  dmXorPreview = 1,
  dmCommit = 3,
  dmErase = 4,
  dmPlaceholder = 5,
};

struct TTextGlyph;
struct TTextLine;

class TMvkCanvasRender : public TMvkCanvasBase {
 public:
  // Boundary points beyond which a paint or a parcel is too large for
  // PaintScreenPoints and ParcelScreenPoints.
  static constexpr int MaxOutlinePoints = 10000;
  // Text kind filled from a kind-0 text just before it is drawn.
  static constexpr int OwnStyleKind = 12;
  // Characters of this many widget pixels or fewer are drawn as their
  // text's box.
  static constexpr int SmallestTextPixels = 4;

  TMvkCanvasRender();
  ~TMvkCanvasRender() override;

  // The time that date and time fields of texts show (tests fix it).
  std::function<QDateTime()> TextClock;

  // ---- dispatch ----
  void DrawData(TMvkData& Data, int Mode) override;
  // The base's paint, with the canvas keeping the plain lines to draw them
  // band by band (mvk::TCanvas::DeferLines); all are on the screen image
  // when it returns.
  void Paint() override;

  // ---- the class renderers ----
  void DrawDot(TMvkDot& Data, int Mode);
  // The caller sets the font and pen colour (Canvas.Font.Color, Canvas.Pen).
  void DrawTextItem(TMvkText& Text);
  // Makes the run and the records that DrawTextItem will keep for TEXT in
  // a paint, drawing nothing: their pixels can be drawn ahead.
  void PrepareTextItem(TMvkText& Text);
  void DrawDimension(TMvkSize& Dim, int Mode);
  void DrawPaint(TMvkPaint& Paint, int Mode);
  // The paint's outline in pixels, at most Max points; a result of Max
  // means the outline has more.
  int PaintScreenPoints(const TMvkPaint& Paint, std::vector<QPoint>& Points, int Max) const;
  // False only when a normal-mode call had to draw the frame because the
  // view magnifies the picture beyond the pixels a frame can be placed at.
  bool DrawImage(TMvkImage& Image, int Mode);
  bool DrawOleObject(TMvkObj& Obj, int Mode, bool Live);
  void DrawSurveyPoint(TMvkServey& Point, int Mode);
  void DrawSurveyPoints();
  // False when the parcel names a survey point that does not exist or has
  // too many points.
  bool DrawParcel(TMvkKakuti& Parcel, bool Outline, int Mode);
  bool DrawParcelPolygon(TMvkKakuti& Parcel, TBrushStyle BrushStyle);
  // The parcel's outline in pixels (at most Max points); -1 when a number
  // names no survey point.
  int ParcelScreenPoints(const TMvkKakuti& Parcel, std::vector<QPoint>& Points, int Max) const;
  // The parcel's outline as its fill and outline draw it: cut to the
  // screen's surroundings where it reaches far beyond them; -1 when a
  // number names no survey point, MaxOutlinePoints when it has too many.
  int ParcelFillPoints(const TMvkKakuti& Parcel, std::vector<QPoint>& Points) const;

  // ---- marks ----
  // The open circle of an auxiliary point, in Colors[7] (background in Mode 4).
  void DrawAuxMark(QPoint Pixel, int Mode);
  // A filled circle of Radius pixels without outline.
  void DrawDotMark(QPoint Pixel, int Radius, TColor Fill);

  // ---- where an entity draws ----
  // The pixels DrawData may set drawing Data in the present view, in any
  // state and mode: its extent widened by pens, marks and the characters
  // standing on a baseline, cut to the control (empty where it draws
  // nothing on it); the whole control for what cannot be bounded so (a
  // survey point with its labels, an entity without an extent).
  QRect ScreenBoxOf(const TMvkData& Data) const;
  // The same as boxes that hold less besides: a line, and each segment of a
  // polyline, in pieces along it. Nothing where it draws nothing.
  void ScreenBoxesOf(const TMvkData& Data, std::vector<QRect>& Boxes) const;

  // ---- text kinds ----
  bool UpdateCharSet(int Kind);
  void UpdateCharSets() override;
  void CountCharSetUse();

 protected:
  // Screen colour of a colour number; numbers beyond the table read as 7.
  TColor ScreenColor(int ColorNo) const;
  // Pen colour and width of a non-text entity by state, mode and print mode.
  void SetEntityPen(const TMvkData& Data, int Mode);
  // Font and pen colour of a text.
  void SetTextColor(const TMvkText& Text, int Mode);
  // The text kind a text is drawn in (entry 12 filled for kind 0).
  int PrepareTextKind(const TMvkText& Text);
  // Draws a line whose ends lie beyond any pixel coordinate by its part
  // inside the view, or nothing; the line itself is never touched.
  void DrawLineSafely(TMvkLine& Line);
  // The common line of a paint (exactly of class TMvkLine, not dragged, a
  // platform line type, both ends mapping clearly to pixels inside the
  // control) drawn as DrawLineSafely draws it, or culled as it culls it,
  // with every check made once; false, with nothing done, for any other
  // line.
  bool DrawPlainLine(const TMvkLine& Line);
  void DrawArcSafely(TMvkArc& Arc);
  // Draws a label in text kind Kind with background fill Fill, through a
  // copy when that changes the label.
  void DrawLabelAs(TMvkText& Label, int Kind, uint8_t Fill, int Mode);
  // Pixels a pen reaches past its line (ScreenBoxOf's widening of a line).
  int PenReach() const;
  // Pixels the characters of a text reach past its extent, for characters
  // of CELL mm, the larger of their height and width (ScreenBoxOf's
  // widening of a text, without the pen).
  int CellReach(Extended Cell) const;

 private:
  void DrawTextBox(const TMvkText& Text, const TCharSet& Kind, bool Outline);
  // ScreenBoxOf's parts: the characters of a text past its baseline, and
  // the box of an extent (of Data, or R in world coordinates) widened by
  // Reach pixels.
  int TextReach(const TMvkText& Text) const;
  QRect ScreenBoxOfExtent(const TMvkData& Data, int Reach) const;
  QRect ScreenBoxOfRect(const TFRect& R, int Reach) const;
  void LineBoxes(TFPoint P1, TFPoint P2, int Reach, std::vector<QRect>& Boxes) const;
  // Where a text with baseline P1-P2 in Kind stands in pixels, worked out
  // in extended precision before anything of it becomes an int: wholly off
  // the screen (never laid out), near enough to lay out, or with cells too
  // far out for the layout's pixel arithmetic.
  enum class TTextReach { OffScreen, Near, TooFar };
  TTextReach PixelReachOf(TFPoint P1, TFPoint P2, const TCharSet& Kind) const;
  // The own-style kind's pixels last worked out, and what from.
  struct TOwnStylePixels {
    int16_t Height = 0, Width = 0, Spacing = 0;
    Extended Scale = 0, DispK = 0;
    bool Set = false;
    int32_t PixelHeight = 0, PixelHalfWidth = 0;
    float PixelSpacing = 0.0f;
    bool Drawable = false;
  };
  TOwnStylePixels OwnPixels;
  struct TKindFont {
    std::string FontName;
    int32_t PixelHeight = 0;
    int32_t PixelHalfWidth = 0;
    float Angle = 0.0f;
    uint8_t Flags = 0;
    bool Vertical = false;
    mvk::TFont Font;
    // Tells this font apart from every other made by any renderer (the
    // key of the canvas's runs of texts).
    uint64_t Serial = 0;
  };
  // TextKindFont, remembered for the few kinds, angles and styles a drawing
  // uses: building the font (its face name, its escapement in extended
  // precision) costs more than drawing a small text.
  const TKindFont& KindFont(const TCharSet& Kind, float Angle, uint8_t Flags, bool Vertical);
  std::vector<TKindFont> KindFonts;
  std::size_t NextKindFont = 0;
  // Keeps the text's characters as the canvas's run made for it earlier
  // (laying them out only the first time); false where the canvas keeps no
  // run for them, GLYPHS then holding them laid out.
  bool DrawTextRun(const TMvkText& Text, const TKindFont& Kind, const TTextLine& Line,
                   const mvk::TFont& Font, std::vector<TTextGlyph>& Glyphs);
  // The canvas's run for the text, found or made; null as DrawTextRun's false.
  const mvk::TTextRun* TextRunOf(const TMvkText& Text, const TKindFont& Kind, const TTextLine& Line,
                                 const mvk::TFont& Font, std::vector<TTextGlyph>& Glyphs);
  // DrawTextItem, or only PrepareTextItem's part of it (PREPARE).
  void TextItem(TMvkText& Text, bool Prepare);
  void DrawFramePlaceholder(const QRect& R, TColor Color, bool Cross);
  // The frame on the screen; null when it lies off the screen. A frame
  // reaching beyond SafePixelReach is cut to the screen's surroundings
  // (CUT set), where its diagonals would no longer be its own.
  QRect FrameRectOf(const TMvkFramedData& Data, bool& Cut) const;
  bool FrameInView(const TMvkFramedData& Data) const;
  void DrawGrips(const TMvkFramedData& Data);
  void DrawDimensionPart(TMvkData* Part, uint8_t State, int Mode);
  void DrawSurveyMark(QPoint C, int S, uint8_t Symbol);
  void DrawSurveyLabel(TMvkServey& Point, int Index, int Drawn, QPoint C, int S, int RawS,
                       int Mode);
  int CollectPaintPoints(const TMvkPaint& Paint, std::vector<QPoint>& Points, int Max) const;
  // The closed outline through WORLD in pixels for a fill: point by point
  // as the mapping rounds them where it lies near the control, else cut to
  // the control's surroundings in extended precision (the fill within the
  // control unchanged for both fill rules). Points that are not finite in
  // pixels are left out.
  void ScreenPolygon(std::span<const TFPoint> World, std::vector<QPoint>& Pixels) const;
  // The same for an outline already in pixels.
  void CutToScreen(std::vector<QPoint>& Pixels) const;
  bool NearScreen(Extended X, Extended Y) const;
  void CutToScreen(std::vector<pixelclip::TXPoint>& Exact, std::vector<QPoint>& Pixels) const;
};
