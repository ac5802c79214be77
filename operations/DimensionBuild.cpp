#include "operations/DimensionBuild.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "operations/DimensionValue.h"
#include "operations/LineBand.h"

namespace {

constexpr uint8_t kBuildColour = 7;
constexpr uint8_t kBuildSolid = 1;
constexpr int kBuildTextKind = 11;
constexpr int kBuildBottomCentre = 2;
constexpr int kBuildMiddleLeft = 8;
constexpr int kBuildCentre = 9;
constexpr int kBuildOutsideOffset = 5;  // tenths of a millimetre
constexpr Extended kBuildQuarter = PiExt / 2;

// Unit vector from A to B; zero when they meet.
struct TDimDir {
  Extended X = 0, Y = 0;
};
TDimDir DimDirOf(TFPoint A, TFPoint B) {
  const Extended DX = static_cast<Extended>(B.X) - A.X;
  const Extended DY = static_cast<Extended>(B.Y) - A.Y;
  const Extended L = std::hypot(DX, DY);
  if (!(L > 0)) return {};
  return {DX / L, DY / L};
}
TFPoint DimAlong(TFPoint P, TDimDir D, Extended Length) {
  return TFPoint{static_cast<float>(P.X + D.X * Length), static_cast<float>(P.Y + D.Y * Length)};
}
TDimDir DimReverse(TDimDir D) { return {-D.X, -D.Y}; }
// The bearing (clockwise from +Y) of direction D.
Extended DimBearingOf(TDimDir D) { return std::atan2(D.X, D.Y); }

struct TDimPartMaker {
  const TMvkCanvasModel& Canvas;
  const TDimensionSettings& Settings;

  // The dimension line itself: one of no length the file keeps leaves the
  // whole dimension refused (CommitDimension).
  std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B) const {
    return std::make_unique<TMvkLine>(A, 0, B, kBuildSolid, kBuildColour, stNormal, Canvas.CurLayer,
                                      Canvas.CurGroup);
  }
  // A line that only adds to the dimension (a tail past an end mark, a
  // leader to the value): none where the file would not keep it.
  std::unique_ptr<TMvkLine> Tail(TFPoint A, TFPoint B) const {
    if (!MakesLine(A, B)) return nullptr;
    return Line(A, B);
  }
  // A dot, or an arrow whose shaft leaves the tip along Shaft.
  std::unique_ptr<TMvkDot> Mark(TFPoint At, TDimDir Shaft, bool ForceArrow = false) const {
    if (Settings.EndMark == 0 && !ForceArrow) {
      return std::make_unique<TMvkDot>(At, 0, kBuildColour, stNormal, Canvas.CurLayer, Canvas.CurGroup);
    }
    return std::make_unique<TMvkArrow>(At, FoldAngle(DimBearingOf(Shaft)),
                                       static_cast<float>(Settings.ArrowAngle * PiExt / 180), Settings.ArrowLength,
                                       kBuildColour, stNormal, Canvas.CurLayer, Canvas.CurGroup);
  }
  // The extension line from Origin past End by Over, along Origin->End;
  // none where it would have no length the file keeps (a dimension line
  // on its measured points with no overshoot).
  std::unique_ptr<TMvkLine> Extension(TFPoint Origin, TFPoint End, Extended Over) const {
    return Tail(Origin, DimAlong(End, DimDirOf(Origin, End), Over));
  }
};

// The direction of D1->D2 in (-pi, pi], turned to read upright unless the
// texts keep the measuring direction.
Extended DimTextAngleOf(TFPoint D1, TFPoint D2, uint8_t TextDirection) {
  Extended A = std::atan2(static_cast<Extended>(D2.Y) - D1.Y, static_cast<Extended>(D2.X) - D1.X);
  if (TextDirection != 0) return A;
  if (A > kBuildQuarter) A -= PiExt;
  if (A <= -kBuildQuarter) A += PiExt;
  return A;
}

