/*
 * Draws single or chained lines from clicks: one point fixes the start, the next ends the line,
 * and each line is committed as an undo step of its own. CmdStep 4 means that a start is fixed,
 * and CmdMode then selects the plain or the stepped band. A running edit of an existing line
 * receives the clicks first; otherwise they go to the points, the top items, or the value,
 * reference and arrow steps. Made remembers the chain's steps and starts, so that Esc can remove
 * segments from the newest back while nothing else lies on top in the undo log.
 */
#include "commands/CmdLine.h"

#include <QString>

#include "commands/CmdLineMarks.h"
#include "commands/CmdLineTexts.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/SkippedShapes.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"

using namespace linecmd;

namespace {

constexpr int32_t kEndPointMode = 8;
constexpr int32_t kSteppedEndMode = 7;

// Returns 0 when there is no log, which TakeBackSegment treats as no step at all.
uint64_t TopStepId(TCommandContext& Context) {
  const TMvkUndoLog* Log = Context.Host->Canvas().UndoList;
  return Log != nullptr ? Log->TopStepId() : 0;
}

void SetLevel0Menu(TCommandContext& Context, const QString& Item7, const QString& Item8, const QString& Item9,
                   bool WithEsc, const char* Prompt) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("寸法"), QStringLiteral("角度"), QStringLiteral("平行"),
                         QStringLiteral("垂直"), Item7, Item8, Item9},
                        WithEsc, QString::fromUtf8(Prompt), NoInputValues, 0);
}

}  // namespace

// The erase works from what State holds now, so call it before changing the mode or the points.
void TCmdLine::EraseBand(TCommandContext& Context) {
  if (Context.Host != nullptr) EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
}

// Bit 0x01 stands for a fixed length and 0x02 for a fixed angle. A clear bit sends an empty text,
// which removes a value shown earlier.
void TCmdLine::ShowFixedValues(TCommandContext& Context) {
  const uint8_t F = Context.State.InputOptionFlags;
  const TLineToolState& Line = LineToolState();
  Context.Host->SetCounterMessage(
      0, F & 0x01 ? QStringLiteral("寸法 =") + QString::asprintf("%7.3f", static_cast<double>(Line.SpecifiedLength))
                  : QString());
  Context.Host->SetCounterMessage(
      1, F & 0x02 ? QStringLiteral("角度 =") + QString::asprintf("%7.4f", static_cast<double>(Line.SpecifiedAngle))
                  : QString());
}

void TCmdLine::ShowStartMenu(TCommandContext& Context, bool WithEsc) {
  SetLevel0Menu(Context, LineKindCaption(LineContinuous), QStringLiteral("矢印"), QString(), WithEsc,
                "◆始点指示◆ 任意(L) / 読取(R)");
}

// The stepping item is offered for the first segment alone. The finish item is there from the
// first click and stays once a segment has been made.
void TCmdLine::ShowEndMenu(TCommandContext& Context, bool FirstClick) {
  const bool Finish = FirstClick || Context.State.CommandMadeCount >= 1;
  SetLevel0Menu(Context, LineKindCaption(LineContinuous), Finish ? QStringLiteral("線引終") : QString(),
                FirstClick ? StepToggleCaption(LineStepToggle) : QString(), true, "◆終点指示◆ 任意(L) / 読取(R)");
}

// Restores level 0 after a sub-level. Those levels overwrite CmdMode (48 for a length, 33 for a
// reference line), so with a start fixed the band mode is derived again from LineStepToggle.
void TCmdLine::ShowLevel0(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdStep == 4) {
    S.CmdMode = LineStepToggle == 1 ? kSteppedEndMode : kEndPointMode;
    ShowEndMenu(Context, false);
  } else {
    // No start point: no band, whatever step led here (a reference line
    // picked or let go, a length or an angle given).
    S.CmdMode = 0;
    ShowStartMenu(Context, S.CmdStep == kJustCreatedStep || !Made.empty());
  }
}

