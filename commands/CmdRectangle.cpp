/*
 * Draws rectangles by two clicks or at a fixed size, and routes the command's menu clicks,
 * polygons included. A click is offered to one step function after another until one returns true.
 * The first corner is awaited at CmdStep 0; ShowPlacement sets step 4 for the second corner or the
 * placement, where RectangleClick tests the band with lbCompute, builds it with lbCreate and
 * commits it. Settings come back through ReturnFromSetting, which restores the menu and band mode.
 * The fixed-size and fixed-angle bits of InputOptionFlags, the shape and line tool states and
 * ShapePlacedInStep are shared by these steps.
 */
#include "commands/CmdRectangle.h"

#include <QString>

#include "commands/CmdCoordPolygon.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineBand.h"
#include "operations/ShapeBand.h"
#include "platform/UiServices.h"

using namespace shapecmd;

// Both flags describe the previous run of the command. Left set, ShapePlacedInStep would make the
// first [ESC] at a fixed-size placement take back a step from that earlier run.
void TCmdRectangle::CategoryChosen(TCommandContext& Context, bool /*Again*/) {
  CoordPolygonCategoryChosen(Context);
  ShapePlacedInStep = false;
  SidesWithBand = false;
}

// Base position 0 and size kind 0 both stand for no fixed size. The angle is kept in LineToolState
// and is not reset here.
void TCmdRectangle::ResetRememberedValues() {
  TShapeToolState& Shape = ShapeToolState();
  Shape.RectangleSize = TFPoint{1000, 1000};
  Shape.RectangleBasePosition = 0;
  Shape.PolygonSides = 5;
  Shape.PolygonSize = 1000;
  Shape.PolygonSizeKind = 0;
  ShapePlacedInStep = false;
  SidesWithBand = false;
}

// The host is tested first because the click and escape steps dereference it. A code is the menu
// level times ten plus the item: item 6 at level 1 arrives as 16, item 1 at level 60 as 601. A
// typed value counts as item 0, so level 3 gives 30, and [ESC] at level 3 gives -3.
void TCmdRectangle::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  if (CoordPolygonStep(Context, Click)) return;
  if (RectangleStep(Context, Click) || SizeStep(Context, Click) || AngleStep(Context, Click) ||
      ReferenceStep(Context, Click) || PolygonStep(Context, Click) || PolygonSettingStep(Context, Click)) {
    return;
  }
}

// Skips the first corner: with the size fixed, ShowPlacement goes straight to step 4, so the next
// click places the rectangle.
void TCmdRectangle::StartLinePlacement(TCommandContext& Context) {
  LinePlacement.Begin(Context);
  ShapePlacedInStep = false;
  Context.State.InputOptionFlags |= kFixedSize;
  int& Base = ShapeToolState().RectangleBasePosition;
  // A fixed size needs a base point to hang on the cursor, so position 0 becomes 9, the centre.
  // SizeStep keeps the same rule.
  if (Base == 0) Base = 9;
  ShowPlacement(Context);
  ShowFixedValues(Context);
}

// Rewrites both message lines each time; the empty string wipes a value whose flag has just been
// cleared.
void TCmdRectangle::ShowFixedValues(TCommandContext& Context) {
  const uint8_t F = Context.State.InputOptionFlags;
  const TFPoint Size = ShapeToolState().RectangleSize;
  SetMessageLine(Context, 0,
                 F & kFixedSize ? QStringLiteral("寸法 =") + QString::asprintf("%7.3f,%7.3f", static_cast<double>(Size.X),
                                                                              static_cast<double>(Size.Y))
                                : QString());
  SetMessageLine(Context, 1,
                 F & kFixedAngle ? QStringLiteral("角度 =") +
                                       QString::asprintf("%7.4f", static_cast<double>(LineToolState().SpecifiedAngle))
                                 : QString());
}

// WithEsc is true after a finished rectangle, when [ESC] at level 0 can still take it back; coming
// from a setting it is false.
void TCmdRectangle::ShowLevel0(TCommandContext& Context, bool WithEsc) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("寸法"), QStringLiteral("角度"), QStringLiteral("平行")},
                        WithEsc, QStringLiteral("◆□始点位置ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 0);
}

// Restores everything LeaveLevel1 cleared: the band mode and the base point mark. Step 4 is also
// what AngleStep reads to return to this level after an angle taken by mouse.
void TCmdRectangle::ShowPlacement(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.KeyPreview = true;
  S.CmdStep = 4;
  S.CmdMode = kRectangleMode;
  S.RubberMode = 1;
  const bool Fixed = S.InputOptionFlags & kFixedSize;
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("寸法"), QStringLiteral("角度"), QStringLiteral("平行"),
                         QStringLiteral("基点変更")},
                        true,
                        Fixed ? QStringLiteral("◆□位置指示◆ 任意(L) / 読取(R)")
                              : QStringLiteral("◆□始点位置ﾏｳｽ指示◆ 任意(L) / 読取(R)"),
                        NoInputValues, 1);
  Context.MenuP.DrawBasePointMark(ShapeToolState().RectangleBasePosition, false);
}

bool TCmdRectangle::RectangleStep(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    case 1: case 2: case 11: case 12:
      // Items ending in 2 (2 and 12) are the read click (R), those ending in 1 the free click (L).
      RectangleClick(Context, Click.Index % 10 == 2);
      return true;
    case 0: case -1:
      RectangleEscape(Context);
      return true;
    case 16:
      ChangeBasePosition(Context);
      return true;
    default:
      return false;
  }
}

