/*
 * Runs a click-driven command that lays parallels beside a line or arc. Clicks arrive in ItemClick
 * as numbers that pick a base, set a distance, commit, or move to another menu level. The base is
 * held in the shared command state: two end points for a line, a radius in SecondPoint.X for an
 * arc, with CmdMode telling which band belongs to it. Bit 0x01 of InputOptionFlags chooses the
 * fixed distance over the distance through the pointer. Both ways of committing end in
 * AfterCommit, which asks for the next base.
 */
#include "commands/CmdParallel.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "commands/CommandInputKinds.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "core/MvkGeometry.h"
#include "operations/ParallelTools.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kParallelLineBand = 12;
constexpr int32_t kParallelCircleBand = 13;
constexpr int32_t kParallelStretchBand = 15;
// The grid read mode "複線・２線対象": guide-grid lines are bases too.
constexpr int kGridReadForParallels = 2;
// The canvas cursor left by a right-button drag to the right at level 1.
constexpr int32_t kParallelStretchGesture = 16;

const char* const kParallelBasePrompt = "◆複線元指示◆ 間隔指示(L) / 自由間隔(R)";
const char* const kParallelFixedPrompt = "◆線位置指示◆ １本線(L) / 終端指示(R)　線間隔＝";
const char* const kParallelFreePrompt = "◆線位置指示◆ 任意(L) / 読取(R)";
const char* const kParallelTakeLinePrompt = "◆複線　間隔取得　第１対象直線指示◆)";
const char* const kParallelTakePointPrompt = "◆複線　間隔取得　第２対象点指示◆ 任意(L) / 読取(R)";
const char* const kParallelStretchStartPrompt = "◆複線　端点指定◆ 始点ﾏｳｽ指示任意(L) / 読取(R)";
const char* const kParallelStretchEndPrompt = "◆指定幅による２線◆ 終点指示 任意(L) / 読取(R)";

// The pointer's place on the paper without snapping; the reading (right) clicks go through
// SnapPoint or GetInputPoint instead.
TFPoint ParallelClickPoint(TCommandContext& Context) {
  return Context.Host->Canvas().ScreenToWorld(Context.State.MousePixel);
}

void EraseParallelBand(TCommandContext& Context) {
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
}

}  // namespace

// A null argument falls back to the built-in presets, so PresetsValue is set from the start and
// Presets() can dereference it without a check.
TCmdParallel::TCmdParallel(std::unique_ptr<TDistancePresets> Presets)
    : PresetsValue(Presets ? std::move(Presets) : std::make_unique<TDistancePresets>()) {}

// Defined here and not in the header, which only forward-declares TMvkArc: the unique_ptr needs
// the complete type to delete the copy.
TCmdParallel::~TCmdParallel() = default;

// Starts the category with no base. Choosing it in the middle of a stretch would leave the widths
// lent by StretchStart in the shared double-line state, so they are returned here as well.
void TCmdParallel::CategoryChosen(TCommandContext& Context, bool) {
  LineBase = false;
  DropArc(Context);
  SavedMode = 0;
  DoubleLineState().ReturnWidths();
}

std::vector<TCommandMenu> TCmdParallel::Menus() const {
  // The zero only fills level 1's value slot; ShowLevel builds that level itself with the current
  // distance.
  const std::vector<Extended> One{0};
  return {{1, {"", "", "間隔自由", "間隔取得", "端点指定"}, true, kParallelFixedPrompt, One},
          {2, {"", "", "間隔設定"}, true, kParallelFreePrompt, NoInputValues},
          {11, {"", ""}, true, kParallelBasePrompt, NoInputValues},
          {14, {"", ""}, true, kParallelTakeLinePrompt, NoInputValues},
          {141, {"", ""}, true, kParallelTakePointPrompt, NoInputValues},
          {15, {"", ""}, true, kParallelStretchStartPrompt, NoInputValues},
          {151, {"", ""}, true, kParallelStretchEndPrompt, NoInputValues}};
}

