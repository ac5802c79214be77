/*
 * Drives tangent lines from menu choice to commit as a state machine over TCommandState. ItemClick
 * receives an index built from the level: the level's number with a further digit for input there,
 * or the level negated for Esc, and offers it to step handlers until one returns true. Two
 * circles, or a point and a circle, give the ends through MakeLine. The other two routes leave a
 * touching point in SecondEndPoint and a direction in SpecifiedAngle, then share TangentStart and
 * TangentEnd. PickedEntity2 carries the circle, and CmdStep tells Esc whether a line can be taken
 * back.
 */
#include "commands/CmdTangent.h"

#include <QString>
#include <cmath>

#include "commands/CmdLineTexts.h"
#include "commands/CmdPointSupport.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkConstructions.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/LineBand.h"
#include "operations/MvkOperations.h"
#include "operations/ShapeBand.h"
#include "platform/UiServices.h"

namespace {

// The line band runs along SpecifiedAngle, not turned by the axis angle.
constexpr uint8_t kAlongTangent = 0x02 | 0x80;

const char* const kTangentStartPrompt = "◆始点指示◆ 任意(L) / 読取(R)";
const char* const kTangentEndPrompt = "◆終点指示◆ 任意(L) / 読取(R)";
const char* const kTangentAnglePrompt = "◆角度指定円接線◆　ＯＫ(L) / ﾏｳｽ角度(R)　角度 =";

// Level 14 and the radius levels are absent and would give an empty prompt: their menus carry a
// value field and are built elsewhere.
const char* TangentPromptOf(int32_t Level) {
  switch (Level) {
    case 1: return "◆円の接線◆";
    case 11: return "◆円-円接線◆ 円１指示";
    case 111: return "◆円-円接線◆ 円２指示";
    case 12: return "◆円周点指定接線◆ 円指示";
    case 121: return "◆円周点指定接線◆ 円周点指示";
    case 1211: case 1411: return kTangentStartPrompt;
    case 12111: case 14111: return kTangentEndPrompt;
    case 13: return "◆１点指示円接線◆ 線の始点指示";
    case 131: return "◆１点指示円接線◆ 円指示";
    case 141: return "◆角度指定円接線◆ 円指示";
    case 3: return "◆接円 ３要素◆ 第１要素を指示　線・任意点(L)／読取点(R)";
    case 31: return "◆接円 ３要素◆ 第２要素を指示　線・任意点(L)／読取点(R)";
    case 311: return "◆接円 ３要素◆ 第３要素を指示　線・任意点(L)／読取点(R)";
    default: return "";
  }
}

void RefuseUndefined() { Refuse(QStringLiteral("計算不能")); }

// Returns a reference, so assigning to the result changes the line tool's own angle, which the
// line band then follows. The value is in degrees and must be multiplied by RadiansPerDegree
// before trigonometry.
Extended& SpecifiedDegrees() { return LineToolState().SpecifiedAngle; }

TFPoint TangentMouseWorld(TCommandContext& Context) {
  return Context.Host->Canvas().ScreenToWorld(Context.State.MousePixel);
}

// The foot of P on the tangent line through the touching point at the
// specified direction.
TFPoint OnTangent(const TCommandState& S, TFPoint P) {
  // With the touching point (5, 0) and a direction of 90 degrees the tangent is x = 5, so a P of
  // (8, 3) lands on (5, 3).
  return FootOnLine(S.SecondEndPoint, P, SpecifiedDegrees() * RadiansPerDegree);
}

}  // namespace

void TCmdTangent::CategoryChosen(TCommandContext&, bool) {
  // These members outlive a single construction, so they are cleared whenever the category is
  // entered.
  FirstIsEntity = false;
  SecondIsEntity = false;
  ThreeTried = false;
}