void TCmdLine::CategoryChosen(TCommandContext& Context, bool /*Again*/) {
  // Segments of an earlier visit are forgotten, so Esc cannot remove them; the fixed length and
  // angle are kept.
  Made.clear();
  Edit.Forget();
  // The top menu shows the line kind the user left.
  Context.MenuP.SetItemCaption(7, LineKindCaption(LineContinuous));
}

void TCmdLine::ResetRememberedValues() {
  LineContinuous = 0;
  LineStepToggle = 0;
  Made.clear();
  LineToolState() = TLineToolState{};
}

void TCmdLine::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  if (TCmdLineEdit::Running(Context)) {
    Edit.Event(Context, Click);
    return;
  }
  const int32_t Index = Click.Index;
  switch (Index) {
    // Esc sends the negated level, which for level 0 is plain 0.
    case 0: Escape(Context); return;
    case 1: case 2: PointClick(Context, Index == 2); return;
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: TopItem(Context, Index); return;
    default: break;
  }
  // The first step that takes the code ends the search, so the order decides when more than one
  // could.
  if (LengthStep(Context, Click) || AngleStep(Context, Click) || ReferenceStep(Context, Index) ||
      Arrows.ItemClick(Context, Click)) {
    return;
  }
  // Esc from a sub-level that no step above took. CmdStep is left alone, so a started line goes
  // on: with step 4, mode 33 is first set to 0 and then to 8 or 7 by ShowLevel0.
  if (Index >= -7 && Index <= -3) {
    Context.State.RubberMode = 1;
    Context.State.CmdMode = 0;
    ShowLevel0(Context);
  }
}

void TCmdLine::PointClick(TCommandContext& Context, bool Read) {
  TFPoint P;
  TCommandState& S = Context.State;
  // A gesture or a snap popup mode that gives no point is not a blank click.
  const bool Plain =
      Context.Host->Canvas().ControlCursor < 10 && Context.MenuP.PopupMode() == TPopupMode::pmNon;
  // In the line-drawing mode a left click on a line or circle edits it.
  if (Plain && !Read && Context.MenuP.MessageMode() && S.CmdStep != 4 && Edit.Pick(Context)) return;
  if (!ReadPickedEntity(Context, Read, true, P)) {
    if (Plain && Context.MenuP.MessageMode() && S.CmdStep != 4) NoPointInLineMode(Context);
    return;
  }
  if (S.CmdStep != 4) {
    StartLine(Context, P);
  } else if (P == S.StartPoint) {
    // No line without length: the click on the start point places a circle.
    StartCircleInterrupt(Context, P);
  } else {
    EndLine(Context, P);
  }
}

// Begins a new chain. Clearing Made keeps Esc from reaching back past this start into lines drawn
// before it.
void TCmdLine::StartLine(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  S.StartPoint = S.CurrentPoint = P;
  S.CommandMadeCount = 0;
  Made.clear();
  S.CmdStep = 4;
  if (LineStepToggle == 1) {
    S.CmdMode = kSteppedEndMode;
    // Stepped mode and the fixed-angle bit go together here, as they do in item 9 of TopItem.
    S.InputOptionFlags |= 0x02;
  } else {
    S.CmdMode = kEndPointMode;
  }
  Context.MenuP.ShowModeMessage(false);
  S.RubberMode = 1;
  ShowEndMenu(Context, true);
  ShowFixedValues(Context);
}

