/*
 * Turns one print job into drawing calls on a canvas. DirectPrint opens the target's page, builds
 * a renderer on its canvas and lets PrintPage run the stages. Preparation comes first: dash
 * thresholds, copies turned for the page, and the print window whose lower left corner is the
 * origin for PrinterX and PrinterY. Line work and texts then walk groups and layers bucket by
 * bucket and hand each entity to the method for its kind. The stages share the canvas's pen and
 * brush, and later ones draw over earlier ones.
 */
#include "printing/PrintRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/MvkArc.h"
#include "core/MvkCanvasBase.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkNumbers.h"
#include "core/MvkSize.h"

namespace {

constexpr long double kDeviceLimit = TPrintRenderer::DeviceLimit;

// Pitch v (0.1 mm) in device pixels, halves to even.
int PitchPixels(int16_t V, double PixelsPerMm) {
  // With 10 pixels per mm a pitch of 25 gives 25 pixels; with 5 pixels per mm a pitch of 5 gives
  // 2.5, which goes to the even 2.
  const double P = std::nearbyint(V / 10.0 * PixelsPerMm);
  return static_cast<int>(std::clamp<double>(P, -static_cast<double>(kDeviceLimit), static_cast<double>(kDeviceLimit)));
}

// Offsets of each line type's thresholds in the table of 26.
constexpr std::array<int, 9> kThresholdStart{0, 0, 0, 2, 4, 6, 10, 14, 20};
// Start plus count of one type is the start of the next, and type 8 ends at 20 + 6 = 26, the size
// of DashThresholds. Changing a count means moving the later starts and resizing that array.
constexpr std::array<int, 9> kThresholdCount{0, 0, 2, 2, 2, 4, 4, 6, 6};

}  // namespace

int TPrintRenderer::SaturatedRound(long double V) {
  // The cast below is undefined for values outside int, so infinities go to the limit of their
  // sign; a NaN compares false and becomes +DeviceLimit.
  if (!std::isfinite(V)) return V < 0 ? -DeviceLimit : DeviceLimit;
  return static_cast<int>(std::clamp<long double>(std::round(V), -DeviceLimit, DeviceLimit));
}

// A quarter turn makes the drawing's Y the page's X: with a short side of 297, (10, 20) becomes
// (20, 287). A rotation other than 0 or 90 is handled as 180.
TFPoint RotatedForPrint(TFPoint P, int Rotation, int PaperLength) {
  const float L = static_cast<float>(PaperLength);
  const float S = static_cast<float>(PaperShortSide(PaperLength));
  if (Rotation == 0) return P;
  if (Rotation == 90) return TFPoint{P.Y, S - P.X};
  return TFPoint{L - P.X, S - P.Y};
}

TPrintRenderer::TPrintRenderer(const TPrintJob& Job, mvk::TCanvas& Canvas, int PageWidth)
    : Job(Job), Canvas(Canvas), PageWidth(PageWidth) {
  for (uint8_t k = 0; k < Copies.size(); ++k) Copies[k] = std::make_unique<TMvkList>(k);
}

TPrintRenderer::~TPrintRenderer() = default;

void TPrintRenderer::Gauge(int Position) const {
  if (Job.OnGauge) Job.OnGauge(Position);
}

bool TPrintRenderer::Shown(int Group, int Layer) const {
  return Job.GroupShown[Group] && Job.LayerVisible[Group][Layer];
}

