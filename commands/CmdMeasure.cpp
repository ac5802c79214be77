/*
 * Measures distances along a chain of lines and arcs, and angles, and passes other clicks on to
 * the area, coordinate and slope steps. A chain grows in two places at once: a record in the
 * measure values and a preview entity in the host's collected points. Adding a piece extends both
 * and the running total, and taking one back must shorten all three. The picked arc belongs to the
 * drawing and is merely pointed at, so it is checked before each click is handled.
 */
#include "commands/CmdMeasure.h"

#include <QString>

#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/MeasureSteps.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

namespace {

// The command mode while a chain's band follows the mouse; Restart uses it to tell whether there
// is a band to erase.
constexpr int32_t kMeasureBandMode = 31;
constexpr uint8_t kPathLineType = 2;
constexpr uint8_t kPathColour = 9;
constexpr Extended kDegreesPerRadian = 180 / PiExt;

const char* MeasurePromptOf(int32_t Level) {
  switch (Level) {
    case 1: return "◆測定◆距離次点　 任意(L) / 読取(R)";
    case 13: case 413: return "◆円弧測定◆円弧上の次点ﾏｳｽ指示　 任意(L) / 読取(R)";
    case 3: return "◆角度測定◆原点指示　 任意(L) / 読取(R)";
    default: return "";
  }
}

const char* const kArcItem = "円弧測定";
const char* const kIncludedAngleItem = "挟角測定";

QString MeasureAngleKindCaption(int Kind) {
  return QStringLiteral("角種別") + (Kind == 0 ? QStringLiteral("【数学系】") : QStringLiteral("【測量系】"));
}

}  // namespace

// M is taken from HostValue, not from the parameter, which has been moved from by then. HostValue
// must therefore be declared before M in the class.
TCmdMeasure::TCmdMeasure(std::unique_ptr<TMeasureCommandHost> Host)
    : HostValue(std::move(Host)), M(HostValue->Measure()) {}

TCmdMeasure::~TCmdMeasure() = default;

void TCmdMeasure::CategoryChosen(TCommandContext& Context, bool) {
  PickedArc = nullptr;
  CutMeasureValues(M, true);
  HostValue->SetPanelMode(Context.State, 0);
  Refresh();
  // The callback holds this, so it must not be called after the command is destroyed. It does
  // nothing while another category is selected.
  HostValue->SetPanelClear([this](TCommandContext& Now) {
    if (Now.Host != nullptr && Now.Selection == Category) Restart(Now);
  });
}

std::vector<TCommandMenu> TCmdMeasure::Menus() const {
  return {
      {1, {"", "", kArcItem}, true, MeasurePromptOf(1), NoInputValues},
      {13, {}, true, MeasurePromptOf(13), NoInputValues},
      {3, {"", "", "角種別【数学系】", kIncludedAngleItem}, true, MeasurePromptOf(3), NoInputValues},
      {4, {}, true, "◆面積測定◆開始測点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝", {0, 0}},
      {41, {"", "", kArcItem}, true, "◆面積測定◆測点ﾏｳｽ指示　 任意(L) / 読取(R)", NoInputValues},
      {413, {}, true, MeasurePromptOf(413), NoInputValues},
      {5, {}, true, "◆座標測定◆原点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝", {0, 0}},
      {51, {}, true, "◆座標測定◆測点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝", {0, 0}},
      {6, {}, true, "◆勾配高低計算◆起点ﾏｳｽ指示　 任意(L) / 読取(R)　起点高＝", {0}},
      {61, {}, true, "◆勾配高低計算◆測点ﾏｳｽ指示　 任意(L) / 読取(R)　起点高＝", {0}},
  };
}

void TCmdMeasure::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  // An arc may have been erased since the last click. Both pointers are checked before any step
  // can follow them.
  ForgetIfGone(Context, PickedArc);
  ForgetIfGone(Context, Context.State.PickedArc);
  // The chain stops at the first step that returns true, so a step must return false for an item
  // it does not know.
  DistanceStep(Context, Click) || AngleStep(Context, Click) || AreaStep(Context, Click) ||
      CoordinateStep(Context, Click) || SlopeStep(Context, Click);
}

void TCmdMeasure::Refresh() {
  ShowLastMeasure(M);
  HostValue->RefreshPanel();
}

void TCmdMeasure::ShowLevel(TCommandContext& Context, int32_t Level) {
  // The two empty entries hold the places of the mouse items, so the first visible item is number
  // 3, giving 13 at level 1 and 33 at level 3.
  std::vector<QString> Items{QString(), QString()};
  if (Level == 1) Items.push_back(QString::fromUtf8(kArcItem));
  if (Level == 3) {
    Items.push_back(MeasureAngleKindCaption(0));
    Items.push_back(QString::fromUtf8(kIncludedAngleItem));
  }
  Context.MenuP.SetMenu(Items, true, QString::fromUtf8(MeasurePromptOf(Level)), NoInputValues, Level);
}

