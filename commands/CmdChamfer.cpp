/*
 * Cuts or rounds the corner between two picked lines, in one of three kinds. ItemClick splits the
 * menu index into a kind from 0 to 2 and an action: store a typed value, pick a line or step back.
 * The first pick is held in First, with its click point in State.CurrentPoint, and the second pick
 * needs both to run ChamferLines and commit the result as one step. The lengths and the radius
 * live in shared state outside the class, so they carry over from one pair of lines to the next.
 */
#include "commands/CmdChamfer.h"

#include <QString>

#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/ChainLine.h"
#include "operations/Chamfer.h"
#include "platform/UiServices.h"

namespace {


// The row is the kind, the column is 0 for the first line and 1 for the second. The text is UTF-8
// and has to go through fromUtf8 before it reaches the menu panel.
const char* const kPrompts[3][2] = {
    {"◆辺長指定面取　第１対象線指示◆　辺寸法＝　", "◆辺長指定面取　第２対象線指示◆　辺寸法＝　"},
    {"◆面寸法指定面取　第１対象線指示◆　面寸法＝　", "◆面寸法指定面取　第２対象線指示◆　面寸法＝　"},
    {"◆円面取　第１対象線指示◆　円の半径＝　", "◆円面取　第２対象線指示◆　円の半径＝　"},
};

// The length of the list sets how many numbers the field offers: two for the side lengths, one for
// the other kinds. The radius comes from ChainLineState, not from TChamferValues.
std::vector<Extended> ValuesOf(int Kind) {
  const TChamferValues& V = ChamferValues();
  switch (Kind) {
    case ckBySides: return {V.SideLength1, V.SideLength2};
    case ckByFace: return {V.FaceLength};
    default: return {ChainLineState().CornerRadius};
  }
}

}  // namespace

void TCmdChamfer::CategoryChosen(TCommandContext&, bool) { First = nullptr; }

void TCmdChamfer::ResetRememberedValues() { ChamferValues() = TChamferValues{}; }

// The zeros only state how many numbers a level takes. ShowLevel supplies the current values when
// the menu is shown.
std::vector<TCommandMenu> TCmdChamfer::Menus() const {
  std::vector<TCommandMenu> All;
  for (int Kind = 0; Kind < 3; ++Kind) {
    const std::vector<Extended> Values = Kind == 0 ? std::vector<Extended>{0, 0} : std::vector<Extended>{0};
    All.push_back({Kind + 1, {"", ""}, true, kPrompts[Kind][0], Values});
    All.push_back({(Kind + 1) * 10 + 1, {"", ""}, true, kPrompts[Kind][1], Values});
  }
  return All;
}

void TCmdChamfer::ShowLevel(TCommandContext& Context, int32_t Level) {
  // Level 2 gives kind 2 - 1 = 1 and the first prompt. Level 21 gives 21 / 10 - 1 = 1 as well, but
  // the second prompt.
  const int Kind = (Level < 10 ? Level : Level / 10) - 1;
  Context.MenuP.NoNegative = true;
  Context.MenuP.AllowZero = false;
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kPrompts[Kind][Level < 10 ? 0 : 1]),
                        ValuesOf(Kind), Level);
}

void TCmdChamfer::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  // The held line may have been deleted since the first pick, so it is checked before any branch
  // uses it. The check works on a TMvkData pointer, hence the copy and the write-back to First.
  TMvkData* Kept = First;
  ForgetIfGone(Context, Kept);
  if (Kept == nullptr) First = nullptr;
  const int32_t I = Click.Index;
  if (I >= 1 && I <= 3) {
    ShowLevel(Context, I);
    // Only the choice from the top menu offers the calculator.
    OfferCalculator(Context, I == 1 ? 2 : 1);
    return;
  }
  // An index is the level times ten plus the item, and a negative level is Esc. For kind 1, 20
  // stores a value and 21 or 22 picks the first line; 210 stores a value and 211 or 212 picks the
  // second; -21 lets the first line go and -2 leaves the level.
  for (int Kind = 0; Kind < 3; ++Kind) {
    const int32_t FirstLevel = Kind + 1;
    const int32_t SecondLevel = FirstLevel * 10 + 1;
    if (I == FirstLevel * 10 || I == SecondLevel * 10) {
      StoreValues(Click, Kind);
      // The level on show is drawn again with the stored values, so a first line already picked
      // stays held while the lengths change.
      ShowLevel(Context, Context.MenuP.MenuLevel);
    } else if (I == FirstLevel * 10 + 1 || I == FirstLevel * 10 + 2) {
      FirstLine(Context, Kind);
    } else if (I == SecondLevel * 10 + 1 || I == SecondLevel * 10 + 2) {
      SecondLine(Context, Kind);
    } else if (I == -SecondLevel) {
      LetGo(Context);
      ShowLevel(Context, FirstLevel);
    } else if (I == -FirstLevel) {
      FirstLevelEsc(Context, Kind);
    } else {
      continue;
    }
    return;
  }
}

