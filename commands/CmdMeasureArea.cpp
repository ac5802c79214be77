// The measurement command's area (levels 4, 41, 413), coordinate (5, 51)
// and slope (6, 61) measurements, each with a number field for its origin
// values.
#include <QString>

#include "commands/CmdMeasure.h"
#include "commands/PointInput.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MeasureSteps.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

namespace {

constexpr uint8_t kSideLineType = 2;
constexpr uint8_t kSideColour = 9;
// The work byte of the closing line among the collected path items.
constexpr uint8_t kClosingLineMark = 1;
const char* const kAreaStartPrompt = "◆面積測定◆開始測点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝";
const char* const kAreaNextPrompt = "◆面積測定◆測点ﾏｳｽ指示　 任意(L) / 読取(R)";
const char* const kCoordinatePrompt = "◆座標測定◆測点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝";
const char* const kSlopePrompt = "◆勾配高低計算◆測点ﾏｳｽ指示　 任意(L) / 読取(R)　起点高＝";

// The line is only built here and belongs to the caller, which has to draw it and keep it in the
// path itself.
std::unique_ptr<TMvkLine> DottedLine(TFPoint A, TFPoint B) {
  return std::make_unique<TMvkLine>(A, 0, B, kSideLineType, kSideColour, 0, 0, 0);
}

}  // namespace

// Called on entering area, coordinates or slope. Origin values may be zero or negative, so the
// number field must accept both. Key preview stays off until LeaveValues turns it on again.
void TCmdMeasure::BeginValues(TCommandContext& Context) {
  Context.State.KeyPreview = false;
  Context.MenuP.NoNegative = false;
  Context.MenuP.AllowZero = true;
}

void TCmdMeasure::ShowValueLevel(TCommandContext& Context, int32_t Level, const char* Prompt,
                                 std::vector<Extended> Values) {
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(Prompt), Values, Level);
}

// Before the first side exists the origin fields are offered, even at level 41, which is why typed
// values arrive there as 410. With ArcItem set the fields give way to a third item, whose tag at
// level 41 is 413.
void TCmdMeasure::ShowAreaLevel(TCommandContext& Context, int32_t Level, bool ArcItem) {
  if (ArcItem) {
    Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("円弧測定")}, true, QString::fromUtf8(kAreaNextPrompt),
                          NoInputValues, Level);
    return;
  }
  ShowValueLevel(Context, Level, kAreaStartPrompt, {M.MeasureOffsetX, M.MeasureOffsetY});
}

// A typed entry arrives as its level times ten, so 40, 410, 50 and 510 carry an origin and the
// remaining callers (60, 610) a start height. Typing just one origin value, say 12, gives the
// offset (12, 0).
void TCmdMeasure::TakeValues(const TItemClick& Click) {
  if (Click.Index == 40 || Click.Index == 410 || Click.Index == 50 || Click.Index == 510) {
    M.MeasureOffsetX = static_cast<double>(Click.Value1);
    M.MeasureOffsetY = static_cast<double>(Click.Count >= 2 ? Click.Value2 : 0);
  } else {
    M.MeasureBaseHeight = static_cast<double>(Click.Value1);
  }
  Refresh();
}

// ---- area ----

// The closing line is kept last in the collected list, after the path
// (newest first), so that a repaint draws it with the path. With a single
// side it would lie on that side and cancel it in XOR: it shows from the
// second side on.
TMvkData* TCmdMeasure::ShownClosingLine(TCommandContext& Context) const {
  const TMvkList* Kept = Context.Host->CollectedPoints();
  TMvkData* Last = Kept != nullptr && Kept->Count() > 0 ? Kept->Item(Kept->Count() - 1) : nullptr;
  // The position alone does not prove it: without a closing line the last item is the oldest side,
  // so the mark decides.
  return Last != nullptr && Last->Mark == kClosingLineMark ? Last : nullptr;
}

// Does nothing when the line is already in the wanted state. To move the line after StartPoint
// changes it must therefore be hidden first and then shown; a lone call with true would leave the
// old one in place.
void TCmdMeasure::ShowClosingLine(TCommandContext& Context, bool Shown) {
  TMvkList* Kept = Context.Host->CollectedPoints();
  if (Kept == nullptr || (ShownClosingLine(Context) != nullptr) == Shown) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (!Shown) {
    // Extract hands over ownership, so the line is freed after the second XOR drawing has wiped it
    // from the screen.
    if (const std::unique_ptr<TMvkData> Line = Kept->Extract(Kept->Count() - 1)) {
      Canvas.DrawData(*Line, dmXorPreview);
    }
  } else if (Kept->Count() >= 2) {
    // The closing line is not in the list at this point, so the count is that of the sides. After
    // A and B it is 1 and nothing is drawn; after C it is 2 and the line runs from C back to A.
    auto Line = DottedLine(Context.State.StartPoint, FirstVertex);
    Line->Mark = kClosingLineMark;
    Canvas.DrawData(*Line, dmXorPreview);
    Kept->AppendInLayer(0, 0, std::move(Line));
  }
  Canvas.ScreenChanged();
}

