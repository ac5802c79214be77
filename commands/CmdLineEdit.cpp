/*
 * Edits a line or circle held from the line-drawing mode, and draws lines parallel to a picked
 * one. Pick holds an entity; Event then turns clicks into a partial erase, a corner join, a
 * stretch to another line or circle, or the erasing of the whole. StartParallel holds no entity
 * and works through ParallelStep instead. FirstPick remembers where the entity was taken and
 * decides which side or end a later step works on. The ways out pass through End, which resets the
 * shared state and brings back the line menu; Release must run before it when the held entity
 * remains in the drawing.
 */
#include "commands/CmdLineEdit.h"

#include <QString>
#include <array>
#include <cmath>

#include "commands/CmdLine.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/CornerJoin.h"
#include "operations/EraseOps.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"
#include "operations/PickTests.h"

namespace {

// Values of LineModeState while an edit runs; End sets it back to 0.
constexpr uint8_t kEditingLine = 1;
constexpr uint8_t kEditingCircle = 2;
constexpr int32_t kParallelMode = 12;
constexpr int32_t kHeldMode = 28;

const char* const kEditPrompt =
    "◆線作図モード　線編集◆　部分線消：(L/R)　┃　線消：空白位置(R)　┃　＜：他線(L)　┃　├─：他線(R)";

TFPoint MouseWorld(TCommandContext& Context) {
  return Context.Host->Canvas().ScreenToWorld(Context.State.MousePixel);
}

// Moves the end of Line nearer to X (the second on a tie) onto X.
void MoveNearerEnd(TMvkLine& Line, TFPoint X) {
  // For a line from 0 to 10 and X at 12 the distances are 2 and 12, so the end moves and the line
  // runs from 0 to 12.
  if (FPointDistance(Line.GetEndPos(), X) <= FPointDistance(Line.GetPos(), X)) {
    Line.SetEndPos(X);
  } else {
    Line.SetPos(X);
  }
}

// The segment A-B lengthened by D at both ends.
void Lengthen(TFPoint& A, TFPoint& B, Extended D) {
  // A0 keeps the old start, so that each end is pushed out from the other's old place. A segment
  // from 0 to 10 with D 3 becomes -3 to 13.
  const TFPoint A0 = A;
  PointTowards(B, A, FPointDistance(B, A) + D);
  PointTowards(A0, B, FPointDistance(A0, B) + D);
}

// Where the segment A-B, lengthened by the radius at both ends, crosses the
// circle of Arc nearer to Near; false when it does not.
bool CrossingNear(TFPoint A, TFPoint B, const TMvkArc& Arc, TFPoint Near, TFPoint& X) {
  const Extended R = Arc.GetRadius();
  // A segment without length has no direction to lengthen; the negated test also turns away a
  // radius that is not a number.
  if (A == B || !(R > 0)) return false;
  Lengthen(A, B, R);
  // The clip moves ends onto the circle and reports which: 1 for A, 2 for B, otherwise both, and
  // then the one nearer to Near is taken, B on a tie.
  const int Moved = ClipSegmentToCircle(A, B, Arc.GetPos(), R);
  if (Moved == 0) return false;
  if (Moved == 1) X = A;
  else if (Moved == 2) X = B;
  else X = FPointDistance(A, Near) < FPointDistance(B, Near) ? A : B;
  return true;
}

void Done(TCommandContext& Context, const QString& Label) { Context.Host->CommitUndo(Label); }

}  // namespace

// LineModeState alone is not enough: the menu panel must be in message mode too, and other values
// of the state do not count as an edit.
bool TCmdLineEdit::Running(const TCommandContext& Context) {
  const uint8_t Editing = Context.State.LineModeState;
  return Context.MenuP.MessageMode() && (Editing == kEditingLine || Editing == kEditingCircle);
}