std::vector<TCommandMenu> TCmdTangent::Menus() const {
  std::vector<TCommandMenu> All;
  All.push_back({1, {"円と円", "円周点の接線", "指定点と円", "角度指定線と円"}, true, TangentPromptOf(1), NoInputValues});
  for (const int32_t Level : {11, 111, 12, 121, 1211, 12111, 13, 131, 141, 1411, 14111, 3, 31, 311}) {
    All.push_back({Level, {"", ""}, true, TangentPromptOf(Level), NoInputValues});
  }
  // The angle and the radius are copied into the list here, so a list built earlier does not
  // follow later changes to them.
  All.push_back({14, {"", ""}, true, kTangentAnglePrompt, {SpecifiedDegrees()}});
  const std::vector<Extended> Radius{ShapeToolState().CircleRadius};
  All.push_back({2, {"", ""}, true, "◆接円 半径と２要素◆ 第１要素を指示　線・任意点(L)／読取点(R)　半径=", Radius});
  All.push_back({21, {"", ""}, true, "◆接円 半径と２要素◆ 第２要素を指示　線・任意点(L)／読取点(R)　半径=", Radius});
  All.push_back({211, {"", ""}, true, "◆接円 半径と２要素◆ 円作成位置 ﾏｳｽ指示　半径=", Radius});
  return All;
}

// Sets the menu and prompt alone. CmdMode, CmdStep and the held entities are left to the caller,
// which has to bring them in line with the level shown. Level 14 goes through ShowAngleLevel
// instead, because it needs the value field.
void TCmdTangent::ShowLevel(TCommandContext& Context, int32_t Level) {
  if (Level == 1) {
    Context.MenuP.SetMenu({QStringLiteral("円と円"), QStringLiteral("円周点の接線"), QStringLiteral("指定点と円"),
                           QStringLiteral("角度指定線と円")},
                          true, QString::fromUtf8(TangentPromptOf(1)), NoInputValues, 1);
    return;
  }
  QString Prompt = QString::fromUtf8(TangentPromptOf(Level));
  if (Level == 3 && ThreeTried) Prompt = QStringLiteral("◆接円 ３要素◆ 第１要素を指示任意(L) / 読取(R)");
  Context.MenuP.SetMenu({QString(), QString()}, true, Prompt, NoInputValues, Level);
}

// KeyPreview goes off while the angle field is shown, and the ways on to level 141 as well as
// TakeBackTangent turn it on again. Negative and zero angles are valid here, so both input limits
// are set explicitly: ShowRadiusLevel sets the opposite ones on the same panel.
void TCmdTangent::ShowAngleLevel(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.KeyPreview = false;
  S.CmdMode = 0;
  Context.MenuP.NoNegative = false;
  Context.MenuP.AllowZero = true;
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kTangentAnglePrompt), {SpecifiedDegrees()},
                        14);
  OfferCalculator(Context, 1);
}

void TCmdTangent::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  // The handlers below dereference Host without testing it.
  if (Context.Host == nullptr) return;
  TCommandState& S = Context.State;
  // Both picks are checked before a handler runs, since the drawing may have lost an entity
  // between two clicks. The handlers rely on finding null for a lost one.
  ForgetIfGone(Context, S.PickedEntity2);
  ForgetIfGone(Context, S.PickedEntity);
  const int32_t I = Click.Index;
  switch (I) {
    case 1: ShowLevel(Context, 1); return;
    case -1: ShowTopMenu(Context, Category, false); return;
    case 11: case 12: case 13:
      // Choosing a kind from the menu clears the step, so Esc at its first level leads back to the
      // menu instead of taking back an earlier line.
      S.CmdStep = 0;
      ShowLevel(Context, I);
      return;
    case 14:
      S.CmdStep = 0;
      ShowAngleLevel(Context);
      return;
    default: break;
  }
  // A handler returns true for an index it owns even when it refuses the input. The handlers'
  // index sets do not overlap, so their order does not affect the outcome.
  if (TwoCircleStep(Context, I) || CirclePointStep(Context, I) || FromPointStep(Context, I) ||
      DirectionStep(Context, Click) || RadiusCircleStep(Context, Click)) {
    return;
  }
  ThreeElementStep(Context, I);
}