// Runs the band calculation twice: lbCompute finds where the constraints put the end, and lbCreate
// makes the line after the checks. A refused end leaves step 4 and the start as they were, so
// another click can follow.
void TCmdLine::EndLine(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  EraseBand(Context);
  // A constrained end can fall on the start (a fixed direction across the
  // pointer): no line without length.
  const TFPoint To = LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute);
  if (To == S.StartPoint) {
    // A typed length that vanishes on the paper is said; a direction that
    // crosses the pointer at the start is not.
    if (S.InputOptionFlags & 0x01) RefuseShapelessValue();
    return;
  }
  // A line the file would not keep is refused before its end marks are
  // made, so that none is left without it.
  if (!MakesLine(S.StartPoint, To)) {
    RefuseShapelessValue();
    return;
  }
  const int Marks = MakeLineMarks(Context, S.StartPoint, To, FreeArrowSize(Context));
  TMvkLine* Line = nullptr;
  const TFPoint End = LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate, &Line);
  if (Line != nullptr) Line->Mark = static_cast<uint8_t>(Marks);
  const TFPoint MadeFrom = S.StartPoint;  // the band may have moved the start onto a reference
  // Kept across the commit, so that a chained line goes on in the mode of the one before.
  const int32_t Mode = S.CmdMode;
  if (Line != nullptr && CommitCommandStep(Context, QStringLiteral("線引き"))) {
    // Both values serve TakeBackSegment: the id shows whether the line is still the newest step,
    // the start is where drawing resumes.
    Made.push_back({S.CommittedStepId, MadeFrom});
    Host.UpdateCounters(1, lkLines);
  }
  S.CommandMadeCount = static_cast<int32_t>(Made.size());
  Context.MenuP.ShowModeMessage(true);
  S.RubberMode = 1;
  // Clears bits 0x20 and 0x40 and leaves the fixed length and angle for the next line: 0x63
  // becomes 0x03.
  S.InputOptionFlags &= static_cast<uint8_t>(~0x60);
  // A single line ends here without a start, but its entry stays in Made, so Esc can still remove
  // it and resume from its start.
  if (LineContinuous == 0) {
    S.CmdStep = 0;
    S.CmdMode = 0;
    ShowStartMenu(Context, true);
    return;
  }
  S.CmdStep = 4;
  S.CmdMode = Mode;
  S.StartPoint = S.CurrentPoint = End;
  // The menu changes once, after the first segment, when the stepping item goes away.
  if (Made.size() == 1) ShowEndMenu(Context, false);
}

void TCmdLine::StartCircleInterrupt(TCommandContext& Context, TFPoint P) {
  // The placement is an optional hook; when it is not set, the click does nothing and the band
  // stays.
  if (!StartCirclePlacement) return;
  EraseBand(Context);
  StartCirclePlacement(Context, P);
}

void TCmdLine::NoPointInLineMode(TCommandContext& Context) {
  // The rectangle is tried after the parallel edit has declined the click.
  if (!Edit.StartParallel(Context) && StartRectanglePlacement) StartRectanglePlacement(Context);
}

void TCmdLine::ShowTopMenu(TCommandContext& Context) {
  ShowStartMenu(Context, false);
  ShowFixedValues(Context);
}

// Removes the newest segment and moves the start back to where it began. In a chain A-B-C, Esc
// removes B-C, the start becomes B and the count falls from 2 to 1.
bool TCmdLine::TakeBackSegment(TCommandContext& Context) {
  if (Made.empty()) return false;
  const TMadeSegment Last = Made.back();
  Made.pop_back();
  Context.State.CommittedStepId = 0;
  // Only the command's own step, and only while nothing came after it.
  if (Last.StepId == 0 || TopStepId(Context) != Last.StepId) {
    // Older segments lie even deeper in the log, so the whole chain is given up. With ids 5 and 6
    // in Made and 7 on top, neither can be taken back any more.
    Made.clear();
    Context.State.CommandMadeCount = 0;
    return false;
  }
  // The undo step brings the counters back itself.
  Context.Host->UndoStep(true);
  Context.State.StartPoint = Last.Start;
  Context.State.CommandMadeCount = static_cast<int32_t>(Made.size());
  return true;
}

// For a single line with its start fixed, Esc drops the start. In the other cases it takes back a
// segment and stands at step 4 again, or clears the start when there is none to take back.
void TCmdLine::Escape(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseBand(Context);
  const bool StartFixed = S.CmdStep == 4;
  if (StartFixed && LineContinuous == 0) {
    S.CmdMode = S.CmdStep = 0;
    ShowStartMenu(Context, false);
    return;
  }
  if (!TakeBackSegment(Context)) {
    S.CmdMode = S.CmdStep = 0;
    ShowStartMenu(Context, false);
    return;
  }
  // With no start fixed, CurrentPoint may be left over from the last line, so it is taken from the
  // pointer before the band resumes.
  if (!StartFixed) S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.CmdStep = 4;
  S.RubberMode = 1;
  S.CmdMode = LineStepToggle == 1 ? kSteppedEndMode : kEndPointMode;
  ShowEndMenu(Context, false);
  Context.Host->NudgeCursor();
}