// Stores running sums, so that a single pixel counter can be compared with them. Pitches 30, 10, 5
// at 10 pixels per mm give a four-part type the thresholds 30, 40, 45, 55. Zoom is left out, which
// keeps dashes the same length on paper at any print scale.
void TPrintRenderer::SetupThresholds() {
  const PrintSetting& S = Job.Setting;
  const double K = Job.PixelsPerMmX;
  auto Fill = [&](int LineType, std::span<const int16_t> Pitches) {
    int* T = &DashThresholds[kThresholdStart[LineType]];
    const int N = kThresholdCount[LineType];
    int Sum = 0;
    for (int i = 0; i < N; ++i) {
      // dash, gap, then dot, gap, dot, gap ... (a pair repeats dash and gap)
      const int16_t V = Pitches.size() == 2 ? Pitches[i % 2] : (i == 0 ? Pitches[0] : i % 2 ? Pitches[1] : Pitches[2]);
      Sum += PitchPixels(V, K);
      T[i] = Sum;
    }
  };
  Fill(2, S.DotPich);
  Fill(3, S.DashPich);
  Fill(4, S.DashPich2);
  Fill(5, S.DashDotPich);
  Fill(6, S.DashDotPich2);
  Fill(7, S.DashDotDotPich);
  Fill(8, S.DashDotDotPich2);
}

std::span<const int> TPrintRenderer::Thresholds(int LineType) const {
  if (LineType < 2 || LineType > 8) return {};
  return std::span<const int>(&DashThresholds[kThresholdStart[LineType]], kThresholdCount[LineType]);
}

// Must run before anything is mapped or tested against the window. The limits are in turned page
// coordinates, so at 90 degrees the frames' Y values supply MinX and MaxX. Subtracting OffsetY
// from MinY moves the print up the page by the top margin.
void TPrintRenderer::SetupWindow() {
  const TPrintJob::TFrame& A = Job.AreaFrame;
  const TPrintJob::TFrame& P = Job.PaperFrame;
  const float L = static_cast<float>(Job.PaperLength);
  const float S = static_cast<float>(PaperShortSide(Job.PaperLength));
  const float Ax1 = A.TopLeft.X, Ay2 = A.BottomRight.Y, Ax2 = A.BottomRight.X;
  const float Px1 = P.TopLeft.X, Py1 = P.TopLeft.Y, Px2 = P.BottomRight.X, Py2 = P.BottomRight.Y;
  if (Job.Rotation == 0) {
    MinX = Ax1, MaxX = Px2, MaxY = Py1, MinY = Py2 - Job.OffsetY;
  } else if (Job.Rotation == 90) {
    MinX = Ay2, MaxX = Py1, MaxY = S - Px1 - Job.OffsetY, MinY = S - Px2 - Job.OffsetY;
  } else {
    MinX = L - Ax2, MaxX = L - Px1, MaxY = S - Py2, MinY = S - Py1 - Job.OffsetY;
  }
  // The first corner is repeated at the end so that edge e runs from point e to point e + 1 for e
  // = 0..3.
  ClipPolygon = {TFPoint{MinX, MaxY}, TFPoint{MinX, MinY}, TFPoint{MaxX, MinY}, TFPoint{MaxX, MaxY},
                 TFPoint{MinX, MaxY}};
  Zoom = Job.Scale / 100.0L;
}

// Shifting first and then turning clockwise about the origin gives the same place as
// RotatedForPrint: at 90 degrees (X, Y) goes to (X - S, Y) and then to (Y, S - X). The drawing's
// own entities stay unturned.
void TPrintRenderer::PrepareCopies() {
  const float L = static_cast<float>(Job.PaperLength);
  const float S = static_cast<float>(PaperShortSide(Job.PaperLength));
  const TFPoint Offset = Job.Rotation == 0    ? TFPoint{0.0f, 0.0f}
                         : Job.Rotation == 90 ? TFPoint{-S, 0.0f}
                                              : TFPoint{-L, -S};
  for (int Kind = 1; Kind <= 8; ++Kind) {
    const TMvkList* Source = Job.Lists[Kind];
    TMvkList& Copy = *Copies[Kind];
    if (!Source) continue;
    for (int i = 0; i < Source->Count(); ++i) {
      const TMvkData* D = Source->Item(i);
      if (D) Copy.CopyOffset(D->LayerGroup, D->Layer, true, D->State, Offset, *D);
    }
    if (Job.Rotation == 0) continue;
    const long double Angle = -Job.Rotation * TwoPi / 360.0L;
    for (int g = 0; g < 16; ++g) Copy.RotateLayer(g, Angle);
  }
}