// At level L a left click comes as 10L+1, a right click as 10L+2, typed values as 10L and Esc as
// -L. So 41 is both the first vertex clicked at level 4 and the level that follows it. False means
// the tag is not one of the area's.
bool TCmdMeasure::AreaStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TFPoint P;
  switch (Click.Index) {
    case 4:
      // This list holds one record per arc side, with middle point, radius and sweep.
      M.ScratchList.clear();
      BeginValues(Context);
      HostValue->SetPanelMode(S, 1);
      Refresh();
      ShowAreaLevel(Context, 4, false);
      return true;
    case 40: case 410:
      TakeValues(Click);
      ShowAreaLevel(Context, Click.Index / 10, false);
      return true;
    case 41: case 42:
      if (!ReadPoint(Context, Click.Index, P)) return true;
      CutMeasureValues(M, true);
      StartChain(Context, P);
      S.SecondPoint = FirstVertex = P;
      M.MeasureTotal = 0;
      // The first vertex is stored in a record of its own, so that taking back the first side can
      // restore StartPoint from it.
      LastMeasure(M).Point = P;
      Refresh();
      S.GestureCodes[1] = 11;
      ShowAreaLevel(Context, 41, false);
      return true;
    case 411: case 412:
      if (ReadPoint(Context, Click.Index, P)) AddVertex(Context, P, false);
      return true;
    case 413:
      Context.MenuP.SetPopupMode(TPopupMode::pmArcLength);
      return true;
    case 4131: case 4132:
      if (ReadPoint(Context, Click.Index, P)) AddArcSide(Context, P);
      return true;
    case -413:
      LetGoArc(Context);
      ShowAreaLevel(Context, 41, true);
      return true;
    case -41:
      TakeBackVertex(Context);
      return true;
    case -4:
      LeaveValues(Context);
      return true;
    default: return false;
  }
}

// Shared by straight and arc sides. For an arc the caller has already kept the path item, and the
// name "A" tells TakeBackVertex that a ScratchList record belongs to this vertex.
void TCmdMeasure::AddVertex(TCommandContext& Context, TFPoint P, bool OverArc) {
  TCommandState& S = Context.State;
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  TSurveyValue& R = NewRecord();
  // Value1 is the Y difference and Value2 the X difference, both from the first vertex and not
  // from the previous one. With the first vertex at (10, 20), a click at (13, 24) gives Value1 4
  // and Value2 3.
  R.Value1 = static_cast<Extended>(P.Y) - FirstVertex.Y;
  R.Value2 = static_cast<Extended>(P.X) - FirstVertex.X;
  R.Point = P;
  if (OverArc) R.Name = QStringLiteral("A");
  M.MeasureTotal = R.Value2;
  S.CurrentPoint = P;
  // StartPoint is still the previous vertex here, so it must not move to P before this side is
  // made.
  if (!OverArc) KeepPath(Context, DottedLine(S.StartPoint, P));
  S.RubberMode = 1;
  ShowClosingLine(Context, false);
  S.StartPoint = P;
  ShowClosingLine(Context, true);
  Refresh();
  ShowAreaLevel(Context, 41, true);
}

// The side runs along the picked circle from the last vertex to the point nearest the request that
// WalkCircle returns as its end. A failed walk changes no record and returns to level 41 with the
// arc item.
void TCmdMeasure::AddArcSide(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  // No pick, or a pick that is not an arc, gives null and ends in the beep below.
  auto* Arc = dynamic_cast<TMvkArc*>(PickedArc != nullptr ? PickedArc : S.PickedArc);
  const bool Right = S.CmdOption == 1;
  // Read once and cleared even when the walk fails, so the choice holds for a single arc.
  S.CmdOption = 0;
  TArcWalk W;
  if (Arc == nullptr || Arc->Flatness != 1.0f ||
      !WalkCircle(Arc->GetPos(), Arc->GetRadius(), S.StartPoint, P, Right, W)) {
    mvk::Beep();
    LetGoArc(Context);
    ShowAreaLevel(Context, 41, true);
    return;
  }
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  // Arc is still read for the radius and the preview after this, so letting go must not destroy
  // the entity.
  LetGoArc(Context);
  TSurveyValue Side;
  Side.Point = W.Middle;
  Side.Value1 = Arc->GetRadius();
  Side.Value2 = W.Sweep;
  S.CurrentAngle = W.Sweep;
  KeepPath(Context, WalkPreview(*Arc, W));
  // Pushed together with the "A" record that AddVertex makes; the two must stay paired for Esc to
  // remove both.
  M.ScratchList.push_back(Side);
  AddVertex(Context, W.End, true);
}

