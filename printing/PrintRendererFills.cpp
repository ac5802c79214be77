// Pictures, OLE objects, paints, survey points and parcels on the printer.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkImage.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/PictureStretch.h"
#include "core/SurveyLabels.h"
#include "printing/PrintRenderer.h"

namespace {

// 30 degrees in radians, used for the proportions of the triangle symbols.
constexpr long double Pi30 = TwoPi / 12;
// An OLE object without a readable cached content: its frame and
// diagonals, as the screen shows it.
constexpr TColor kObjectFrameLine = 0x808080;

}  // namespace

// The corners can come in either order and the Y axis is flipped, hence the minimum and maximum.
// The unsaturated mapping is used because pulling in one far corner would change the picture's
// scale. Callers test IsInPrintWindow first, which keeps coordinates that are not finite out of
// here.
TStretchRect TPrintRenderer::PageRectOf(const TMvkFramedData& Data) const {
  TFPoint End;
  Data.GetEndPos(End);
  const TFPoint Start = Data.GetPos();
  const Extended X1 = PrinterXWide(Start.X), X2 = PrinterXWide(End.X);
  const Extended Y1 = PrinterYWide(Start.Y), Y2 = PrinterYWide(End.Y);
  return TStretchRect{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

// At least one pixel each way, so the rectangle is never empty even when the page size is zero.
QRect TPrintRenderer::PageArea() const { return QRect(0, 0, std::max(PageWidth, 1), std::max(Job.PageHeight, 1)); }

void TPrintRenderer::PrintPictures() {
  const TMvkList* Images = Job.Lists[lkImages];
  if (!Images) return;
  for (int i = 0; i < Images->Count(); ++i) {
    const auto* Image = dynamic_cast<const TMvkImage*>(Images->Item(i));
    // The masks keep group and layer inside the 16 by 16 visibility tables whatever the entity
    // holds.
    if (!Image || Image->State == stDeleted || !Shown(Image->LayerGroup & 15, Image->Layer & 15)) continue;
    if (Image->PictureFlag != 0 && Image->HasPicture()) PrintPicture(*Image);
  }
}

// The picture's pixels that land on the page, whatever the scale.
void TPrintRenderer::PrintPicture(const TMvkImage& Image) {
  if (!IsInPrintWindow(Image)) return;
  StretchPictureOver(Canvas, PageRectOf(Image), PageArea(), Image.Picture().convertToFormat(QImage::Format_RGB32));
}

void TPrintRenderer::PrintObjects() {
  const TMvkList* Objects = Job.Lists[lkObjects];
  if (!Objects) return;
  for (int i = 0; i < Objects->Count(); ++i) {
    const auto* Obj = dynamic_cast<const TMvkObj*>(Objects->Item(i));
    if (!Obj || Obj->State == stDeleted || !Shown(Obj->LayerGroup & 15, Obj->Layer & 15)) continue;
    PrintObject(*Obj);
  }
}

// No OLE server draws an object here: the content its compound file caches
// is printed when it keeps one that can be read, else its frame with the
// diagonals marks its place, as on the screen.
void TPrintRenderer::PrintObject(const TMvkObj& Obj) {
  if (!IsInPrintWindow(Obj)) return;
  const TStretchRect R = PageRectOf(Obj);
  const QImage& Content = Obj.Preview();
  if (!Content.isNull()) {
    StretchPictureOver(Canvas, R, PageArea(), Content);
    return;
  }
  // Right and bottom are excluded edges, so the last covered pixel is one less: a rectangle from
  // 100 to 200 has its corners at 100 and 199.
  const QPoint Corners[4] = {QPoint(SaturatedRound(R.Left), SaturatedRound(R.Top)),
                       QPoint(SaturatedRound(R.Right - 1), SaturatedRound(R.Top)),
                       QPoint(SaturatedRound(R.Right - 1), SaturatedRound(R.Bottom - 1)),
                       QPoint(SaturatedRound(R.Left), SaturatedRound(R.Bottom - 1))};
  const auto Segment = [this](QPoint A, QPoint B) {
    if (!ClipToPageReach(A, B)) return;
    // The third point, one pixel further right, gets pixel B itself painted on a canvas that stops
    // a line short of its last point.
    const QPoint Points[3] = {A, B, QPoint(B.x() + 1, B.y())};
    Canvas.Polyline(Points);
  };
  const mvk::TPen KeptPen = Canvas.Pen;
  Canvas.Pen = mvk::TPen{kObjectFrameLine, PrintPenWidth(7), psSolid, pmCopy};
  for (int i = 0; i < 4; ++i) Segment(Corners[i], Corners[(i + 1) % 4]);
  Segment(Corners[0], Corners[2]);
  Segment(Corners[1], Corners[3]);
  Canvas.Pen = KeptPen;
}

void TPrintRenderer::PrintPaints() {
  // Coloured and hatched fills first, then the white ones over them.
  for (const bool White : {false, true}) {
    for (int g = 0; g < 16; ++g) {
      for (int l = 0; l < 16; ++l) {
        if (!Shown(g, l)) continue;
        const TMvkList& List = *Copies[lkPaints];
        const int Start = List.LayerStart(g, l);
        for (int i = Start + List.LayerCount(g, l) - 1; i >= Start; --i) {
          const auto* Paint = dynamic_cast<const TMvkPaint*>(List.Item(i));
          if (Paint && (Paint->BrushStyle == bsClear) == White) PrintPaint(*Paint);
        }
      }
    }
  }
}

// Joins the parts into one outline in their stored order and fills it without a border. An outline
// that is too long is dropped whole, since a cut one would fill a different shape.
void TPrintRenderer::PrintPaint(const TMvkPaint& Paint) {
  if (Paint.State == stDeleted) return;
  std::vector<QPoint> Outline;
  auto Add = [&](TFPoint P) {
    // Lets the list grow one past the limit, as a sign of overflow: 9999 points still print, while
    // a 10000th makes the check after each part give up.
    if (static_cast<int>(Outline.size()) <= MaxPaintPoints) Outline.push_back(PrinterPoint(P));
  };
  for (int i = 0; i < Paint.Count(); ++i) {
    const TMvkData* Part = Paint.GetItem(i);
    if (const auto* Curve = dynamic_cast<const TMvkCurve*>(Part)) {
      // Only the start of each segment is added. Its end enters as the start of what follows, and
      // Polygon closes the last gap.
      for (int s = 0; s < Curve->Count(); ++s) Add(Curve->GetItem(s)->GetPos());
    } else if (const auto* Arc = dynamic_cast<const TMvkArc*>(Part)) {
      long double A = Arc->StartAngle, B = Arc->EndAngle;
      if (!std::isfinite(A) || !std::isfinite(B)) continue;
      // An end angle at or below the start means the arc passes through zero: 350 to 10 degrees
      // becomes 350 to 370. Equal angles give a full turn.
      if (B <= A) B += TwoPi;
      const long double Step = TwoPi / 199;
      // Steps are about 1.8 degrees: a quarter turn is 49.75 of them, rounded up to 50, which
      // makes 51 points. The cap keeps the cast in range and still lets a huge angle trip the
      // point limit.
      const int Steps = static_cast<int>(std::min<long double>(std::ceil((B - A) / Step), MaxPaintPoints + 1));
      for (int k = 0; k <= Steps; ++k) {
        // A reversed arc is walked from its end to its start, so the outline continues without
        // jumping across. The max and min make the last point fall exactly on the arc's end
        // although the step count was rounded up.
        const long double T = Arc->Reversed ? std::max(B - k * Step, A) : std::min(A + k * Step, B);
        TFPoint P;
        EllipsePoint(Arc->GetPos(), P, T, Arc->GetRadius(), Arc->Tilt, Arc->Flatness);
        Add(P);
      }
    } else if (Part) {
      Add(Part->GetPos());
    }
    if (static_cast<int>(Outline.size()) > MaxPaintPoints) return;
  }
  if (Outline.size() < 3) return;
  const mvk::TPen KeptPen = Canvas.Pen;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  // A clear brush style stands for a white fill here. Styles beyond the last hatch have no canvas
  // brush of their own and are filled solid.
  Canvas.Brush = Paint.BrushStyle == bsClear
                     ? mvk::TBrush{clWhite, bsSolid}
                     : mvk::TBrush{Paint.FillColor, Paint.BrushStyle <= bsDiagCross
                                                        ? static_cast<TBrushStyle>(Paint.BrushStyle)
                                                        : bsSolid};
  Canvas.Pen.Style = psClear;
  Canvas.Polygon(Outline);
  Canvas.Pen = KeptPen;
  Canvas.Brush = KeptBrush;
}

void TPrintRenderer::PrintSurveyPoints() {
  if (!Job.SurveyPoints) return;
  // SurveyGroup 3 tests group 2, as the stored number is one higher than the index; 0 skips the
  // test and the points print regardless of groups.
  if (Job.SurveyGroup != 0 && !Job.GroupShown[(Job.SurveyGroup - 1) & 15]) return;
  for (const auto& Point : *Job.SurveyPoints) {
    if (Point) PrintSurveyPoint(*Point);
  }
}

void TPrintRenderer::PrintSurveyPoint(const TMvkServey& Point) {
  if (Point.State == stDeleted) return;
  // The range test has to come first, as it guards the table lookup behind it.
  if (Point.PointKind >= Job.SurveyKindShown.size() || Job.SurveyKindShown[Point.PointKind] == 0) return;
  const TFPoint P = Point.GetPos();
  // Half the symbol's width in mm: a size of 30 gives 1.5 mm to each side of the point, 3 mm in
  // all.
  const float S = Point.SymbolSize / 20.0f;
  const QPoint Q = PrinterPoint(P);
  const int Left = PrinterX(P.X - S), Right = PrinterX(P.X + S);
  const int Top = PrinterY(P.Y + S), Bottom = PrinterY(P.Y - S);
  const long double Scale = Job.PixelsPerMmX * Zoom;
  // The same half width in pixels, for shapes built from the centre. The clamp comes before lround
  // so that the result fits an int.
  const int O = static_cast<int>(std::lround(std::clamp<long double>(S * Scale, -1e8L, 1e8L)));
  Canvas.Pen = mvk::TPen{clBlack, 1, psSolid, pmCopy};
  // Closed symbols are filled white, which hides line work already printed beneath them. Pen and
  // brush are not restored afterwards.
  Canvas.Brush = mvk::TBrush{clWhite, bsSolid};
  auto Line = [&](int X1, int Y1, int X2, int Y2) {
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
  };
  auto Cross = [&] {
    Line(Left, Q.y(), Right, Q.y());
    Line(Q.x(), Bottom - 1, Q.x(), Top);
  };
  auto Circle = [&] { Canvas.Ellipse(Left, Top, Right, Bottom); };
  auto Square = [&] { Canvas.Rectangle(Left, Top, Right, Bottom); };
  // An equilateral triangle centred on the point, apex up for Sign 1 and down for -1. With O = 30
  // the base lies 17 pixels below the centre and the apex 52 above the base, so 35 above the
  // centre.
  auto Triangle = [&](int Sign) {
    const int Base = Q.y() + Sign * static_cast<int>(std::lround(std::tan(Pi30) * O));
    const int Apex = Base - Sign * static_cast<int>(std::lround(std::tan(2 * Pi30) * O));
    const QPoint Corners[3] = {QPoint(Left, Base), QPoint(Q.x(), Apex), QPoint(Right, Base)};
    Canvas.Polygon(Corners);
  };
  switch (Point.Symbol) {
    case 1: Cross(); break;
    case 2: Line(Left, Bottom, Right, Top); Line(Right, Bottom, Left, Top); break;
    case 3: Circle(); break;
    case 4: Circle(); Line(Left, Q.y(), Right, Q.y()); break;
    case 5: Circle(); Line(Q.x(), Bottom - 1, Q.x(), Top - 1); break;
    case 6: Circle(); Cross(); break;
    case 7: {
      Circle();
      // The inner circle is inset by a third of the half width: with 30 pixels the inset is 10 and
      // the inner radius 20.
      const int In = static_cast<int>(std::lround(std::clamp<long double>(S / 3 * Scale, -1e8L, 1e8L)));
      Canvas.Ellipse(Left + In, Top + In, Right - In, Bottom - In);
      break;
    }
    case 8: Triangle(1); break;
    case 9: Triangle(-1); break;
    case 10: Square(); break;
    case 11: Square(); Line(Left, Q.y(), Right, Q.y()); Line(Q.x(), Bottom, Q.x(), Top); break;
    case 12: Square(); Line(Left, Bottom - 1, Right, Top); Line(Right - 1, Bottom - 1, Left, Top); break;
    // An unknown symbol draws no shape, but the centre dot and the labels below still print.
    default: break;
  }
  Canvas.Pen.Style = psClear;
  Canvas.Brush = mvk::TBrush{clBlack, bsSolid};
  // The dot is given in device pixels, so it does not grow with the symbol or the scale.
  Canvas.Ellipse(Q.x() - 2, Q.y() - 2, Q.x() + 2, Q.y() + 2);
  Canvas.Pen.Style = psSolid;
  // Labels are drawn with a clear brush, so that their background does not blank out the symbol.
  Canvas.Brush.Style = bsClear;
  for (std::size_t n = 0; n < Point.Labels.size(); ++n) {
    if (Job.SurveyLabelShown[n] != 0 && Point.Labels[n]) PrintLabel(*Point.Labels[n], Job.SurveyLabelKind[n]);
  }
}

// Parcels print as the screen draws them, by their labels: a land survey's
// plan on paper keeps the parcel numbers, categories, owners and areas it
// shows. Their outlines are not printed: the screen draws them only while
// a parcel command highlights them.
void TPrintRenderer::PrintParcels() {
  if (!Job.Parcels) return;
  for (const auto& Parcel : *Job.Parcels) {
    // A parcel whose outline fails this test against the survey points prints no labels at all.
    if (!Parcel || !ParcelOutlineComplete(*Parcel, Job.SurveyPoints)) continue;
    const auto Labels = ParcelLabels(*Parcel);
    for (std::size_t n = 0; n < Labels.size(); ++n) {
      if (Job.ParcelLabelShown[n] != 0 && Labels[n]) PrintLabel(*Labels[n], Job.ParcelLabelKind[n]);
    }
  }
}

// Parcel and survey labels share this path, including the one fill setting. The style goes onto a
// separate text, which leaves the drawing's label unchanged; without a restyled text the label
// prints as it is.
void TPrintRenderer::PrintLabel(const TMvkText& Label, int DisplayKind) {
  const int Kind = SurveyLabelShownKind(DisplayKind);
  const std::unique_ptr<TMvkText> Styled =
      RestyledLabel(Label, Kind, Job.TextKinds[static_cast<std::size_t>(Kind)], Job.SurveyLabelFill);
  PrintText(Styled ? *Styled : Label);
}
