/*
 * Draws a spline through clicked points and routes the curve category's menu codes to the spline,
 * the freehand line or the clothoid. The clicks collect in Passing, with a preview leg between
 * neighbours; ending the input asks for a step size, and MakeSpline samples the curve at that step
 * and commits it as one undo step. The legs live in the host's collected list and must stay in
 * step with Passing, so points and legs are added and taken back together. Passing outlives the
 * finished spline, which lets Esc undo the curve and return to the step size with the same points.
 */
#include "commands/CmdCurve.h"

#include <QString>
#include <cmath>

#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/Freehand.h"
#include "operations/Spline.h"
#include "platform/UiServices.h"

namespace curve_steps {

constexpr int32_t kSplinePointMode = 46;
constexpr int32_t kSplineStepMode = 47;
// The legs have a colour and line type of their own, while the finished curve takes the canvas's
// current ones.
constexpr uint8_t kLegColour = 9;
constexpr uint8_t kLegLineType = 2;

const char* const kSplineStartPrompt = "◆スプライン曲線◆　始点指示　任意(L) / 読取(R)";
const char* const kSplinePointPrompt = "◆スプライン曲線◆　通過点指示　任意(L) / 読取(R)";
const char* const kSplineStepPrompt = "◆スプライン曲線◆　ステップサイズ＝";
const char* const kEndPointsItem = "指示終了";
const char* const kDrawItem = "作図開始";

}  // namespace curve_steps

using namespace curve_steps;

// The step size is read afresh at each call, so showing a level again after TakeStep displays the
// value now in force.
std::vector<TCommandMenu> TCmdCurve::Menus() const {
  const std::vector<Extended> Step{SketchStepDistance()};
  return {
      {1, {"", ""}, true, kSplineStartPrompt, NoInputValues},
      {11, {"", "", kEndPointsItem}, true, kSplinePointPrompt, NoInputValues},
      {113, {kDrawItem}, true, kSplineStepPrompt, Step},
      {3, {}, true, "◆手書線　開始位置指示◆ 任意(L) / 読取(R)　ステップサイズ＝", Step},
      {31, {}, true, "◆手書線　終了位置指示◆ 任意(L) / 読取(R)　ステップサイズ＝", Step},
      {4, {"", ""}, true, "◆クロソイド◆ IP点ﾏｳｽ指示　任意(L) / 読取(R)", NoInputValues},
  };
}

void TCmdCurve::CategoryChosen(TCommandContext&, bool) {
  // Strokes and legs of an earlier run went with the switch.
  FreehandStroke().Segments.clear();
  Passing.clear();
}

void TCmdCurve::ShowTop(TCommandContext& Context) {
  Context.State.KeyPreview = true;
  ShowTopMenu(Context, Category, false);
}

void TCmdCurve::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  if (Click.Index == 1) {
    ShowSplineLevel(Context, 1);
    return;
  }
  // Each handler returns true once it has taken the code, so the next one is asked only about
  // codes the earlier ones declined.
  if (!SplineStep(Context, Click) && !FreehandStep(Context, Click)) ClothoidStep(Context, Click.Index);
}

void TCmdCurve::ShowSplineLevel(TCommandContext& Context, int32_t Level) {
  const std::vector<TCommandMenu> All = Menus();
  // Ending the input needs two points, so until then the level is shown without that item.
  if (Level == 11 && Passing.size() < 2) {
    Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kSplinePointPrompt), NoInputValues, 11);
    return;
  }
  if (Level == 113) {
    // Key preview is off while the step size is being entered; Esc at this level and MakeSpline
    // turn it on again.
    Context.State.KeyPreview = false;
    ShowCommandMenu(Context.MenuP, All, Level);
    OfferCalculator(Context, 1);
    return;
  }
  ShowCommandMenu(Context.MenuP, All, Level);
}

bool TCmdCurve::SplineStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 11: case 12: SplineStart(Context, Click.Index == 12); return true;
    case 111: case 112: SplinePoint(Context, Click.Index == 112); return true;
    // Item 3 of level 11 and the step size level share the number 113; the size is checked here
    // too, whatever the menu shows.
    case 113: if (Passing.size() >= 2) AskStep(Context); return true;
    case 1130: TakeStep(Context, Click, 113); return true;
    case 1131: MakeSpline(Context); return true;
    case -11: TakeBackLeg(Context); return true;
    case -113:
      S.KeyPreview = true;
      S.RubberMode = 1;
      S.CmdMode = kSplinePointMode;
      ShowSplineLevel(Context, 11);
      return true;
    case -1: SplineFirstEsc(Context); return true;
    default: return false;
  }
}

void TCmdCurve::SplineStart(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  S.StartPoint = S.CurrentPoint = P;
  // Replaces the points kept from an earlier spline, which are no longer needed once a new start
  // is read.
  Passing.assign(1, P);
  S.MeasurePanelMode = 0;
  S.RubberMode = 1;
  S.CmdMode = kSplinePointMode;
  // Clears the mark of a spline just made, so that a later Esc at level 1 does not take that one
  // back.
  S.CmdStep = 0;
  ShowSplineLevel(Context, 11);
}

void TCmdCurve::SplinePoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (Passing.empty() || !ReadPickedEntity(Context, Read, false, P)) return;
  // The band is erased before CurrentPoint and StartPoint move on, as it was drawn from their old
  // values.
  shapecmd::EraseBand(Context);
  S.CurrentPoint = P;
  Passing.push_back(P);
  ShowLeg(Context, Passing.size() - 1);
  S.StartPoint = P;
  ShowSplineLevel(Context, 11);
}