// Tries lines first and arcs only when no line is near. Nothing is changed until an entity is
// accepted, so after false the caller can treat the click in another way.
bool TCmdLineEdit::Pick(TCommandContext& Context) {
  const QPoint Pixel = Context.State.MousePixel;
  TPicked Found = PickNearest(Context, Pixel, lkLines);
  if (!Found) {
    Found = PickAt(Context, Pixel, lkArcs);
    const auto* Arc = dynamic_cast<const TMvkArc*>(Found.Data);
    // A miss gives a null pointer here as well, so this test covers it. Arcs with another Flatness
    // are refused; the later steps reckon with a single radius.
    if (Arc == nullptr || Arc->Flatness != 1.0f) return false;
  }
  TCommandState& S = Context.State;
  Edited = Found.Data;
  EditedKind = Found.Kind;
  FirstPick = MouseWorld(Context);
  S.PickedEntity2 = Edited;
  ShowHeld(Context, *Edited, true);
  S.LineModeState = Found.Kind == lkLines ? kEditingLine : kEditingCircle;
  S.CmdMode = kHeldMode;
  Context.MenuP.SetMenu({}, true, QString::fromUtf8(kEditPrompt), NoInputValues, 0);
  Context.MenuP.ShowModeMessage(false);
  return true;
}

// The picked line only supplies the two reference points; it is not held, so Edited stays null and
// Event must recognise this mode by CmdMode.
bool TCmdLineEdit::StartParallel(TCommandContext& Context) {
  const TPicked Found = PickAt(Context, Context.State.MousePixel, lkLines);
  const auto* Line = dynamic_cast<const TMvkLine*>(Found.Data);
  if (Line == nullptr || Line->GetPos() == Line->GetEndPos()) return false;
  TCommandState& S = Context.State;
  Edited = nullptr;
  S.SecondPoint = Line->GetPos();
  S.SecondEndPoint = Line->GetEndPos();
  S.CmdMode = kParallelMode;
  S.RubberMode = 1;
  // Bit 0x01 is saved before it is forced on, and ParallelStep puts it back. With flags 0x04 the
  // saved bit is 0, the flags become 0x05 during the placement and 0x04 again afterwards.
  KeptFixedLength = S.InputOptionFlags & 0x01;
  S.InputOptionFlags |= 0x01;
  S.LineModeState = kEditingLine;
  S.KeyPreview = false;
  Context.MenuP.NoNegative = true;
  Context.MenuP.AllowZero = false;
  Context.MenuP.SetMenu({}, true, QStringLiteral("◆線作図モード◆　複線位置指示 １本線(L) / 終端指示(R)　線間隔＝"),
                        {S.ParallelDistance}, 2);
  Context.MenuP.ShowModeMessage(false);
  OfferCalculator(Context, 1);
  return true;
}

void TCmdLineEdit::Event(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  switch (Click.Index) {
    case 10: case 20: case 21: case 22: case -2:
      // Handled before the test of Edited, which is null during a parallel. Outside the parallel
      // mode these codes are dropped.
      if (Context.State.CmdMode == kParallelMode) ParallelStep(Context, Click);
      return;
    default:
      break;
  }
  if (Edited == nullptr) return;
  switch (Click.Index) {
    case 0: case -1: Release(Context); End(Context); return;
    case 1: LeftOnEdited(Context); return;
    case 2: RightOnEdited(Context); return;
    case 11: case 12: Cut(Context, Click.Index == 12); return;
    default: return;
  }
}

// A left click near the held entity sets the first point of a partial erase; elsewhere it joins
// the held entity to the one picked.
void TCmdLineEdit::LeftOnEdited(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.SecondPoint = MouseWorld(Context);
  if (IsNearLineOrArc(*Edited, S.SecondPoint, PickTolerance(Context.Host->Canvas()))) {
    ShowCutMenu(Context);
    return;
  }
  const TPicked Other = PickFirst(Context, S.MousePixel, {lkLines, lkCurves, lkArcs});
  if (!Other) {
    Refuse(QStringLiteral("線上を指示してください"));
    return;
  }
  // The pick may still find the held entity itself, which cannot be joined to itself; the click is
  // then passed over.
  if (Other.Data != Edited) Join(Context, *Other.Data, Other.Kind);
}

