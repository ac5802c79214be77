/*
 * Turns a click into the drawing point that a command step asked for. ReadPickedEntity looks first
 * at the menu panel's popup mode, then at the gesture cursor, and ends in GetInputPoint for a
 * plain free or snapped point. A result of false means that the step has no point yet: the click
 * missed, or it set an angle, cut a line, or opened the next prompt of a longer read. What has to
 * last from one click to the next lives in the command state, the popup mode and two
 * function-local statics, since the TRead object is built anew for each call.
 */
#include "commands/PointInput.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "commands/CommandHolds.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kMeasuringBand = 31;
constexpr int32_t kLineCutMode = 28;

// One point read of a step: the context, the point being built and the
// align flag of the caller.
struct TRead {
  TCommandContext& Context;
  TFPoint& P;
  bool Align;

  TCommandState& State() { return Context.State; }
  TCommandHost& Host() { return *Context.Host; }
  TMvkCanvasModel& Canvas() { return Host().Canvas(); }
  TFPoint World(QPoint Pixel) { return Canvas().ScreenToWorld(Pixel); }
  // Steps 0 and 5 count as having no start point yet, so the readers below leave StartPoint out of
  // their geometry there.
  bool NoStartPoint() { return State().CmdStep == 0 || State().CmdStep == 5; }

  // The index is checked against the list before use, and an entity of another type becomes null
  // through the cast, so callers have one null to test. The list keeps ownership of the result.
  template <class T>
  T* Pick(int Kind, QPoint Pixel, bool ReportMiss) {
    int Part = 0;
    const int Index = OperationsOf(Context).PickInLayers(Pixel, Kind, ReportMiss, Part);
    TMvkList* List = Canvas().DocLists[static_cast<std::size_t>(Kind)];
    if (Index < 0 || List == nullptr || Index >= List->Count()) return nullptr;
    return dynamic_cast<T*>(List->Item(Index));
  }
  TMvkLine* PickLine(QPoint Pixel, bool ReportMiss) { return Pick<TMvkLine>(lkLines, Pixel, ReportMiss); }
  TMvkArc* PickArc(QPoint Pixel, bool ReportMiss) { return Pick<TMvkArc>(lkArcs, Pixel, ReportMiss); }
  bool Snap(TFPoint& Q, QPoint Pixel, bool ReportMiss) {
    return OperationsOf(Context).SnapPoint(Q, Pixel, ReportMiss);
  }
};

// The point of the infinite line A-B nearer to P where it crosses the
// circle (Centre, R); TieToSecond picks the second crossing on a tie.
bool NearerCrossing(TFPoint A, TFPoint B, TFPoint Centre, Extended R, TFPoint& P, bool TieToSecond) {
  // LineCircleIntersection takes the line's two points and overwrites them with the crossings,
  // hence the copies. P is both the reference point and the result, so both distances are taken
  // before it is assigned; without a crossing it stays as it was.
  TFPoint First = A;
  TFPoint Second = B;
  if (!LineCircleIntersection(First, Second, Centre, R)) return false;
  const Extended D1 = FPointDistance(First, P);
  const Extended D2 = FPointDistance(Second, P);
  P = D1 < D2 || (D1 == D2 && !TieToSecond) ? First : Second;
  return true;
}

// The point at distance R from Centre in the direction of math angle A.
TFPoint AtAngle(TFPoint Centre, Extended R, Extended A) {
  TFPoint Q;
  BearingOffset(Centre, Q, R, A);
  return Q;
}

// A moved away from B by D along the line B-A.
TFPoint Beyond(TFPoint A, TFPoint B, Extended D) { return AtAngle(A, D, FPointAngle(B, A, 2)); }

// Drops P onto the line through Base at the given angle. The distance 1000 serves only to give
// that line a second point: with Base (0,0) and 0 degrees, P (30,40) becomes (30,0).
void ProjectOnAngle(TFPoint Base, TFPoint& P, Extended Degrees) {
  PerpendicularFoot(P, Base, AtAngle(Base, 1000, Degrees * RadiansPerDegree), P);
}