std::unique_ptr<TMvkText> MakeDimText(TMvkCanvasModel& Canvas, TFPoint At, const std::string& Text, int Kind,
                                   int Anchor, std::array<int, 2> Offset, Extended Angle) {
  std::array<TFPoint, 2> Box;
  Canvas.TextTool(At, Text, Kind, 0, Anchor, Offset, -1.0f, static_cast<float>(Angle), 1, 2, false, Box);
  std::unique_ptr<TMvkText> Made = std::move(Canvas.ToolText);
  if (Made) Made->Color = kBuildColour;
  // A background fill left on (by a one-point font) serves this value only.
  Canvas.SetTextOptions(Canvas.TextStyleFlag, 0);
  return Made;
}

Extended DimTextWidth(TMvkCanvasModel& Canvas, const std::string& Text, int Kind) {
  std::array<TFPoint, 2> Box;
  Canvas.TextTool(TFPoint{}, Text, Kind, 0, kBuildMiddleLeft, {0, 0}, -1.0f, 0.0f, 1, 0, false, Box);
  return FPointDistance(Box[0], Box[1]);
}

TFPoint DimMid(TFPoint A, TFPoint B) { return TFPoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2}; }

// The end marks of a dimension line D1-D2 whose shafts point inwards.
void DimInwardMarks(const TDimPartMaker& Make, TMvkSize& Dim, TFPoint D1, TFPoint D2) {
  Dim.Mark1 = Make.Mark(D1, DimDirOf(D1, D2));
  Dim.Mark2 = Make.Mark(D2, DimDirOf(D2, D1));
}

void BuildLinearParts(TMvkCanvasModel& Canvas, const TDimensionValues& V, TMvkSize& Dim, TFPoint O1, TFPoint D1,
                 TFPoint O2, TFPoint D2, uint8_t Placement) {
  const TDimPartMaker Make{Canvas, V.Settings};
  bool Outside = false;
  Dim.Label = FormatDimValue(Canvas, V, D1, D2, TFPoint{}, Dim.DimKind, Placement, Outside);
  Extended Over = V.Settings.ExtensionOver;
  const Extended Arrow = V.Settings.ArrowLength;
  // A dimension measuring no line the file keeps (between one point) gets
  // that line all the same, so that CommitDimension refuses it whole.
  if (Outside && MakesLine(D1, D2)) {
    Dim.DimLine1 = Make.Tail(DimAlong(D1, DimDirOf(D2, D1), 1.5 * Arrow), D1);
    Dim.DimLine2 = Make.Tail(D2, DimAlong(D2, DimDirOf(D1, D2), 2 * Arrow));
    Dim.Mark1 = Make.Mark(D1, DimDirOf(D2, D1));
    Dim.Mark2 = Make.Mark(D2, DimDirOf(D1, D2));
    Dim.DimOption = dpOutside;
    Over = Arrow / 2;
  } else {
    if (Placement == dpFit) Dim.DimOption = dpAbove;
    Dim.DimLine1 = Make.Line(D1, D2);
    DimInwardMarks(Make, Dim, D1, D2);
  }
  Dim.ExtLine1 = Make.Extension(O1, D1, Over);
  Dim.ExtLine2 = Make.Extension(O2, D2, Over);
}

void BuildDiameterParts(TMvkCanvasModel& Canvas, const TDimensionValues& V, TMvkSize& Dim, TFPoint TextAt, TFPoint D1,
                   TFPoint D2, uint8_t Placement) {
  const TDimPartMaker Make{Canvas, V.Settings};
  if (Placement == dpAbove) {
    Dim.DimLine1 = Make.Line(D1, D2);
    DimInwardMarks(Make, Dim, D1, D2);
  } else {
    Dim.DimLine1 = Make.Tail(DimAlong(D1, DimDirOf(D2, D1), 2 * V.Settings.ArrowLength), D1);
    Dim.DimLine2 = Make.Tail(D2, TextAt);
    Dim.Mark1 = Make.Mark(D1, DimDirOf(D2, D1), true);
    Dim.Mark2 = Make.Mark(D2, DimDirOf(D1, D2), true);
  }
  bool Outside = false;
  Dim.Label = FormatDimValue(Canvas, V, D1, D2, TextAt, dkDiameter, Placement, Outside);
}