TMvkArc* TCmdTangent::CircleUnderMouse(TCommandContext& Context) {
  // The cast turns both an empty pick and an entity that is no arc into null, so callers need one
  // test.
  return dynamic_cast<TMvkArc*>(PickAt(Context, Context.State.MousePixel, lkArcs).Data);
}

void TCmdTangent::Hold(TCommandContext& Context, TMvkData* Data, bool Held) {
  // Null is accepted so that callers can release a pick without first asking whether the element
  // was an entity or a point.
  if (Data != nullptr) ShowHeld(Context, *Data, Held);
}

bool TCmdTangent::MakeLine(TCommandContext& Context, TFPoint A, TFPoint B) {
  // Equal or non-finite ends are refused before the canvas is touched, so a false result means
  // that nothing was drawn or committed.
  if (A == B || !IsFinitePoint(A) || !IsFinitePoint(B)) {
    RefuseUndefined();
    return false;
  }
  // The touching points fix the line: it is made as it is, whatever
  // direction a tangent of fixed direction left the line band held to.
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  Canvas.LineTool(A, B, 0, dmCommit);
  Canvas.ScreenChanged();
  // The counter depends on the commit, whereas the return value reports that the end points were
  // usable.
  if (CommitCommandStep(Context, QStringLiteral("線引き"))) Context.Host->UpdateCounters(1, lkLines);
  return true;
}

// ---- the common tangent of two circles ----

bool TCmdTangent::TwoCircleStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 111: {
      TMvkArc* Circle = CircleUnderMouse(Context);
      if (Circle == nullptr) {
        ReportNothingRead();
        return true;
      }
      // The earlier circle loses its highlight before the new one gets it, so two candidates for
      // the first circle are not shown together.
      Hold(Context, S.PickedEntity2, false);
      S.PickedEntity2 = Circle;
      Hold(Context, Circle, true);
      // This is the clicked position, not yet a touching point. SecondCircle later passes it on as
      // the starting value of P1.
      S.StartPoint = TangentMouseWorld(Context);
      S.CmdMode = kPickedMode;
      ShowLevel(Context, 111);
      return true;
    }
    // This index is consumed without effect: at this level a circle is taken through 111 only.
    case 112: return true;
    case 1111: SecondCircle(Context); return true;
    case 1112: return true;
    case -111:
      Hold(Context, S.PickedEntity2, false);
      S.PickedEntity2 = nullptr;
      S.CmdMode = 0;
      ShowLevel(Context, 11);
      return true;
    case -11:
      // The conditions run from left to right, so the line is already taken back when
      // PickedEntity2 is tested. If the first circle is gone by then, the line stays removed and
      // the menu returns to level 1.
      if (S.CmdStep == kJustCreatedStep && TakeBackCommittedStep(Context) && S.PickedEntity2 != nullptr) {
        Hold(Context, S.PickedEntity2, true);
        S.StartPoint = TangentMouseWorld(Context);
        S.CmdMode = kPickedMode;
        S.CmdStep = 0;
        ShowLevel(Context, 111);
        return true;
      }
      S.CmdStep = 0;
      S.PickedEntity2 = nullptr;
      ShowLevel(Context, 1);
      return true;
    default: return false;
  }
}

void TCmdTangent::SecondCircle(TCommandContext& Context) {
  TCommandState& S = Context.State;
  auto* First = dynamic_cast<TMvkArc*>(S.PickedEntity2);
  TMvkArc* Second = CircleUnderMouse(Context);
  if (First == nullptr) return;
  if (Second == nullptr) {
    ReportNothingRead();
    return;
  }
  S.CurrentPoint = TangentMouseWorld(Context);
  // CircleTangentPoints takes the clicked positions and returns the touching points in the same
  // variables. Working on copies leaves StartPoint as clicked, so after a refusal another second
  // circle can be tried with the same first click.
  TFPoint P1 = S.StartPoint;
  TFPoint P2 = S.CurrentPoint;
  // The same circle twice, concentric, nested or (for the crossing tangent)
  // overlapping circles have no such tangent: the first circle stays held.
  if (!CircleTangentPoints(*First, Second, P1, P2)) {
    RefuseUndefined();
    return;
  }
  // On failure the level and the held first circle stay as they are, ready for another second
  // circle.
  if (!MakeLine(Context, P1, P2)) return;
  // Only the highlight is released. PickedEntity2 keeps the circle, which case -11 needs to reopen
  // level 111 after taking the line back.
  Hold(Context, First, false);
  S.CmdMode = 0;
  ShowLevel(Context, 11);
}

