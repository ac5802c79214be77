/*
 * Turns a text and three points into a finished leader, and snaps a leader's end to 30 degree
 * steps. PlaceLeaderText settles side and angle first, measures the new baseline without drawing,
 * then changes the text and commits lines and mark. The canvas's current colour and line type are
 * borrowed for this and put back before it returns.
 */
#include "operations/TextLeader.h"

#include <cmath>

#include "core/MvkCanvasRender.h"
#include "core/MvkGeometry.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "operations/TextEditTools.h"

namespace {

constexpr int kLeaderMeasureOnly = 1;
constexpr uint8_t kLeaderSolid = 1;

// The result lies above -180 and up to 180 degrees: -330 becomes 30, and -180 becomes 180.
Extended FoldLeaderAngle(Extended A) {
  while (A > PiExt) A -= 2 * PiExt;
  while (A <= -PiExt) A += 2 * PiExt;
  return A;
}

TFPoint LeaderAlong(TFPoint P, Extended Length, Extended Angle) {
  return TFPoint{static_cast<float>(P.X + Length * std::cos(Angle)), static_cast<float>(P.Y + Length * std::sin(Angle))};
}

}  // namespace

TLeaderMade PlaceLeaderText(TMvkCanvasModel& Canvas, TMvkText& Text, int Kind, TFPoint Start, TFPoint End,
                            TFPoint Toward, bool Horizontal, const TLeaderSettings& Settings) {
  Extended A = Toward == End ? 0 : std::atan2(static_cast<Extended>(Toward.Y) - End.Y,
                                              static_cast<Extended>(Toward.X) - End.X);
  // A text reaching back over the leader ends at the text end and reads upright.
  const bool Behind = std::abs(A) > HalfPi + 1e-9;
  const int Anchor = Behind ? 3 : 1;
  // Under keeps the direction away from End while A is turned for reading: towards 150 degrees the
  // text lies at -30 and ends at End, but its underline still runs out at 150.
  Extended Under = A;
  if (Behind) A = FoldLeaderAngle(A - PiExt);
  if (Horizontal) {
    A = 0;
    Under = Behind ? PiExt : 0;
  }
  const int OffsetX = Settings.Offsets[0];
  std::array<TFPoint, 2> Box{};
  // The new Kind decides, not the one the text had: kind 0 is measured by entry 0, which must hold
  // this text's sizes.
  if (Kind == 0) {
    TCharSet& Own = Canvas.CharSets[0];
    Own.Height = static_cast<int16_t>(Text.CharHeight);
    Own.Width = static_cast<int16_t>(Text.CharWidth);
    Own.Spacing = static_cast<int16_t>(Text.CharSpacing);
  }
  Canvas.TextTool(End, Text.Text, Kind, Text.IsVertical() ? TMvkText::VerticalFlag : 0, Anchor,
                  {Behind ? -OffsetX : OffsetX, Settings.Offsets[1]}, -1.0f, static_cast<float>(A),
                  kLeaderMeasureOnly, 0, false, Box);
  // Erasing and logging come while the text still has its old baseline and look; after SetBaseline
  // the erase would draw the wrong shape.
  Canvas.DrawData(Text, dmErase);
  Canvas.LogChange(&Text, ckModified, lkTexts);
  Text.SetBaseline(Box);
  Text.SetAngle(static_cast<float>(A));
  Text.SetState(stNormal);
  Text.SetTextKind(static_cast<uint8_t>(Kind));
  Text.Anchor = static_cast<uint8_t>(Anchor);
  Canvas.DrawData(Text, dmNormal);

  const uint8_t Colour = Canvas.CurColor;
  const uint8_t LineType = Canvas.CurLineType;
  Canvas.CurColor = Settings.Colors[0];
  Canvas.CurLineType = kLeaderSolid;
  TLeaderMade Made;
  if (Canvas.LineTool(Start, End, 0, dmCommit) != nullptr) ++Made.Lines;
  // The underline starts at End, so it also spans the gap before the text: 30 mm of text with an
  // offset of 20 gives 32 mm.
  const Extended Length = FPointDistance(Box[0], Box[1]) + OffsetX / 10.0;
  if (Canvas.LineTool(End, LeaderAlong(End, Length, Under), 0, dmCommit) != nullptr) ++Made.Lines;
  // The colour is put back later than the line type because the arrow is still drawn in the lines'
  // colour.
  Canvas.CurLineType = LineType;
  if (Settings.Type == 0) {
    const float Bearing = static_cast<float>(FPointAngle(Start, End, 1));
    if (Canvas.ArrowTool(Start, dmCommit, Bearing, Settings.ArrowSpread, Settings.Offsets[2] / 10.0f) != nullptr) {
      ++Made.Marks;
    }
  } else {
    Canvas.PointTool(Start, Settings.Colors[1], 0, dmCommit);
    ++Made.Marks;
  }
  Canvas.CurColor = Colour;
  return Made;
}

TFPoint SnapLeaderEnd(TFPoint Start, TFPoint P, Extended AxisAngle) {
  if (P == Start) return P;
  constexpr Extended kStep = PiExt / 6;
  const Extended A = std::atan2(static_cast<Extended>(P.Y) - Start.Y, static_cast<Extended>(P.X) - Start.X);
  const Extended Snapped = AxisAngle + std::round((A - AxisAngle) / kStep) * kStep;
  // P is projected onto the ray, not swung onto it: from (0, 0) with axis 0, (10, 4) lies at 21.8
  // degrees, snaps to 30 and lands near (9.23, 5.33).
  const Extended Along = (P.X - Start.X) * std::cos(Snapped) + (P.Y - Start.Y) * std::sin(Snapped);
  return LeaderAlong(Start, Along, Snapped);
}