// A point on the line or circle under Pixel.
bool PickEntityAt(TRead& R, QPoint Pixel) {
  TCommandState& S = R.State();
  // Lines are tried before arcs, so a line wins where both lie under the pointer.
  if (TMvkLine* Line = R.PickLine(Pixel, false)) {
    R.P = R.World(Pixel);
    const TFPoint A = Line->GetPos();
    const TFPoint B = Line->GetEndPos();
    // With nothing to align to, the click simply moves to its foot on the line. Otherwise the
    // point is where the direction from the start point meets the line.
    if (R.NoStartPoint() || !R.Align) {
      PerpendicularFoot(R.P, A, B, R.P);
      return true;
    }
    auto* Arc = dynamic_cast<TMvkArc*>(S.PickedEntity2);
    if (R.Context.Selection == 11 && Arc != nullptr) {
      const Extended Radius = Arc->GetRadius();
      return NearerCrossing(Beyond(A, B, Radius), Beyond(B, A, Radius), Arc->GetPos(), Radius, R.P, true);
    }
    // With bit 0x02 the click is first brought onto the fixed angle through the start point, so
    // that the crossing found below lies in that direction.
    if (S.InputOptionFlags & 0x02) ProjectOnAngle(S.StartPoint, R.P, S.CurrentAngle);
    TFPoint X;
    // A result of 4 or more leaves the click, projected or not, as the point, and the read still
    // succeeds.
    if (LineIntersection(X, S.StartPoint, R.P, A, B) < 4) R.P = X;
    return true;
  }
  TMvkArc* Arc = R.PickArc(Pixel, false);
  if (Arc == nullptr) return false;
  R.P = R.World(Pixel);
  const TFPoint Centre = Arc->GetPos();
  const Extended Radius = Arc->GetRadius();
  if (R.NoStartPoint()) {
    // The click moves along its radius onto the circle: centre (0,0), radius 10 and a click at
    // (3,4) give (6,8). Bit 0x40, set by ReadSquareOrCircle for a start on a circle, is dropped
    // because this point is already final.
    R.P = AtAngle(Centre, Radius, FPointAngle(Centre, R.World(Pixel), 2));
    S.InputOptionFlags &= static_cast<uint8_t>(~0x40);
    return true;
  }
  if (S.InputOptionFlags & 0x02) ProjectOnAngle(S.StartPoint, R.P, S.CurrentAngle);
  // The line from the start point through the click may cross the circle twice; the crossing
  // nearer to the click is taken. If it misses the circle the read fails and the caller beeps.
  return NearerCrossing(S.StartPoint, R.P, Centre, Radius, R.P, false);
}

// Cursors 11 and 13: square to a line, start on a circle, a foot point or
// (13) a quadrant point.
bool ReadSquareOrCircle(TRead& R, int Cursor) {
  TCommandState& S = R.State();
  const QPoint Down = S.MouseDownPixel;
  // While measuring, this gesture only switches to the arc-length read; the arc itself is picked
  // by the next click.
  if (S.CmdMode == kMeasuringBand) {
    R.Context.MenuP.SetPopupMode(TPopupMode::pmArcLength);
    return false;
  }
  if (TMvkLine* Line = R.PickLine(Down, false)) {
    R.P = R.World(Down);
    // Without a start point the click stays where it fell, and the line and its perpendicular are
    // stored for the later steps. A line at 30 degrees gives a PerpendicularAngle of 120.
    if (R.NoStartPoint()) {
      S.InputOptionFlags |= 0x20;
      S.SecondPoint = Line->GetPos();
      S.SecondEndPoint = Line->GetEndPos();
      S.PerpendicularAngle = Line->GetAngle() / RadiansPerDegree + 90;
    } else {
      // With a start point the result is the foot of the perpendicular from it on the line, not
      // the place clicked.
      PerpendicularFoot(S.StartPoint, Line->GetPos(), Line->GetEndPos(), R.P);
    }
    return true;
  }
  TMvkArc* Arc = R.PickArc(Down, false);
  if (Arc == nullptr) {
    mvk::Beep();
    return false;
  }
  R.P = R.World(Down);
  const TFPoint Centre = Arc->GetPos();
  const Extended Radius = Arc->GetRadius();
  if (Cursor == 13) {
    const Extended Angle = FPointAngle(Centre, R.P, 2);
    // Rounds the click's direction to the nearest quarter turn: 100 degrees is 1.11 quarters,
    // which rounds to 1, the point at 90 degrees. This applies with or without a start point.
    const Extended Quadrant = std::round(Angle / (PiExt / 2)) * (PiExt / 2);
    R.P = AtAngle(Centre, Radius, Quadrant);
  } else if (R.NoStartPoint()) {
    // The start is not settled yet: P is the raw click, while the centre, the radius (in
    // AngleStepBase) and bit 0x40 are kept for the later steps.
    S.SecondPoint = Centre;
    S.AngleStepBase = Radius;
    S.InputOptionFlags |= 0x40;
  } else {
    // The point lies on the ray from the centre towards the start point, so a line between the two
    // is square to the circle.
    R.P = AtAngle(Centre, Radius, FPointAngle(Centre, S.StartPoint, 2));
  }
  return true;
}

