/*
 * Turns the pointer position into the end of a line under the command's constraints, and shifts a
 * base line sideways into parallels. LineRubberBand takes the free angle from start to pointer,
 * lets ConstrainDirection replace it or move the start, projects the pointer on the resulting ray
 * and applies a fixed length last. Both entry points leave their angle in the command state and
 * draw through the canvas's line tool, in XOR for a preview and committed for a made line.
 */
#include "operations/LineBand.h"

#include <QString>
#include <cmath>

#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "mainwindow/CommandState.h"
#include "operations/ParallelTools.h"
#include "platform/UiServices.h"

namespace {


// A negative R lands on the far side of From, which ProjectOnRay relies on.
TFPoint AtAngle(TFPoint From, Extended R, Extended Angle) {
  return TFPoint{static_cast<float>(From.X + R * std::cos(Angle)), static_cast<float>(From.Y + R * std::sin(Angle))};
}

// P projected on the ray from From at Angle.
TFPoint ProjectOnRay(TFPoint From, TFPoint P, Extended Angle) {
  const Extended C = std::cos(Angle);
  const Extended S = std::sin(Angle);
  // Signed length along the unit direction: from (0, 0) at angle 0, the point (3, 4) gives 3 and
  // lands on (3, 0). A point behind From gives a negative length.
  const Extended D = (P.X - From.X) * C + (P.Y - From.Y) * S;
  return AtAngle(From, D, Angle);
}

// The direction snapped to the nearest multiple of Step counted from Base;
// a step of 0 leaves it free.
Extended SnapToStep(Extended Angle, Extended Step, Extended Base) {
  if (Step <= 0) return Angle;
  // All three values must be in radians here. In degrees, 50 with step 15 and base 10 gives 40 /
  // 15 = 2.67, rounded to 3, so 55.
  return Base + std::round((Angle - Base) / Step) * Step;
}

// The start point slides on the reference line SecondPoint-SecondEndPoint.
void SlideOnReference(TCommandState& S, TFPoint P) {
  PerpendicularFoot(P, S.SecondPoint, S.SecondEndPoint, S.StartPoint);
  S.CurrentAngle = S.PerpendicularAngle * RadiansPerDegree;
}

// The bits are tested in the order 0x02, 0x20, 0x40, and the first one set decides. With none of
// them the free angle from the caller stays.
void ConstrainDirection(TMvkCanvasModel& Canvas, TCommandState& S, TFPoint P) {
  const uint8_t F = S.InputOptionFlags;
  const Extended Axis = Canvas.CrossAngle;
  const Extended Specified = LineToolState().SpecifiedAngle * RadiansPerDegree;
  if (F & 0x02) {
    if (F & 0x20) {
      SlideOnReference(S, P);
    } else if (S.CmdMode == 8) {
      if (F & 0x04) {
        S.StartPoint = ProjectOnRay(S.SecondEndPoint, S.StartPoint, Specified);
      }
      // Bit 0x80 or 0x04 makes the angle absolute; otherwise it counts from the canvas axis, so 45
      // degrees on an axis of 10 gives 55.
      S.CurrentAngle = (F & 0x84) ? Specified : Specified + Axis;
    } else {
      S.CurrentAngle = SnapToStep(S.CurrentAngle, S.StepAngle, Axis);
    }
  } else if (F & 0x20) {
    if (S.CmdMode == 8) {
      SlideOnReference(S, P);
    } else {
      S.CurrentAngle = SnapToStep(S.CurrentAngle, S.StepAngle, Axis);
    }
  } else if (F & 0x40) {
    if (S.CmdMode == 8) {
      // AngleStepBase serves as the circle's radius here, with SecondPoint as its centre.
      S.StartPoint = AtAngle(S.SecondPoint, S.AngleStepBase, FPointAngle(S.SecondPoint, P, 2));
      S.CurrentAngle = Specified;
    } else {
      S.CurrentAngle = SnapToStep(S.CurrentAngle, S.StepAngle, Axis);
    }
  }
}

// The most parallels one step makes: a tiny spacing far from the base
// would otherwise fill the drawing.
constexpr int kMaxParallels = 1000;

// Angle brought into (-pi, pi].
Extended FoldHalfTurn(Extended A) {
  while (A > PiExt) A -= 2 * PiExt;
  while (A <= -PiExt) A += 2 * PiExt;
  // A difference of -340 degrees becomes 20, so the sign alone tells the side.
  return A;
}

void ShowLengthAndAngle(const TCommandState& S, TFPoint Q, Extended InvScale) {
  const Extended Length = InvScale != 0 ? FPointDistance(S.StartPoint, Q) / InvScale : 0;
  mvk::SetStatusText(1, QStringLiteral("長さ：") + QString::number(static_cast<double>(Length), 'f', 1) +
                            QStringLiteral(" 角度：") +
                            QString::number(static_cast<double>(S.CurrentAngle / RadiansPerDegree), 'f', 1));
}

}  // namespace