void TCmdMeasure::ShowTop(TCommandContext& Context) {
  Context.State.CmdMode = 0;
  Context.State.KeyPreview = true;
  Context.MenuP.SetCommandMenu(Category);
}

bool TCmdMeasure::ReadPoint(TCommandContext& Context, int32_t Index, TFPoint& P) {
  // Even items read an existing point and odd ones take the free position.
  return ReadPickedEntity(Context, Index % 2 == 0, false, P);
}

void TCmdMeasure::StartChain(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  S.StartPoint = S.CurrentPoint = P;
  S.CmdOption = 0;
  S.CmdMode = kMeasureBandMode;
  S.RubberMode = 1;
  LastMeasure(M).Value2 = 0;
}

// Fill the returned record before adding another, since growth may move the records.
TSurveyValue& TCmdMeasure::NewRecord() {
  M.MeasureValues.emplace_back();
  return M.MeasureValues.back();
}

void TCmdMeasure::KeepPath(TCommandContext& Context, std::unique_ptr<TMvkData> Item) {
  Context.Host->Canvas().DrawData(*Item, dmXorPreview);
  Context.Host->Canvas().ScreenChanged();
  // The newest piece goes in at index 0, where DropNewestPath looks for it, and the list takes
  // ownership.
  if (TMvkList* Path = Context.Host->CollectedPoints()) Path->InsertInLayer(0, 0, std::move(Item));
}

bool TCmdMeasure::DropNewestPath(TCommandContext& Context) {
  TMvkList* Path = Context.Host->CollectedPoints();
  if (PathCount(Context) == 0) return false;
  std::unique_ptr<TMvkData> Newest = Path->Extract(0);
  // A second XOR drawing takes the preview off the screen, so the entity has to be drawn exactly
  // as KeepPath drew it.
  if (Newest) Context.Host->Canvas().DrawData(*Newest, dmXorPreview);
  Context.Host->Canvas().ScreenChanged();
  return true;
}

int TCmdMeasure::PathCount(TCommandContext& Context) const {
  const TMvkList* Path = Context.Host->CollectedPoints();
  if (Path == nullptr) return 0;
  // The area's closing line sits in the same list but is no measured piece, so it is left out of
  // the count.
  return Path->Count() - (ShownClosingLine(Context) != nullptr ? 1 : 0);
}

void TCmdMeasure::Restart(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The band is erased first, while the mode and points it was drawn with are still in the state.
  if (S.CmdMode == kMeasureBandMode) EraseCommandBand(Canvas, S, Context.Host->InvScale());
  // The closing line goes before the path, so that the loop below meets measured pieces alone. The
  // loop ends when DropNewestPath returns false.
  ShowClosingLine(Context, false);
  while (DropNewestPath(Context)) {
  }
  LetGoArc(Context);
  const int Mode = S.MeasurePanelMode;
  CutMeasureValues(M, Mode == 1);
  Refresh();
  S.GestureCodes[1] = 0;
  S.CmdMode = 0;
  S.CmdOption = 0;
  S.RubberMode = 1;
  // The panel mode chooses the level to begin again at: 1 the area, 2 the coordinates, 4 the
  // slope, and otherwise the distance.
  switch (Mode) {
    case 1: ShowAreaLevel(Context, 4, false); break;
    case 2:
      ShowValueLevel(Context, 5, "◆座標測定◆原点ﾏｳｽ指示　 任意(L) / 読取(R)　原点座標＝",
                     {M.MeasureOffsetX, M.MeasureOffsetY});
      break;
    case 4:
      ShowValueLevel(Context, 6, "◆勾配高低計算◆起点ﾏｳｽ指示　 任意(L) / 読取(R)　起点高＝", {M.MeasureBaseHeight});
      break;
    default: ShowTop(Context); break;
  }
}

// ---- distance ----

bool TCmdMeasure::DistanceStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TFPoint P;
  switch (Click.Index) {
    case 1: case 2:
      // A failed read still counts as handled, leaving the former chain and total unchanged.
      if (!ReadPoint(Context, Click.Index, P)) return true;
      StartChain(Context, P);
      M.MeasureTotal = 0;
      Refresh();
      S.GestureCodes[1] = 11;
      ShowLevel(Context, 1);
      return true;
    case 11: case 12:
      if (ReadPoint(Context, Click.Index, P)) AddSegment(Context, P, false);
      return true;
    case 13:
      // The next click picks the arc (the read handler shows level 13).
      Context.MenuP.SetPopupMode(TPopupMode::pmArcLength);
      return true;
    case 131: case 132:
      if (ReadPoint(Context, Click.Index, P)) AddArc(Context, P);
      return true;
    case -13:
      LetGoArc(Context);
      ShowLevel(Context, 1);
      return true;
    case -1:
      TakeBackSegment(Context);
      return true;
    default: return false;
  }
}