// With three points, Esc removes the second leg and the third point, and the band starts from the
// second point again. With only the start point left there is no leg to drop, and the input goes
// back to level 1.
void TCmdCurve::TakeBackLeg(TCommandContext& Context) {
  TCommandState& S = Context.State;
  shapecmd::EraseBand(Context);
  if (Passing.size() < 2) {
    Passing.clear();
    S.CmdMode = 0;
    ShowSplineLevel(Context, 1);
    return;
  }
  DropNewestLeg(Context);
  Passing.pop_back();
  S.StartPoint = Passing.back();
  S.RubberMode = 1;
  ShowSplineLevel(Context, 11);
}

void TCmdCurve::AskStep(TCommandContext& Context) {
  TCommandState& S = Context.State;
  shapecmd::EraseBand(Context);
  S.CmdMode = kSplineStepMode;
  ShowSplineLevel(Context, 113);
}

// A step that rounds below a tenth of a millimetre is refused: the
// sampling would never reach the end of the curve.
void TCmdCurve::TakeStep(TCommandContext& Context, const TItemClick& Click, int32_t Level) {
  // A result of 0 means the value was refused; the stored step then stays as it was, and the level
  // shown again below displays it. The freehand levels use the same step, hence the Level
  // argument.
  const Extended Step = SketchStepOf(Click.Value1);
  if (Step == 0) {
    Refuse(QStringLiteral("許容範囲外の数値です"));
  } else {
    SketchStepDistance() = Step;
  }
  if (Level == 113) {
    ShowSplineLevel(Context, 113);
  } else {
    ShowFreehandLevel(Context, Level);
  }
}

void TCmdCurve::MakeSpline(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (Passing.size() < 2) return;
  // The legs come off before the curve is drawn, but Passing is kept for SplineFirstEsc.
  ShowLegs(Context, false);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const std::vector<TFPoint> Points = SplineCurvePoints(Passing, SketchStepDistance());
  S.KeyPreview = true;
  S.CmdMode = 0;
  // Cleared before the commit rather than after it, so that what the commit leaves in CmdStep is
  // still there when SplineFirstEsc tests it.
  S.CmdStep = 0;
  // A step landing just short of a passing point would leave a segment
  // the file does not keep: the curve passes over it.
  if (auto Curve = KeptPolylineThrough(Points, Canvas.CurLineType, Canvas.CurColor, Canvas.CurLayer,
                                       Canvas.CurGroup)) {
    // The list takes the curve over in the next line, so a plain pointer is kept for drawing and
    // logging it.
    TMvkCurve* Made = Curve.get();
    Canvas.DocLists[lkCurves]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Curve));
    Canvas.DrawData(*Made, dmNormal);
    Canvas.LogChange(Made, ckAdded, lkCurves);
    if (CommitCommandStep(Context, QStringLiteral("スプライン曲線"))) Context.Host->UpdateCounters(1, lkCurves);
  }
  Canvas.ScreenChanged();
  ShowSplineLevel(Context, 1);
}

void TCmdCurve::SplineFirstEsc(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Just after a spline was made, Esc removes it and puts its legs back at the step size level; in
  // other cases it leaves for the top menu.
  if (S.CmdStep == kJustCreatedStep && Passing.size() >= 2) {
    TakeBackCommittedStep(Context);
    ShowLegs(Context, true);
    S.CmdStep = 0;
    S.CmdMode = kSplineStepMode;
    ShowSplineLevel(Context, 113);
    return;
  }
  S.CmdStep = 0;
  S.CmdMode = 0;
  ShowTop(Context);
}

// The legs are XOR previews kept in the host's collected list, which a
// repaint in the spline's modes draws again: what is shown stays what a
// repaint shows. They are kept in input order.
void TCmdCurve::ShowLegs(TCommandContext& Context, bool Shown) {
  TMvkList* Kept = Context.Host->CollectedPoints();
  if (Kept == nullptr) return;
  if (!Shown) {
    while (DropNewestLeg(Context)) {
    }
    return;
  }
  // Legs already in the list are on the screen, and a second XOR drawing would wipe them out.
  if (Kept->Count() != 0) return;
  for (std::size_t i = 1; i < Passing.size(); ++i) ShowLeg(Context, i);
}

// Index must be at least 1 and below Passing.size(): for points A, B, C, index 1 is the leg A to B
// and index 2 the leg B to C. SplinePoint therefore adds the point first.
void TCmdCurve::ShowLeg(TCommandContext& Context, std::size_t Index) {
  auto Leg = std::make_unique<TMvkLine>(Passing[Index - 1], 0, Passing[Index], kLegLineType, kLegColour, 0, 0, 0);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.DrawData(*Leg, dmXorPreview);
  Canvas.ScreenChanged();
  if (TMvkList* Kept = Context.Host->CollectedPoints()) Kept->AppendInLayer(0, 0, std::move(Leg));
}

bool TCmdCurve::DropNewestLeg(TCommandContext& Context) {
  TMvkList* Kept = Context.Host->CollectedPoints();
  if (Kept == nullptr || Kept->Count() == 0) return false;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The newest leg is the last in the list, since ShowLeg appends. Drawing it once more in XOR
  // clears it from the screen, and it is freed when this statement ends.
  if (std::unique_ptr<TMvkData> Newest = Kept->Extract(Kept->Count() - 1)) Canvas.DrawData(*Newest, dmXorPreview);
  Canvas.ScreenChanged();
  return true;
}