// The order of the tests decides what the click means: a point that can be read starts a partial
// erase, then a line and after it an arc become the target of a stretch, and only a place with
// none of these erases the whole entity.
void TCmdLineEdit::RightOnEdited(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (ReadPickedEntity(Context, true, false, P)) {
    S.SecondPoint = P;
    ShowCutMenu(Context);
    return;
  }
  if (const TPicked Line = PickAt(Context, S.MousePixel, lkLines)) {
    if (Line.Data == Edited) return;
    if (!StretchToLine(Context, static_cast<const TMvkLine&>(*Line.Data))) Refuse(QStringLiteral("計算不能"));
    return;
  }
  if (const TPicked Arc = PickAt(Context, S.MousePixel, lkArcs)) {
    const auto* Circle = dynamic_cast<const TMvkArc*>(Arc.Data);
    // A circle is stretched only to lines; the edit stays for another try.
    if (Arc.Data == Edited || EditedKind != lkLines || Circle == nullptr) {
      Refuse(QStringLiteral("計算不能"));
      return;
    }
    StretchToCircle(Context, *Circle);
    return;
  }
  EraseWhole(Context);
}

// Shown at level 1, so the second point arrives as code 11 (free) or 12 (read) and goes to Cut. On
// a circle the part runs anticlockwise from the first point to the second, so their order matters.
void TCmdLineEdit::ShowCutMenu(TCommandContext& Context) {
  const bool Line = EditedKind == lkLines;
  Context.MenuP.SetMenu({}, true,
                        Line ? QStringLiteral("◆部分線消　終点指示◆ 任意(L) / 読取(R)")
                             : QStringLiteral("◆円部分線消　左回り 終点指示◆ 任意(L) / 読取(R)"),
                        NoInputValues, 1);
}

// The second point is checked before anything is drawn or changed; a bad one leaves the edit
// running with the first point kept, ready for another click.
void TCmdLineEdit::Cut(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (Read) {
    if (!ReadPickedEntity(Context, true, false, S.SecondEndPoint)) return;
  } else {
    S.SecondEndPoint = MouseWorld(Context);
    if (!IsNearLineOrArc(*Edited, S.SecondEndPoint, PickTolerance(Canvas))) {
      Refuse(QStringLiteral("線上を指示してください"));
      return;
    }
  }
  if (S.SecondPoint == S.SecondEndPoint) {
    Refuse(QStringLiteral("同一点です"));
    return;
  }
  // Taken off the screen while it still has its old shape, since the partial erase may alter it.
  Canvas.DrawData(*Edited, dmErase);
  TPartialEraseResult Result;
  if (auto* Line = dynamic_cast<TMvkLine*>(Edited)) {
    Result = PartialEraseLine(Canvas, *Line, S.SecondPoint, S.SecondEndPoint);
  } else if (auto* Arc = dynamic_cast<TMvkArc*>(Edited)) {
    Result = PartialEraseArc(Canvas, *Arc, S.SecondPoint, S.SecondEndPoint);
  }
  switch (Result.Kind) {
    case TPartialErase::Refused:
      // The entity was already taken off the screen, so it is drawn again; the edit goes on
      // waiting for a second point.
      Canvas.DrawData(*Edited, 0);
      Canvas.ScreenChanged();
      Refuse(QStringLiteral("線上を指示してください"));
      return;
    case TPartialErase::Whole:
      S.CmdOption = 3;
      Done(Context, EditedKind == lkLines ? QStringLiteral("線消し") : QStringLiteral("円消し"));
      Context.Host->UpdateCounters(-1, EditedKind);
      // Nothing of the entity is left, so it is dropped without Release, which would draw it.
      Edited = nullptr;
      End(Context);
      return;
    case TPartialErase::Split:
      S.CmdOption = 0;
      Canvas.DrawData(*Result.Piece, 0);
      // A part taken from the middle leaves Edited and one new Piece, so the count rises by one.
      Context.Host->UpdateCounters(1, EditedKind);
      break;
    case TPartialErase::Shortened:
      S.CmdOption = 1;
      break;
  }
  Canvas.DrawData(*Edited, 0);
  Canvas.ScreenChanged();
  Done(Context, QStringLiteral("部分線消し"));
  Edited = nullptr;
  End(Context);
}

