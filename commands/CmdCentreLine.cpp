/*
 * Draws a centre line in four clicks: two objects, then the start and the end of the new line. The
 * second object settles the geometry, which is stored as a point on the line and an angle in the
 * shared state; from there on the line band works from those values and the objects can be let go.
 * The picked objects are held as plain pointers between clicks, so each click checks them before
 * it is acted on. Esc steps back through the same levels, or takes back a line just made.
 */
#include "commands/CmdCentreLine.h"

#include <QString>

#include "commands/CmdPointSupport.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/CentreLine.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"

namespace {

constexpr int32_t kCentreBothHeldMode = 29;
// The line band moves the start onto the line through SecondEndPoint and
// holds the direction to SpecifiedAngle.
constexpr uint8_t kOnCentreLine = 0x04 | 0x02;

const char* const kCentreSecondPrompt = "◆中心線◆　第２対象指示　直線(L) / 点(R)";
const char* const kCentreStartPrompt = "◆始点指示◆ 任意(L) / 読取(R)";
const char* const kCentreEndPrompt = "◆終点指示◆ 任意(L) / 読取(R)";

// Menus and ShowLevel both take their prompts from here, so the two can't drift apart. Any level
// but 1 and 11 gets the end point prompt.
const char* CentrePromptOf(int32_t Level) {
  switch (Level) {
    case 1: return kCentreSecondPrompt;
    case 11: return kCentreStartPrompt;
    default: return kCentreEndPrompt;
  }
}

}  // namespace

void TCmdCentreLine::CategoryChosen(TCommandContext&, bool) {
  First = nullptr;
  Second = nullptr;
}

std::vector<TCommandMenu> TCmdCentreLine::Menus() const {
  std::vector<TCommandMenu> All;
  for (const int32_t Level : {1, 11, 111}) All.push_back({Level, {"", ""}, true, CentrePromptOf(Level), NoInputValues});
  return All;
}

void TCmdCentreLine::ShowLevel(TCommandContext& Context, int32_t Level) {
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(CentrePromptOf(Level)), NoInputValues,
                        Level);
}

void TCmdCentreLine::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  ForgetIfGone(Context, First);
  ForgetIfGone(Context, Second);
  switch (Click.Index) {
    case 1: case 2: FirstObject(Context, Click.Index == 2); return;
    case 11: case 12: SecondObject(Context, Click.Index == 12); return;
    case 111: case 112: StartPoint(Context, Click.Index == 112); return;
    case 1111: case 1112: EndPoint(Context, Click.Index == 1112); return;
    case 0: TakeBackLine(Context); return;
    // Esc from either level drops both objects, so after a wrong second pick the first has to be
    // picked again too.
    case -1: case -11:
      LetGoObjects(Context);
      Context.State.CmdMode = 0;
      ShowTopMenu(Context, Category, false);
      return;
    case -111: EndBandEsc(Context); return;
    default: return;
  }
}

void TCmdCentreLine::FirstObject(TCommandContext& Context, bool Point) {
  TCommandState& S = Context.State;
  const TPicked P = Point ? PickPointObject(Context) : PickReported(Context, lkLines);
  if (!P) return;
  // A new centre line begins: Esc no longer reaches the last one.
  S.CommittedStepId = 0;
  S.CmdStep = 0;
  First = P.Data;
  FirstIsPoint = Point;
  S.PickedEntity2 = First;
  // Where the first line was clicked is kept for CentreOfLines: two crossing lines have two
  // bisectors, and the ends alone don't say which one is meant.
  FirstClick = S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  ShowHeld(Context, *First, true);
  S.CmdMode = kPickedMode;
  ShowLevel(Context, 1);
}