void BuildRadiusParts(TMvkCanvasModel& Canvas, const TDimensionValues& V, TMvkSize& Dim, TFPoint TextAt, TFPoint Centre,
                 TFPoint OnCircle, uint8_t Placement) {
  const TDimPartMaker Make{Canvas, V.Settings};
  if (Placement == dpAbove) {
    Dim.DimLine1 = Make.Line(Centre, OnCircle);
    DimInwardMarks(Make, Dim, Centre, OnCircle);
  } else {
    Dim.DimLine1 = Make.Tail(OnCircle, TextAt);
    Dim.Mark2 = Make.Mark(OnCircle, DimDirOf(OnCircle, TextAt), true);
  }
  bool Outside = false;
  Dim.Label = FormatDimValue(Canvas, V, Centre, OnCircle, TextAt, dkRadius, Placement, Outside);
}

void DimXorLine(TMvkCanvasModel& Canvas, TFPoint A, TFPoint B) {
  Canvas.Canvas.Pen.Color = kBandColour;
  Canvas.LineTool(A, B, 0, dmXorPreview);
}

// Snaps an angle (radians) to Base + n x Pitch, halves away from Base.
Extended DimStepped(Extended A, Extended Base, Extended Pitch) {
  Extended X = A;
  SnapToPitch(X, Base, Pitch);
  return X;
}

TFPoint DimFootOn(TFPoint From, TFPoint P, Extended Angle) {
  const TDimDir D{std::cos(Angle), std::sin(Angle)};
  const Extended T = (static_cast<Extended>(P.X) - From.X) * D.X + (static_cast<Extended>(P.Y) - From.Y) * D.Y;
  return DimAlong(From, D, T);
}

// R: where the line through P in direction A meets the line of B1-B2;
// false when they are parallel.
bool DimMeetLine(TFPoint P, TDimDir A, TFPoint B1, TFPoint B2, TFPoint& R) {
  const TDimDir B = DimDirOf(B1, B2);
  const Extended Cross = A.X * B.Y - A.Y * B.X;
  if (std::fabs(Cross) < 1e-9 || (B.X == 0 && B.Y == 0)) return false;
  const Extended WX = static_cast<Extended>(B1.X) - P.X, WY = static_cast<Extended>(B1.Y) - P.Y;
  const Extended T = (WX * B.Y - WY * B.X) / Cross;
  R = DimAlong(P, A, T);
  return IsFinitePoint(R);
}

TMvkLine* DimLineOf(const std::unique_ptr<TMvkData>& Part) { return dynamic_cast<TMvkLine*>(Part.get()); }

// One side of a marked dimension moved to P; false when the side cannot be
// moved (no extension line, or one parallel to the dimension line).
bool MoveDimSide(TMvkSize& Dim, bool First, TFPoint P) {
  TMvkLine* Ext = First ? Dim.ExtLine1.get() : Dim.ExtLine2.get();
  TMvkLine* DimLine = DimLineOf(Dim.DimLine1);
  if (Ext == nullptr || DimLine == nullptr) return false;
  const TFPoint E1 = Ext->GetPos(), E2 = Ext->GetEndPos();
  const Extended Length = FPointDistance(E1, E2);
  TFPoint R;
  if (!(Length > 0) || !DimMeetLine(P, DimDirOf(E1, E2), DimLine->GetPos(), DimLine->GetEndPos(), R)) return false;
  Ext->SetPos(DimAlong(R, DimDirOf(R, P), Length));
  Ext->SetEndPos(R);
  if (First) {
    DimLine->SetPos(R);
    Dim.SetPos(P);
    if (Dim.Mark1) Dim.Mark1->SetPos(R);
  } else {
    // A dimension placed outside has its second end on its second part.
    if (TMvkLine* Second = DimLineOf(Dim.DimLine2)) Second->SetPos(R); else DimLine->SetEndPos(R);
    Dim.SetEndPos(P);
    if (Dim.Mark2) Dim.Mark2->SetPos(R);
  }
  return true;
}