// Cursor 12: a midpoint between two snapped points, a circle's centre or a
// line's middle.
bool ReadMiddle(TRead& R, TFPoint& FirstPoint) {
  const QPoint Down = R.State().MouseDownPixel;
  // A snapped point is only the first of two. The false here is no miss: the popup mode set below
  // makes ReadByPopupMode finish the midpoint with the next click.
  if (R.Snap(FirstPoint, Down, false)) {
    R.Context.MenuP.SetPopupMode(TPopupMode::pm2PCenter_1);
    return false;
  }
  if (TMvkArc* Arc = R.PickArc(Down, false)) {
    R.P = Arc->GetPos();
    return true;
  }
  // The last of the three tries, and the only one that asks for a miss to be reported.
  if (TMvkLine* Line = R.PickLine(Down, true)) {
    const TFPoint A = Line->GetPos();
    const TFPoint B = Line->GetEndPos();
    R.P = TFPoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
    return true;
  }
  return false;
}

// Cursor 14: the direction of a line becomes the command's angle, shown
// on the counter panel's angle line as a typed angle is.
bool ReadDirection(TRead& R) {
  // Returns false even on success, because it sets an angle and the step still waits for its
  // point.
  TCommandState& S = R.State();
  TMvkLine* Line = R.PickLine(S.MouseDownPixel, true);
  if (Line == nullptr) return false;
  const Extended Degrees = Line->GetAngle() / RadiansPerDegree;
  const Extended Cross = R.Canvas().CrossAngle / RadiansPerDegree;
  Extended Shown = 0;
  switch (R.Context.Selection) {
    case 5:
      // The direction is measured from the crosshair: neither absolute nor
      // tied to a reference line any longer.
      S.InputOptionFlags = static_cast<uint8_t>((S.InputOptionFlags | 0x02) & ~0x84);
      // The stored angle is relative to the crosshair: a line at 50 degrees under a crosshair
      // turned by 20 gives 30.
      Shown = LineToolState().SpecifiedAngle = Degrees - Cross;
      break;
    case 24: case 25: {
      S.InputOptionFlags |= 0x02;
      Extended A = Degrees - Cross;
      // Texts never read upside down.
      if (A >= 90) A -= 180; else if (A <= -90) A += 180;
      // A line at 120 degrees with a level crosshair is stored as -60.
      Shown = S.TextAngle = A;
      break;
    }
    case 27:
      // Here the angle is square to the picked line and the crosshair is not subtracted: a line at
      // 30 degrees gives 120.
      Shown = LineToolState().SpecifiedAngle = Degrees + 90;
      S.CmdOption = 1;
      break;
    default:
      return false;
  }
  R.Host().SetCounterMessage(1, QStringLiteral("角度 =") + QString::asprintf("%7.4f", static_cast<double>(Shown)));
  return false;
}

// Cursor 16: the first point of a free two-point dimension.
bool StartFreeDimension(TRead& R) {
  TCommandState& S = R.State();
  if (!R.Snap(S.DimPoint1, S.MouseDownPixel, true)) return false;
  int32_t LineDistance = 0;
  int32_t TextDistance = 0;
  R.Host().DimensionDistances(LineDistance, TextDistance);
  // Both distances are fetched with the first point and kept in the state for the rest of the
  // dimension.
  S.DimOffsets = {static_cast<Extended>(LineDistance), static_cast<Extended>(TextDistance)};
  R.Context.MenuP.SetMenu({QString(), QString()}, true,
                          QStringLiteral("◆任意２点寸法作成◆　測定点第２点ﾏｳｽ指示"), {0, 0, 0}, 201);
  return false;
}

std::vector<QString> Captions(std::initializer_list<const char*> Items) {
  std::vector<QString> Result;
  for (const char* Item : Items) Result.push_back(QString::fromUtf8(Item));
  return Result;
}

