// The survey command's inverse traverse (levels 5, 51, 511): a back sight,
// an instrument point, then stake-out points whose distance and angle from
// the back sight's bearing go into the measurement panel.

#include <cmath>

#include "commands/CmdSurvey.h"
#include "commands/CmdSurveySupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkServey.h"
#include "mainwindow/CommandHost.h"
#include "platform/UiServices.h"

namespace {

// Same CmdMode value as the radial traverse's dotted line.
constexpr int kInverseLineMode = 31;
// Marks tell the picked points apart by role and are numbered in pick order. The radial traverse
// picks its instrument first and so gives 1 to the instrument and 2 to the back sight: the two
// sets must not be mixed.
constexpr uint8_t kBackSightMark = 1;
constexpr uint8_t kInstrumentMark = 2;
constexpr uint8_t kStakeOutMark = 3;

Extended BearingBetween(const TMvkServey& From, const TMvkServey& To) {
  TDPoint A;
  TDPoint B;
  From.GetDPoint(A);
  To.GetDPoint(B);
  return DPointAngle(A, B, 1);
}

}  // namespace

// The levels run back sight, instrument, stake-outs, because each pick needs the one before it.
// Stepping back with -511 keeps the back sight, -51 drops it too.
bool TCmdSurvey::InverseStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 51: case 52:
      PickInverseBackSight(Context);
      return true;
    case 511: case 512:
      PickInverseInstrument(Context);
      return true;
    case 5111: case 5112:
      PickStakeOut(Context);
      return true;
    case -51:
      EndInverse(Context, 5);
      return true;
    case -511:
      // Back to the instrument point: the stake-out points are let go.
      EndInverse(Context, 51);
      return true;
    default:
      return false;
  }
}

void TCmdSurvey::PickInverseBackSight(TCommandContext& Context) {
  const int Number = PickSurveyPoint(Context, true);
  if (Number < 0) return;
  BackSight = Number;
  MarkSurveyPoint(Context, Number, stSelected, kBackSightMark);
  Context.Host->SetCounterMessage(0, QStringLiteral("後視点＝") + SurveyPointName(Context, Number));
  const TFPoint P = SurveyPointOf(Context, Number)->GetPos();
  // SecondEndPoint keeps the back sight's position for the way back from level 511, while the
  // band's start moves on to the instrument point.
  Context.State.SecondEndPoint = P;
  Context.State.StartPoint = P;
  Context.State.CmdMode = kInverseLineMode;
  ShowSurveyMenu(Context, 51);
}

void TCmdSurvey::PickInverseInstrument(TCommandContext& Context) {
  const int Number = PickSurveyPoint(Context, true);
  if (Number < 0) return;
  // The back sight gives the bearing: it cannot be the instrument point too.
  if (Number == BackSight || SurveyPointOf(Context, BackSight) == nullptr) {
    mvk::Beep();
    return;
  }
  Instrument = Number;
  MarkSurveyPoint(Context, Number, stSelected, kInstrumentMark);
  Context.Host->SetCounterMessage(1, QStringLiteral("器械点＝") + SurveyPointName(Context, Number));
  MoveSurveyBandStart(Context, SurveyPointOf(Context, Number)->GetPos());
  // Zero direction for the stake-out angles. It has to be set before level 511 opens, where
  // PickStakeOut subtracts it.
  AngleStepBase = BearingBetween(*SurveyPointOf(Context, Number), *SurveyPointOf(Context, BackSight));
  // Empties the panel's records, so picking an instrument starts a new table.
  Host->ShowStakeOutPanel(Instrument, BackSight);
  ShowSurveyMenu(Context, 511);
}

void TCmdSurvey::PickStakeOut(TCommandContext& Context) {
  const int Number = PickSurveyPoint(Context, true);
  // A missed pick has no test of its own: its -1 is expected to yield no point here and ends at
  // the null test below.
  TMvkServey* Point = SurveyPointOf(Context, Number);
  const TMvkServey* Station = SurveyPointOf(Context, Instrument);
  if (Point == nullptr || Station == nullptr) return;
  // Clicking a stake-out point again clears its mark, while a point selected in another role, such
  // as the back sight, is refused with a beep.
  if (Point->State == stSelected && Point->Mark == kStakeOutMark) {
    MarkSurveyPoint(Context, Number, stNormal, 0);
  } else if (Point->State == stSelected) {
    mvk::Beep();
  } else {
    MarkSurveyPoint(Context, Number, stSelected, kStakeOutMark);
    const TFPoint P = Point->GetPos();
    // StartPoint stands for the instrument's position here, because PickInverseInstrument moved
    // the band's start to it. The distance is therefore one on paper, while the angle below comes
    // from survey coordinates.
    const TFPoint From = Context.State.StartPoint;
    const Extended Distance = std::hypot(static_cast<Extended>(P.X) - From.X, static_cast<Extended>(P.Y) - From.Y);
    // Both bearings lie in [0, 2pi), so the difference is above -360 and one added turn is enough:
    // a base of 350 and a point at 20 give -330, recorded as 30.
    Extended Degrees = (BearingBetween(*Station, *Point) - AngleStepBase) / RadiansPerDegree;
    if (Degrees < 0) Degrees += 360;
    Host->AddStakeOut(Number, SurveyPointName(Context, Number), Distance, Degrees);
  }
  ShowSurveyMenu(Context, 511);
}

// Level is the menu to return to: 51 releases the stake-outs and the instrument, 5 the back sight
// and the band as well.
void TCmdSurvey::EndInverse(TCommandContext& Context, int Level) {
  if (TSurveyPointList* Points = Context.Host ? Context.Host->Canvas().SurveyPoints : nullptr) {
    // Point numbers are positions in the list. Position 0 is not visited, and an empty slot is
    // passed over by the null test.
    for (int Number = 1; Number < static_cast<int>(Points->size()); ++Number) {
      const TMvkServey* Point = SurveyPointOf(Context, Number);
      if (Point && Point->Mark == kStakeOutMark) MarkSurveyPoint(Context, Number, stNormal, 0);
    }
  }
  MarkSurveyPoint(Context, Instrument, stNormal, 0);
  Instrument = -1;
  Context.Host->SetCounterMessage(1, QString());
  if (Level == 51) {
    // The back sight is still held, so the band runs from its kept position again.
    MoveSurveyBandStart(Context, Context.State.SecondEndPoint);
    ShowSurveyMenu(Context, 51);
    return;
  }
  EndSurveyBand(Context);
  MarkSurveyPoint(Context, BackSight, stNormal, 0);
  BackSight = -1;
  Context.Host->SetCounterMessage(0, QString());
  ShowSurveyMenu(Context, 5);
}