// Where Data stands in its bucket of List (0 when it is not there).
int PlaceInBucket(const TMvkList& List, const TMvkData& Data) {
  const auto Items = List.LayerItems(Data.LayerGroup, Data.Layer);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (Items[i].get() == &Data) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

TDimensionCommandValues& DimensionCommandValues() {
  static TDimensionCommandValues Values;
  return Values;
}

std::string DimensionValueText(TPaperLength Measured, uint8_t Kind, const TDimensionValues& V) {
  std::string Text = FormatDimensionLength(Measured, V.InvScale, V.Settings);
  if (Kind != dkDiameter && Kind != dkRadius) return Text;
  const std::string Mark = Kind == dkDiameter ? "\x83\xD3" : "\x82\x92";  // φ, ｒ
  // A mark setting the program does not know writes no mark.
  if (V.Settings.DiameterMark == 1) return Mark + Text;
  if (V.Settings.DiameterMark == 2) return Text + Mark;
  return Text;
}

std::unique_ptr<TMvkText> FormatDimValue(TMvkCanvasModel& Canvas, const TDimensionValues& V, TFPoint D1, TFPoint D2,
                                         TFPoint Pos, uint8_t Kind, uint8_t Placement, bool& Outside) {
  Outside = false;
  const Extended Length = FPointDistance(D1, D2);
  const int TextKind = Kind == dkValueText ? V.ValueTextKind : kBuildTextKind;
  const Extended Angle = DimTextAngleOf(D1, D2, V.TextDirection);
  const std::string Text = DimensionValueText(PaperLengthBetween(D1, D2), Kind, V);
  if (Placement == dpFilled) {
    std::unique_ptr<TMvkText> Made = MakeDimText(Canvas, DimMid(D1, D2), Text, TextKind, kBuildCentre, {0, 0}, Angle);
    if (Made) Made->FillBack = 1;
    return Made;
  }
  if (Placement == dpAtPoint || Placement == dpOutside) {
    return MakeDimText(Canvas, Pos, Text, TextKind, kBuildMiddleLeft, {0, 0}, Angle);
  }
  const Extended Arrow = V.Settings.ArrowLength;
  if (Placement == dpFit && V.Settings.EndMark != 0 && Length - 2 * Arrow < DimTextWidth(Canvas, Text, TextKind)) {
    Outside = true;
    const TFPoint At = DimAlong(D2, DimDirOf(D1, D2), 2 * Arrow);
    const Extended OutAngle = std::atan2(static_cast<Extended>(At.Y) - D2.Y, static_cast<Extended>(At.X) - D2.X);
    return MakeDimText(Canvas, At, Text, TextKind, kBuildMiddleLeft, {kBuildOutsideOffset, 0}, OutAngle);
  }
  const int Raise = static_cast<int>(std::lround(10 * V.Settings.TextGap));
  return MakeDimText(Canvas, DimMid(D1, D2), Text, TextKind, kBuildBottomCentre, {0, Raise}, Angle);
}

std::unique_ptr<TMvkSize> BuildDimension(TMvkCanvasModel& Canvas, const TDimensionValues& V, TFPoint Origin1,
                                         TFPoint D1, TFPoint Origin2, TFPoint D2, uint8_t Kind, uint8_t Placement) {
  auto Dim = std::make_unique<TMvkSize>(D1, 0, Placement, Kind, D2, kBuildColour, stNormal, Canvas.CurLayer,
                                        Canvas.CurGroup);
  switch (Kind) {
    case dkDiameter: BuildDiameterParts(Canvas, V, *Dim, Origin1, D1, D2, Placement); break;
    case dkRadius: BuildRadiusParts(Canvas, V, *Dim, Origin1, D1, D2, Placement); break;
    default:
      // The definition points are the measured points the extension lines
      // start from.
      Dim->SetPos(Origin1);
      Dim->SetEndPos(Origin2);
      BuildLinearParts(Canvas, V, *Dim, Origin1, D1, Origin2, D2, Placement);
      break;
  }
  return Dim;
}

TMvkSize* CommitDimension(TMvkCanvasModel& Canvas, std::unique_ptr<TMvkSize> Dim, int Place) {
  // A dimension whose parts the file would not give back (one measured
  // between one point) is not made; the engine says so after the step.
  if (!Canvas.AdmitNew(*Dim, lkSizes)) return nullptr;
  TMvkSize* Made = Dim.get();
  Canvas.DrawData(*Made, dmNormal);
  Canvas.DocLists[lkSizes]->InsertInLayerAt(Made->LayerGroup, Made->Layer, Place, std::move(Dim));
  Canvas.LogChange(Made, ckAdded, lkSizes);
  Canvas.ScreenChanged();
  return Made;
}

TFPoint DimDirectionBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, bool Preview, TFPoint& Start) {
  S.CurrentAngle = FPointAngle(S.StartPoint, P, 2);
  if (S.InputOptionFlags & 0x02) {
    S.CurrentAngle = DimStepped(S.CurrentAngle, LineToolState().SpecifiedAngle * PiExt / 180, kBuildQuarter);
    P = DimFootOn(S.StartPoint, P, S.CurrentAngle);
  }
  const TDimDir Towards = P == S.StartPoint ? TDimDir{std::cos(S.CurrentAngle), std::sin(S.CurrentAngle)}
                                         : DimDirOf(S.StartPoint, P);
  Start = DimAlong(S.StartPoint, Towards, S.DimOffsets[0]);
  if (S.InputOptionFlags & 0x01) P = DimAlong(Start, Towards, S.DimOffsets[1]);
  if (Preview) {
    DimXorLine(Canvas, Start, P);
    Canvas.ScreenChanged();
  }
  return P;
}