// The text menu that the leader interrupts: the text-change menu in
// category 24, the text placement menu elsewhere.
void ShowInterruptedTextMenu(TRead& R) {
  TMenuPanel& MenuP = R.Context.MenuP;
  if (R.Context.Selection == 24) {
    MenuP.SetMenu(Captions({"", "", "複写", "フォント変更", "ﾒﾓ帳ﾓｰﾄﾞ", "文字消去", "均等割付", "引出", "寸法値割当"}),
                  false, QStringLiteral("◆文字ﾏｳｽ指示◆　変更(L) / 移動(R)"), {0, 0, 0}, 0);
    return;
  }
  static const char* const kDirection[] = {"縦横切替【横字】", "縦横切替【縦字】", "基点【中心】", "基点【頂点】"};
  // The hundreds of CmdOption choose the caption, so 230 shows entry 2; the clamp keeps the index
  // inside the four entries.
  const int Kind = std::clamp(R.State().CmdOption / 100, 0, 3);
  MenuP.SetMenu(Captions({"", "", "垂直", "角度設定", "ﾒﾓ帳ﾓｰﾄﾞ", kDirection[Kind], "基点変更", "ﾜﾝﾎﾟｲﾝﾄﾌｫﾝﾄ", "表作成"}),
                true, QStringLiteral("◆文字位置ﾏｳｽ指示◆　水平(L,R)"), {0, 0, 0}, 0);
}

// Cursor 17: a leader from the text being placed, as an interrupt of the
// text-change category.
bool StartTextLeader(TRead& R) {
  TCommandState& S = R.State();
  TMenuPanel& MenuP = R.Context.MenuP;
  // The text menu is shown before StartInterrupt so that it is the menu being interrupted. With
  // the measuring mode in the saved slot, both the menu and the slot are left alone.
  if (S.SavedCmdMode != kMeasuringBand) {
    ShowInterruptedTextMenu(R);
    StartInterrupt(MenuP, S, 24);
    // Written after StartInterrupt, which fills the saved slot: ending the leader then leads back
    // to mode 0, step 2.
    S.SavedCmdMode = 0;
    S.SavedCmdStep = 2;
  }
  S.CurrentPoint = S.SecondPoint = R.World(S.MouseDownPixel);
  S.CmdMode = 20;
  S.CmdStep = 4;
  S.GestureCodes[1] = 0;  // the leader gesture works once
  MenuP.DrawBasePointMark(-1, false);
  const QString EndName = R.Host().LeaderType() == 0 ? QStringLiteral("端処理【矢印】") : QStringLiteral("端処理【点】");
  const QString StepName =
      R.Host().LeaderAngleStep() == 0 ? QStringLiteral("ステップ角【無し】") : QStringLiteral("ステップ角【30度】");
  MenuP.SetMenu({QString(), QString(), EndName, QStringLiteral("設定変更"), StepName}, true,
                QStringLiteral("◆文字引出終点ﾏｳｽ指示◆"), {0, 0, 0}, 811);
  return false;
}

// Holds the first midpoint click until the second one arrives. There is one value for the whole
// program, meaningful only while the popup mode is pm2PCenter_1.
TFPoint& MidpointFirstPoint() {
  static TFPoint Point;
  return Point;
}

// Gestures act on the pixel where the button went down, whereas the popup modes and GetInputPoint
// use the current mouse pixel.
bool ReadByGesture(TRead& R, bool Read) {
  TCommandState& S = R.State();
  const int Cursor = R.Canvas().ControlCursor;
  switch (Cursor) {
    case 10:
      if (PickEntityAt(R, S.MouseDownPixel)) return true;
      mvk::Beep();
      return false;
    case 11: case 13: return ReadSquareOrCircle(R, Cursor);
    case 12: return ReadMiddle(R, MidpointFirstPoint());
    case 14: return ReadDirection(R);
    case 16: return StartFreeDimension(R);
    case 17: return StartTextLeader(R);
    default: return GetInputPoint(R.Context, Read, true, R.P);
  }
}