// The edited entity and Other meet at their crossing, each kept on the side
// where it was picked; two lines on one line become one.
void TCmdLineEdit::Join(TCommandContext& Context, TMvkData& Other, int OtherKind) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.DrawData(*Edited, dmErase);
  Canvas.DrawData(Other, dmErase);
  const TCornerResult Result = CornerJoin(Canvas, FirstPick, MouseWorld(Context), *Edited, Other, true, true);
  // A failed join ends the edit, unlike a failed stretch. Release shows the edited entity again,
  // so only Other is redrawn here.
  if (!Result.Done) {
    Refuse(QStringLiteral("計算不能"));
    Canvas.DrawData(Other, 0);
    Release(Context);
    End(Context);
    return;
  }
  // After a merge Other has gone into the edited line: it is counted out and must not be drawn.
  if (Result.Merged) {
    Context.Host->UpdateCounters(-1, OtherKind);
  } else {
    Canvas.DrawData(Other, 0);
  }
  Done(Context, QStringLiteral("コーナー連結"));
  Release(Context);
  End(Context);
}

// False makes the caller report the failure and keeps the edit. A line that does not cross the
// arc's circle returns true without any change, so the edit also goes on, but with no message.
bool TCmdLineEdit::StretchToLine(TCommandContext& Context, const TMvkLine& Other) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TFPoint Q = MouseWorld(Context);
  if (auto* Line = dynamic_cast<TMvkLine*>(Edited)) {
    TFPoint X;
    const uint8_t R = LineIntersection(X, Line->GetPos(), Line->GetEndPos(), Other.GetPos(), Other.GetEndPos());
    // Results 4 and 5 are treated as having no crossing to stretch to.
    if (R == 4 || R == 5) return false;
    Canvas.LogChange(Line, ckModified, lkLines);
    Canvas.DrawData(*Line, dmErase);
    MoveNearerEnd(*Line, X);
  } else if (auto* Arc = dynamic_cast<TMvkArc*>(Edited)) {
    // A full circle has no end to move.
    if (!Arc->IsOpenArc()) return false;
    TFPoint X;
    if (!CrossingNear(Other.GetPos(), Other.GetEndPos(), *Arc, Q, X)) return true;
    const TFPoint Centre = Arc->GetPos();
    // The angles are measured from the arc's own axis, hence without Tilt. FirstPick chooses the
    // end to move, while the present mouse position has only chosen the crossing. On an arc from 0
    // to 90 degrees picked at 20, FromStart is 20 and ToEnd 70, so field 3, the start, is moved;
    // on a tie it is the end.
    const Extended Click = FoldTurn(DirectionFrom(Centre, FirstPick) - Arc->Tilt);
    const Extended FromStart = FoldTurn(Click - Arc->StartAngle);
    const Extended ToEnd = FoldTurn(Arc->EndAngle - Click);
    const auto Angle = static_cast<float>(FoldTurn(DirectionFrom(Centre, X) - Arc->Tilt));
    Canvas.LogChange(Arc, ckModified, lkArcs);
    Canvas.DrawData(*Arc, dmErase);
    Arc->SetField(FromStart < ToEnd ? 3 : 4, Angle);
  }
  Done(Context, QStringLiteral("線伸縮"));
  Release(Context);
  End(Context);
  return true;
}