TMvkSize* DimLineBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, int Mode) {
  TDimensionCommandValues& C = DimensionCommandValues();
  const TFPoint D2 = S.DimPoint2;
  Extended A = FPointAngle(D2, P, 2);
  A = S.CmdOption == 0 ? DimStepped(A, S.AngleStepBase, PiExt / 12) : DimStepped(A, 0, kBuildQuarter);
  S.CurrentAngle = A;
  P = DimFootOn(D2, P, A);
  const TFPoint E2 = DimAlong(D2, DimDirOf(D2, P), S.DimOffsets[0]);
  const TFPoint Off = C.DimLineOffset;
  TFPoint E1, P1;
  if (S.CmdOption == 1 || S.CmdOption == 2) {
    P1 = S.CmdOption == 1 ? TFPoint{P.X + Off.X, P.Y} : TFPoint{P.X, P.Y + Off.Y};
    E1 = DimAlong(S.DimPoint1, DimDirOf(S.DimPoint1, P1), S.DimOffsets[0]);
  } else {
    E1 = FPointPlus(E2, Off);
    P1 = FPointPlus(P, Off);
  }
  if (Mode != 2 && Mode != 3) {
    DimXorLine(Canvas, E1, P1);
    DimXorLine(Canvas, P1, P);
    DimXorLine(Canvas, P, E2);
    Canvas.ScreenChanged();
    return nullptr;
  }
  const uint8_t Kind = static_cast<uint8_t>(std::clamp(S.CmdOption, 0, 2));
  std::unique_ptr<TMvkSize> New = BuildDimension(Canvas, C.Values, E1, P1, E2, P, Kind, dpFit);
  New->SetPos(S.DimPoint1);
  New->SetEndPos(S.DimPoint2);
  if (Mode == 3) return CommitDimension(Canvas, std::move(New));
  TMvkSize* Old = C.Replaced;
  if (Old == nullptr) return nullptr;
  New->LayerGroup = Old->LayerGroup;
  New->Layer = Old->Layer;
  for (TMvkData* Part : New->Parts()) {
    if (Part == nullptr) continue;
    Part->LayerGroup = Old->LayerGroup;
    Part->Layer = Old->Layer;
  }
  // A replacement the file would not keep (a kind that measures nothing of
  // the pair) leaves the old dimension as it is; the engine says why.
  if (!Canvas.AdmitNew(*New, lkSizes)) return nullptr;
  // The old dimension goes into the undo step, so that undo brings it back
  // in place of the new one; the new one takes its place in the list.
  const int Place = PlaceInBucket(*Canvas.DocLists[lkSizes], *Old);
  Canvas.DrawData(*Old, dmErase);
  Canvas.LogChange(Old, ckDeleted, lkSizes);
  C.Replaced = nullptr;
  return CommitDimension(Canvas, std::move(New), Place);
}

