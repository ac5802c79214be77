// Category 4's hatch levels: the outline picked as for paint (lines only)
// is hatched with the pattern of the hatch panel when it closes; Esc right
// after takes the hatch back and shows the outline again, so that a click
// hatches it anew with the panel's current values.

#include <QString>
#include <cmath>

#include "commands/CmdPaint.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkPaint.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/HatchRun.h"
#include "operations/PaintOutline.h"
#include "platform/UiServices.h"

namespace {

const char* const kHatchPrompt = "◆ハッチ範囲指定◆ 枠線ﾏｳｽ指示(L)";
const char* const kRerunPrompt = "◆ハッチ範囲指定◆ ハッチ実行(L)";
const char* const kTooSmall = "ピッチ又間隔が小さすぎます";
const char* const kNoPoints = "範囲内にランダム点を発生できません";

// Option 1 is the same value that RunHatch hands to HatchParamsOf as its flag, so caption and
// calculation agree.
QString UnitCaption(int32_t Option) {
  return Option == 1 ? QStringLiteral("【実寸法】") : QStringLiteral("【図面寸法】");
}

}  // namespace

void TCmdPaint::ShowHatchIdle(TCommandContext& Context, bool Rerun) {
  Context.MenuP.SetMenu({QString(), QStringLiteral("基点変更"), QStringLiteral("ﾏｳｽ角"),
                         UnitCaption(Context.State.CmdOption)},
                        true, QString::fromUtf8(Rerun ? kRerunPrompt : kHatchPrompt), NoInputValues, 2);
}

// The item captions are blank, but the level is still 2: a click still arrives as 21 and Esc as
// -2.
void TCmdPaint::ShowHatchStarted(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QString(), QString()}, true, QString::fromUtf8(kHatchPrompt),
                        NoInputValues, 2);
}

// Handles the codes of levels 2, 22 and 23 and returns false for others. The codes 1000 and -1000
// are not menu items but the two ends of the mouse angle input: an angle was given, or the input
// was cancelled.
bool TCmdPaint::HatchStep(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    case 21: HatchClick(Context); return true;
    case 22:
      Context.MenuP.SetMenu({QString(), QString()}, true,
                            QStringLiteral("◆ハッチ基点マウス指示◆ ") + QStringLiteral("指示◆ 任意(L) / 読取(R)"),
                            NoInputValues, 22);
      return true;
    case 23: case 231: case 232: HatchAngleByMouse(Context); return true;
    case 24: ToggleUnit(Context); return true;
    case 221: case 222: HatchBaseStep(Context, Click.Index == 222); return true;
    case 230: HatchAngleTyped(Context, Click); return true;
    case 1000: {
      TCommandState& S = Context.State;
      // Values[0] is the hatch angle in degrees, also written by HatchAngleTyped. The panel does
      // not follow by itself, hence the ShowHatchAngle call after the change.
      PaintHost->HatchValues().Values[0] = static_cast<float>(AngleInputResult());
      S.RubberMode = 1;
      S.StartPoint = S.AnglePoint;
      ShowHatchIdle(Context);
      PaintHost->ShowHatchAngle();
      return true;
    }
    // A cancelled mouse angle leads to level 23, where the angle can be typed, with the present
    // one filled in. KeyPreview goes off while that input field is up, and each way out of the
    // level has to turn it on again: Esc (-23), an accepted value (230) or a return to the mouse
    // (231, 232).
    case -1000: {
      TCommandState& S = Context.State;
      S.KeyPreview = false;
      Context.MenuP.SetMenu({QStringLiteral("ﾏｳｽ角度(R)")}, true, QStringLiteral("　　指定角度 ="),
                            {static_cast<Extended>(PaintHost->HatchValues().Values[0])}, 23);
      S.RubberMode = 1;
      OfferCalculator(Context, 1);
      return true;
    }
    default: return false;
  }
}

// Esc at level 2 undoes the latest stage first: the hatch just made, then the closed outline, then
// the outline's parts one by one. With no outline left it hides the panel and leaves for the top
// menu.
bool TCmdPaint::HatchEscStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  switch (Index) {
    case -2:
      if (S.CmdStep == kJustCreatedStep) {
        // Only the hatch just made is taken back, and only then does its
        // outline come back for another run.
        const bool TakenBack = TakeBackCommittedStep(Context);
        // The prompt is chosen before the move below, while Kept still tells whether there is an
        // outline to run again.
        ShowHatchIdle(Context, TakenBack && O.Kept);
        if (TakenBack && O.Kept) {
          O.Region = std::move(O.Kept);
          DrawPaintOutline(Context.Host->Canvas());
          S.CmdMode = kPaintOutlineMode;
          // Step 4 together with a Region is what HatchClick takes as ready to hatch, so the next
          // click runs without a new pick.
          S.CmdStep = 4;
        } else {
          // The hatch could not be taken back or has no outline, so no later Esc may bring this
          // one up.
          O.Kept.reset();
          S.CmdStep = 0;
        }
      } else if (S.CmdStep == 4) {
        DropOutline(Context);
        S.CmdMode = 0;
        S.CmdStep = 0;
        ShowHatchIdle(Context);
      } else if (!O.Region) {
        PaintHost->ShowHatchPanel(false, S.CmdOption);
        S.CmdMode = 0;
        ShowTopMenu(Context, Category, false);
      } else if (O.Region->Boundary.empty()) {
        DropOutline(Context);
        ShowHatchIdle(Context);
      } else {
        TakeBackPart(Context, true);
      }
      return true;
    case -22: ShowHatchIdle(Context); return true;
    case -23:
      S.KeyPreview = true;
      ShowHatchIdle(Context);
      return true;
    default: return false;
  }
}

