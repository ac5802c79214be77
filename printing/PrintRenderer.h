#pragma once
// The printer renderer: one page of a drawing drawn straight onto a print
// target. It maps drawing millimetres to device pixels itself, takes pen
// widths, point sizes and colours from the print setting, and steps every
// broken line type pixel by pixel, so dashes and gaps keep their lengths in
// paper millimetres whatever the print scale and the printer driver.
//
// The entities are printed from copies that the renderer makes and frees
// itself (turned for a rotated page); the drawing and the canvas's copy
// lists (a shape or collection waiting to be placed) are left as they are.

#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/PictureStretch.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"

class TMvkArc;
class TMvkCurve;
class TMvkFramedData;
class TMvkImage;
class TMvkObj;
class TMvkPaint;
class TMvkSize;
class TMvkText;

// Prints one page; false when the target could not be opened or written.
bool DirectPrint(TPrintTarget& Target, const TPrintJob& Job);

// Where drawing point P lies on a page turned by Rotation (0, 90, 180) of a
// paper whose long side is PaperLength.
TFPoint RotatedForPrint(TFPoint P, int Rotation, int PaperLength);

class TPrintRenderer {
 public:
  TPrintRenderer(const TPrintJob& Job, mvk::TCanvas& Canvas, int PageWidth);
  ~TPrintRenderer();
  TPrintRenderer(const TPrintRenderer&) = delete;
  TPrintRenderer& operator=(const TPrintRenderer&) = delete;

  // The whole page, in the order pictures, OLE objects, paints, line work,
  // texts, survey points, parcels.
  void PrintPage();

  // ---- transform and window ----
  int PrinterX(float X) const;
  int PrinterY(float Y) const;
  // The same without the saturation, for what is cut to the page later.
  Extended PrinterXWide(float X) const;
  Extended PrinterYWide(float Y) const;
  QPoint PrinterPoint(TFPoint P) const;
  bool IsInPrintWindow(const TMvkData& Data) const;
  float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;

  // ---- pens ----
  // Print colour of colour number Color in Group: pens 1..6 from the group's
  // colours; every other colour number prints black.
  TColor PrintColor(int Color, int Group) const;
  // Pen width and point radius of colour numbers 1..7; 8..10 take the
  // seventh pen's, anything else the first pen's.
  // The print setting's width of the colour number (0.01 mm) and the pen
  // width it gives on the device (pixels).
  int PrintLineWidth(int Color) const;
  int PrintPenWidth(int Color) const;
  int PrintDotSize(int Color) const;
  void SetPrintPenColor(int Color, int Group);
  void SetPrintPenWidth(int Color, TPenStyle Style);

  // ---- entities (public for the tests) ----
  void PrintLine(const TMvkLine& Line);
  void PrintCurve(const TMvkCurve& Curve);
  void PrintArc(const TMvkArc& Arc);
  void PrintPoint(const TMvkData& Data);
  void PrintDimension(const TMvkSize& Size);
  void PrintText(const TMvkText& Text);
  void PrintPaint(const TMvkPaint& Paint);
  void PrintSurveyPoint(const TMvkServey& Point);
  void PrintPolyline(std::span<const QPoint> Points, int LineType);
  // The dash thresholds of line types 2..8 (two, four or six each).
  std::span<const int> Thresholds(int LineType) const;

  static constexpr int MaxPaintPoints = 9999;
  // Device coordinates are kept well inside int, so that sums and
  // differences of two of them cannot overflow.
  static constexpr int DeviceLimit = 1 << 29;
  // Rounds halves away from zero, saturating at DeviceLimit.
  static int SaturatedRound(long double V);
  static constexpr int CurveRunPoints = 500;

 private:
  const TPrintJob& Job;
  mvk::TCanvas& Canvas;
  long double Zoom = 1.0L;
  int PageWidth = 0;
  std::array<TFPoint, 5> ClipPolygon{};
  std::array<int, 26> DashThresholds{};
  int DashCounter = 0;
  std::array<TCharSet, 12> PrintTextKinds{};
  // The prepared copies of list kinds 1..8 (index = list kind).
  std::array<std::unique_ptr<TMvkList>, 9> Copies;

  void Gauge(int Position) const;
  void SetupThresholds();
  void SetupWindow();
  void PrepareCopies();
  void PrintPictures();
  void PrintObjects();
  void PrintPaints();
  void PrintLineWork();
  void PrintTexts();
  void PrintSurveyPoints();
  void PrintParcels();
  // A survey or parcel label in the text kind the survey display gives it.
  void PrintLabel(const TMvkText& Label, int DisplayKind);
  bool Shown(int Group, int Layer) const;
  // Walks bucket (Group, Layer) of copy list Kind from last to first.
  void PrintBucket(int Kind, int Group, int Layer);
  void PrintEntity(int Kind, const TMvkData& Data);
  void PrintPicture(const TMvkImage& Image);
  void PrintObject(const TMvkObj& Obj);
  // The device pixels a picture or OLE object covers: from the pixel of one
  // corner to that of the other, right and bottom excluded, as the screen
  // covers them; and the page's own pixels.
  TStretchRect PageRectOf(const TMvkFramedData& Data) const;
  QRect PageArea() const;

  // ---- steppers ----
  // Cuts the segment to the area a page can show (one page size beyond
  // each edge), so a damaged coordinate cannot make the stepping endless;
  // false when nothing of it is left.
  bool ClipToPageReach(QPoint& A, QPoint& B) const;
  void DashLine(QPoint P1, QPoint P2, std::span<const int> T);
  void PatternEvent(QPoint P, std::span<const int> T, bool Separate);
  bool InDrawnPart(std::span<const int> T) const;
  void StepSegment(QPoint S, QPoint T, std::span<const int> Thr);
  void DrawClippedPolyline(std::span<const QPoint> Points);

  // ---- texts ----
  void SetPrintTextKindSizes(int Index);
  void PrintTextChars(const TMvkText& Text, int Kind);
  void DrawTextBox(const TMvkText& Text, int Kind);
};
