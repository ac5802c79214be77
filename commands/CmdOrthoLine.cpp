/*
 * Draws single lines between two clicks, with the direction held to angle steps and an optional
 * fixed length, and routes the clicks of the chain line and the arrows. CmdStep 4 means that
 * StartPoint is set and the end is awaited; at other steps a click sets a new start.
 * LineRubberBand works out the end from the click and the shared command state, first as a trial
 * and then to create the line, which is committed together with its end marks. The length menu and
 * the step item may be used between the two clicks, since neither changes CmdStep itself.
 */
#include "commands/CmdOrthoLine.h"

#include <QString>
#include <cmath>

#include "commands/CmdLineMarks.h"
#include "commands/CommandInputKinds.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkList.h"
#include "core/MvkLine.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/LineBand.h"

using namespace shapecmd;

namespace {

constexpr int32_t kTypingMode = 48;
// Both are bits of InputOptionFlags, so they are set and cleared by mask to leave the other
// options alone.
constexpr uint8_t kFixedLength = 0x01;
constexpr uint8_t kSliding = 0x20;

}  // namespace

QString TCmdOrthoLine::StepCaption(const TCommandState& State) {
  // The angle is stored in radians; rounding keeps a value such as 14.9999 from showing as 14
  // degrees.
  const long Degrees = std::lround(static_cast<double>(State.StepAngle / RadiansPerDegree));
  return QStringLiteral("１ｽﾃｯﾌﾟの角度【%1度】").arg(Degrees);
}

// Runs whether the category is new or chosen again, so Esc in a chain cannot reach segments from
// before.
void TCmdOrthoLine::CategoryChosen(TCommandContext& /*Context*/, bool /*Again*/) { Made.clear(); }

void TCmdOrthoLine::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  // The first step that returns true ends the search, so each must return false for an index that
  // is not its own. The chain comes last and its answer is not needed.
  if (LineStep(Context, Click) || LengthStep(Context, Click) || Arrows.ItemClick(Context, Click)) return;
  ChainStep(Context, Click);
}

void TCmdOrthoLine::ShowStartMenu(TCommandContext& Context, bool WithEsc) {
  // The chain and the arrows are offered only here, before a start is set; the end menu stops at
  // item 4.
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("寸法"), StepCaption(Context.State), QStringLiteral("連線"),
                         QStringLiteral("矢印")},
                        WithEsc, QStringLiteral("◆始点指示◆ 任意(L) / 読取(R)"), NoInputValues, 0);
}

void TCmdOrthoLine::ShowEndMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("寸法"), StepCaption(Context.State)}, true,
                        QStringLiteral("◆終点指示◆ 任意(L) / 読取(R)"), NoInputValues, 0);
}

void TCmdOrthoLine::ShowLevel0(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // A start is still waiting for its end: the mode and band that the length entry switched off are
  // put back, and the end is asked again.
  if (S.CmdStep == 4) {
    S.CmdMode = kSteppedMode;
    S.RubberMode = 1;
    ShowEndMenu(Context);
  } else {
    // Esc is offered only right after a line was created, when there is one to take back.
    ShowStartMenu(Context, S.CmdStep == kJustCreatedStep);
  }
}

void TCmdOrthoLine::ShowTopMenu(TCommandContext& Context) {
  Context.MenuP.SetCommandMenu(Category);
  // The registered menu has fixed captions, so the current step angle has to be written in after
  // it is set.
  Context.MenuP.SetItemCaption(4, StepCaption(Context.State));
}

void TCmdOrthoLine::ShowLengthMenu(TCommandContext& Context) {
  // The length is kept in millimetres and shown in the unit chosen for typing; LengthStep converts
  // the typed value back.
  Context.MenuP.SetMenu({QStringLiteral("任意寸法(L)"), QStringLiteral("前回寸法(R)"), LengthKindItem(), KenModuleItem()},
                        true, QStringLiteral("　　指定寸法 ="), {MmToTypedLength(LineToolState().SpecifiedLength)}, 3);
}

bool TCmdOrthoLine::LineStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1: case 2:
      LineClick(Context, Click.Index == 2);
      return true;
    case 0:
      LineEscape(Context);
      return true;
    case 3:
      EraseBand(Context);
      S.CmdMode = kTypingMode;
      BeginNumberInput(Context, true, false);
      ShowLengthMenu(Context);
      OfferCalculator(Context, 1);
      return true;
    case 4:
      NextStepAngle(Context, 4);
      return true;
    case 5:
      Made.clear();
      S.CmdStep = 0;
      ShowChainStart(Context);
      return true;
    case 6:
      Arrows.Begin(Context);
      return true;
    default:
      return false;
  }
}

