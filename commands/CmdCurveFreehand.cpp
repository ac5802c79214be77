// The freehand line: a start point, then every mouse move farther than the
// step size adds a segment (operations/Freehand.h), and the end point
// closes the stroke into one polyline.

#include <QString>
#include <vector>

#include "commands/CmdCurve.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/Freehand.h"
#include "platform/UiServices.h"

void TCmdCurve::ShowFreehandLevel(TCommandContext& Context, int32_t Level) {
  Context.MenuP.NoNegative = true;
  Context.MenuP.AllowZero = false;
  Context.State.KeyPreview = false;
  ShowCommandMenu(Context.MenuP, Menus(), Level);
}

bool TCmdCurve::FreehandStep(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    case 3: ShowFreehandLevel(Context, 3); return true;
    case 30: TakeStep(Context, Click, 3); return true;
    // A step typed while a stroke is under way has no effect.
    case 310: return true;
    case 31: case 32: FreehandStart(Context, Click.Index == 32); return true;
    case 311: case 312: FreehandEnd(Context, Click.Index == 312); return true;
    case -31: TakeBackSegment(Context); return true;
    case -3: FreehandFirstEsc(Context); return true;
    default: return false;
  }
}

void TCmdCurve::FreehandStart(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!GetInputPoint(Context, Read, true, P)) return;
  S.StartPoint = S.SecondPoint = P;
  FreehandStroke().Segments.clear();
  S.CmdMode = kFreehandMode;
  S.CmdStep = 4;
  ShowFreehandLevel(Context, 31);
}

void TCmdCurve::FreehandEnd(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (S.CmdMode != kFreehandMode || !GetInputPoint(Context, Read, true, P)) return;
  S.CurrentPoint = P;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  auto& Segments = FreehandStroke().Segments;
  if (!(P == S.StartPoint)) {
    Segments.push_back(std::make_unique<TMvkLine>(S.StartPoint, 0, P, Canvas.CurLineType, Canvas.CurColor, 0,
                                                  Canvas.CurLayer, Canvas.CurGroup));
    Canvas.DrawData(*Segments.back(), dmNormal);
  }
  S.CmdMode = 0;
  S.CmdStep = 0;
  // The stroke's points, with the last one put just beside the one
  // before it passed over, so that the file keeps every segment.
  std::vector<TFPoint> Points;
  if (!Segments.empty()) Points.push_back(S.SecondPoint);
  for (const auto& Segment : Segments) Points.push_back(Segment->GetEndPos());
  Segments.clear();
  const bool Stroked = !Points.empty();
  auto Curve = KeptPolylineThrough(Points, Canvas.CurLineType, Canvas.CurColor, Canvas.CurLayer, Canvas.CurGroup);
  const bool Drawn = Curve != nullptr;
  if (Curve) {
    TMvkCurve* Made = Curve.get();
    Canvas.DocLists[lkCurves]->InsertInLayer(Canvas.CurGroup, Canvas.CurLayer, std::move(Curve));
    Canvas.LogChange(Made, ckAdded, lkCurves);
    if (CommitCommandStep(Context, QStringLiteral("手書曲線"))) Context.Host->UpdateCounters(1, lkCurves);
  }
  ShowFreehandLevel(Context, 3);
  // The stroke's segments were drawn one by one; the curve is shown as a
  // repaint draws it (and a repaint clears the status bar's message).
  if (Stroked) Canvas.Invalidate();
  if (!Drawn) {
    // A stroke that ends where it began makes nothing, and says so, as a
    // line of no length does.
    mvk::Beep();
    mvk::SetStatusText(1, QStringLiteral("同一点です"));
  }
}

// The newest segment goes and the stroke goes on from its first point;
// with no segment left (or none made yet) the start point is asked again.
void TCmdCurve::TakeBackSegment(TCommandContext& Context) {
  TCommandState& S = Context.State;
  auto& Segments = FreehandStroke().Segments;
  S.CmdStep = 0;
  if (!Segments.empty()) {
    S.StartPoint = Segments.back()->GetPos();
    DropNewestFreehandSegment(Context.Host->Canvas());
    // The stroke goes on from the pointer put there, not from wherever the
    // pointer was.
    Context.Host->PutCursorAt(S.StartPoint);
  }
  if (Segments.empty()) {
    S.CmdMode = 0;
    ShowFreehandLevel(Context, 3);
  }
}

void TCmdCurve::FreehandFirstEsc(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdStep == kJustCreatedStep) {
    TakeBackCommittedStep(Context);
    S.CmdStep = 0;
    return;
  }
  S.CmdMode = 0;
  ShowTop(Context);
}
