// The polygon range of the move and copy commands: the user clicks the
// outline point by point (each side a temporary line drawn in XOR, the
// newest first in the host's outline list), takes the newest side back with
// Esc, and selects what lies inside the closed outline.

#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

#include "commands/CmdMove.h"
#include "commands/CmdMoveSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/WindowSelect.h"
#include "platform/CanvasTypes.h"
#include "platform/Region.h"

namespace {

using namespace movecmd;

constexpr int32_t kOutlineMode = 46;
// The outline's sides: dotted, in the auxiliary colour.
constexpr uint8_t kOutlineLineType = 2;
constexpr uint8_t kOutlineColour = 9;
constexpr int kXor = 1;

const QString kPolygonPrompt = QStringLiteral("◆多角形範囲選択◆　");

// The polygon's corners in the order they were clicked: the oldest side's
// start, then every side's end (the newest side is first in the list).
std::vector<TFPoint> Corners(TMvkList& Outline) {
  std::vector<TFPoint> Points;
  for (int i = Outline.Count() - 1; i >= 0; --i) {
    const auto* Side = static_cast<const TMvkLine*>(Outline.Item(i));
    if (Side == nullptr) continue;
    if (Points.empty()) Points.push_back(Side->GetPos());
    Points.push_back(Side->GetEndPos());
  }
  return Points;
}

}  // namespace

bool TCmdMove::PolygonStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 6:
      if (CutMode(Context)) return true;
      Context.Host->SetPenCursor();
      ShowPolygonMenu(Context, 6, false);
      return true;
    case -6:
      RestoreCursor(Context);
      ShowTop(Context);
      return true;
    case 61: case 62: StartPolygon(Context); return true;
    case 611: AddPolygonCorner(Context); return true;
    case 612: Context.Host->ShowStepMenu(S.MousePixel); return true;
    case 613: case 614: case 615:
      if (OutlineOf(Context).Count() > 0) SelectInOutline(Context, Click.Index - 612);
      return true;
    case -61: TakeBackCorner(Context); return true;
    default: return false;
  }
}

TMvkList& TCmdMove::OutlineOf(TCommandContext& Context) {
  TMvkList* Collected = Context.Host->CollectedPoints();
  return Collected != nullptr ? *Collected : OwnOutline;
}

void TCmdMove::ShowPolygonMenu(TCommandContext& Context, int32_t Level, bool Items) {
  std::vector<QString> Captions{QString(), QString()};
  if (Items) {
    Captions.insert(Captions.end(), {QStringLiteral("範囲決定(線類＋文字)"), QStringLiteral("範囲決定(線類)"),
                                     QStringLiteral("範囲決定(文字)")});
  }
  Context.MenuP.SetMenu(Captions, true,
                        kPolygonPrompt + (Level == 6 ? QStringLiteral("始点ﾏｳｽ指示") : QStringLiteral("範囲点ﾏｳｽ指示")),
                        NoInputValues, Level);
}

void TCmdMove::StartPolygon(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CurrentAngle = 0;
  // Sides left from an outline that was never closed are not part of this one.
  const TMvkItems Stale = OutlineOf(Context).Reset();
  S.StartPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.SecondPoint = S.StartPoint;
  S.CurrentPoint = S.StartPoint;
  S.RubberMode = 1;
  S.CmdMode = kOutlineMode;
  S.MeasurePanelMode = 1;
  ShowPolygonMenu(Context, 61, false);
}

void TCmdMove::AddPolygonCorner(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  S.CurrentPoint = Canvas.ScreenToWorld(S.MousePixel);
  auto Side = std::make_unique<TMvkLine>(S.StartPoint, 0, S.CurrentPoint, kOutlineLineType, kOutlineColour,
                                         stNormal, 0, 0);
  Canvas.DrawData(*Side, kXor);
  OutlineOf(Context).InsertInLayer(0, 0, std::move(Side));
  S.StartPoint = S.CurrentPoint;
  S.RubberMode = 1;
  ShowPolygonMenu(Context, 61, true);
}

void TCmdMove::TakeBackCorner(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkList& Outline = OutlineOf(Context);
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  if (Outline.Count() == 0) {
    S.CmdMode = 0;
    ShowPolygonMenu(Context, 6, false);
    return;
  }
  std::unique_ptr<TMvkData> Newest = Outline.Extract(0);
  if (auto* Side = dynamic_cast<TMvkLine*>(Newest.get())) {
    S.StartPoint = Side->GetPos();
    Canvas.DrawData(*Side, kXor);
  }
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
  if (Outline.Count() == 0) ShowPolygonMenu(Context, 61, false);
}

void TCmdMove::SelectInOutline(TCommandContext& Context, int Kind) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkList& Outline = OutlineOf(Context);
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  // The outline is judged in the screen's pixels, where the user drew it;
  // InRegion maps the entities' points the same way with this offset.
  std::vector<QPoint> Pixels;
  for (const TFPoint P : Corners(Outline)) Pixels.push_back(Canvas.WorldToScreen(P));
  const mvk::TRegion Region(Pixels, fmWinding);
  const TFPoint Offset{Canvas.DragOffset.X - Canvas.View.Origin.X, Canvas.DragOffset.Y - Canvas.View.Origin.Y};
  const TWindowLists Lists{Kind != 3, Kind != 3, Kind != 2};
  TOperationHost* Host = OperationHostOf(Context);
  TLayerFilter Pickable;
  if (Host != nullptr) Pickable = [Host](int G, int L) { return Host->LayerPickable(G, L); };
  SelectInRegion(Canvas, Region, Canvas.Height(), Canvas.GetZoom(), Offset, Lists, 1, Pickable);
  // The outline is taken off the screen and freed.
  for (int i = 0; i < Outline.Count(); ++i) {
    if (TMvkData* Side = Outline.Item(i)) Canvas.DrawData(*Side, kXor);
  }
  const TMvkItems Dropped = Outline.Reset();
  S.MeasurePanelMode = 0;
  SelectionTaken(Context);
}
