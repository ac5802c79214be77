// The circle command's ellipses: the ratio (levels 4 and 415), the centre
// and position (41), the major radius (413) and the tilt (414).
#include <QString>

#include "commands/CmdCircle.h"
#include "commands/CmdLineTexts.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/ShapeBand.h"
#include "platform/UiServices.h"

using namespace shapecmd;

namespace {

// The CmdMode value while an ellipse follows the mouse.
constexpr int32_t kEllipseMode = 18;
// A bit of InputOptionFlags beside kFixedRadius. The two are set and cleared separately, so the
// tilt can be fixed while the major radius follows the mouse, or the other way round.
constexpr uint8_t kFixedTilt = 0x02;
const char* const kRatioPrompt = "◆楕円比率指定（短軸半径／長軸半径）◆　比率 =";

}  // namespace

// Level 4 asks for the ratio before a centre exists, and 415 changes it during placement. The
// level decides whether the answer leads to the centre step or back to the position step.
void TCmdCircle::ShowRatioMenu(TCommandContext& Context, int32_t Level) {
  BeginNumberInput(Context, true, false);
  Context.MenuP.SetMenu({}, true, QString::fromUtf8(kRatioPrompt), {ShapeToolState().EllipseRatio}, Level);
  OfferCalculator(Context, 1);
}

// Clicks arrive as 411 and 412 here and in the position step alike. EllipseClick tells the two
// apart by CmdStep.
void TCmdCircle::ShowEllipseCentre(TCommandContext& Context) {
  Context.MenuP.SetMenu({}, true, QStringLiteral("◆楕円の中心点ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 41);
}

// StartPoint is left alone, so the settings menus can return here and go on with the same centre.
void TCmdCircle::ShowEllipsePosition(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.KeyPreview = true;
  S.CmdStep = 4;
  S.CmdMode = kEllipseMode;
  S.RubberMode = 1;
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("長軸半径"), QStringLiteral("角度指定"), QStringLiteral("楕円比率")},
                        true, QStringLiteral("◆楕円位置指示◆ 任意(L) / 読取(R)"), NoInputValues, 41);
}

// AfterMouseAngle is true when a mouse angle was cancelled, and the menu then lacks the item that
// frees the tilt. The number flags are the reverse of those for the ratio, since a tilt may be
// zero or negative.
void TCmdCircle::ShowTiltMenu(TCommandContext& Context, bool AfterMouseAngle) {
  BeginNumberInput(Context, false, true);
  const std::vector<Extended> Tilt{ShapeToolState().EllipseTilt};
  if (AfterMouseAngle) {
    Context.MenuP.SetMenu({QStringLiteral("平行(L)"), QStringLiteral("ﾏｳｽ角度(R)")}, true,
                          QStringLiteral("◆楕円の傾斜角指定◆角度 ="), Tilt, 414);
  } else {
    Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("角度解除")}, true,
                          QStringLiteral("◆楕円の傾斜角指定◆　平行線指示(L)　ﾏｳｽ角度(R)　角度 ="), Tilt, 414);
  }
  OfferCalculator(Context, 1);
}

bool TCmdCircle::TakeRatio(TCommandContext& /*Context*/, Extended Value) {
  // Both ends are excluded: 0.5 passes, 0 and 1 are refused, and the negated test also catches
  // NaN. The stored ratio stays as it was on refusal.
  if (!(Value > 0 && Value < 1)) {
    mvk::Beep();
    mvk::ShowError(QStringLiteral("楕円比率は０＜比率＜１の間でなければなりません。"));
    return false;
  }
  ShapeToolState().EllipseRatio = Value;
  return true;
}

