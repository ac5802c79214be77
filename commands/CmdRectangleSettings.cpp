// The rectangle command's settings: the fixed size (levels 3 and 34), the
// fixed angle (4 from level 0, 14 from level 1) and the sides parallel to
// a picked line (5 and 15).
#include <QString>
#include <cmath>

#include "commands/CmdLineTexts.h"
#include "commands/CmdRectangle.h"
#include "commands/CommandInputKinds.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/ShapeCommandSupport.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/LineBand.h"
#include "operations/ShapeBand.h"
#include "platform/UiServices.h"

using namespace shapecmd;
using namespace linecmd;

namespace {

// A bit of InputOptionFlags that accompanies kFixedAngle for an angle taken from a picked line. A
// typed angle clears it.
constexpr uint8_t kAbsoluteAngle = 0x80;

}  // namespace

// The size is stored in millimetres and shown in the chosen input unit; case 30 of SizeStep
// converts it back, so the two conversions must stay a pair.
void TCmdRectangle::ShowSizeMenu(TCommandContext& Context) {
  const TFPoint Size = ShapeToolState().RectangleSize;
  Context.MenuP.SetMenu({QStringLiteral("任意寸法(L)"), QStringLiteral("前回寸法(R)"), LengthKindItem(), KenModuleItem()},
                        true, QStringLiteral("　　指定寸法(X ,Y) ="), {MmToTypedLength(Size.X), MmToTypedLength(Size.Y)}, 3);
}

// Level 4 or 14 is kept as the menu level, so the answers come back as 4x or 14x and AngleStep
// knows where to return.
void TCmdRectangle::ShowAngleMenu(TCommandContext& Context, int32_t Level, bool WithKind) {
  // Without its kind item too the value is shown in the kind it is read in.
  Context.MenuP.SetMenu({QStringLiteral("任意角度(L)"), QStringLiteral("ﾏｳｽ角度(R)"), WithKind ? AngleKindItem() : QString()},
                        true, QStringLiteral("　　指定角度 ="), {DegreesToTypedAngle(LineToolState().SpecifiedAngle)}, Level);
}

// Codes 3 and 13 both open level 3, so the answers no longer tell where the menu was opened. An
// accepted size therefore goes to the placement, while dropping it or [ESC] goes to level 0, apart
// from the line command's interrupt.
bool TCmdRectangle::SizeStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TShapeToolState& Shape = ShapeToolState();
  switch (Click.Index) {
    case 3: case 13:
      if (Click.Index == 13) LeaveLevel1(Context);
      BeginNumberInput(Context, true, false);
      ShowSizeMenu(Context);
      OfferCalculator(Context, 2);
      return true;
    case 30: case 32:
      if (Click.Index == 30) {
        const Extended W = TypedLengthToMm(Click.Value1);
        // A single number gives a square: 500 becomes 500 by 500.
        const Extended H = TypedLengthToMm(Click.Count >= 2 ? Click.Value2 : Click.Value1);
        // Checked after the conversion and before storing, so a refused entry leaves the previous
        // size intact. Code 32 skips this and takes that stored size as it is.
        if (!IsPositive(W) || !IsPositive(H)) {
          OutOfRange();
          return true;
        }
        Shape.RectangleSize = TFPoint{static_cast<float>(W), static_cast<float>(H)};
      }
      S.InputOptionFlags |= kFixedSize;
      if (Shape.RectangleBasePosition == 0) Shape.RectangleBasePosition = 9;
      // Rectangles placed before this size was set are no longer [ESC]'s to take back at this
      // placement.
      ShapePlacedInStep = false;
      ReturnFromSetting(Context, 1);
      return true;
    case 31:
      S.InputOptionFlags &= static_cast<uint8_t>(~kFixedSize);
      // The line command's rectangle is one of a fixed size: without a
      // size there is none to place.
      if (LinePlacement.Running(Context)) {
        // This way out bypasses ReturnFromSetting, which would otherwise switch the key preview
        // back on after the number input.
        S.KeyPreview = true;
        LinePlacement.End(Context);
        return true;
      }
      S.CmdStep = 0;
      ReturnFromSetting(Context, 0);
      return true;
    case 33: case 34: case 340: case -34:
      // The menu is passed as a callback so that the size can be shown again in the unit or module
      // just chosen.
      return LengthKindStep(Context, Click, [&] { ShowSizeMenu(Context); });
    case -3:
      // The interrupt has no level 0 of its own, so [ESC] goes back to its placement.
      if (LinePlacement.Running(Context)) {
        ReturnFromSetting(Context, 1);
        return true;
      }
      S.CmdStep = 0;
      ReturnFromSetting(Context, 0);
      return true;
    default:
      return false;
  }
}

