// Survey points (mark, centre dot, labels) and land parcels (outline or
// selection hatch, labels).

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MvkCanvasRender.h"
#include "core/SurveyLabels.h"
#include "platform/Cp932.h"

namespace {

// Round as the platform rounds (halves to even), kept within int.
int RoundEven(Extended V) {
  // std::clamp does nothing useful with a NaN, so this test comes first. An infinite value also
  // gives 0, not the limit of the clamp. Of finite halves, 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(V)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp<Extended>(V, -1e9L, 1e9L)));
}

}  // namespace

// ---- labels ----

void TMvkCanvasRender::DrawLabelAs(TMvkText& Label, int Kind, uint8_t Fill, int Mode) {
  Kind = SurveyLabelShownKind(Kind);
  // The restyled copy, when there is one, lives only until this method returns. Without one the
  // label itself is drawn.
  const std::unique_ptr<TMvkText> Styled = RestyledLabel(Label, Kind, CharSets[static_cast<std::size_t>(Kind)], Fill);
  DrawData(Styled ? *Styled : Label, Mode);
}

// ---- survey points ----

void TMvkCanvasRender::DrawSurveyMark(QPoint C, int S, uint8_t Symbol) {
  const int X = C.x(), Y = C.y();
  const auto Line = [&](int X1, int Y1, int X2, int Y2) {
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
  };
  // Outlines cover x - s .. x + s inclusive, so marks are centred on the point.
  const auto Circle = [&](int Inset) {
    // The inset moves all four sides inwards alike, so an inner circle keeps the centre.
    Canvas.Ellipse(X - S + Inset, Y - S + Inset, X + S + 1 - Inset, Y + S + 1 - Inset);
  };
  const auto Square = [&] { Canvas.Rectangle(X - S, Y - S, X + S + 1, Y + S + 1); };
  const auto Plus = [&] {
    Line(X - S, Y, X + S + 1, Y);
    Line(X, Y - S - 1, X, Y + S + 1);
  };
  const auto Cross = [&] {
    Line(X - S, Y - S, X + S + 1, Y + S + 1);
    Line(X - S, Y + S, X + S + 1, Y - S - 1);
  };
  // T1 and T2 place a triangle of half base S so that its centroid, not its middle height, lies on
  // the point. S = 10 gives T1 = 6 and T2 = 17: for symbol 8 the base lies 6 below the centre and
  // the tip 11 above it.
  const int T1 = RoundEven(std::tan(PiExt / 6) * S);
  const int T2 = RoundEven(std::tan(PiExt / 3) * S);
  switch (Symbol) {
    case 1: Plus(); break;
    case 2: Cross(); break;
    case 3: Circle(0); break;
    case 4:
      Circle(0);
      Line(X - S, Y, X + S + 1, Y);
      break;
    case 5:
      Circle(0);
      Line(X, Y - S - 1, X, Y + S);
      break;
    case 6:
      Circle(0);
      Plus();
      break;
    case 7:
      Circle(0);
      // Whole-number division: S = 10 insets by 3 and leaves a radius of 7. Below S = 3 the inset
      // is 0 and both circles coincide.
      Circle(S / 3);
      break;
    case 8: {
      std::vector<QPoint> T{QPoint(X - S, Y + T1), QPoint(X, Y + T1 - T2), QPoint(X + S, Y + T1)};
      CutToScreen(T);
      Canvas.Polygon(T);
      break;
    }
    case 9: {
      std::vector<QPoint> T{QPoint(X - S, Y - T1), QPoint(X, Y - T1 + T2), QPoint(X + S, Y - T1)};
      CutToScreen(T);
      Canvas.Polygon(T);
      break;
    }
    case 10: Square(); break;
    case 11:
      Square();
      Plus();
      break;
    case 12:
      Square();
      Cross();
      break;
    // An unknown symbol draws no mark, but DrawSurveyPoint still sets the centre dot and the
    // labels.
    default: break;
  }
}