// The cut point of the line cut: the line in PickedEntity2 is cut in two.
void CutLineAt(TRead& R, bool Read) {
  TCommandState& S = R.State();
  auto* Line = dynamic_cast<TMvkLine*>(S.PickedEntity2);
  TFPoint Cut = R.World(S.MousePixel);
  // A failed snap returns before any state changes, so the line stays held and the user can click
  // again.
  if (Read && !R.Snap(Cut, S.MousePixel, true)) return;
  // The cut mode ends before the line is checked, so a missing line cannot leave the command stuck
  // in it.
  R.Context.MenuP.SetPopupMode(TPopupMode::pmNon);
  S.CmdMode = S.SavedCmdMode;
  TMvkList* Lines = R.Canvas().DocLists[lkLines];
  if (Line == nullptr || Lines == nullptr) return;
  Line->State = 0;
  // The whole line is erased while it still has its old end; once shortened, it could no longer
  // cover its old pixels.
  R.Canvas().DrawData(*Line, 4);
  PerpendicularFoot(Cut, Line->GetPos(), Line->GetEndPos(), Cut);
  // The clone keeps the line's attributes and runs from the old end back to the cut. Cutting
  // (0,0)-(100,0) at (30,5) leaves (0,0)-(30,0) and adds (100,0)-(30,0). It has to be built before
  // SetEndPos overwrites the old end.
  std::unique_ptr<TMvkData> Piece = Line->Clone();
  Piece->SetPos(Line->GetEndPos());
  Piece->SetEndPos(Cut);
  Piece->State = 0;
  Piece->DataTag = 0;
  // Both halves are logged, so the cut is one undo step and marks the
  // drawing changed.
  R.Canvas().LogChange(Line, ckModified, lkLines);
  Line->SetEndPos(Cut);
  // The list takes ownership and Piece is empty afterwards, so the new half is fetched again by
  // its index.
  const int Index = Lines->InsertData(std::move(Piece));
  TMvkData* Added = Lines->Item(Index);
  R.Canvas().LogChange(Added, ckAdded, lkLines);
  R.Host().CommitUndo(QStringLiteral("線切断"));
  R.Host().UpdateCounters(1, lkLines);
  R.Canvas().DrawData(*Line, 0);
  if (Added != nullptr) R.Canvas().DrawData(*Added, 0);
  if (!Read) ShowReadMarker(R.Context, R.Canvas().WorldToScreen(Cut));
  S.PickedEntity2 = nullptr;
}

bool ReadByPopupMode(TRead& R, bool Read) {
  TCommandState& S = R.State();
  TMenuPanel& MenuP = R.Context.MenuP;
  // A chosen popup mode goes before the cursor gestures. It returns to pmNon once its point is
  // read, so one choice serves one point; a missed line or arc pick keeps the mode for another
  // try, except in pmLineCut1, which gives up.
  switch (MenuP.PopupMode()) {
    case TPopupMode::pmOnLine:
      if (PickEntityAt(R, S.MousePixel)) {
        MenuP.SetPopupMode(TPopupMode::pmNon);
        return true;
      }
      mvk::Beep();
      return false;
    case TPopupMode::pm2PCenter:
      if (!Read) {
        MidpointFirstPoint() = R.World(S.MousePixel);
      } else if (!R.Snap(MidpointFirstPoint(), S.MousePixel, true)) {
        return false;
      }
      MenuP.SetPopupMode(TPopupMode::pm2PCenter_1);
      return false;
    case TPopupMode::pm2PCenter_1: {
      TFPoint Q = R.World(S.MousePixel);
      if (Read && !R.Snap(Q, S.MousePixel, true)) return false;
      const TFPoint F = MidpointFirstPoint();
      // First (10,20) and second (30,60) give (20,40).
      R.P = TFPoint{(F.X + Q.X) / 2, (F.Y + Q.Y) / 2};
      MenuP.SetPopupMode(TPopupMode::pmNon);
      return true;
    }
    case TPopupMode::pmArcCenter: {
      TMvkArc* Arc = R.PickArc(S.MousePixel, true);
      if (Arc == nullptr) {
        mvk::Beep();
        return false;
      }
      R.P = Arc->GetPos();
      // At step 4 with a fixed angle the centre itself may lie off the allowed direction, so its
      // projection through the start point is used.
      if (S.CmdStep == 4 && (S.InputOptionFlags & 0x02)) ProjectOnAngle(S.StartPoint, R.P, LineToolState().SpecifiedAngle);
      MenuP.SetPopupMode(TPopupMode::pmNon);
      return true;
    }
    case TPopupMode::pmArcLength: {
      TMvkArc* Arc = R.PickArc(S.MousePixel, true);
      if (Arc == nullptr) {
        mvk::Beep();
        return false;
      }
      R.P = R.World(S.MousePixel);
      S.PickedArc = Arc;
      // Menu level 41 measures areas and accepts only an arc whose Flatness is exactly 1. The
      // popup mode stays, so another arc can be clicked at once.
      if (MenuP.MenuLevel == 41 && Arc->Flatness != 1.0f) {
        mvk::Beep();
        mvk::ShowMessage(QStringLiteral("面積は真円のみ計算可能です"));
        return false;
      }
      // The band comes off first: the arc drawn over it would leave its
      // pixels to the band's next XOR. The next move draws it again.
      EraseCommandBand(R.Canvas(), S, R.Host().InvScale());
      Arc->State = 1;
      R.Canvas().DrawData(*Arc, 0);
      R.Canvas().ScreenChanged();
      MenuP.SetPopupMode(TPopupMode::pmNon);
      // Records how the arc was clicked: 1 for a read point, 2 for a free one.
      S.CmdOption = Read ? 1 : 2;
      // The next menu level is built from the current one: 41 leads to 413.
      MenuP.SetMenu({}, true, QStringLiteral("◆円弧測定◆円弧上の次点ﾏｳｽ指示　 任意(L) / 読取(R)"), {0, 0, 0},
                    MenuP.MenuLevel * 10 + 3);
      return false;
    }
    case TPopupMode::pmLineCut1: {
      TMvkLine* Line = R.PickLine(S.MousePixel, true);
      if (Line == nullptr) {
        mvk::Beep();
        MenuP.SetPopupMode(TPopupMode::pmNon);
        return false;
      }
      S.PickedEntity2 = Line;
      // The line is drawn as held until CutLineAt sets its State back to 0, and CmdMode waits in
      // SavedCmdMode for the same function to restore it.
      Line->State = 1;
      R.Canvas().DrawData(*Line, 0);
      S.SavedCmdMode = S.CmdMode;
      S.CmdMode = kLineCutMode;
      MenuP.SetPopupMode(TPopupMode::pmLineCut2);
      return false;
    }
    case TPopupMode::pmLineCut2:
      CutLineAt(R, Read);
      return false;
    case TPopupMode::pmNon:
      break;
  }
  return ReadByGesture(R, Read);
}

}  // namespace