// Typed values add a 0 to the level and items add their number: 4130 is a major radius typed at
// level 413, 4131 its first item. Items 3 to 5 of level 41 give 413 to 415, which are also the
// levels they open.
bool TCmdCircle::EllipseStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TShapeToolState& Shape = ShapeToolState();
  switch (Click.Index) {
    case 4:
      ShowRatioMenu(Context, 4);
      return true;
    case 40:
      // A refused ratio still counts as handled, and the ratio menu stays open for another try.
      if (!TakeRatio(Context, Click.Value1)) return true;
      S.KeyPreview = true;
      S.CmdStep = 0;
      ShowEllipseCentre(Context);
      return true;
    case -4:
      S.KeyPreview = true;
      S.CmdStep = S.CmdMode = 0;
      ShowTopMenu(Context, false);
      return true;
    case 411: case 412:
      EllipseClick(Context, Click.Index == 412);
      return true;
    case 413: case 414: case 415:
      EraseBand(Context);
      S.CmdMode = 0;
      if (Click.Index == 413) {
        BeginNumberInput(Context, true, false);
        Context.MenuP.SetMenu({QStringLiteral("任意寸法(L)")}, true, QStringLiteral("長軸半径 ="), {Shape.CircleRadius}, 413);
        OfferCalculator(Context, 1);
      } else if (Click.Index == 414) {
        ShowTiltMenu(Context, false);
      } else {
        ShowRatioMenu(Context, 415);
      }
      return true;
    case -41:
      EllipseEscape(Context);
      return true;
    case 4130:
      if (!IsPositive(Click.Value1)) {
        OutOfRange();
        return true;
      }
      // The major radius shares CircleRadius and kFixedRadius with the circles, so a value typed
      // here also becomes the circle command's radius.
      Shape.CircleRadius = Click.Value1;
      S.InputOptionFlags |= kFixedRadius;
      ShowEllipsePosition(Context);
      return true;
    case 4131:
      // Only the bit is cleared. The number stays in CircleRadius and is offered the next time the
      // field opens.
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedRadius);
      ShowEllipsePosition(Context);
      return true;
    case 4140: {
      if (!std::isfinite(static_cast<double>(Click.Value1))) return true;
      Shape.EllipseTilt = linecmd::FoldDegrees(Click.Value1);
      S.InputOptionFlags |= kFixedTilt;
      ShowEllipsePosition(Context);
      return true;
    }
    case 4143:
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedTilt);
      ShowEllipsePosition(Context);
      return true;
    case 4141:
      // If the click yields no line angle, the tilt menu simply stays open.
      if (const std::optional<Extended> Degrees = PickedLineDegrees(Context)) {
        Shape.EllipseTilt = *Degrees;
        S.InputOptionFlags |= kFixedTilt;
        ShowEllipsePosition(Context);
      }
      return true;
    // The angle is not known when AngleInput returns to this code. It comes back as a later event,
    // 1000 when it is given and -1000 when it is cancelled.
    case 4142:
      S.KeyPreview = true;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case 1000:
      Shape.EllipseTilt = AngleInputResult();
      S.InputOptionFlags |= kFixedTilt;
      // The point used for the mouse angle becomes the centre, replacing the one clicked earlier.
      S.StartPoint = S.AnglePoint;
      ShowEllipsePosition(Context);
      return true;
    case -1000:
      S.CmdMode = 0;
      ShowTiltMenu(Context, true);
      return true;
    case 4150:
      if (!TakeRatio(Context, Click.Value1)) return true;
      ShowEllipsePosition(Context);
      return true;
    // Esc from a settings menu keeps the old values and goes on placing.
    case -413: case -414: case -415:
      ShowEllipsePosition(Context);
      return true;
    default:
      return false;
  }
}

void TCmdCircle::EllipseClick(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TFPoint P;
  if (!GetInputPoint(Context, Read, true, P)) return;
  // Any step other than 4 takes the click as a new centre. That includes the step right after an
  // ellipse was made, so ellipses can follow one another without returning to the ratio menu.
  if (S.CmdStep != 4) {
    S.StartPoint = S.CurrentPoint = P;
    ShowEllipsePosition(Context);
    return;
  }
  if (P == S.StartPoint) {
    SamePoint();
    return;
  }
  // The ellipse is made as the band shows it.
  const TFPoint Shown = S.RubberMode == 1 ? P : S.CurrentPoint;
  // As with circles, a trial run refuses an ellipse without size before the band is erased or
  // anything is made.
  if (!EllipseBand(Host.Canvas(), S, Host.InvScale(), Shown, lbCompute)) {
    NoSize();
    return;
  }
  EraseBand(Context);
  EllipseBand(Host.Canvas(), S, Host.InvScale(), Shown, lbCreate);
  if (CommitCommandStep(Context, QStringLiteral("楕円作成"))) Host.UpdateCounters(1, lkArcs);
  S.CurrentPoint = Shown;
  S.RubberMode = 1;
  S.CmdMode = 0;
  // This marks the new ellipse for EllipseEscape, which can take it back, and lets the next click
  // start another.
  S.CmdStep = kJustCreatedStep;
  ShowEllipseCentre(Context);
}

// Esc walks back one stage at a time: from the position step to the centre, from a finished
// ellipse to its position step, and otherwise to the ratio menu.
void TCmdCircle::EllipseEscape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  switch (S.CmdStep) {
    case 4:
      EraseBand(Context);
      S.CmdStep = S.CmdMode = 0;
      ShowEllipseCentre(Context);
      return;
    case kJustCreatedStep:
      if (TakeBackCommittedStep(Context)) {
        ShowEllipsePosition(Context);
        Context.Host->NudgeCursor();
      } else {
        // Nothing was left to take back, so the next Esc goes on to the ratio menu.
        S.CmdStep = 0;
      }
      return;
    default:
      ShowRatioMenu(Context, 4);
      return;
  }
}