TLineToolState& LineToolState() {
  static TLineToolState State;
  return State;
}

TFPoint LineRubberBand(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P,
                       TLineBandMode Mode, TMvkLine** Made) {
  // Must come before ConstrainDirection, whose stepping branches round this free angle.
  S.CurrentAngle = FPointAngle(S.StartPoint, P, 2);
  ConstrainDirection(Canvas, S, P);
  TFPoint Q = P;
  if (S.InputOptionFlags & 0x22 || (S.InputOptionFlags & 0x40 && S.CmdMode != 8)) {
    Q = ProjectOnRay(S.StartPoint, P, S.CurrentAngle);
  }
  if (S.InputOptionFlags & 0x01) {
    // Toward Q, or along the constrained direction when Q is the start.
    const Extended Angle = Q == S.StartPoint ? S.CurrentAngle : FPointAngle(S.StartPoint, Q, 2);
    // The angle is measured again because the projected end may lie behind the start, opposite to
    // CurrentAngle. A length of 1000 at InvScale 0.01 gives 10 on the drawing.
    Q = AtAngle(S.StartPoint, LineToolState().SpecifiedLength * InvScale, Angle);
  }
  // Nothing is drawn, but CurrentAngle and perhaps StartPoint have already changed.
  if (Mode == lbCompute) return Q;
  if (Mode == lbCreate) {
    TMvkLine* Line = Canvas.LineTool(S.StartPoint, Q, 0, dmCommit);
    if (Made != nullptr) *Made = Line;
  } else {
    Canvas.Canvas.Pen.Color = kBandColour;
    Canvas.LineTool(S.StartPoint, Q, 0, dmXorPreview);
  }
  Canvas.ScreenChanged();
  ShowLengthAndAngle(S, Q, InvScale);
  return Q;
}

int ParallelLines(TMvkCanvasModel& Canvas, TCommandState& S, Extended InvScale, TFPoint P, bool Single,
                  TLineBandMode Mode, std::array<TFPoint, 2>& Result) {
  const TFPoint A = S.SecondPoint;
  const TFPoint B = S.SecondEndPoint;
  Result = {A, B};
  // A base without length has no direction; leaving here also avoids dividing by zero below.
  if (A == B) return 0;
  const Extended Base = FPointAngle(A, B, 2);
  S.CurrentAngle = FoldHalfTurn(Base - FPointAngle(A, P, 2));
  // Right of the base's direction is the direction turned clockwise; the
  // unit normal is taken from the base itself so that lines along the axes
  // stay exactly on them.
  const Extended Length = FPointDistance(A, B);
  const Extended Sign = S.CurrentAngle > 0 ? -1 : 1;
  // For A (0, 0), B (10, 0) and P (5, -5) the folded angle is 45 degrees, Sign is -1 and the
  // normal is (0, -1), toward P.
  const Extended NX = -Sign * (static_cast<Extended>(B.Y) - A.Y) / Length;
  const Extended NY = Sign * (static_cast<Extended>(B.X) - A.X) / Length;
  const Extended Spacing = S.ParallelDistance * InvScale;
  const auto Shift = [&](TFPoint Q, Extended D) {
    return TFPoint{static_cast<float>(Q.X + D * NX), static_cast<float>(Q.Y + D * NY)};
  };
  if (Single) {
    const Extended D = S.InputOptionFlags & 0x01 ? Spacing : PerpendicularDistance(P, A, B);
    Result = {Shift(A, D), Shift(B, D)};
    if (Mode == lbCreate) {
      Canvas.LineTool(Result[0], Result[1], 0, dmCommit);
    } else if (Mode == lbPreview) {
      Canvas.Canvas.Pen.Color = kBandColour;
      Canvas.LineTool(Result[0], Result[1], 0, dmXorPreview);
    }
    Canvas.ScreenChanged();
    return 1;
  }
  // Written as a negation so that NaN is refused along with zero and negative spacings.
  if (!(Spacing > 0)) return 0;
  const Extended Reach = PerpendicularDistance(Canvas.ScreenToWorld(S.MousePixel), A, B);
  const Extended Fits = std::floor(Reach / Spacing);
  if (!(Fits >= 1)) return 0;
  // Compared before the cast, since a huge quotient would not fit an int.
  const int Count = Fits > kMaxParallels ? kMaxParallels : static_cast<int>(Fits);
  for (int i = 0; i < Count; ++i) {
    Result = {Shift(S.SecondPoint, Spacing), Shift(S.SecondEndPoint, Spacing)};
    Canvas.LineTool(Result[0], Result[1], 0, dmCommit);
    // The base moves on with each parallel, so the next shift starts from the line just made.
    S.SecondPoint = Result[0];
    S.SecondEndPoint = Result[1];
  }
  Canvas.ScreenChanged();
  return Count;
}
