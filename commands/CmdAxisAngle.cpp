#include "commands/CmdAxisAngle.h"

#include <QString>
#include <cmath>
#include <utility>

#include "commands/CommandInputKinds.h"
#include "commands/MvkCommandDispatcher.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

namespace {

// Degrees brought into (-180, 180].
Extended HalfTurn(Extended Degrees) {
  Extended D = std::fmod(Degrees, 360.0L);
  if (D > 180) D -= 360;
  if (D <= -180) D += 360;
  return D;
}

}  // namespace

void TCmdAxisAngle::ShowMenu(TCommandContext& Context, bool WithKind) {
  const Extended Angle = Context.Host->AxisAngle();
  Context.MenuP.SetMenu({QStringLiteral("角度０(L)"), QStringLiteral("ﾏｳｽ角度(R)"), WithKind ? AngleKindItem() : QString()},
                        true, QStringLiteral("◆軸角設定◆　角度 ="), {WithKind ? DegreesToTypedAngle(Angle) : Angle}, 1);
}

void TCmdAxisAngle::Apply(TCommandContext& Context, Extended Degrees) {
  Context.Host->SetAxisAngle(Degrees);
  Context.Host->SetCounterMessage(
      2, Degrees != 0 ? QStringLiteral("軸角 =") + QString::asprintf("%9.4f", static_cast<double>(Degrees)) : QString());
}

void TCmdAxisAngle::Finish(TCommandContext& Context) {
  Context.Host->HideGridPanel();
  GiveCommandBack(Context);
}

// A band drawn in XOR comes off where it is; a preview that keeps its own
// account of what it shows (a text following the pointer) or an outline a
// paint draws where it stands is not drawn by a repaint while the setting
// runs, so it goes with one.
void TCmdAxisAngle::LiftCommandBand(TCommandContext& Context) {
  TCommandState& S = Context.State;
  RepaintOnReturn = OperationsOf(Context).LiftBand(S) != TOperationService::TBandLift::Lifted && S.CmdMode != 0;
  if (RepaintOnReturn) Context.Host->Canvas().Invalidate();
}

void TCmdAxisAngle::GiveCommandBack(TCommandContext& Context) {
  RestoreCommandState(Context.MenuP, Context.State);
  // The command's band was taken off when the setting began.
  Context.State.RubberMode = 1;
  if (std::exchange(RepaintOnReturn, false)) Context.Host->Canvas().Invalidate();
}

void TCmdAxisAngle::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1:
      // The running band comes off now: the setting may turn the crosshair
      // under it, and the command draws it anew when it comes back.
      LiftCommandBand(Context);
      S.KeyPreview = false;
      S.CmdMode = 0;
      Context.MenuP.NoNegative = true;
      Context.MenuP.AllowZero = true;
      ShowMenu(Context, true);
      Context.MenuP.FocusInput();
      return;
    case 10: {
      const std::optional<Extended> Degrees = TypedAngleToDegrees(Click.Value1);
      if (!Degrees) {
        mvk::Beep();
        mvk::SetStatusText(1, QStringLiteral("不正な角度値です"));
        return;
      }
      S.KeyPreview = true;
      Apply(Context, *Degrees);
      Finish(Context);
      return;
    }
    case 11:
      Apply(Context, 0);
      Finish(Context);
      return;
    case 12:
      S.CmdMode = 0;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return;
    case 13:
      NextAngleInputKind();
      ShowMenu(Context, true);
      return;
    case 1000:
      Apply(Context, HalfTurn(Context.Host->AxisAngle() + AngleInputResult()));
      S.StartPoint = S.AnglePoint;
      Finish(Context);
      return;
    case -1000:
      S.KeyPreview = false;
      S.RubberMode = 1;
      ShowMenu(Context, false);
      return;
    case -1:
      GiveCommandBack(Context);
      return;
    default:
      return;
  }
}

std::vector<TCommandMenu> TCmdAxisAngle::Menus() const {
  return {{1, {"角度０(L)", "ﾏｳｽ角度(R)", "入力種別【度十進数】"}, true, "◆軸角設定◆　角度 =", {0}}};
}