// With one record left there is just the first vertex, so Esc starts afresh. Otherwise, with A, B
// and C recorded, C goes, and StartPoint and the total come from B again.
void TCmdMeasure::TakeBackVertex(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (PathCount(Context) == 0 || M.MeasureValues.size() < 2) {
    Restart(Context);
    return;
  }
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  ShowClosingLine(Context, false);
  DropNewestPath(Context);
  // The name has to be read before the record itself is popped.
  if (LastMeasure(M).Name == QStringLiteral("A") && !M.ScratchList.empty()) M.ScratchList.pop_back();
  M.MeasureValues.pop_back();
  const TSurveyValue& Last = LastMeasure(M);
  M.MeasureTotal = Last.Value2;
  S.StartPoint = Last.Point;
  // Needs the restored StartPoint, and draws nothing when fewer than two sides remain.
  ShowClosingLine(Context, true);
  if (PathCount(Context) == 0) M.MeasureTotal = 0;
  Refresh();
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
}

// ---- coordinates, slope and height ----

// Coordinates (5, 51) and slope (6, 61) run the same steps: a number field
// for the origin values, a start point, then one record per point.
bool TCmdMeasure::ChainStep(TCommandContext& Context, const TItemClick& Click, const TValueChain& C) {
  const int32_t I = Click.Index;
  const int32_t Chain = C.Base * 10 + 1;
  const bool Slope = C.PanelMode == 4;
  // Read after TakeValues, which changes them.
  const auto Values = [&] {
    return Slope ? std::vector<Extended>{M.MeasureBaseHeight}
                 : std::vector<Extended>{M.MeasureOffsetX, M.MeasureOffsetY};
  };
  TFPoint P;
  if (I == C.Base) {
    BeginValues(Context);
    HostValue->SetPanelMode(Context.State, C.PanelMode);
    Refresh();
    ShowValueLevel(Context, C.Base, C.FirstPrompt, Values());
  } else if (I == C.Base * 10 || I == Chain * 10) {
    TakeValues(Click);
    ShowValueLevel(Context, I / 10, C.Prompt, Values());
  } else if (I == Chain || I == Chain + 1) {
    // When no point is obtained the tag still counts as handled and the level stays as it is.
    if (!GetInputPoint(Context, I == Chain + 1, true, P)) return true;
    StartChain(Context, P);
    if (Slope) M.MeasureTotal = 0;
    else LastMeasure(M).Value1 = 0;
    Refresh();
    ShowValueLevel(Context, Chain, C.Prompt, Values());
  } else if (I == Chain * 10 + 1 || I == Chain * 10 + 2) {
    if (!ReadPoint(Context, I, P)) return true;
    if (Slope) AddSegment(Context, P, true);
    else AddCoordinate(Context, P);
  } else if (I == -Chain) {
    if (Slope) TakeBackSegment(Context);
    else TakeBackCoordinate(Context);
  } else if (I == -C.Base) {
    LeaveValues(Context);
  } else {
    return false;
  }
  return true;
}

bool TCmdMeasure::CoordinateStep(TCommandContext& Context, const TItemClick& Click) {
  return ChainStep(Context, Click,
                   {5, 2, "◆座標測定◆原点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝", kCoordinatePrompt});
}

bool TCmdMeasure::SlopeStep(TCommandContext& Context, const TItemClick& Click) {
  return ChainStep(Context, Click,
                   {6, 4, "◆勾配高低計算◆起点ﾏｳｽ指示　 任意(L) / 読取(R)　起点高＝", kSlopePrompt});
}

// The mode is set before the refresh, so the records are formatted for distance.
void TCmdMeasure::LeaveValues(TCommandContext& Context) {
  Context.State.KeyPreview = true;
  HostValue->SetPanelMode(Context.State, 0);
  Refresh();
  ShowTop(Context);
}

// StartPoint is left alone, so each record is measured from the origin and the dotted lines fan
// out from it. With the origin at (100, 50), a point at (130, 90) gives Value1 40 and Value2 30,
// and the total takes the 30.
void TCmdMeasure::AddCoordinate(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  TSurveyValue& R = NewRecord();
  R.Value1 = static_cast<Extended>(P.Y) - S.StartPoint.Y;
  R.Value2 = static_cast<Extended>(P.X) - S.StartPoint.X;
  R.Point = P;
  M.MeasureTotal = R.Value2;
  S.CurrentPoint = P;
  KeepPath(Context, DottedLine(S.StartPoint, P));
  Refresh();
  S.RubberMode = 1;
}

// StartPoint needs no restoring, unlike in the area, because it stayed at the origin. When the
// last line is gone the total is set to 0 outright.
void TCmdMeasure::TakeBackCoordinate(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (PathCount(Context) == 0 || M.MeasureValues.size() < 2) {
    Restart(Context);
    return;
  }
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  DropNewestPath(Context);
  M.MeasureValues.pop_back();
  M.MeasureTotal = PathCount(Context) == 0 ? 0 : LastMeasure(M).Value2;
  Refresh();
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
}