// ---- the tangent at a point of a circle ----

bool TCmdTangent::CirclePointStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 121: {
      TMvkArc* Circle = CircleUnderMouse(Context);
      if (Circle == nullptr) {
        ReportNothingRead();
        return true;
      }
      // Picking a new circle ends the chance to take back the previous line: a later Esc at level
      // 12 finds step 0 and leaves.
      S.CmdStep = 0;
      Hold(Context, S.PickedEntity2, false);
      S.PickedEntity2 = Circle;
      Hold(Context, Circle, true);
      S.CmdMode = kPickedMode;
      ShowLevel(Context, 121);
      return true;
    }
    case 1211: TouchAtClick(Context); return true;
    // The index is passed along because its last digit tells TangentStart whether the point is
    // free (1) or read from the drawing (2).
    case 12111: case 12112: TangentStart(Context, Index, 12111); return true;
    case 121111: case 121112: TangentEnd(Context, Index, 12); return true;
    case -12111: EndBandEsc(Context, 1211); return true;
    case -1211:
      // TouchAtClick released the highlight when it accepted the point, so stepping back has to
      // restore it together with the mode.
      Hold(Context, S.PickedEntity2, true);
      S.CmdMode = kPickedMode;
      ShowLevel(Context, 121);
      return true;
    case -121:
      Hold(Context, S.PickedEntity2, false);
      S.PickedEntity2 = nullptr;
      S.CmdMode = 0;
      ShowLevel(Context, 12);
      return true;
    case -12: TakeBackTangent(Context, 12111, 1); return true;
    default: return false;
  }
}

void TCmdTangent::TouchAtClick(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkArc* Circle = CircleUnderMouse(Context);
  if (Circle == nullptr || S.PickedEntity2 == nullptr) return;
  // The click has to hit the circle chosen at level 121. Another circle lying under the mouse
  // gives a message and leaves the level unchanged.
  if (Circle != S.PickedEntity2) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("指示中の円弧上をクリックしてください。"));
    return;
  }
  const TFPoint Centre = Circle->GetPos();
  const TFPoint Click = TangentMouseWorld(Context);
  const Extended R = Circle->GetRadius();
  // A click on the centre names no point of the circle.
  if (Click == Centre || !(R > 0)) {
    RefuseUndefined();
    return;
  }
  Hold(Context, Circle, false);
  // The click is moved radially onto the circle, and the tangent is perpendicular to that radius.
  // With centre (0, 0), radius 5 and a click at (0, 4.8), Direction is 90 degrees, the touching
  // point is (0, 5) and the stored angle is 180 degrees.
  const Extended Direction = FPointAngle(Centre, Click, 2);
  S.SecondEndPoint = TFPoint{static_cast<float>(Centre.X + R * std::cos(Direction)),
                             static_cast<float>(Centre.Y + R * std::sin(Direction))};
  // The line band reads these flags together with the angle, so both must be in place before
  // TangentStart switches to the band mode.
  S.InputOptionFlags |= kAlongTangent;
  SpecifiedDegrees() = Direction / RadiansPerDegree + 90;
  S.CmdMode = 0;
  ShowLevel(Context, 1211);
}