// Appends a straight piece from the chain's current point to P. The record keeps the piece's
// starting point, which TakeBackSegment needs to step back.
void TCmdMeasure::AddSegment(TCommandContext& Context, TFPoint P, bool Slope) {
  TCommandState& S = Context.State;
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  S.CurrentPoint = P;
  auto Line = std::make_unique<TMvkLine>(S.StartPoint, 0, P, kPathLineType, kPathColour, 0, 0, 0);
  TSurveyValue& R = NewRecord();
  R.Point = S.StartPoint;
  R.Value1 = Line->GetLength();
  M.MeasureTotal += R.Value1;
  if (Slope) {
    // The height is taken over the whole chain so far, so the total must already include this
    // piece: a slope of 20 over a total of 5000 gives 100.
    R.Value2 = M.MeasureSlope * M.MeasureTotal / 1000;
  } else {
    R.Value2 = Line->GetAngle() * kDegreesPerRadian;
  }
  KeepPath(Context, std::move(Line));
  Refresh();
  S.RubberMode = 1;
  S.StartPoint = P;
}

// Appends the part of the picked arc from the chain's current point towards P. The arc is let go
// whether or not the walk succeeds, and a failed walk adds no record, preview or length.
void TCmdMeasure::AddArc(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  auto* Arc = dynamic_cast<TMvkArc*>(PickedArc != nullptr ? PickedArc : S.PickedArc);
  if (Arc == nullptr) {
    mvk::Beep();
    return;
  }
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  // Putting the arc into the member lets LetGoArc redraw it as normal and clear both pointers; the
  // local pointer still serves the walk below.
  PickedArc = Arc;
  LetGoArc(Context);
  // The direction is read here because CmdOption is reset before the result is tested.
  const bool Right = S.CmdOption == 1;
  TArcWalk W;
  // A flatness of exactly 1 is a true circle; any other value needs the ellipse walk.
  const bool Done = Arc->Flatness == 1.0f
                        ? WalkCircle(Arc->GetPos(), Arc->GetRadius(), S.StartPoint, P, Right, W)
                        : WalkEllipse(*Arc, S.StartPoint, P, Right, W);
  S.CmdOption = 0;
  if (!Done) {
    mvk::Beep();
    ShowLevel(Context, 1);
    return;
  }
  TSurveyValue& R = NewRecord();
  R.Point = W.RecordPoint;
  R.Value1 = W.Length;
  S.CurrentAngle = W.Sweep;
  // The chain goes on from the end the walk reports, which need not be the clicked point.
  S.CurrentPoint = W.End;
  KeepPath(Context, WalkPreview(*Arc, W));
  M.MeasureTotal += R.Value1;
  Refresh();
  S.RubberMode = 1;
  S.StartPoint = S.CurrentPoint;
  ShowLevel(Context, 1);
}

void TCmdMeasure::LetGoArc(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkData* Arc = PickedArc != nullptr ? PickedArc : S.PickedArc;
  // Both holders are cleared even if just one was set, so no later step finds the released arc
  // again.
  PickedArc = nullptr;
  S.PickedArc = nullptr;
  if (Arc == nullptr) return;
  Arc->State = 0;
  Context.Host->Canvas().DrawData(*Arc, 0);
  Context.Host->Canvas().ScreenChanged();
}

void TCmdMeasure::TakeBackSegment(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // With no piece left to take back, the same item restarts the measurement.
  if (PathCount(Context) == 0 || M.MeasureValues.size() < 2) {
    Restart(Context);
    return;
  }
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  // This has to be a copy, because the record is removed below. With pieces of 300 and 450, taking
  // back the second brings the total from 750 to 300 and the start to where that piece began.
  const TSurveyValue Last = LastMeasure(M);
  S.StartPoint = Last.Point;
  M.MeasureTotal -= Last.Value1;
  DropNewestPath(Context);
  M.MeasureValues.pop_back();
  // Subtracting may leave a rounding remainder, so an empty path sets the total to exactly 0.
  if (PathCount(Context) == 0) M.MeasureTotal = 0;
  Refresh();
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
}

// ---- angle ----

bool TCmdMeasure::AngleStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 3:
      ShowLevel(Context, 3);
      return true;
    case 31: case 32: case 34:
      S.AngleInputState = 3;
      // Items 31 and 32 become angle operations 11 and 12, and the included angle, item 34,
      // becomes 13. The outcome comes back as item 1000 or, when cancelled, -1000.
      OperationsOf(Context).AngleInput(Context, Click.Index == 34 ? 13 : Click.Index - 20);
      return true;
    case 33:
      MeasureAngleKind = MeasureAngleKind == 0 ? 1 : 0;
      Context.MenuP.SetItemCaption(3, MeasureAngleKindCaption(MeasureAngleKind));
      return true;
    case 1000:
      // The angle overwrites the second value of the last record instead of adding one; a cancel
      // leaves that value as it was.
      LastMeasure(M).Value2 = AngleInputResult();
      Refresh();
      S.RubberMode = 1;
      S.StartPoint = S.AnglePoint;
      ShowLevel(Context, 3);
      return true;
    case -1000:
      S.RubberMode = 1;
      ShowLevel(Context, 3);
      return true;
    case -3:
      ShowTop(Context);
      return true;
    default: return false;
  }
}
