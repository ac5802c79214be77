/*
 * Places one rectangle or circle in the middle of the line command. A start method opens an
 * interrupt, tags it in LineModeState and shows the placement's menu; ItemClick then creates the
 * shape, moves its base point or cancels. Creating and cancelling both end in ReturnToLine, which
 * restores the interrupted state and then resets it for a fresh line. The band is erased before
 * either ending, while the state it was drawn from is still in place.
 */
#include "commands/CmdLineShapes.h"

#include <QString>

#include "commands/CmdLine.h"
#include "commands/CommandModes.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/ShapeBand.h"
#include "platform/UiServices.h"

namespace {

// These LineModeState values tell the line command's placements from the same categories running
// for another reason; InLinePlacement tests the value together with the category.
constexpr uint8_t kRectanglePlacement = 5;
constexpr uint8_t kCirclePlacement = 6;

const TCommandMenu kRectangleMenu{1, {"", "", "寸法", "角度", "平行", "基点変更"}, true, "◆□位置指示◆ 任意(L) / 読取(R)",
                                  NoInputValues};
const TCommandMenu kCircleMenu{1, {"", "", "半径", "基点変更"}, true, "◆円位置指示◆ 任意(L) / 読取(R)", NoInputValues};

}  // namespace

std::vector<TCommandMenu> TCmdLineShapes::Menus() const { return {kRectangleMenu, kCircleMenu}; }

void TCmdLineShapes::StartRectangle(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Bit 0x01 selects the fixed size, so one click is enough to place the rectangle. ReturnToLine
  // takes the bit away again.
  S.InputOptionFlags |= 0x01;
  StartInterrupt(Context.MenuP, S, RectangleCategory);
  S.LineModeState = kRectanglePlacement;
  ShowCommandMenu(Context.MenuP, kRectangleMenu);
  // Base refers to the shared tool state, so replacing an unset 0 by 9 outlasts this placement.
  int& Base = ShapeToolState().RectangleBasePosition;
  if (Base == 0) Base = 9;
  Context.MenuP.DrawBasePointMark(Base, false);
  S.CmdStep = 4;
  S.CmdMode = kRectangleMode;
  S.RubberMode = 1;
}

void TCmdLineShapes::StartCircle(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  StartInterrupt(Context.MenuP, S, CircleCategory);
  S.LineModeState = kCirclePlacement;
  // Both points start at the centre, so the band begins with no extent. Bit 0x01 is left as it
  // was: if set, the radius is already fixed.
  S.StartPoint = S.CurrentPoint = P;
  S.CmdStep = 4;
  S.CmdMode = kCircleMode;
  S.RubberMode = 1;
  ShowCommandMenu(Context.MenuP, kCircleMenu);
  int& Base = ShapeToolState().CircleBasePosition;
  // Unlike the rectangle, 0 is a valid choice here and is kept; any other value, perhaps left by
  // an earlier base change, becomes 9.
  if (Base != 0) Base = 9;
  Context.MenuP.DrawBasePointMark(Base, true);
}

bool TCmdLineShapes::InLinePlacement(const TCommandContext& Context) {
  const TCommandState& S = Context.State;
  return (S.InterruptMode == RectangleCategory && S.LineModeState == kRectanglePlacement) ||
         (S.InterruptMode == CircleCategory && S.LineModeState == kCirclePlacement);
}

void TCmdLineShapes::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  // The rectangle and circle categories hand over only their placements
  // for the line command.
  if (!InLinePlacement(Context) || Context.Host == nullptr) return;
  switch (Click.Index) {
    // Item 12 reads an existing point and item 11 takes the free position.
    case 11: case 12: Place(Context, Click.Index == 12); return;
    case 16: case 14:
      // 基点変更 (item 6 of the rectangle menu, item 4 of the circle menu).
      if ((Click.Index == 16) == (Context.State.InterruptMode == RectangleCategory)) ChangeBasePosition(Context);
      return;
    case -1:
      EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
      ReturnToLine(Context);
      return;
    default:
      return;
  }
}

void TCmdLineShapes::Place(TCommandContext& Context, bool Read) {
  TFPoint P;
  // A failed read leaves the placement running with its band untouched.
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  EraseCommandBand(Host.Canvas(), S, Host.InvScale());
  if (S.InterruptMode == RectangleCategory) {
    TFPoint Size;
    RectangleBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate, Size);
    // The four sides are counted as separate lines, and only when the undo step was really closed.
    if (Host.CommitUndo(QStringLiteral("□作成"))) Host.UpdateCounters(4, lkLines);
  } else {
    // With a fixed radius the start point itself may be clicked. Without one the click is refused
    // and the placement goes on, waiting for another point.
    if (P == S.StartPoint && !(S.InputOptionFlags & 0x01)) {
      // A circle needs a radius.
      mvk::Beep();
      mvk::SetStatusText(1, QStringLiteral("同一点です"));
      return;
    }
    CircleBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate);
    if (Host.CommitUndo(QStringLiteral("円作成"))) Host.UpdateCounters(1, lkArcs);
  }
  ReturnToLine(Context);
}

void TCmdLineShapes::ChangeBasePosition(TCommandContext& Context) {
  const bool Rectangle = Context.State.InterruptMode == RectangleCategory;
  int& Base = Rectangle ? ShapeToolState().RectangleBasePosition : ShapeToolState().CircleBasePosition;
  // The last argument is true for the circle and false for the rectangle, matching the flag the
  // start methods pass to DrawBasePointMark.
  shapecmd::CycleBasePosition(Context, Base, (Context.State.InputOptionFlags & 0x01) != 0, !Rectangle);
}

void TCmdLineShapes::ReturnToLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // The saved slot is given back before the line command's top menu
  // replaces what it restored.
  RestoreCommandState(Context.MenuP, S);
  // These resets must follow the restore, which would otherwise bring back the step and mode of
  // the interrupted line.
  S.CmdMode = S.CmdStep = 0;
  S.RubberMode = 1;
  S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
  S.LineModeState = 0;
  S.InterruptMode = -1;
  Context.MenuP.DrawBasePointMark(10, false);
  // An empty callback cannot be called, so the category's registered menu serves as the fallback.
  if (ShowLineMenu) {
    ShowLineMenu(Context);
  } else {
    Context.MenuP.SetCommandMenu(TCmdLine::Category);
  }
  Context.MenuP.ShowModeMessage(true);
}