// Shared by levels 1211 and 1411. It needs SecondEndPoint and SpecifiedAngle to be set, and Level
// is the end-point level to show next.
void TCmdTangent::TangentStart(TCommandContext& Context, int32_t Index, int32_t Level) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadPickedEntity(Context, Index % 10 == 2, false, P)) return;
  // The given point is dropped onto the tangent, so the line begins on it even when the click was
  // beside it. Start and current point are equal, which gives the band no length at first.
  S.StartPoint = S.CurrentPoint = OnTangent(S, P);
  S.CmdStep = 4;
  S.CmdMode = kEndBandMode;
  S.RubberMode = 1;
  ShowLevel(Context, Level);
  // The angle is displayed for the given-direction route only. On the circle-point route it was
  // derived from the click.
  if (Level == 14111 && (S.InputOptionFlags & 0x02)) {
    Context.Host->SetCounterMessage(1, QStringLiteral("角度 =") +
                                           QString::asprintf("%7.4f", static_cast<double>(SpecifiedDegrees())));
  }
}

// Level is the first level of the kind, 12 or 14, where the command waits once the line is made.
void TCmdTangent::TangentEnd(TCommandContext& Context, int32_t Index, int32_t Level) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TFPoint P;
  if (!ReadPickedEntity(Context, Index % 10 == 2, false, P)) return;
  // Both the click and its foot on the tangent must leave the start.
  if (P == S.StartPoint || LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute) == S.StartPoint) {
    Refuse(QStringLiteral("同一点です"));
    return;
  }
  // The band is removed before the real line is created in its place, and while CmdMode still
  // names the band mode.
  EraseCommandBand(Host.Canvas(), S, Host.InvScale());
  TMvkLine* Line = nullptr;
  LineRubberBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate, &Line);
  // The step is cleared before the commit, not after it, so that a step set by the commit survives
  // for the Esc case.
  S.CmdStep = 0;
  if (Line != nullptr && CommitCommandStep(Context, QStringLiteral("線引き"))) Host.UpdateCounters(1, lkLines);
  S.RubberMode = 1;
  S.CmdMode = 0;
  // Level 14 has an angle field that ShowLevel would leave out.
  if (Level == 14) {
    ShowAngleLevel(Context);
  } else {
    ShowLevel(Context, Level);
  }
}

void TCmdTangent::EndBandEsc(TCommandContext& Context, int32_t Level) {
  TCommandState& S = Context.State;
  // The state is handed to the erasing call, so this must come before CmdMode and RubberMode are
  // reset.
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  S.RubberMode = 1;
  S.CmdMode = 0;
  S.CmdStep = 0;
  ShowLevel(Context, Level);
}

// Level is the end-point level to reopen after a successful take-back, and Otherwise is the menu
// level for a plain Esc.
void TCmdTangent::TakeBackTangent(TCommandContext& Context, int32_t Level, int32_t Otherwise) {
  TCommandState& S = Context.State;
  if (S.CmdStep == kJustCreatedStep && TakeBackCommittedStep(Context)) {
    // The end point of the line taken back is asked again.
    S.KeyPreview = true;
    S.CmdStep = 4;
    S.CmdMode = kEndBandMode;
    S.RubberMode = 1;
    ShowLevel(Context, Level);
    Context.Host->NudgeCursor();
    return;
  }
  S.CmdStep = 0;
  S.KeyPreview = true;
  S.PickedEntity2 = nullptr;
  ShowLevel(Context, Otherwise);
}

// ---- the tangent from a point ----

bool TCmdTangent::FromPointStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 131: case 132: {
      TFPoint P;
      // A failed read still returns true: the index belongs to this handler, and level 13 simply
      // stays.
      if (!ReadPickedEntity(Context, Index == 132, false, P)) return true;
      S.CmdStep = 0;
      S.StartPoint = P;
      ShowLevel(Context, 131);
      return true;
    }
    case 1311: case 1312: TangentFromPoint(Context); return true;
    case -131: ShowLevel(Context, 13); return true;
    case -13:
      // StartPoint still holds the start of the line taken back, so level 131 can ask for another
      // circle without asking for the point again.
      if (S.CmdStep == kJustCreatedStep && TakeBackCommittedStep(Context)) {
        S.CmdStep = 0;
        ShowLevel(Context, 131);
        return true;
      }
      S.CmdStep = 0;
      ShowLevel(Context, 1);
      return true;
    default: return false;
  }
}