int TPrintRenderer::PrinterX(float X) const {
  // Widened before the subtraction, so that the difference of two floats is not rounded to float
  // again.
  return SaturatedRound((static_cast<long double>(X) - MinX) * Job.PixelsPerMmX * Zoom);
}

int TPrintRenderer::PrinterY(float Y) const {
  // Drawing Y grows upwards and device Y downwards. With MinY 0, 10 pixels per mm, zoom 1 and a
  // page height of 2970, Y = 100 lands on 1970.
  return Job.PageHeight - SaturatedRound((static_cast<long double>(Y) - MinY) * Job.PixelsPerMmY * Zoom);
}

Extended TPrintRenderer::PrinterXWide(float X) const {
  return std::round((static_cast<long double>(X) - MinX) * Job.PixelsPerMmX * Zoom);
}

Extended TPrintRenderer::PrinterYWide(float Y) const {
  return Job.PageHeight - std::round((static_cast<long double>(Y) - MinY) * Job.PixelsPerMmY * Zoom);
}

QPoint TPrintRenderer::PrinterPoint(TFPoint P) const { return QPoint(PrinterX(P.X), PrinterY(P.Y)); }

// Rejects an entity when both its points lie beyond the same edge. A segment passing outside a
// corner can still be accepted, so this is a quick filter and not a clip.
bool TPrintRenderer::IsInPrintWindow(const TMvkData& Data) const {
  TFPoint P = Data.GetPos();
  TFPoint Q = P;
  Data.GetEndPos(Q);
  if (P.X < MinX && Q.X < MinX) return false;
  if (P.Y < MinY && Q.Y < MinY) return false;
  if (P.X > MaxX && Q.X > MaxX) return false;
  if (P.Y > MaxY && Q.Y > MaxY) return false;
  // A damaged coordinate (not a number) compares false everywhere above.
  return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(Q.X) && std::isfinite(Q.Y);
}

TColor TPrintRenderer::PrintColor(int Color, int Group) const {
  if (Color < 1 || Color > 6) return clBlack;
  // Six colours per group in one flat table: colour 3 of group 2 is entry 2 * 6 + 3 - 1 = 14.
  return Job.Setting.LColor[static_cast<std::size_t>(std::clamp(Group, 0, 15) * 6 + Color - 1)];
}

int TPrintRenderer::PrintLineWidth(int Color) const {
  const auto& W = Job.Setting.LineW;
  if (Color >= 1 && Color <= 7) return W[static_cast<std::size_t>(Color - 1)];
  return Color >= 8 && Color <= 10 ? W[6] : W[0];
}

// The thinnest line is one device pixel.
int TPrintRenderer::PrintPenWidth(int Color) const {
  // Zoom does not enter here, so a pen keeps its paper width when the print scale changes.
  const double Pixels = PrintWidthMm(PrintLineWidth(Color)) * Job.PixelsPerMmX;
  return std::max(1, static_cast<int>(std::lround(Pixels)));
}

int TPrintRenderer::PrintDotSize(int Color) const {
  const auto& D = Job.Setting.DotS;
  if (Color >= 1 && Color <= 7) return D[static_cast<std::size_t>(Color - 1)];
  return Color >= 8 && Color <= 10 ? D[6] : D[0];
}

void TPrintRenderer::SetPrintPenColor(int Color, int Group) { Canvas.Pen.Color = PrintColor(Color, Group); }

void TPrintRenderer::SetPrintPenWidth(int Color, TPenStyle Style) {
  Canvas.Pen.Width = PrintPenWidth(Color);
  Canvas.Pen.Style = Style;
}

// ---- the page ----