void TCmdParallel::ShowLevel(TCommandContext& Context, int32_t Level) {
  TCommandState& S = Context.State;
  TMenuPanel& MenuP = Context.MenuP;
  // The other levels have fixed texts and come straight from Menus; a level that is not listed
  // there shows nothing.
  if (Level != 1) {
    for (const TCommandMenu& Menu : Menus()) {
      if (Menu.Level == Level) ShowCommandMenu(MenuP, Menu);
    }
    return;
  }
  // Level 1 is put together on each call because it depends on the base: the stretch item and its
  // drag gesture are for a line only, so an arc gets four items and a line five.
  std::vector<QString> Items{QString(), QString(), QStringLiteral("間隔自由"), QStringLiteral("間隔取得")};
  if (LineBase) {
    Items.push_back(QStringLiteral("端点指定"));
    // RightClickAtBand compares the canvas cursor with this same code to tell the drag from a
    // plain right click.
    S.GestureCodes[2] = kParallelStretchGesture;
  }
  MenuP.NoNegative = true;
  MenuP.AllowZero = false;
  // ParallelDistance is kept in millimetres and shown in the chosen length kind; TypedDistance
  // converts the other way.
  MenuP.SetMenu(Items, true, QString::fromUtf8(kParallelFixedPrompt), {MmToTypedLength(S.ParallelDistance)}, 1);
  S.KeyPreview = false;
  OfferCalculator(Context, 1);
}

// The number is the menu level followed by the choice: 21 and 22 are the left and right click at
// level 2, 1411 and 1412 those at level 141, and 13 is the third item of level 1. A negative
// number leaves the level it names, so -141 backs out of level 141. Number 10 carries a distance
// for level 1.
void TCmdParallel::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 1: case 2: case 111: case 112: PickBase(Context, Click.Index % 10 == 2); return;
    case 10: TypedDistance(Context, Click); return;
    case 11:
      EraseParallelBand(Context);
      CommitAt(Context, ParallelClickPoint(Context));
      return;
    case 12: RightClickAtBand(Context); return;
    case 13:
      EraseParallelBand(Context);
      // With this bit cleared the pointer gives the distance; item 23 sets it again to return to
      // the fixed one.
      S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
      ShowLevel(Context, 2);
      S.KeyPreview = true;
      return;
    case 14: case 15:
      if (Click.Index == 15 && !LineBase) return;
      // The band is erased while CmdMode still names it. The mode is then kept in SavedMode and
      // set to 0 while the user points at something else; BackToBand and TakeDistancePoint put it
      // back.
      EraseParallelBand(Context);
      SavedMode = S.CmdMode;
      S.CmdMode = 0;
      S.KeyPreview = true;
      ShowLevel(Context, Click.Index);
      return;
    case 21: case 22: ThroughPoint(Context, Click.Index == 22); return;
    case 23:
      EraseParallelBand(Context);
      S.InputOptionFlags |= 0x01;
      ShowLevel(Context, 1);
      return;
    case 141: case 142: TakeDistanceLine(Context); return;
    case 1411: case 1412: TakeDistancePoint(Context, Click.Index == 1412); return;
    case 151: case 152: {
      TFPoint P;
      if (!LineBase || !GetInputPoint(Context, Click.Index == 152, false, P)) return;
      StretchStart(Context, P);
      return;
    }
    case 1511: case 1512: StretchEnd(Context, Click.Index == 1512); return;
    case -1: case -2: LetGo(Context); return;
    case -11:
      TakeBackCommittedStep(Context);
      S.CmdStep = 0;
      LetGo(Context);
      return;
    case -14: case -141: case -15: BackToBand(Context); return;
    case -151:
      // The stretch band goes first, while its mode and the lent widths still describe what is on
      // the screen; only then are the widths returned.
      EraseParallelBand(Context);
      DoubleLineState().ReturnWidths();
      S.CmdMode = 0;
      ShowLevel(Context, 15);
      return;
    default: return;
  }
}