void TCmdOrthoLine::LineClick(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TFPoint P;
  // When no point comes of the click, the step and the start stay as they are.
  if (!ReadPickedEntity(Context, Read, true, P)) return;
  if (S.CmdStep != 4) {
    S.StartPoint = S.CurrentPoint = P;
    S.CmdStep = 4;
    S.CmdMode = kSteppedMode;
    S.RubberMode = 1;
    // Every new line begins held to the steps, even if a snapped end lifted that earlier.
    S.InputOptionFlags |= kConstrained;
    ShowEndMenu(Context);
    if (S.InputOptionFlags & kFixedLength) {
      SetMessageLine(Context, 0,
                     QStringLiteral("寸法 =") +
                         QString::asprintf("%7.3f", static_cast<double>(LineToolState().SpecifiedLength)));
    }
    return;
  }
  // A snapped point (the snap cursor) is taken as it is, off the steps.
  if (Host.Canvas().ControlCursor == 13) S.InputOptionFlags &= static_cast<uint8_t>(~kConstrained);
  // Two tests are needed: the click may lie on the start, or a click elsewhere may still work out
  // to an end on it. lbCompute only asks for the resulting point.
  if (P == S.StartPoint || LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute) == S.StartPoint) {
    SamePoint();
    // The snap test above may have cleared the flag. The step stays 4, so the next click is taken
    // as another end for the same start.
    S.InputOptionFlags |= kConstrained;
    return;
  }
  EraseBand(Context);
  // The line options' end marks and length text go with the line.
  const TFPoint To = LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute);
  // A line the file would not keep is refused before its end marks are
  // made, so that none is left without it.
  if (!MakesLine(S.StartPoint, To)) {
    RefuseShapelessValue();
    return;
  }
  // The marks are made before the line and ahead of the commit, so that one undo step holds them
  // all. The returned value is stored on the line itself.
  const int Marks = MakeLineMarks(Context, S.StartPoint, To, FreeArrowSize(Context));
  TMvkLine* Line = nullptr;
  // Uses the same P and state as the trial above, so the line ends at the very point that
  // MakesLine accepted.
  LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate, &Line);
  if (Line != nullptr) Line->Mark = static_cast<uint8_t>(Marks);
  // The line counter goes up only when the commit succeeded.
  if (Line != nullptr && CommitCommandStep(Context, QStringLiteral("線引き"))) Host.UpdateCounters(1, lkLines);
  S.RubberMode = 1;
  S.CmdMode = 0;
  S.InputOptionFlags = static_cast<uint8_t>((S.InputOptionFlags | kConstrained) & ~kSliding);
  // The start stays, so that Esc can take the line back and ask its end again.
  ShowStartMenu(Context, true);
}

void TCmdOrthoLine::LineEscape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseBand(Context);
  // With an end pending, the left side is already true, so nothing committed is touched: only the
  // start is dropped and the top menu returns. Otherwise the last line is taken back, and the top
  // menu comes only if that fails.
  if (S.CmdStep == 4 || !TakeBackCommittedStep(Context)) {
    S.CmdMode = S.CmdStep = 0;
    ShowTopMenu(Context);
    return;
  }
  // StartPoint was kept when the line was made, so going back to step 4 is enough to ask for its
  // end again.
  S.CmdStep = 4;
  S.CmdMode = kSteppedMode;
  S.RubberMode = 1;
  ShowEndMenu(Context);
  Context.Host->NudgeCursor();
}

bool TCmdOrthoLine::LengthStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 30: case 32:
      // Item 30 brings a typed length, 32 reuses the stored one; both then switch the fixed length
      // on.
      if (Click.Index == 30) {
        const Extended Mm = TypedLengthToMm(Click.Value1);
        // Zero or a negative length is refused with the menu left open and the previous length
        // kept.
        if (!IsPositive(Mm)) {
          OutOfRange();
          return true;
        }
        LineToolState().SpecifiedLength = Mm;
      }
      S.InputOptionFlags |= kFixedLength;
      break;
    case 31:
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedLength);
      break;
    case 33: case 34: case 340: case -34:
      // The unit and ken module steps redraw this command's own length menu through the callback.
      return LengthKindStep(Context, Click, [&] { ShowLengthMenu(Context); });
    case -3:
      // Esc changes neither the length nor the flag, but still runs the common exit below.
      break;
    default:
      return false;
  }
  S.KeyPreview = true;
  S.RubberMode = 1;
  // Has to precede ShowLevel0, which sets the mode again if a start is waiting.
  S.CmdMode = 0;
  ShowLevel0(Context);
  // An empty text clears the length display once the length is free.
  SetMessageLine(Context, 0,
                 S.InputOptionFlags & kFixedLength
                     ? QStringLiteral("寸法 =") +
                           QString::asprintf("%7.3f", static_cast<double>(LineToolState().SpecifiedLength))
                     : QString());
  return true;
}

void TCmdOrthoLine::NextStepAngle(TCommandContext& Context, int Tag) {
  TCommandState& S = Context.State;
  EraseBand(Context);
  // Adds 15 to the rounded angle: 0, 15, 30, 45 and 60 follow each other, 60 gives 75, which is
  // raised to 90, and 90 gives 105, which wraps to 0.
  long Degrees = std::lround(static_cast<double>(S.StepAngle / RadiansPerDegree)) + 15;
  if (Degrees > 90) Degrees = 0;
  if (Degrees == 75) Degrees = 90;
  S.StepAngle = Degrees * RadiansPerDegree;
  Context.MenuP.SetItemCaption(Tag, StepCaption(S));
}

std::vector<TCommandMenu> TCmdOrthoLine::Menus() const {
  // The arrow levels come from their own object, so changes there need no copy here. The captions
  // in this table are fixed; the Show functions fill in the current values when a menu is opened.
  std::vector<TCommandMenu> All = Arrows.Menus();
  const std::vector<TCommandMenu> Own{
      {3, {"任意寸法(L)", "前回寸法(R)", "入力種別【mm】"}, true, "　　指定寸法 =", {0}},
      {34, {}, true, "1間のﾓｼﾞｭｰﾙ =", {1820}},
      {5, {}, true, "◆連線　始点指示◆ 任意(L) / 読取(R)", NoInputValues},
      {51, {"", "", "【円面取無】", "基準点【マウス】", "１ｽﾃｯﾌﾟの角度【90度】", "終了"}, true,
       "◆連線　次点指示◆ 任意(L) / 読取(R)　円面R=", {0}},
  };
  All.insert(All.end(), Own.begin(), Own.end());
  return All;
}