void TCmdCentreLine::SecondObject(TCommandContext& Context, bool Point) {
  TCommandState& S = Context.State;
  if (First == nullptr) return;
  const TPicked P = Point ? PickPointObject(Context) : PickReported(Context, lkLines);
  if (!P) return;
  const bool BothPoints = Point && FirstIsPoint;
  // Two different point entities at the same place are refused as well, since no perpendicular
  // bisector exists between them. The first object stays held for another try.
  if (P.Data == First || (BothPoints && P.Data->GetPos() == First->GetPos())) {
    Refuse(Point ? QStringLiteral("同一点です") : QStringLiteral("同一線です"));
    return;
  }
  Second = P.Data;
  S.PickedEntity = Second;
  ShowHeld(Context, *Second, true);
  S.CmdMode = kCentreBothHeldMode;
  const TFPoint Click = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  TCentreLine Centre;
  // The order of the tests matters: once two points are ruled out, FirstIsPoint means point then
  // line. The next branch is line then point and swaps the arguments, because CentreOfPointAndLine
  // takes the point first.
  if (BothPoints) {
    Centre = CentreOfPoints(First->GetPos(), Second->GetPos());
  } else if (FirstIsPoint) {
    Centre = CentreOfPointAndLine(First->GetPos(), Second->GetPos(), EndPosOf(*Second));
  } else if (Point) {
    Centre = CentreOfPointAndLine(Second->GetPos(), First->GetPos(), EndPosOf(*First));
  } else {
    Centre = CentreOfLines(First->GetPos(), EndPosOf(*First), FirstClick, Second->GetPos(), EndPosOf(*Second), Click);
  }
  S.CurrentPoint = Click;
  // These three settings are what hold both ends to the centre line, so they must be in place
  // before the start is asked for. The flags are added with OR, which leaves the other option bits
  // as they were.
  S.SecondEndPoint = Centre.Through;
  LineToolState().SpecifiedAngle = Centre.Degrees;
  S.InputOptionFlags |= kOnCentreLine;
  ShowLevel(Context, 11);
}

void TCmdCentreLine::StartPoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  // The line is fully described by SecondEndPoint and SpecifiedAngle by now, so the objects are no
  // longer needed.
  LetGoObjects(Context);
  S.StartPoint = S.CurrentPoint = P;
  S.CmdMode = kEndBandMode;
  S.CmdStep = 4;
  S.RubberMode = 1;
  ShowLevel(Context, 111);
}

void TCmdCentreLine::EndPoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  if (P == S.StartPoint) {
    Refuse(QStringLiteral("同一点です"));
    return;
  }
  EraseCommandBand(Host.Canvas(), S, Host.InvScale());
  // Both ends are moved onto the centre line: a click straight across it
  // from the start would give a line without length.
  if (LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute) == S.StartPoint) {
    Refuse(QStringLiteral("同一点です"));
    return;
  }
  TMvkLine* Line = nullptr;
  LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate, &Line);
  // Cleared before the commit, so that the test for kJustCreatedStep below can't be met by an
  // older step. That test decides whether the top menu offers Esc.
  S.CmdStep = 0;
  if (Line != nullptr && CommitCommandStep(Context, QStringLiteral("線引き"))) Host.UpdateCounters(1, lkLines);
  for (int Message = 0; Message < 3; ++Message) Host.SetCounterMessage(Message, QString());
  S.RubberMode = 1;
  S.CmdMode = 0;
  ShowTopMenu(Context, Category, S.CmdStep == kJustCreatedStep);
}

void TCmdCentreLine::TakeBackLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Step 4 means an end point is awaited, and Esc at the top level is ignored then. After a
  // take-back the start point is still in the state, so the end band can resume from it.
  if (S.CmdStep == 4) return;
  if (S.CmdStep != kJustCreatedStep || !TakeBackCommittedStep(Context)) {
    S.CmdStep = 0;
    ShowTopMenu(Context, Category, false);
    return;
  }
  S.RubberMode = 1;
  S.CmdMode = kEndBandMode;
  S.CmdStep = 4;
  ShowLevel(Context, 111);
  Context.Host->NudgeCursor();
}

void TCmdCentreLine::EndBandEsc(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // The band comes off before the mode changes. The start is then asked for again on the same
  // centre line, which needs neither object.
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  S.RubberMode = 1;
  S.CmdMode = kCentreBothHeldMode;
  S.CmdStep = 0;
  ShowLevel(Context, 11);
}

void TCmdCentreLine::LetGoObjects(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Either pointer may be null here: Esc at level 1 comes with just the first object held. The
  // state's copies are cleared too, so no pointer to an entity that may later be deleted stays
  // behind.
  if (First != nullptr) ShowHeld(Context, *First, false);
  if (Second != nullptr) ShowHeld(Context, *Second, false);
  First = nullptr;
  Second = nullptr;
  S.PickedEntity2 = nullptr;
  S.PickedEntity = nullptr;
}