std::array<TFPoint, 2> ParallelExtension(const TCommandState& S, TFPoint P) {
  const TFPoint A = S.SecondPoint, B = S.SecondEndPoint;
  const TDimDir D = DimDirOf(A, B);
  if (D.X == 0 && D.Y == 0) return {P, P};
  // The shift across the line, so that lines along the axes stay on them.
  const Extended T = (static_cast<Extended>(P.X) - A.X) * D.X + (static_cast<Extended>(P.Y) - A.Y) * D.Y;
  const Extended SX = P.X - (A.X + D.X * T), SY = P.Y - (A.Y + D.Y * T);
  const auto Shift = [&](TFPoint Q) {
    return TFPoint{static_cast<float>(Q.X + SX), static_cast<float>(Q.Y + SY)};
  };
  return {Shift(A), Shift(B)};
}

void DimParallelBand(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P) {
  const auto [Origin, End] = ParallelExtension(S, P);
  DimXorLine(Canvas, Origin, End);
  if (!(End == S.SecondEndPoint)) DimXorLine(Canvas, S.SecondEndPoint, End);
  Canvas.ScreenChanged();
}

TMvkSize* ChainNextDimension(TMvkCanvasModel& Canvas, TCommandState& S) {
  TDimensionCommandValues& C = DimensionCommandValues();
  const TFPoint From = S.SecondEndPoint, To = C.NextDimEnd;
  // Exactly along +X or +Y only: a chain running the other way is aligned.
  uint8_t Kind = dkAligned;
  if (To.Y == From.Y && To.X > From.X) Kind = dkHorizontal;
  if (To.X == From.X && To.Y > From.Y) Kind = dkVertical;
  std::unique_ptr<TMvkSize> Dim =
      BuildDimension(Canvas, C.Values, S.SecondPoint, S.SecondEndPoint, C.NextDimOrigin, C.NextDimEnd, Kind, dpAbove);
  Dim->SetPos(S.DimPoint1);
  Dim->SetEndPos(S.DimPoint2);
  TMvkSize* Made = CommitDimension(Canvas, std::move(Dim));
  if (Made == nullptr) return nullptr;
  S.SecondPoint = C.NextDimOrigin;
  S.SecondEndPoint = C.NextDimEnd;
  S.DimPoint1 = S.DimPoint2;
  C.LastDimension = Made;
  return Made;
}

void ChainStepBack(TCommandState& S, const TMvkSize& Last) {
  if (Last.ExtLine1) S.SecondPoint = Last.ExtLine1->GetPos();
  if (Last.Mark1) {
    S.SecondEndPoint = Last.Mark1->GetPos();
  } else if (const auto* Line = dynamic_cast<const TMvkLine*>(Last.DimLine1.get())) {
    S.SecondEndPoint = Line->GetPos();
  }
  S.StartPoint = S.SecondEndPoint;
  S.DimPoint1 = Last.GetPos();
}

bool IsCircular(const TMvkData& Data) {
  const auto* Arc = dynamic_cast<const TMvkArc*>(&Data);
  return Arc != nullptr && Arc->Flatness == 1.0f;
}

TMvkSize* CircleDimension(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P, bool Commit) {
  TDimensionCommandValues& C = DimensionCommandValues();
  const auto* Arc = dynamic_cast<const TMvkArc*>(C.PickedArc);
  if (Arc == nullptr || !IsCircular(*Arc)) return nullptr;
  const TFPoint O = Arc->GetPos();
  const Extended R = Arc->GetRadius();
  const bool Outside = FPointDistance(O, P) > R;
  Extended A = DimStepped(FPointAngle(O, P, 2), Canvas.CrossAngle, PiExt / 12);
  S.CurrentAngle = A;
  P = DimFootOn(O, P, A);
  const TDimDir Out{std::cos(A), std::sin(A)};
  const TFPoint Q = DimAlong(O, Out, R);
  const TFPoint K = C.CircleDimKind == dkDiameter ? DimAlong(Q, DimReverse(Out), 2 * R) : O;
  if (!Commit) {
    DimXorLine(Canvas, Outside ? Q : K, Outside ? P : Q);
    Canvas.ScreenChanged();
    return nullptr;
  }
  if (Outside) return CommitDimension(Canvas, BuildDimension(Canvas, C.Values, P, K, {}, Q, C.CircleDimKind, dpAtPoint));
  return CommitDimension(Canvas, BuildDimension(Canvas, C.Values, {}, K, {}, Q, C.CircleDimKind, dpAbove));
}