// Index picks the label slot, while Drawn is the row in the stack. S is the mark's half size as
// drawn, RawS the same before DrawSurveyPoint caps it.
void TMvkCanvasRender::DrawSurveyLabel(TMvkServey& Point, int Index, int Drawn, QPoint C, int S,
                                       int RawS, int Mode) {
  TMvkText* Label = Point.Labels[Index].get();
  if (Label == nullptr) return;
  const int Kind = SurveyLabelShownKind(SurveyLabelKind[Index]);
  if (SurveyPlainLabels == 0) {
    DrawLabelAs(*Label, Kind, SurveyLabelFill, Mode);
    return;
  }
  // Plain stacked captions beside the mark.
  const int H = std::min(ScaledPixels(14), RawS + ScaledPixels(5));
  if (H <= 0) return;
  const mvk::TFont KeptFont = Canvas.Font;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  const TTextHAlign KeptH = Canvas.TextAlignH;
  const TTextVAlign KeptV = Canvas.TextAlignV;
  // Starts from a default font so that no style or angle of an earlier text carries over.
  Canvas.Font = mvk::TFont{};
  Canvas.Font.Name = QStringLiteral("ＭＳゴシック");
  Canvas.Font.Height = H;
  Canvas.Font.Color = Mode == dmErase ? Colors[0] : ScreenColor(CharSets[Kind].Color);
  Canvas.Brush.Style = bsClear;
  Canvas.TextAlignH = TTextHAlign::Left;
  Canvas.TextAlignV = TTextVAlign::Top;
  // The first caption ends level with the mark's centre and each further one stands a row lower.
  // With H = 14 and a gap of 1 the tops lie at -14, +1 and +16 from the centre.
  Canvas.TextOut(C.x() + S + ScaledPixels(2), C.y() - H + (H + ScaledPixels(1)) * Drawn,
                 mvk::Cp932ToQString(Label->Text));
  Canvas.Font = KeptFont;
  Canvas.Brush = KeptBrush;
  Canvas.TextAlignH = KeptH;
  Canvas.TextAlignV = KeptV;
}

void TMvkCanvasRender::DrawSurveyPoint(TMvkServey& Point, int Mode) {
  if (Point.State == stDeleted) return;
  // The size test guards the lookup after it; a kind beyond the table is hidden like one switched
  // off.
  if (Point.PointKind >= SurveyKindShown.size() || SurveyKindShown[Point.PointKind] == 0) return;
  if (!Point.InRect(View.Origin, ViewTopRight, 3, DragOffset)) return;
  QPoint C;
  if (!WorldToScreenChecked(Point.GetPos(), C)) return;
  // Dividing by 20 takes a tenth of the size and halves it, since marks are drawn by their half
  // extent. A size of 30 at zoom 4 gives 6 pixels.
  const int RawS = RoundEven(Point.SymbolSize / 20.0L * View.Zoom);
  int S = RawS;
  int Radius = DotRadius;
  // The dot shrinks only together with a capped mark; smaller marks keep DotRadius.
  if (SurveyPlainLabels != 0 && S > ScaledPixels(6)) {
    S = ScaledPixels(6);
    Radius = ScaledPixels(2);
  }
  const mvk::TPen KeptPen = Canvas.Pen;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  Canvas.Pen.Style = psSolid;
  Canvas.Pen.Width = 1;
  Canvas.Pen.Mode = Mode == dmXorPreview ? pmNotXor : pmCopy;
  const bool Selected = Point.State == stSelected;
  // A point on a display-only layer is grey like every other entity there.
  const bool Grey = Point.State == stGrey;
  // The order decides: erasing overrides selection, and selection overrides grey. With
  // PrintColorMode set, an ordinary mark keeps the pen colour the caller left.
  if (Mode == dmErase) {
    Canvas.Pen.Color = Colors[0];
  } else if (Selected) {
    Canvas.Pen.Color = clRed;
  } else if (Grey) {
    Canvas.Pen.Color = Colors[8];
  } else if (PrintColorMode == 0) {
    Canvas.Pen.Color = ScreenColor(SurveyMarkColor);
  }
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Colors[0];
  DrawSurveyMark(C, S, Point.Symbol);
  const TColor DotFill = Mode == dmErase ? Colors[0]
                         : Selected      ? clRed
                         : Grey          ? Colors[8]
                                         : Colors[7];
  // Drawn after the mark, whose filled shapes would otherwise cover the dot.
  DrawDotMark(C, Radius, DotFill);
  // Put back before the labels, which are thus drawn with the caller's pen and brush.
  Canvas.Pen = KeptPen;
  Canvas.Brush = KeptBrush;
  int Drawn = 0;
  for (int k = 0; k < static_cast<int>(TMvkServey::LabelCount); ++k) {
    // Skipped labels do not advance Drawn, so plain captions leave no gaps: slots 0 and 2 alone
    // take rows 0 and 1.
    if (SurveyLabelShown[k] == 0 || !Point.Labels[k]) continue;
    DrawSurveyLabel(Point, k, Drawn, C, S, RawS, Mode);
    ++Drawn;
  }
}

void TMvkCanvasRender::DrawSurveyPoints() {
  if (SurveyPoints == nullptr) return;
  for (const auto& Point : *SurveyPoints) {
    // Empty slots are passed over; parcels refer to points by their index in this list.
    if (Point) DrawSurveyPoint(*Point, dmNormal);
  }
}

