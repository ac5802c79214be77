// The line command's sub-menus: the fixed length (levels 3 and 34), the
// fixed angle (4) and the reference line (5 and 6).
#include <QString>
#include <cmath>

#include "commands/ArrowSteps.h"
#include "commands/CmdLine.h"
#include "commands/CmdLineTexts.h"
#include "commands/CommandInputKinds.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkShapeCheck.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineBand.h"
#include "platform/UiServices.h"

using namespace linecmd;

namespace {


}  // namespace

// The specified length is stored in millimetres and converted to the current input kind for the
// field, so changing the kind alters the shown number but not the length.
void TCmdLine::ShowLengthMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QStringLiteral("任意寸法(L)"), QStringLiteral("前回寸法(R)"), LengthKindItem(), KenModuleItem()},
                        true, QStringLiteral("　　指定寸法 ="), {MmToTypedLength(LineToolState().SpecifiedLength)}, 3);
}

void TCmdLine::ShowAngleMenu(TCommandContext& Context) {
  Context.MenuP.SetMenu({QStringLiteral("任意角度(L)"), QStringLiteral("ﾏｳｽ角度(R)"), AngleKindItem()}, true,
                        QStringLiteral("　　指定角度 ="), {DegreesToTypedAngle(LineToolState().SpecifiedAngle)}, 4);
}

// Handles the fixed-length level and returns true when the event was meant for it, even if the
// value was refused; false lets another handler try. Item 30 takes a typed length, 32 reuses the
// stored one and 31 goes back to free length. These three end at the top level with the fixed
// values shown anew.
bool TCmdLine::LengthStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 30: case 32:
      if (Click.Index == 30) {
        const Extended Mm = TypedLengthToMm(Click.Value1);
        // The check comes before anything is stored, so a refused entry leaves the previous
        // length, the flag and the menu as they were.
        if (!IsShapeSize(Mm)) {
          shapecmd::OutOfRange();
          return true;
        }
        LineToolState().SpecifiedLength = Mm;
      }
      // Bit 0x01 makes the stored length apply; clearing it in case 31 keeps the length itself for
      // a later item 32.
      S.InputOptionFlags |= 0x01;
      S.KeyPreview = true;
      break;
    case 31:
      S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
      break;
    case 33: case 34: case 340: case -34:
      // Changing the input kind stays on this level, and the callback rebuilds the menu with the
      // length in the new kind.
      return shapecmd::LengthKindStep(Context, Click, [&] { ShowLengthMenu(Context); });
    default:
      return false;
  }
  S.RubberMode = 1;
  S.CmdMode = 0;
  ShowLevel0(Context);
  ShowFixedValues(Context);
  return true;
}

// Sets the fixed angle from a typed value (40) or from the mouse (42), or drops it (41). Bit 0x02
// says that the stored angle applies. Mouse input runs in the shared angle operation, whose result
// arrives here as item 1000 and whose cancel arrives as -1000.
bool TCmdLine::AngleStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 40: {
      const std::optional<Extended> Degrees = TypedAngleToDegrees(Click.Value1);
      if (!Degrees) {
        mvk::Beep();
        mvk::SetStatusText(1, QStringLiteral("不正な角度値です"));
        return true;
      }
      S.KeyPreview = true;
      S.InputOptionFlags |= 0x02;
      // The angle is stored folded, so a typed 270 is kept as -90.
      LineToolState().SpecifiedAngle = FoldDegrees(*Degrees);
      break;
    }
    case 41:
      // A free angle also ends any tie to a reference line, so the two bits set by ReferenceStep
      // go together with 0x02.
      S.InputOptionFlags &= static_cast<uint8_t>(~(0x02 | 0x80 | 0x04));
      break;
    case 42:
      if (S.CmdStep == 4) S.CmdMode = 0;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case 43:
      NextAngleInputKind();
      Context.MenuP.SetItemCaption(3, AngleKindItem());
      return true;
    case 1000:
      // The measured angle is stored as it comes, without the conversion a typed one needs, and
      // the vertex of the measurement becomes the line's start point.
      LineToolState().SpecifiedAngle = Click.Value1;
      S.InputOptionFlags |= 0x02;
      S.StartPoint = S.AnglePoint;
      break;
    case -1000:
      S.KeyPreview = false;
      S.RubberMode = 1;
      Context.MenuP.SetMenu({QStringLiteral("任意角度(L)"), QStringLiteral("ﾏｳｽ角度(R)")}, true,
                            QStringLiteral("　　指定角度 ="), {LineToolState().SpecifiedAngle}, 4);
      OfferCalculator(Context, 1);
      return true;
    default:
      return false;
  }
  S.RubberMode = 1;
  ShowLevel0(Context);
  ShowFixedValues(Context);
  return true;
}

// Takes the angle from an existing line: level 5 runs parallel to it and level 6 at right angles.
// The tens digit of Index is the level, and item 3 of either level drops the fixed angle.
bool TCmdLine::ReferenceStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  if (Index == 53 || Index == 63) {
    S.InputOptionFlags &= static_cast<uint8_t>(~(0x02 | 0x04));
    S.RubberMode = 1;
    ShowLevel0(Context);
    ShowFixedValues(Context);
    return true;
  }
  if (Index != 51 && Index != 52 && Index != 61 && Index != 62) return false;
  auto* Line = dynamic_cast<TMvkLine*>(PickUnderPointer(Context, lkLines, true));
  // A miss still counts as handled, so the level stays open for another try.
  if (Line == nullptr) return true;
  const TFPoint A = Line->GetPos();
  const TFPoint B = Line->GetEndPos();
  const Extended Degrees = FPointAngle(A, B, 3) / RadiansPerDegree;
  S.InputOptionFlags |= 0x02 | 0x80;
  if (Index / 10 == 5) {
    LineToolState().SpecifiedAngle = Degrees;
    // Item 52 also ties the new line to the reference itself: a point of it is kept in
    // SecondEndPoint and bit 0x04 is set.
    if (Index == 52) {
      S.InputOptionFlags |= 0x04;
      S.SecondEndPoint = A;
      if (S.CmdStep == 4) {
        const Extended Angle = Degrees * RadiansPerDegree;
        TFPoint Far{static_cast<float>(A.X + 1000 * std::cos(Angle)), static_cast<float>(A.Y + 1000 * std::sin(Angle))};
        // A start point that is already set moves to its foot on the reference. With a horizontal
        // reference through (0, 10), a start at (30, 25) becomes (30, 10). Far only gives the
        // direction, so the foot may lie beyond the ends of the picked line.
        PerpendicularFoot(S.StartPoint, A, Far, S.StartPoint);
      }
    }
  } else {
    // A reference at 30 degrees gives 120.
    LineToolState().SpecifiedAngle = Degrees + 90;
  }
  S.RubberMode = 1;
  ShowLevel0(Context);
  ShowFixedValues(Context);
  return true;
}