void TCmdChamfer::StoreValues(const TItemClick& Click, int Kind) {
  TChamferValues& V = ChamferValues();
  // Written as a negation so that NaN is turned away along with zero and negative numbers. The old
  // values then stay and are shown again.
  if (!(Click.Value1 > 0)) return;
  switch (Kind) {
    case ckBySides:
      // Typing 5 and 8 gives 5 and 8. Typing 5 and 0 gives 5 and 5, because a second number that
      // is not positive counts as missing.
      V.SideLength1 = static_cast<float>(Click.Value1);
      // One number given sets both sides.
      V.SideLength2 = static_cast<float>(Click.Count >= 2 && Click.Value2 > 0 ? Click.Value2 : Click.Value1);
      break;
    case ckByFace: V.FaceLength = Click.Value1; break;
    default: ChainLineState().CornerRadius = Click.Value1; break;
  }
}

void TCmdChamfer::FirstLine(TCommandContext& Context, int Kind) {
  TCommandState& S = Context.State;
  const TPicked P = PickAt(Context, S.MousePixel, lkLines);
  if (!P) {
    ReportNothingRead();
    return;
  }
  // Picking a new first line ends the chance to take back the chamfer before it: with CmdStep at
  // 0, FirstLevelEsc goes to the top menu instead.
  S.CommittedStepId = 0;
  S.CmdStep = 0;
  // The cast holds because PickAt was asked for lkLines alone.
  First = static_cast<TMvkLine*>(P.Data);
  S.PickedEntity2 = First;
  // ChamferLines needs the place where each line was clicked as well as the line, so this point
  // must survive until the second pick.
  S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  ShowHeld(Context, *First, true);
  S.CmdMode = kPickedMode;
  ShowLevel(Context, (Kind + 1) * 10 + 1);
}

void TCmdChamfer::SecondLine(TCommandContext& Context, int Kind) {
  TCommandState& S = Context.State;
  if (First == nullptr) return;
  const TPicked P = PickAt(Context, S.MousePixel, lkLines);
  if (!P) {
    ReportNothingRead();
    return;
  }
  // First stays held after the refusal, so the user can go on to click another line.
  if (P.Data == First) {
    Refuse(QStringLiteral("同一線です"));
    return;
  }
  auto& Second = *static_cast<TMvkLine*>(P.Data);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // Both lines are drawn in mode 4 while they still have their old geometry. The calls in mode 0
  // come after ChamferLines has had its chance to change them.
  Canvas.DrawData(*First, 4);
  Canvas.DrawData(Second, 4);
  const TFPoint Click = Canvas.ScreenToWorld(S.MousePixel);
  const TChamferResult R = ChamferLines(Canvas, S.CurrentPoint, Click, *First, Second, true, true, Kind,
                                        Context.Host->InvScale(), ChainLineState().CornerRadius);
  // This runs for a failed chamfer too, since the first line was marked as held when it was
  // picked.
  First->State = stNormal;
  Canvas.DrawData(*First, 0);
  Canvas.DrawData(Second, 0);
  Canvas.ScreenChanged();
  First = nullptr;
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  // Either way the next pair starts from its first line: the first pick was
  // let go.
  ShowLevel(Context, Kind + 1);
  // On failure no step is committed. The state and the menu are already reset here, so the command
  // is ready for a new pair when the message closes.
  if (!R.Done) {
    if (R.Shapeless) {
      RefuseShapelessValue();
    } else {
      mvk::ShowMessage(QStringLiteral("計算不能"));
    }
    return;
  }
  if (CommitCommandStep(Context, QStringLiteral("面取り"))) Context.Host->UpdateCounters(1, R.MadeKind);
}

// The first Esc after a chamfer takes it back and stays at this level. That sets CmdStep to 0, so
// the next Esc leaves for the top menu.
void TCmdChamfer::FirstLevelEsc(TCommandContext& Context, int Kind) {
  TCommandState& S = Context.State;
  if (S.CmdStep == kJustCreatedStep) {
    TakeBackCommittedStep(Context);
    S.CmdStep = 0;
    ShowLevel(Context, Kind + 1);
    return;
  }
  S.CmdMode = 0;
  ShowTopMenu(Context, Category, false);
}

void TCmdChamfer::LetGo(TCommandContext& Context) {
  // LetGoHeld needs the line, so First is cleared after it.
  LetGoHeld(Context, First);
  First = nullptr;
}