// Edited must be a line, which the caller has tested, as the cast is not checked.
bool TCmdLineEdit::StretchToCircle(TCommandContext& Context, const TMvkArc& Circle) {
  auto& Line = static_cast<TMvkLine&>(*Edited);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TFPoint Mouse = MouseWorld(Context);
  const TFPoint A = Line.GetPos();
  const TFPoint B = Line.GetEndPos();
  if (A == B) return false;
  // The search runs from the end farther from the mouse to the mouse's foot on the line. For a
  // line from 0 to 10, a circle of radius 2 centred at 15 and the mouse at 17, the segment 0 to 17
  // is lengthened to -2 to 19 and meets the circle at 13 and 17. The crossing nearer to the foot
  // is 17, so the end at 10 moves there. When the foot falls on the fixed end, the line's other
  // end takes its place.
  const TFPoint Fixed = FPointDistance(A, Mouse) > FPointDistance(B, Mouse) ? A : B;
  TFPoint Foot;
  PerpendicularFoot(Mouse, A, B, Foot);
  TFPoint X;
  // A line that misses the circle stays as it is, and so does the edit.
  if (!CrossingNear(Fixed, Foot == Fixed ? (Fixed == A ? B : A) : Foot, Circle, Foot, X)) return false;
  Canvas.LogChange(&Line, ckModified, lkLines);
  Canvas.DrawData(Line, dmErase);
  MoveNearerEnd(Line, X);
  Done(Context, QStringLiteral("線伸縮"));
  Release(Context);
  End(Context);
  return true;
}

void TCmdLineEdit::EraseWhole(TCommandContext& Context) {
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The held mark comes off first, so the entity is not erased while still marked as selected.
  Edited->State = stNormal;
  if (EraseEntity(Canvas, *Edited, EditedKind)) {
    Canvas.ScreenChanged();
    Done(Context, QStringLiteral("線消し"));
    Context.Host->UpdateCounters(-1, EditedKind);
  }
  // Dropped without Release, which would show an entity that may just have been erased; the edit
  // ends even when the erase failed.
  Edited = nullptr;
  End(Context);
}

void TCmdLineEdit::ParallelStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TMvkCanvasModel& Canvas = Host.Canvas();
  std::array<TFPoint, 2> Made;
  // 10: a distance preset chosen on the tool panel.
  if (Click.Index == 20 || Click.Index == 10) {
    if (!IsShapeSize(Click.Value1)) {
      shapecmd::OutOfRange();
      return;
    }
    S.KeyPreview = true;
    // The old band is taken off before the new distance is stored, while the state still describes
    // what is on the screen. The preview is then drawn at the last band position, and the mode
    // goes on waiting for a click.
    EraseCommandBand(Canvas, S, Host.InvScale());
    S.ParallelDistance = Click.Value1;
    ParallelLines(Canvas, S, Host.InvScale(), S.CurrentPoint, true, lbPreview, Made);
    S.RubberMode = 0;
    return;
  }
  EraseCommandBand(Canvas, S, Host.InvScale());
  if (Click.Index != -2) {
    // The left click (21) makes a single line, the right click (22) lines up to the place clicked.
    // Esc (-2) skips this and only restores the state below.
    const int Count = ParallelLines(Canvas, S, Host.InvScale(), MouseWorld(Context), Click.Index == 21, lbCreate, Made);
    if (Host.CommitUndo(QStringLiteral("複線作成"))) Host.UpdateCounters(Count, lkLines);
  }
  // End clears only the held mode, so the parallel mode must be left here.
  S.CmdMode = 0;
  S.CmdStep = 0;
  S.InputOptionFlags = static_cast<uint8_t>((S.InputOptionFlags & ~0x01) | KeptFixedLength);
  S.KeyPreview = true;
  End(Context);
}

// Does nothing when no entity is held, so Esc and the finishing steps can call it freely.
void TCmdLineEdit::Release(TCommandContext& Context) {
  if (Edited != nullptr) ShowHeld(Context, *Edited, false);
  Edited = nullptr;
}

void TCmdLineEdit::End(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.PickedEntity2 = nullptr;
  S.LineModeState = 0;
  if (S.CmdMode == kHeldMode) S.CmdMode = 0;
  if (ShowLineMenu) {
    ShowLineMenu(Context);
  } else {
    Context.MenuP.SetCommandMenu(TCmdLine::Category);
  }
  // Brings back the mode message that Pick and StartParallel switched off, once the line menu is
  // in place.
  Context.MenuP.ShowModeMessage(true);
}