void TPrintRenderer::PrintPage() {
  SetupThresholds();
  PrepareCopies();
  Gauge(0);
  for (int k = 1; k <= 11; ++k) PrintTextKinds[k] = Job.TextKinds[k];
  SetupWindow();
  Canvas.Pen.Mode = pmCopy;
  // Pictures and OLE objects are read from the job's own lists, which are not turned, so a rotated
  // page leaves them out.
  if (Job.Rotation == 0) PrintPictures();
  Gauge(10);
  if (Job.Rotation == 0) PrintObjects();
  Gauge(20);
  if (Job.PrintPaints) PrintPaints();
  Gauge(30);
  // Sizes and alignment are needed before the line work, because dimensions print their labels
  // during that stage.
  for (int k = 1; k <= 11; ++k) SetPrintTextKindSizes(k);
  Canvas.TextAlignH = TTextHAlign::Left;
  Canvas.TextAlignV = TTextVAlign::Bottom;
  PrintLineWork();
  PrintTexts();
  // Survey points and parcels are printed from the drawing itself, not from
  // turned copies: only on an unturned page.
  if (Job.Rotation == 0) {
    PrintSurveyPoints();
    PrintParcels();
  }
  Gauge(TPrintJob::GaugeMax);
  for (auto& Copy : Copies) Copy->FreeAll();
}

void TPrintRenderer::PrintLineWork() {
  int Position = 30;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (!Shown(g, l)) continue;
      Canvas.Brush.Style = bsClear;
      for (int Kind : {lkLines, lkCurves, lkArcs, lkSizes, lkDots}) {
        PrintBucket(Kind, g, l);
        // Four of the five kinds advance the gauge. With all 256 buckets shown it ends at 30 + 4 *
        // 256 = 1054, where PrintTexts starts; hidden buckets add nothing.
        if (Kind != lkSizes) Gauge(++Position);
      }
    }
  }
}

void TPrintRenderer::PrintTexts() {
  Canvas.Brush.Style = bsClear;
  int Position = 30 + 4 * 256;
  for (int g = 0; g < 16; ++g) {
    for (int l = 0; l < 16; ++l) {
      if (!Shown(g, l)) continue;
      PrintBucket(lkTexts, g, l);
      // From 1054 the maximum of 1074 is reached after 20 shown buckets, and the gauge then stays
      // there.
      Gauge(std::min(++Position, TPrintJob::GaugeMax));
    }
  }
}

void TPrintRenderer::PrintBucket(int Kind, int Group, int Layer) {
  const TMvkList& List = *Copies[Kind];
  const int Start = List.LayerStart(Group, Layer);
  for (int i = Start + List.LayerCount(Group, Layer) - 1; i >= Start; --i) {
    const TMvkData* D = List.Item(i);
    if (!D || D->LineType == 9 || D->State == stDeleted) continue;
    PrintEntity(Kind, *D);
  }
}

// The casts are unchecked and rely on each list holding the class of its kind. Dots stay in the
// base type, since PrintPoint itself tells arrows from dots.
void TPrintRenderer::PrintEntity(int Kind, const TMvkData& D) {
  switch (Kind) {
    case lkDots: PrintPoint(D); break;
    case lkLines: PrintLine(static_cast<const TMvkLine&>(D)); break;
    case lkCurves: PrintCurve(static_cast<const TMvkCurve&>(D)); break;
    case lkArcs: PrintArc(static_cast<const TMvkArc&>(D)); break;
    case lkTexts: PrintText(static_cast<const TMvkText&>(D)); break;
    case lkSizes: PrintDimension(static_cast<const TMvkSize&>(D)); break;
    default: break;
  }
}

// The renderer keeps references to the job and the canvas, so it lives just between BeginPage and
// EndPage. A page that cannot be opened is not drawn at all.
bool DirectPrint(TPrintTarget& Target, const TPrintJob& Job) {
  if (!Target.BeginPage(Job.Title)) return false;
  TPrintRenderer Renderer(Job, Target.PageCanvas(), Target.Metrics().PageWidth);
  Renderer.PrintPage();
  return Target.EndPage();
}