void TCmdLine::TopItem(TCommandContext& Context, int Tag) {
  TCommandState& S = Context.State;
  TMenuPanel& MenuP = Context.MenuP;
  switch (Tag) {
    case 3:
      S.KeyPreview = false;
      EraseBand(Context);
      S.CmdMode = 48;
      // A length must be greater than zero, while the angle in the next case may be zero or
      // negative. Both flags live in the shared panel, so each case sets both.
      MenuP.NoNegative = true;
      MenuP.AllowZero = false;
      ShowLengthMenu(Context);
      OfferCalculator(Context, 1);
      return;
    case 4:
      S.KeyPreview = false;
      EraseBand(Context);
      S.CmdMode = 0;
      MenuP.NoNegative = false;
      MenuP.AllowZero = true;
      ShowAngleMenu(Context);
      OfferCalculator(Context, 1);
      return;
    case 5: case 6:
      if (S.CmdStep == 4) EraseBand(Context);
      S.CmdMode = 33;
      MenuP.SetMenu({QString(), QString(), QStringLiteral("指定解除")}, true,
                    Tag == 5 ? QStringLiteral("◆基準線ﾏｳｽ指示◆　平行線(L) / 同一線上の線(R)")
                             : QStringLiteral("◆基準線ﾏｳｽ指示◆"),
                    NoInputValues, Tag);
      return;
    case 7:
      LineContinuous = static_cast<uint8_t>(1 - LineContinuous);
      if (LineContinuous == 1) S.CommandMadeCount = 0;
      MenuP.SetItemCaption(7, LineKindCaption(LineContinuous));
      return;
    case 8:
      // Item 8 has two meanings: with a band up it finishes the chain, otherwise it starts the
      // arrows. Made survives the finish, and the step is no longer 4, so a click starts a new
      // line and Esc takes back the last segment.
      if (IsLineBandMode(S.CmdMode)) {
        EraseBand(Context);
        S.CmdStep = kJustCreatedStep;
        S.CmdMode = 0;
        ShowStartMenu(Context, true);
      } else {
        Arrows.Begin(Context);
      }
      return;
    case 9:
      // The band has to go before the mode and the angle bit change, because it is erased from
      // those values.
      EraseBand(Context);
      LineStepToggle = static_cast<uint8_t>(1 - LineStepToggle);
      MenuP.SetItemCaption(9, StepToggleCaption(LineStepToggle));
      if (LineStepToggle == 0) {
        S.CmdMode = kEndPointMode;
        S.InputOptionFlags &= static_cast<uint8_t>(~0x02);
      } else {
        S.CmdMode = kSteppedEndMode;
        S.InputOptionFlags |= 0x02;
      }
      Context.Host->NudgeCursor();
      return;
    default:
      return;
  }
}

// Level 0 is listed with fixed captions. The menu on screen comes from SetLevel0Menu, where items
// 7 to 9 follow the current state.
std::vector<TCommandMenu> TCmdLine::Menus() const {
  std::vector<TCommandMenu> All{
      {0, {"", "", "寸法", "角度", "平行", "垂直", "【一本線】", "矢印"}, false, "◆始点指示◆ 任意(L) / 読取(R)", NoInputValues},
      {3, {"任意寸法(L)", "前回寸法(R)", "入力種別【mm】"}, true, "　　指定寸法 =", {0}},
      {34, {}, true, "1間のﾓｼﾞｭｰﾙ =", {1820}},
      {4, {"任意角度(L)", "ﾏｳｽ角度(R)", "入力種別【度十進数】"}, true, "　　指定角度 =", {0}},
      {5, {"", "", "指定解除"}, true, "◆基準線ﾏｳｽ指示◆　平行線(L) / 同一線上の線(R)", NoInputValues},
      {6, {"", "", "指定解除"}, true, "◆基準線ﾏｳｽ指示◆", NoInputValues},
  };
  const std::vector<TCommandMenu> Arrow = Arrows.Menus();
  All.insert(All.end(), Arrow.begin(), Arrow.end());
  return All;
}
