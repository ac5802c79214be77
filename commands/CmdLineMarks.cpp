/*
 * Marks the ends of a finished line with points or arrows and can set its length as text along it,
 * as the host's line options ask. MakeLineMarks reads those options once, works out one arrow
 * spread for both ends, draws through the canvas and tells the host what to count. The options are
 * cleared last when the choice was for one line, because every earlier step still reads them.
 */
#include "commands/CmdLineMarks.h"

#include <cmath>

#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/panels/LineOptPanel.h"
#include "platform/Cp932.h"

namespace {

constexpr Extended kDefaultArrowAngle = 15;
constexpr uint8_t kPointEnd = 1;
constexpr uint8_t kOnce = 1;

// One mark at Tip of a line whose other end is Other; true when made.
bool MarkEnd(TMvkCanvasModel& Canvas, uint8_t EndMark, TFPoint Tip, TFPoint Other, int32_t ArrowSize,
             float Spread) {
  // A point mark is reported as made without a check, whereas an arrow counts only when ArrowTool
  // hands back an entity.
  if (EndMark == kPointEnd) {
    // An auxiliary-looking point colour would make the mark vanish in print.
    const uint8_t Colour = Canvas.CurDotColor == 9 ? 1 : Canvas.CurDotColor;
    Canvas.PointTool(Tip, Colour, 0, dmCommit);
    return true;
  }
  // The bearing runs from the tip towards the other end, so the caller swaps its two points for
  // the second mark.
  const float Bearing = static_cast<float>(FPointAngle(Tip, Other, 1));
  return Canvas.ArrowTool(Tip, dmCommit, Bearing, Spread, static_cast<float>(ArrowSize / 10.0)) != nullptr;
}

}  // namespace

float LineArrowSpread(const TCommandContext& Context) {
  Extended Degrees = Context.Host != nullptr ? Context.Host->DimensionArrowAngle() : kDefaultArrowAngle;
  // A drawing from outside may hold anything here.
  if (!(Degrees > 0 && Degrees < 90)) Degrees = kDefaultArrowAngle;
  return static_cast<float>(Degrees * PiExt / 180);
}

QString LineLengthText(Extended Length) {
  // Rounding comes before the test for whole millimetres: 99.96 becomes 1000 tenths and reads
  // "100", while 1234.56 becomes 12346 tenths and reads "1234.6".
  const Extended Tenths = std::round(Length * 10);
  if (std::fmod(Tenths, 10.0L) == 0) return QString::number(static_cast<double>(Tenths / 10), 'f', 0);
  return QString::number(static_cast<double>(Tenths / 10), 'f', 1);
}

int MakeLineMarks(TCommandContext& Context, TFPoint A, TFPoint B, int32_t ArrowSize) {
  TCommandHost& Host = *Context.Host;
  TLineOptions* Options = Host.LineOptions();
  if (Options == nullptr || Options->Mode == 0) return 0;
  TMvkCanvasModel& Canvas = Host.Canvas();
  int Work = 0;
  int Marks = 0;
  const float Spread = LineArrowSpread(Context);
  // Bit 1 of Position stands for end A and bit 2 for end B, so 3 marks both.
  if ((Options->Position & 1) && MarkEnd(Canvas, Options->EndMark, A, B, ArrowSize, Spread)) ++Marks;
  if ((Options->Position & 2) && MarkEnd(Canvas, Options->EndMark, B, A, ArrowSize, Spread)) ++Marks;
  if (Marks > 0) Host.UpdateCounters(Marks, lkDots);
  Work += Marks;
  // A zero inverse scale would divide by zero below, so the text is skipped then.
  if (Options->DimValue == 1 && Host.InvScale() != 0) {
    const Extended Length = FPointDistance(A, B) / Host.InvScale();
    const int Kind = Host.ToolTextKind();
    Context.State.CurrentTextKind = Kind;
    // Above the line's middle, along it, read from below or the right.
    Extended Angle = FPointAngle(A, B, 2);
    // A direction outside the readable half turn is turned by 180 degrees: 135 becomes -45 and -90
    // becomes 90, while 90 stays. The small tolerance keeps rounding from flipping a vertical
    // line's text.
    if (Angle > PiExt / 2 + 1e-9L || Angle <= -PiExt / 2 + 1e-9L) Angle += Angle > 0 ? -PiExt : PiExt;
    const TFPoint Middle{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
    std::array<TFPoint, 2> Box;
    if (Canvas.TextTool(Middle, mvk::QStringToCp932(LineLengthText(Length)), Kind, 0, 2, {0, 0}, -1,
                        static_cast<float>(Angle), 1, 1, true, Box) != nullptr) {
      Host.UpdateCounters(1, lkTexts);
      Work += 10;
    }
  }
  // The one-time choice is spent even if no mark could be made.
  if (Options->Mode == kOnce) {
    *Options = TLineOptions{};
    Host.ShowLineOptions();
  }
  Canvas.ScreenChanged();
  return Work;
}