void TCmdRectangle::RectangleClick(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  TShapeToolState& Shape = ShapeToolState();
  if (S.CmdStep == 0) {
    S.StartPoint = S.CurrentPoint = P;
    ShowFixedValues(Context);
    // Any remembered base position but 0 becomes 9, so the first click is the centre; with 0 it
    // stays a corner.
    if (Shape.RectangleBasePosition != 0) Shape.RectangleBasePosition = 9;
    ShowPlacement(Context);
    return;
  }
  const bool Fixed = S.InputOptionFlags & kFixedSize;
  // Two equal points give no rectangle by mouse, but a fixed size may well be placed on the start
  // point.
  if (!Fixed && P == S.StartPoint) {
    SamePoint();
    return;
  }
  TFPoint Size;
  // A trial run that only computes. On failure the step and the start point stay as they are, so
  // the user can simply click again.
  if (!RectangleBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute, Size)) {
    NoSize();
    return;
  }
  EraseBand(Context);
  RectangleBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate, Size);
  // The line counter goes up by the four sides only when the commit succeeds.
  if (CommitCommandStep(Context, QStringLiteral("□作成"))) Host.UpdateCounters(4, lkLines);
  // The line command's interrupt ends after one rectangle; otherwise level 0 returns only when
  // FinishPlacement says so.
  if (LinePlacement.Running(Context)) {
    LinePlacement.End(Context);
  } else if (FinishPlacement(Context, P, Fixed, ShapePlacedInStep)) {
    ShowLevel0(Context, true);
  }
}

void TCmdRectangle::RectangleEscape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  switch (S.CmdStep) {
    case 0:
      // Only a rectangle this command made is taken back.
      if (TakeBackCommittedStep(Context)) {
        ShowPlacement(Context);
        Context.Host->NudgeCursor();
      } else {
        S.CmdMode = 0;
        Context.MenuP.DrawBasePointMark(10, false);
        Context.MenuP.SetCommandMenu(Category);
      }
      return;
    // A rectangle just placed (5) and a base point changed (7) are stepped
    // back from as at the placement step: a shown [ESC] always acts.
    case 4: case 5: case 7:
      EraseBand(Context);
      // At a fixed size the first [ESC] takes back the last rectangle and keeps the placement
      // going. Clearing the flag makes the next [ESC] fall through to giving up the size.
      if ((S.InputOptionFlags & kFixedSize) && ShapePlacedInStep) {
        TakeBackCommittedStep(Context);
        ShapePlacedInStep = false;
        S.CmdStep = 4;
        Context.Host->NudgeCursor();
        return;
      }
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedSize);
      ShowFixedValues(Context);
      S.CmdMode = 0;
      S.CmdStep = 0;
      // The interrupt must return before SetCommandMenu, or this category's menu would replace the
      // line command's.
      if (LinePlacement.Running(Context)) {
        LinePlacement.End(Context);
        return;
      }
      Context.MenuP.DrawBasePointMark(10, false);
      Context.MenuP.SetCommandMenu(Category);
      return;
    default:
      return;
  }
}

void TCmdRectangle::ChangeBasePosition(TCommandContext& Context) {
  CycleBasePosition(Context, ShapeToolState().RectangleBasePosition, (Context.State.InputOptionFlags & kFixedSize) != 0,
                    false);
}

// CmdStep is left alone on purpose of the return: it still reads 4 when the mouse angle comes back
// as code 1000. Passing 10 takes the mark away.
void TCmdRectangle::LeaveLevel1(TCommandContext& Context) {
  EraseBand(Context);
  Context.MenuP.DrawBasePointMark(10, false);
  Context.State.CmdMode = 0;
}

// For From 0 the step is not reset here, so a caller that drops a placement, such as SizeStep,
// sets CmdStep to 0 first.
void TCmdRectangle::ReturnFromSetting(TCommandContext& Context, int From) {
  Context.State.KeyPreview = true;
  if (From == 1) {
    ShowPlacement(Context);
  } else {
    Context.State.CmdMode = 0;
    ShowLevel0(Context, false);
  }
  ShowFixedValues(Context);
}

// These entries hold starting captions and values; the Show functions fill in the current ones, so
// level 3 shows the remembered size in place of 1000, 1000.
std::vector<TCommandMenu> TCmdRectangle::Menus() const {
  return {
      {1, {"", "", "寸法", "角度", "平行", "基点変更"}, true, "◆□位置指示◆ 任意(L) / 読取(R)", NoInputValues},
      {3, {"任意寸法(L)", "前回寸法(R)", "入力種別【mm】"}, true, "　　指定寸法(X ,Y) =", {1000, 1000}},
      {34, {}, true, "1間のﾓｼﾞｭｰﾙ =", {1820}},
      {4, {"任意角度(L)", "ﾏｳｽ角度(R)", "入力種別【度十進数】"}, true, "　　指定角度 =", {45}},
      {14, {"任意角度(L)", "ﾏｳｽ角度(R)", "入力種別【度十進数】"}, true, "　　指定角度 =", {45}},
      {5, {"", "", "指定解除"}, true, "◆基準線ﾏｳｽ指示◆", NoInputValues},
      {15, {"", "", "指定解除"}, true, "◆基準線ﾏｳｽ指示◆", NoInputValues},
      {6, {}, true, "◆正多角形　角数指定◆　角数 =", {5}},
      {60, {"", "", "寸法【任意】", "角度", "平行", "角数変更"}, true, "◆正多角形の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)",
       NoInputValues},
      {603, {"任意寸法(L)", "寸法種別【中心→頂点】"}, true, "　　指定寸法 =", {1000}},
      {604, {"角度０(L)"}, true, "　　指定角度 =", {45}},
      {605, {}, true, "◆基準線ﾏｳｽ指示◆", NoInputValues},
      {606, {}, true, "◆正多角形　角数指定◆　角数 =", {5}},
  };
}