bool TCmdRectangle::AngleStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  // Integer division sorts the codes: 141 / 10 is 14 and returns to level 1, 41 / 10 is 4 and
  // returns to level 0. Codes 1000 and -1000 fit neither and go by CmdStep.
  const int From = Click.Index / 10 == 14 || Click.Index == 14 || Click.Index == -14 ? 1 : 0;
  switch (Click.Index) {
    case 4: case 14:
      if (Click.Index == 14) LeaveLevel1(Context);
      BeginNumberInput(Context, false, true);
      ShowAngleMenu(Context, Click.Index, true);
      OfferCalculator(Context, 1);
      return true;
    case 40: case 140: {
      const std::optional<Extended> Degrees = TypedAngleToDegrees(Click.Value1);
      // An unreadable angle leaves the flags, the old angle and the menu as they were.
      if (!Degrees) {
        mvk::Beep();
        mvk::SetStatusText(1, QStringLiteral("不正な角度値です"));
        return true;
      }
      // A typed angle replaces one taken from a line, so the absolute bit has to go as the fixed
      // bit comes.
      S.InputOptionFlags = static_cast<uint8_t>((S.InputOptionFlags | kFixedAngle) & ~kAbsoluteAngle);
      LineToolState().SpecifiedAngle = FoldDegrees(*Degrees);
      ReturnFromSetting(Context, From);
      return true;
    }
    case 41: case 141:
      S.InputOptionFlags &= static_cast<uint8_t>(~(kFixedAngle | kAbsoluteAngle));
      ReturnFromSetting(Context, From);
      return true;
    case 43: case 143:
      NextAngleInputKind();
      // Dividing by ten recovers the open level: 43 gives 4 and 143 gives 14.
      ShowAngleMenu(Context, Click.Index / 10, true);
      return true;
    case -4: case -14:
      ReturnFromSetting(Context, From);
      return true;
    // Hands over to the shared angle input. Its result is taken up under code 1000, and -1000
    // brings the angle menu back.
    case 42: case 142:
      S.KeyPreview = true;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case 1000:
      LineToolState().SpecifiedAngle = AngleInputResult();
      S.InputOptionFlags |= kFixedAngle;
      // The start point moves to the angle input's point, so a rectangle under way goes on from
      // there.
      S.StartPoint = S.AnglePoint;
      ReturnFromSetting(Context, S.CmdStep == 4 ? 1 : 0);
      return true;
    case -1000:
      BeginNumberInput(Context, false, true);
      ShowAngleMenu(Context, S.CmdStep == 4 ? 14 : 4, false);
      OfferCalculator(Context, 1);
      return true;
    default:
      return false;
  }
}

// Works like AngleStep, with 5x codes returning to level 0 and 15x codes to level 1.
bool TCmdRectangle::ReferenceStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  const int From = Click.Index == 15 || Click.Index / 10 == 15 || Click.Index == -15 ? 1 : 0;
  switch (Click.Index) {
    case 5: case 15:
      if (Click.Index == 15) LeaveLevel1(Context);
      // Set after LeaveLevel1, which zeroes CmdMode. ReturnFromSetting ends the mode again on
      // either way back.
      S.CmdMode = kReferenceMode;
      Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("指定解除")}, true, QStringLiteral("◆基準線ﾏｳｽ指示◆"),
                            NoInputValues, Click.Index);
      return true;
    case 51: case 151: {
      const std::optional<Extended> Degrees = PickedLineDegrees(Context);
      // With no line picked the prompt and the mode stay, so the user can try another line.
      if (!Degrees) return true;
      // Parallel to the line whatever the crosshair angle.
      S.InputOptionFlags |= kFixedAngle | kAbsoluteAngle;
      LineToolState().SpecifiedAngle = *Degrees;
      ReturnFromSetting(Context, From);
      return true;
    }
    case 53: case 153:
      // Both bits go together; an absolute bit left behind would also apply to the next angle that
      // is set without clearing it.
      S.InputOptionFlags &= static_cast<uint8_t>(~(kFixedAngle | kAbsoluteAngle));
      ReturnFromSetting(Context, From);
      return true;
    case -5: case -15:
      ReturnFromSetting(Context, From);
      return true;
    default:
      return false;
  }
}