int MoveDimDefinitionPoints(TMvkCanvasModel& Canvas, const TDimensionValues& V, TFPoint P) {
  TMvkList& List = *Canvas.DocLists[lkSizes];
  int Changed = 0;
  for (int i = 0; i < List.Count(); ++i) {
    auto* Dim = dynamic_cast<TMvkSize*>(List.Item(i));
    if (Dim == nullptr || (Dim->State != stDragStart && Dim->State != stDragEnd)) continue;
    const bool First = Dim->State == stDragStart;
    Canvas.DrawData(*Dim, dmErase);
    Dim->State = stNormal;
    // Angle and circle dimensions have no movable definition point; a side
    // that cannot be moved leaves the dimension as it was.
    std::unique_ptr<TMvkData> Trial = Dim->Clone();
    auto& Copy = static_cast<TMvkSize&>(*Trial);
    if (Dim->DimKind > dkVertical || !MoveDimSide(Copy, First, P)) {
      Canvas.DrawData(*Dim, dmNormal);
      continue;
    }
    Canvas.LogChange(Dim, ckModified, lkSizes);
    Dim->Assign(Copy);
    const auto* Line = dynamic_cast<const TMvkLine*>(Dim->DimLine1.get());
    const TFPoint D1 = Line->GetPos();
    TFPoint D2 = Line->GetEndPos();
    if (const auto* Second = dynamic_cast<const TMvkLine*>(Dim->DimLine2.get())) D2 = Second->GetPos();
    bool Outside = false;
    Dim->Label = FormatDimValue(Canvas, V, D1, D2, TFPoint{}, Dim->DimKind, dpFit, Outside);
    if (Dim->Label) {
      Dim->Label->LayerGroup = Dim->LayerGroup;
      Dim->Label->Layer = Dim->Layer;
    }
    Canvas.DrawData(*Dim, dmNormal);
    ++Changed;
  }
  Canvas.ScreenChanged();
  return Changed;
}

void DecomposeDimension(TMvkCanvasModel& Canvas, TMvkSize& Dim, const TDecomposeColours& Colours,
                        std::array<int, 10>& Counts) {
  const uint8_t Group = Dim.LayerGroup, Layer = Dim.Layer;
  Canvas.DrawData(Dim, dmErase);
  for (TMvkData* Part : Dim.Parts()) {
    if (Part == nullptr) continue;
    std::unique_ptr<TMvkData> Copy = Part->Clone();
    Copy->State = stNormal;
    Copy->LayerGroup = Group;
    Copy->Layer = Layer;
    int Kind = lkLines;
    if (dynamic_cast<TMvkArc*>(Copy.get()) != nullptr) {
      Kind = lkArcs;
      Copy->Color = Colours[0];
    } else if (dynamic_cast<TMvkDot*>(Copy.get()) != nullptr) {
      Kind = lkDots;
      Copy->Color = Colours[1];
    } else if (auto* Text = dynamic_cast<TMvkText*>(Copy.get())) {
      Kind = lkTexts;
      Copy->Color = Colours[2];
      // The label keeps the look of the dimension texts as a style of its own.
      if (Text->GetTextKind() == kBuildTextKind) {
        const TCharSet& Style = Canvas.CharSets[kBuildTextKind];
        Text->SetTextKind(0);
        Text->CharHeight = Style.Height;
        Text->CharWidth = Style.Width;
        Text->CharSpacing = Style.Spacing;
        Text->FontName = Style.FontName;
      }
    } else {
      Copy->Color = Colours[0];
    }
    TMvkData* Raw = Copy.get();
    Canvas.DocLists[static_cast<std::size_t>(Kind)]->InsertInLayer(Group, Layer, std::move(Copy));
    Canvas.DrawData(*Raw, dmNormal);
    Canvas.LogChange(Raw, ckAdded, static_cast<uint8_t>(Kind));
    ++Counts[static_cast<std::size_t>(Kind)];
  }
  // The undo log takes the dimension out of its list and keeps it.
  Canvas.LogChange(&Dim, ckDeleted, lkSizes);
  --Counts[lkSizes];
}