// Looks for a drawn line, then an arc, then a guide-grid line. When all of them miss, it returns
// before any state is changed, so the earlier base and menu stay. A right click goes on to the
// free distance, a left click to the fixed one.
void TCmdParallel::PickBase(TCommandContext& Context, bool Right) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  int Part = 0;
  TOperationService& Ops = Context.Host->Operations();
  const int LineIndex = Ops.PickInLayers(S.MousePixel, lkLines, false, Part);
  TMvkList* Lines = DocListOf(Context, lkLines);
  TMvkList* Arcs = DocListOf(Context, lkArcs);
  // A missed pick, an absent list and an entry that is no TMvkLine all give null here and lead on
  // to the arc search.
  auto* Line = LineIndex >= 0 && Lines != nullptr ? dynamic_cast<TMvkLine*>(Lines->Item(LineIndex)) : nullptr;
  std::array<TFPoint, 2> Ends{};
  TMvkArc* Picked = nullptr;
  if (Line != nullptr) {
    Ends = {Line->GetPos(), Line->GetEndPos()};
  } else {
    const int ArcIndex = Ops.PickInLayers(S.MousePixel, lkArcs, true, Part);
    Picked = ArcIndex >= 0 && Arcs != nullptr ? dynamic_cast<TMvkArc*>(Arcs->Item(ArcIndex)) : nullptr;
    // The guide grid is read only when the user asked for it, and after
    // the drawing's own lines and arcs.
    const TOperationHost* OpHost = OperationHostOf(Context);
    const bool GridRead = OpHost != nullptr && OpHost->GridReadMode() == kGridReadForParallels;
    if (Picked == nullptr && !(GridRead && PickGuideGridLine(Canvas, S.MousePixel, false, Ends))) return;
  }
  S.CommittedStepId = 0;
  S.CmdStep = 0;
  DropArc(Context);
  // Without an arc the ends must have come from a drawn line or the grid, since a complete miss
  // has already returned.
  LineBase = Picked == nullptr;
  if (LineBase) {
    // BaseEnds keeps the whole line as picked. StretchEnd later shortens the ends in the command
    // state, and a further stretch starts again from BaseEnds.
    BaseEnds = Ends;
    S.SecondPoint = Ends[0];
    S.SecondEndPoint = Ends[1];
    S.CmdMode = kParallelLineBand;
  } else {
    // The command's own copy in the current pen: the parallels are cloned
    // from it, and it goes with the command (no copy is left behind when
    // another base or category is chosen).
    Arc.reset(static_cast<TMvkArc*>(Picked->Clone().release()));
    Arc->LineType = Canvas.CurLineType;
    Arc->Color = Canvas.CurColor;
    Arc->LayerGroup = Canvas.CurGroup;
    Arc->Layer = Canvas.CurLayer;
    Arc->SetState(stSelected);
    // A plain pointer to the copy that Arc owns; DropArc clears it before the copy is deleted.
    S.PickedArc = Arc.get();
    // For a circle base this field holds the radius and no coordinate; DistanceMovesOffBase and
    // CommitAt compare new radii with it.
    S.SecondPoint.X = Picked->GetRadius();
    S.CmdMode = kParallelCircleBand;
  }
  S.RubberMode = 1;
  if (Right) {
    S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
    ShowLevel(Context, 2);
  } else {
    S.InputOptionFlags |= 0x01;
    ShowLevel(Context, 1);
  }
}