// ---- parcels ----

int TMvkCanvasRender::ParcelScreenPoints(const TMvkKakuti& Parcel, std::vector<QPoint>& Points,
                                         int Max) const {
  // Returns -1 as soon as a number has no point or the point has no pixel, leaving the points
  // gathered so far in the list. A result equal to Max may be a cut-off outline, and numbers past
  // it are not checked.
  Points.clear();
  const int Count = SurveyPoints == nullptr ? 0 : static_cast<int>(SurveyPoints->size());
  for (const int32_t Number : Parcel.Points) {
    if (static_cast<int>(Points.size()) >= Max) break;
    if (Number < 0 || Number >= Count || !(*SurveyPoints)[Number]) return -1;
    QPoint Pixel;
    if (!WorldToScreenChecked((*SurveyPoints)[Number]->GetPos(), Pixel)) return -1;
    Points.push_back(Pixel);
  }
  return static_cast<int>(Points.size());
}

int TMvkCanvasRender::ParcelFillPoints(const TMvkKakuti& Parcel, std::vector<QPoint>& Points) const {
  Points.clear();
  // Too long an outline is reported as MaxOutlinePoints with no points gathered, a missing point
  // as -1. Callers must refuse both before using the list.
  if (Parcel.Points.size() >= MaxOutlinePoints) return MaxOutlinePoints;
  // The loop below looks points up without any test of its own and relies on this one.
  if (!ParcelOutlineComplete(Parcel, SurveyPoints)) return -1;
  std::vector<TFPoint> World;
  World.reserve(Parcel.Points.size());
  for (const int32_t Number : Parcel.Points) World.push_back((*SurveyPoints)[static_cast<std::size_t>(Number)]->GetPos());
  // Cut to the screen's surroundings when it reaches far beyond them.
  ScreenPolygon(World, Points);
  return static_cast<int>(Points.size());
}

bool TMvkCanvasRender::DrawParcelPolygon(TMvkKakuti& Parcel, TBrushStyle BrushStyle) {
  std::vector<QPoint> Points;
  const int N = ParcelFillPoints(Parcel, Points);
  if (N < 0 || N >= MaxOutlinePoints) return false;
  const mvk::TPen KeptPen = Canvas.Pen;
  const mvk::TBrush KeptBrush = Canvas.Brush;
  Canvas.Pen = mvk::TPen{clRed, 1, psSolid, pmCopy};
  Canvas.Brush = mvk::TBrush{clRed, BrushStyle};
  Canvas.Polygon(Points);
  Canvas.Pen = KeptPen;
  Canvas.Brush = KeptBrush;
  return true;
}

// False means that nothing was drawn, labels included. True does not promise an outline: an
// unselected parcel with Outline off shows only its labels.
bool TMvkCanvasRender::DrawParcel(TMvkKakuti& Parcel, bool Outline, int Mode) {
  std::vector<QPoint> Points;
  const int N = ParcelFillPoints(Parcel, Points);
  if (N < 0 || N >= MaxOutlinePoints) return false;
  const bool Selected = Parcel.State == 1;
  // DrawParcelPolygon has a fixed red pen in copy mode, so erasing and the XOR preview of a
  // selected parcel go through the branch below.
  if (Selected && Mode != dmErase && Mode != dmXorPreview) {
    DrawParcelPolygon(Parcel, bsBDiagonal);
  } else if (Selected || Outline) {
    const mvk::TPen KeptPen = Canvas.Pen;
    const mvk::TBrush KeptBrush = Canvas.Brush;
    const TColor Color = Mode == dmErase ? Colors[0]
                         : Selected      ? clRed
                                         : ScreenColor(SurveyMarkColor);
    Canvas.Pen = mvk::TPen{Color, 1, psSolid, Mode == dmXorPreview ? pmNotXor : pmCopy};
    // A selected parcel is hatched here too, so that erasing runs over the same hatch lines in the
    // background colour.
    Canvas.Brush = mvk::TBrush{Color, Selected ? bsBDiagonal : bsClear};
    Canvas.Polygon(Points);
    Canvas.Pen = KeptPen;
    Canvas.Brush = KeptBrush;
  }
  const auto Labels = ParcelLabels(Parcel);
  for (std::size_t k = 0; k < Labels.size(); ++k) {
    // The labels, their switches and their kinds share the index k, so the three must keep the
    // same order.
    if (ParcelLabelShown[k] != 0 && Labels[k] != nullptr) {
      DrawLabelAs(*Labels[k], ParcelLabelKind[k], SurveyLabelFill, Mode);
    }
  }
  return true;
}