// Both the current outline and the kept one are dropped, so that Esc cannot bring back an outline
// from an earlier visit.
void TCmdPaint::StartHatch(TCommandContext& Context) {
  TCommandState& S = Context.State;
  DropOutline(Context);
  PaintOutline().Kept.reset();
  PaintHost->ShowHatchPanel(true, S.CmdOption);
  ShowHatchIdle(Context);
  S.CmdMode = 0;
}

void TCmdPaint::HatchClick(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  if (S.CmdStep == 4 && O.Region) {
    mvk::Beep();
    RunHatch(Context);
    return;
  }
  // Mode 0 means no outline is in progress. A successful run also ends in mode 0, so the first
  // pick after it gives up the kept outline and starts from nothing.
  if (S.CmdMode == 0) {
    O.Clear();
    O.Kept.reset();
  }
  OutlinePick(Context, true);
}

// O.Region must be set on entry, as it is dereferenced at once.
void TCmdPaint::RunHatch(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const THatchParams Params =
      HatchParamsOf(PaintHost->HatchValues(), HatchBasePoint, S.CmdOption == 1, Context.Host->InvScale());
  const THatchRun Run = MakeHatchOrRandomPoints(Canvas, *O.Region, Params, S.MousePixel);
  // The outline stays for another run: the picks are no longer needed.
  O.Picks.clear();
  O.LastPick = nullptr;
  O.Part.reset();
  O.Clicks.clear();
  // On failure no undo step is committed and Region stays in place at step 4. The user can correct
  // the panel's values and click to try again.
  if (Run.Outcome != THatchOutcome::Done) {
    mvk::ShowMessage(QString::fromUtf8(Run.Outcome == THatchOutcome::TooSmall ? kTooSmall : kNoPoints));
    PaintHost->FocusHatchPanel(S.CmdOption);
    S.CmdMode = kPaintOutlineMode;
    S.CmdStep = 4;
    ShowHatchIdle(Context);
    return;
  }
  // The outline moves to Kept, where Esc finds it, and Region no longer counts as ready to hatch.
  O.Kept = std::move(O.Region);
  S.CmdMode = 0;
  if (CommitCommandStep(Context, QString::fromUtf8(Run.Label))) {
    Context.Host->UpdateCounters(Run.Made, Run.ListKind);
  } else {
    // No step was committed, so the next Esc must not enter the branch that takes one back.
    S.CmdStep = 0;
  }
  Canvas.Invalidate();
  ShowHatchIdle(Context);
}

// The result does not come back here: it arrives later in HatchStep as code 1000 or -1000.
void TCmdPaint::HatchAngleByMouse(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.KeyPreview = true;
  S.AngleInputState = 3;
  OperationsOf(Context).AngleInput(Context, 1);
}

// The angle typed at the level shown after a cancelled mouse angle.
void TCmdPaint::HatchAngleTyped(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  const Extended Degrees = Click.Value1;
  if (!std::isfinite(static_cast<double>(Degrees))) {
    mvk::Beep();
    return;
  }
  // The angle is folded into 0 up to but not including 360. fmod keeps the sign, so 750 becomes 30
  // at once, while -30 stays -30 and needs the added 360 to become 330.
  Extended Folded = std::fmod(Degrees, 360.0L);
  if (Folded < 0) Folded += 360;
  PaintHost->HatchValues().Values[0] = static_cast<float>(Folded);
  PaintHost->ShowHatchAngle();
  S.KeyPreview = true;
  ShowHatchIdle(Context);
}

void TCmdPaint::ToggleUnit(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdOption = (S.CmdOption + 1) % 2;
  Context.MenuP.SetItemCaption(4, UnitCaption(S.CmdOption));
  PaintHost->FocusHatchPanel(S.CmdOption);
}

void TCmdPaint::HatchBaseStep(TCommandContext& Context, bool Read) {
  TFPoint P;
  // Without a pick the old base point and level 22 both stay.
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  HatchBasePoint = P;
  ShowHatchIdle(Context);
}