namespace {

// Whether a parallel at the paper distance D lies off its base: each end of
// a line's parallel, or a circle's radius, changes as the paper's singles
// hold it.
bool DistanceMovesOffBase(const TCommandState& S, Extended D) {
  // D is in paper units. Singles near 100000 lie 0.0078125 apart, so a radius of 100000 with a D
  // of 0.001 rounds back to 100000 and counts as not moved.
  if (S.CmdMode == kParallelCircleBand) return ToStoredSingle(S.SecondPoint.X + D) != S.SecondPoint.X;
  const TFPoint A = S.SecondPoint, B = S.SecondEndPoint;
  const Extended Length = FPointDistance(A, B);
  if (!(Length > 0)) return false;
  // The unit normal of the base. For A (0, 0) and B (10, 0) it is (0, 1), so a D of 2 tests the
  // ends (0, 2) and (10, 2).
  const Extended NX = -(static_cast<Extended>(B.Y) - A.Y) / Length;
  const Extended NY = (static_cast<Extended>(B.X) - A.X) / Length;
  const auto Moved = [&](TFPoint Q) {
    return !(TFPoint{ToStoredSingle(Q.X + D * NX), ToStoredSingle(Q.Y + D * NY)} == Q);
  };
  // Both ends have to move: if only one did, the new line would still touch the base at the other
  // end and would not be parallel to it.
  return Moved(A) && Moved(B);
}

}  // namespace

// Takes a new fixed distance, typed or from a preset, and redraws the band with it. Nothing is
// committed here, and a refused value leaves the distance, the presets and the band as they were.
void TCmdParallel::TypedDistance(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  if (S.CmdMode != kParallelLineBand && S.CmdMode != kParallelCircleBand) return;
  // A preset (no count) is in millimetres already; typed values are in the
  // chosen length kind.
  const Extended Mm = Click.Count == 0 ? Click.Value1 : TypedLengthToMm(Click.Value1);
  if (!IsShapeSize(Mm)) {
    // A typed number is refused with the reason; a preset or a measured
    // distance of nothing only beeps.
    if (Click.Count == 0) {
      mvk::Beep();
    } else {
      shapecmd::OutOfRange();
    }
    return;
  }
  // Judged on the paper: a distance the singles there cannot tell from
  // nothing would lay the parallel over its base.
  if (!DistanceMovesOffBase(S, Mm * Context.Host->InvScale())) {
    if (Click.Count == 0) {
      mvk::Beep();
    } else {
      RefuseMotionlessValue();
    }
    return;
  }
  S.KeyPreview = true;
  // The band on the screen was drawn with the old distance, so it is erased before
  // ParallelDistance changes.
  EraseParallelBand(Context);
  std::array<Extended, 6>& Presets = PresetsValue->Values();
  // The replaced distance goes to the front and the last preset drops out, unless it is already in
  // the row. Replacing 600 turns 910, 1820, 2730, 3640, 4550, 5460 into 600, 910, 1820, 2730,
  // 3640, 4550. The shift runs backward because source and target overlap.
  if (std::find(Presets.begin(), Presets.end(), S.ParallelDistance) == Presets.end()) {
    std::copy_backward(Presets.begin(), Presets.end() - 1, Presets.end());
    Presets[0] = S.ParallelDistance;
    PresetsValue->Show();
  }
  S.ParallelDistance = Mm;
  // Shows the new distance at once at the last pointer place, without waiting for a mouse move;
  // RubberMode becomes 0 only if a band was really drawn.
  if (DrawBandOf(Context.Host->Canvas(), S, Context.Host->InvScale(), S.CurrentPoint)) S.RubberMode = 0;
}