// Keeps the last accepted offset while the program runs, to be offered again when the dialog next
// opens.
TLastOffset& LastOffset() {
  static TLastOffset Offset;
  return Offset;
}

bool GetInputPoint(TCommandContext& Context, bool Read, bool ShowPopup, TFPoint& P) {
  if (Context.Host == nullptr) return false;
  TCommandHost& Host = *Context.Host;
  const QPoint Pixel = Context.State.MousePixel;
  if (!Read) {
    P = Host.Canvas().ScreenToWorld(Pixel);
  } else if (!OperationsOf(Context).SnapPoint(P, Pixel, true)) {
    // The snap popup opens 10 scaled pixels above the pointer, and not while the menu panel is in
    // message mode.
    if (ShowPopup && !Context.MenuP.MessageMode()) Host.ShowSnapPopup(Pixel - QPoint(0, Host.Canvas().ScaledPixels(10)));
    return false;
  }
  // Cancelling the dialog leaves P unshifted, but the read still succeeds and a one-time switch is
  // still turned off.
  if (Host.OffsetSwitchTag() > 0) {
    TLastOffset& Last = LastOffset();
    float X = Last.X;
    float Y = Last.Y;
    if (OperationsOf(Context).RunOffsetDialog(X, Y)) {
      Last = TLastOffset{X, Y};
      const Extended Inv = Host.InvScale();
      // The offset is scaled into drawing units: with an inverse scale of 50, an offset of (10,-5)
      // moves (100,100) to (600,-150).
      P = TFPoint{static_cast<float>(P.X + Inv * X), static_cast<float>(P.Y + Inv * Y)};
    }
    // "ON" gives one shifted point, then turns itself off.
    if (Host.OffsetSwitchTag() == 1) {
      Host.ClickOffsetSwitch();
      Host.ClickOffsetSwitch();
    }
  }
  return true;
}

// P is worked on in place and may have changed even when the result is false, so a caller may use
// it only after true. Align matters only for a picked line when a start point exists.
bool ReadPickedEntity(TCommandContext& Context, bool Read, bool Align, TFPoint& P) {
  if (Context.Host == nullptr) return false;
  TRead R{Context, P, Align};
  return ReadByPopupMode(R, Read);
}