void TCmdTangent::TangentFromPoint(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkArc* Circle = CircleUnderMouse(Context);
  if (Circle == nullptr) {
    ReportNothingRead();
    return;
  }
  S.PickedEntity2 = Circle;
  S.CurrentPoint = TangentMouseWorld(Context);
  // Both arguments are copies. The line is later drawn from S.StartPoint rather than From, so it
  // begins exactly at the given point.
  TFPoint From = S.StartPoint;
  TFPoint Touch = S.CurrentPoint;
  // A start on or inside the circle has no tangent through it.
  if (!CircleTangentPoints(*Circle, nullptr, From, Touch)) {
    RefuseUndefined();
    return;
  }
  // For a start at (5, 0) and a circle of radius 3 about (0, 0), the possible touching points are
  // (1.8, 2.4) and (1.8, -2.4), each at a distance of 4 from the start.
  S.CurrentPoint = Touch;
  if (MakeLine(Context, S.StartPoint, Touch)) ShowLevel(Context, 13);
}

// ---- the tangent of a given direction ----

bool TCmdTangent::DirectionStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 140:
      // A value that is not finite is swallowed, leaving the stored angle and the level as they
      // were.
      if (!std::isfinite(static_cast<double>(Click.Value1))) return true;
      S.KeyPreview = true;
      SpecifiedDegrees() = linecmd::FoldDegrees(Click.Value1);
      ShowLevel(Context, 141);
      return true;
    // Accepts the angle already stored, without change.
    case 141:
      S.KeyPreview = true;
      ShowLevel(Context, 141);
      return true;
    // Hands over to the shared angle input. Its outcome comes back through ItemClick as 1000 with
    // a result or as -1000 when it was left.
    case 142:
      S.KeyPreview = true;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case 1000:
      S.KeyPreview = true;
      SpecifiedDegrees() = linecmd::FoldDegrees(AngleInputResult());
      S.StartPoint = S.AnglePoint;
      S.CmdMode = 0;
      ShowLevel(Context, 141);
      return true;
    case -1000: ShowAngleLevel(Context); return true;
    case 1411: case 1412: TouchInDirection(Context); return true;
    case 14111: case 14112: TangentStart(Context, Click.Index, 14111); return true;
    case 141111: case 141112: TangentEnd(Context, Click.Index, 14); return true;
    case -14111: EndBandEsc(Context, 1411); return true;
    case -1411: ShowLevel(Context, 141); return true;
    case -141: ShowAngleLevel(Context); return true;
    case -14: TakeBackTangent(Context, 14111, 1); return true;
    default: return false;
  }
}

void TCmdTangent::TouchInDirection(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkArc* Circle = CircleUnderMouse(Context);
  if (Circle == nullptr) {
    ReportNothingRead();
    return;
  }
  const Extended R = Circle->GetRadius();
  // Without a positive radius both candidate points would fall on the centre or be undefined.
  if (!(R > 0)) {
    RefuseUndefined();
    return;
  }
  S.PickedEntity2 = Circle;
  S.CurrentPoint = TangentMouseWorld(Context);
  const TFPoint Centre = Circle->GetPos();
  const Extended Direction = SpecifiedDegrees() * RadiansPerDegree;
  // A second point one unit from the centre turns the direction into a line through the centre,
  // against which the click's side is judged.
  const TFPoint Ahead{static_cast<float>(Centre.X + std::cos(Direction)),
                      static_cast<float>(Centre.Y + std::sin(Direction))};
  // Two tangents have the given direction, one on either side of the centre. For centre (0, 0),
  // radius 5 and angle 0, a positive side gives the touching point (0, 5). A negative or zero
  // result gives (0, -5).
  const Extended Side = LineSide(Centre, Ahead, S.CurrentPoint) > 0 ? HalfPi : -HalfPi;
  S.SecondEndPoint = TFPoint{static_cast<float>(Centre.X + R * std::cos(Direction + Side)),
                             static_cast<float>(Centre.Y + R * std::sin(Direction + Side))};
  S.InputOptionFlags |= kAlongTangent;
  ShowLevel(Context, 1411);
}