// Makes one parallel for the point P. The callers have erased the band already. Each refusal
// returns before AfterCommit, so the base, mode and menu level stay and another point can be
// given.
void TCmdParallel::CommitAt(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const Extended Inv = Context.Host->InvScale();
  S.CurrentPoint = P;
  if (Arc) {
    // A radius the paper's singles cannot tell from the base's would lay
    // the circle over it.
    if (ToStoredSingle(ParallelCircleRadius(S, Arc->GetPos(), Inv, P)) == S.SecondPoint.X) {
      RefuseMotionlessValue();
      return;
    }
    if (ParallelCircles(Canvas, S, Inv, P, *Arc, lbCreate) == nullptr) {
      // A circle on the inner side at a distance beyond its radius.
      mvk::Beep();
      return;
    }
    if (CommitCommandStep(Context, QStringLiteral("複円作成"))) Context.Host->UpdateCounters(1, lkArcs);
  } else {
    // This value is only tested for being above zero, so it does not matter that the fixed
    // distance is in millimetres and the measured one in paper units. Written as a negation, the
    // test also refuses a NaN.
    const Extended Distance = S.InputOptionFlags & 0x01 ? S.ParallelDistance
                                                         : PerpendicularDistance(P, S.SecondPoint, S.SecondEndPoint);
    // No distance would lay the parallel over the base itself.
    if (!(Distance > 0) || S.SecondPoint == S.SecondEndPoint) {
      mvk::Beep();
      return;
    }
    std::array<TFPoint, 2> Made;
    // Judged where it would lie before it is made: on its base is no new
    // line, and one that makes no shape is none.
    ParallelLines(Canvas, S, Inv, P, true, lbCompute, Made);
    if (Made[0] == S.SecondPoint || Made[1] == S.SecondEndPoint) {
      RefuseMotionlessValue();
      return;
    }
    if (!MakesLine(Made[0], Made[1])) {
      RefuseShapelessValue();
      return;
    }
    // The same arguments as in the trial above, so the line that is made is the one that was
    // checked.
    ParallelLines(Canvas, S, Inv, P, true, lbCreate, Made);
    if (CommitCommandStep(Context, QStringLiteral("複線作成"))) Context.Host->UpdateCounters(1, lkLines);
  }
  AfterCommit(Context);
}

void TCmdParallel::AfterCommit(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.RubberMode = 1;
  S.KeyPreview = true;
  // When this reports true, the mode and menu are left as that call set them, and the command does
  // not go on to the next base.
  if (EndInterruptAfterChange(Context)) return;
  SavedMode = S.CmdMode;
  S.CmdMode = 0;
  ShowLevel(Context, 11);
}

// A right click at the fixed band either starts a stretch, when it was a drag, or makes many
// parallels at once.
void TCmdParallel::RightClickAtBand(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (LineBase && Context.Host->Canvas().ControlCursor == kParallelStretchGesture) {
    // The stretch starts where the button went down, not where the drag ended.
    S.MousePixel = S.MouseDownPixel;
    TFPoint P;
    if (!GetInputPoint(Context, true, false, P)) return;
    // Erased only after the point was read, so a failed reading leaves the band standing.
    EraseParallelBand(Context);
    StretchStart(Context, P);
    return;
  }
  // An arc has no multiple parallels.
  if (!LineBase) return;
  CommitMany(Context);
}

void TCmdParallel::CommitMany(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (!(S.ParallelDistance > 0)) {
    mvk::Beep();
    return;
  }
  if (!DistanceMovesOffBase(S, S.ParallelDistance * Context.Host->InvScale())) {
    RefuseMotionlessValue();
    return;
  }
  EraseParallelBand(Context);
  std::array<TFPoint, 2> Made;
  // The pointer is taken unsnapped, even though this is a right click.
  const TFPoint P = ParallelClickPoint(Context);
  const int Count = ParallelLines(Context.Host->Canvas(), S, Context.Host->InvScale(), P, false, lbCreate, Made);
  if (CommitCommandStep(Context, QStringLiteral("複線作成"))) Context.Host->UpdateCounters(Count, lkLines);
  // AfterCommit copies CmdMode into SavedMode, so the line band's mode is set before the call.
  S.CmdMode = kParallelLineBand;
  AfterCommit(Context);
}

void TCmdParallel::ThroughPoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P = ParallelClickPoint(Context);
  // A failed snap returns with the band still drawn, ready for another click.
  if (Read && !Context.Host->Operations().SnapPoint(P, S.MousePixel, true)) return;
  EraseParallelBand(Context);
  CommitAt(Context, P);
}

