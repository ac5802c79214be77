/*
 * Small steps the shape commands call from their own step handling. The refusals beep, some with a
 * text, and leave the command state alone, so the caller stays at its step. CycleBasePosition and
 * FinishPlacement do move CmdStep and write through the caller's references, while LengthKindStep
 * changes the shared input kinds and redraws through the caller's ShowField.
 */
#include "commands/ShapeCommandSupport.h"

#include <cmath>

#include "commands/CommandInputKinds.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/ShapeBand.h"
#include "platform/UiServices.h"

namespace shapecmd {

void EraseBand(TCommandContext& Context) {
  if (Context.Host != nullptr) EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
}

void SamePoint() {
  mvk::Beep();
  mvk::SetStatusText(1, QStringLiteral("同一点です"));
}

void NoSize() { mvk::Beep(); }

void OutOfRange() {
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("許容範囲外の数値です"));
}

void BeginNumberInput(TCommandContext& Context, bool NoNegative, bool AllowZero) {
  Context.State.KeyPreview = false;
  Context.MenuP.NoNegative = NoNegative;
  Context.MenuP.AllowZero = AllowZero;
}

bool IsPositive(Extended Value) { return IsShapeSize(Value); }

std::optional<int> ReadPolygonSides(Extended Value) {
  // Tested before the rounding, so 2.9 is refused although it would round to 3. NaN and infinity
  // also end here, before the conversion to int.
  if (!std::isfinite(static_cast<double>(Value)) || Value < 3) {
    mvk::Beep();
    mvk::ShowError(QStringLiteral("正多角形の角数は３以上でなければなりません。"));
    return std::nullopt;
  }
  // The added half matches the rounding below: anything under this bound rounds to at most
  // kMaxPolygonSides.
  if (Value >= kMaxPolygonSides + 0.5L) {
    OutOfRange();
    return std::nullopt;
  }
  return static_cast<int>(std::lround(static_cast<double>(Value)));
}

std::optional<Extended> PickedLineDegrees(TCommandContext& Context) {
  if (Context.Host == nullptr) return std::nullopt;
  int Part = 0;
  const int Index = OperationsOf(Context).PickInLayers(Context.State.MousePixel, lkLines, false, Part);
  TMvkList* List = Context.Host->Canvas().DocLists[lkLines];
  if (Index < 0 || List == nullptr || Index >= List->Count()) return std::nullopt;
  const auto* Line = dynamic_cast<const TMvkLine*>(List->Item(Index));
  // A line whose ends coincide has no direction to give.
  if (Line == nullptr || Line->GetPos() == Line->GetEndPos()) return std::nullopt;
  return FPointAngle(Line->GetPos(), Line->GetEndPos(), 3) * 180 / PiExt;
}

void SetMessageLine(TCommandContext& Context, int Line, const QString& Text) {
  if (Context.Host != nullptr) Context.Host->SetCounterMessage(Line, Text);
}

void CycleBasePosition(TCommandContext& Context, int& Base, bool FixedSize, bool MarkOnCentre) {
  constexpr int32_t kBaseChanged = 7;
  TCommandState& S = Context.State;
  // Later presses find the step already set, so the band is erased on entry only.
  if (S.CmdStep != kBaseChanged) {
    EraseBand(Context);
    S.CmdStep = kBaseChanged;
  }
  if (FixedSize) {
    // Runs from 1 to 9 and wraps: 9 % 9 + 1 gives 1, and a Base of 0 also goes to 1.
    Base = Base % 9 + 1;
  } else {
    // Any value but 9 goes to 9 first, so a Base of 4 becomes 9, then 0.
    Base = Base == 9 ? 0 : 9;
  }
  Context.MenuP.DrawBasePointMark(Base, MarkOnCentre);
}

bool FinishPlacement(TCommandContext& Context, TFPoint P, bool FixedSize, bool& PlacedInStep) {
  TCommandState& S = Context.State;
  S.RubberMode = 1;
  // CmdMode is kept here, while the free case below resets it together with the step and leaves
  // PlacedInStep untouched.
  if (FixedSize) {
    S.StartPoint = P;
    S.CmdStep = kJustCreatedStep;
    PlacedInStep = true;
    return false;
  }
  S.CurrentPoint = P;
  S.CmdMode = 0;
  S.CmdStep = 0;
  Context.MenuP.DrawBasePointMark(10, false);
  return true;
}

bool LengthKindStep(TCommandContext& Context, const TItemClick& Click, const std::function<void()>& ShowField) {
  TCommandInputKinds& Kinds = CommandInputKinds();
  switch (Click.Index) {
    case 33:
      NextLengthInputKind();
      ShowField();
      return true;
    case 34:
      // In the other kinds the item still counts as handled, though no field opens.
      if (Kinds.LengthInputKind == 3) {
        Context.MenuP.SetMenu({}, true, QStringLiteral("1間のﾓｼﾞｭｰﾙ ="), {Kinds.KenModule}, 34);
      }
      return true;
    case 340:
      // A refused module leaves KenModule as it was, and the item still counts as handled.
      if (!IsPositive(Click.Value1) || Click.Value1 > 1e6L) {
        OutOfRange();
        return true;
      }
      Kinds.KenModule = Click.Value1;
      ShowField();
      return true;
    case -34:
      ShowField();
      return true;
    default:
      return false;
  }
}

}  // namespace shapecmd