void TCmdParallel::TakeDistanceLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  int Part = 0;
  const int Index = Context.Host->Operations().PickInLayers(S.MousePixel, lkLines, true, Part);
  TMvkList* Lines = DocListOf(Context, lkLines);
  TMvkData* Line = Index >= 0 && Lines != nullptr ? Lines->Item(Index) : nullptr;
  if (dynamic_cast<TMvkLine*>(Line) == nullptr) return;
  // The line is kept as a plain pointer until the second click; TakeDistancePoint checks that it
  // still exists.
  S.PickedEntity = Line;
  ShowLevel(Context, 141);
}

void TCmdParallel::TakeDistancePoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  // The line may have been deleted between the two clicks; a forgotten pointer makes the cast
  // below give null, and the click does nothing.
  ForgetIfGone(Context, S.PickedEntity);
  auto* Line = dynamic_cast<TMvkLine*>(S.PickedEntity);
  TFPoint P;
  if (Line == nullptr || !GetInputPoint(Context, Read, false, P)) return;
  const Extended Inv = Context.Host->InvScale();
  // Dividing by InvScale turns the paper distance back into millimetres: 9.1 at 0.01 gives 910.
  const Extended Mm = PerpendicularDistance(P, Line->GetPos(), Line->GetEndPos()) / Inv;
  // A point on the line measures no distance.
  if (!IsShapeSize(Mm)) {
    mvk::Beep();
    return;
  }
  S.ParallelDistance = Mm;
  S.PickedEntity = nullptr;
  S.CmdMode = SavedMode;
  S.RubberMode = 1;
  ShowLevel(Context, 1);
}

// Uses the double-line state for the stretch, with the parallel distance lent as its widths.
// StretchEnd, Esc at level 151 and CategoryChosen give the widths back.
void TCmdParallel::StretchStart(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  DoubleLineState().LendWidths(S.ParallelDistance);
  StartDoubleLine(S, BaseEnds[0], BaseEnds[1], P, Context.Host->InvScale());
  S.CmdMode = kParallelStretchBand;
  S.RubberMode = 1;
  S.KeyPreview = true;
  ShowLevel(Context, 151);
}

void TCmdParallel::StretchEnd(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!LineBase || !GetInputPoint(Context, Read, false, P)) return;
  // The end is brought onto the base's direction through the start, so the user need not point
  // exactly at the line.
  const TFPoint End = FootOnLine(S.SecondPoint, P, DoubleLineState().Angle);
  if (End == S.SecondPoint) {
    // A stretch of no length has no parallel.
    mvk::Beep();
    return;
  }
  EraseParallelBand(Context);
  // From here the shortened stretch is the base that the band and the commits work from.
  S.SecondEndPoint = End;
  DoubleLineState().ReturnWidths();
  S.CmdMode = kParallelLineBand;
  S.RubberMode = 1;
  ShowLevel(Context, 1);
}

// Esc from taking a distance or from the stretch's start: the band returns with its distance
// unchanged.
void TCmdParallel::BackToBand(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.PickedEntity = nullptr;
  S.CmdMode = SavedMode;
  S.RubberMode = 1;
  ShowLevel(Context, 1);
}

void TCmdParallel::LetGo(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Erasing comes first because the band is drawn from CmdMode and the arc copy, which are both
  // cleared below.
  if (S.CmdMode != 0) EraseParallelBand(Context);
  DropArc(Context);
  LineBase = false;
  S.CmdMode = 0;
  S.KeyPreview = true;
  ShowTopMenu(Context, Category, false);
}

void TCmdParallel::DropArc(TCommandContext& Context) {
  // The shared pointer is cleared before the copy is deleted so that it cannot dangle; a pointer
  // to some other arc is left alone.
  if (Context.State.PickedArc == Arc.get()) Context.State.PickedArc = nullptr;
  Arc.reset();
}
