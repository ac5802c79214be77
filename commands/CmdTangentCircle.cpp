// Category 20's circles: the circle of typed radius touching two elements
// (level 2) and the circle given by three elements (level 3).

#include <QString>
#include <cmath>
#include <memory>

#include "commands/CmdPointSupport.h"
#include "commands/CmdTangent.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkConstructions.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/ShapeBand.h"
#include "operations/TangentCircleBand.h"
#include "platform/UiServices.h"

namespace {

// Point elements of the three-element circle closer than this are one.
constexpr Extended kSameElementPoint = 0.001;
// CmdMode once the second element is a line, even if the first is a point. With just the first
// element held, kPickedMode is used instead.
constexpr int32_t kThreeBothHeldMode = 29;

const char* RadiusPromptOf(int32_t Level) {
  switch (Level) {
    case 2: return "◆接円 半径と２要素◆ 第１要素を指示　線・任意点(L)／読取点(R)　半径=";
    case 21: return "◆接円 半径と２要素◆ 第２要素を指示　線・任意点(L)／読取点(R)　半径=";
    default: return "◆接円 半径と２要素◆ 円作成位置 ﾏｳｽ指示　半径=";
  }
}

void RefuseSameData() { Refuse(QStringLiteral("同一データです！")); }

// Null comes back for a null argument as well as for an entity that is no line. ThreeElementCircle
// takes that null to mean that the element is given by its point.
const TMvkLine* TangentLineOf(const TMvkData* Data) { return dynamic_cast<const TMvkLine*>(Data); }

}  // namespace

// ---- the circle of given radius touching two elements ----

bool TCmdTangent::RadiusCircleStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 2:
      // Entering from the menu drops picks left over from another kind of construction, since a
      // non-null pick would be taken for an element of this one.
      S.PickedEntity2 = nullptr;
      S.PickedEntity = nullptr;
      FirstIsEntity = SecondIsEntity = false;
      S.CmdStep = 0;
      ShowRadiusLevel(Context, 2);
      return true;
    // Dividing by ten removes the digit for typed input: 20, 210 and 2110 become levels 2, 21 and
    // 211, so the radius can be changed at each stage.
    case 20: case 210: case 2110: TakeRadius(Context, Click.Index / 10, Click.Value1); return true;
    case 21: case 22: FirstFilletElement(Context, Click.Index == 22); return true;
    case 211: case 212: SecondFilletElement(Context, Click.Index == 212); return true;
    case 2111: case 2112: PlaceFillet(Context); return true;
    case -211: case -21: case -2: RadiusEsc(Context, -Click.Index); return true;
    default: return false;
  }
}

// The radius must be positive, so the panel is told to refuse negative values and zero. KeyPreview
// is off while the field is shown, and leaving for the top menu turns it on again.
void TCmdTangent::ShowRadiusLevel(TCommandContext& Context, int32_t Level) {
  Context.State.KeyPreview = false;
  Context.MenuP.NoNegative = true;
  Context.MenuP.AllowZero = false;
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(RadiusPromptOf(Level)),
                        {ShapeToolState().CircleRadius}, Level);
}

void TCmdTangent::TakeRadius(TCommandContext& Context, int32_t Level, Extended Value) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  // The check is repeated here whatever the panel allowed. A value that is not a number fails the
  // comparison and is refused too, and the earlier radius stays in force.
  if (!(Value > 0) || !std::isfinite(static_cast<double>(Value))) {
    mvk::Beep();
    return;
  }
  // At level 211 the band still shows circles of the old radius, so it is erased before the radius
  // changes.
  if (Level == 211) EraseCommandBand(Host.Canvas(), S, Host.InvScale());
  ShapeToolState().CircleRadius = Value;
  S.RubberMode = 1;
  if (Level != 211) {
    ShowRadiusLevel(Context, Level);
    return;
  }
  // The elements are still stored in the state, so the candidates are rebuilt for the new radius
  // without picking again. If it does not fit, ConstructFillet ends the construction and returns
  // to level 2.
  ConstructFillet(Context);
}

bool TCmdTangent::PickFilletEntity(TCommandContext& Context, TMvkData*& Picked) {
  // Picked is written in either case, so after a false result it is null. No sound or message is
  // given here, which leaves the reporting to the caller.
  Picked = PickFirst(Context, Context.State.MousePixel, {lkLines, lkArcs}).Data;
  return Picked != nullptr;
}

// The first element of a fillet or of a circle on three elements: a read
// point, or the entity Pick gives, held in the pick colour. False when
// nothing was taken.
bool TCmdTangent::TakeFirstElement(TCommandContext& Context, bool Read, const std::function<TMvkData*()>& Pick) {
  TCommandState& S = Context.State;
  if (Read) {
    TFPoint P;
    if (!ReadPickedEntity(Context, true, false, P)) return false;
    // The first point is kept in StartPoint for both constructions. A null PickedEntity2 together
    // with a false FirstIsEntity marks the element as a point.
    S.StartPoint = P;
    S.PickedEntity2 = nullptr;
    FirstIsEntity = false;
  } else {
    TMvkData* Picked = Pick();
    if (Picked == nullptr) return false;
    S.PickedEntity2 = Picked;
    FirstIsEntity = true;
    Hold(Context, Picked, true);
    S.CmdMode = kPickedMode;
  }
  // The second element of the last circle is no part of this one.
  S.PickedEntity = nullptr;
  SecondIsEntity = false;
  // Once a new first element is taken, Esc no longer takes back the previous circle.
  S.CmdStep = 0;
  return true;
}

void TCmdTangent::FirstFilletElement(TCommandContext& Context, bool Read) {
  // The pick itself is silent, so the beep for a miss is added here. TakeFirstElement gets null
  // then and leaves the state unchanged.
  const auto Pick = [&]() -> TMvkData* {
    TMvkData* Picked = nullptr;
    if (!PickFilletEntity(Context, Picked)) mvk::Beep();
    return Picked;
  };
  if (TakeFirstElement(Context, Read, Pick)) ShowRadiusLevel(Context, 21);
}

void TCmdTangent::SecondFilletElement(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  // The flag says entity but the pointer is null: ItemClick has dropped an entity that is gone, so
  // there is nothing to build on.
  if (FirstIsEntity && S.PickedEntity2 == nullptr) return;
  if (Read) {
    TFPoint P;
    if (!ReadPickedEntity(Context, true, false, P)) {
      Hold(Context, S.PickedEntity2, false);
      return;
    }
    // This construction keeps its second point in SecondPoint, whereas the three-element circle
    // uses CurrentPoint.
    S.SecondPoint = P;
    S.PickedEntity = nullptr;
    SecondIsEntity = false;
  } else {
    TMvkData* Picked = nullptr;
    if (!PickFilletEntity(Context, Picked)) {
      Hold(Context, S.PickedEntity2, false);
      return;
    }
    // A first element given as a point leaves PickedEntity2 null, which cannot equal a successful
    // pick.
    if (Picked == S.PickedEntity2) {
      RefuseSameData();
      return;
    }
    S.PickedEntity = Picked;
    SecondIsEntity = true;
  }
  // The entity decides when there is one. With a null entity the element is the point beside it.
  const TTangentElement First = TangentElementOf(S.PickedEntity2, S.StartPoint);
  const TTangentElement Second = TangentElementOf(S.PickedEntity, S.SecondPoint);
  // The reference point is worked out once, from the two elements, and stays in the state when
  // TakeRadius runs ConstructFillet again with another radius.
  S.SecondEndPoint = FilletReferencePoint(First, Second);
  ConstructFillet(Context);
}

// Needs both elements and the reference point in the state. It runs after the second pick and
// again after a radius typed at level 211. Success leads to placing by mouse, and failure clears
// the construction.
void TCmdTangent::ConstructFillet(TCommandContext& Context) {
  TCommandState& S = Context.State;
  Extended MinRadius = 0;
  const TFilletResult Result = FilletCenters(S, Context.Host->InvScale(), MinRadius);
  if (Result != TFilletResult::Found) {
    mvk::Beep();
    Hold(Context, S.PickedEntity2, false);
    // MinRadius is shown for this result alone, as the bound that the radius has to exceed. Other
    // failures have no radius to suggest.
    if (Result == TFilletResult::TooSmall) {
      mvk::ShowMessage(QStringLiteral("この要素と指示半径では接円を計算できません。\r半径 ＞ ") +
                       QString::asprintf("%7.3f", static_cast<double>(MinRadius)));
    } else {
      mvk::SetStatusText(1, QStringLiteral("計算不能"));
    }
    FilletFailed(Context);
    return;
  }
  // Only the highlight goes. Both pointers stay, so that Esc at level 211 can return to the first
  // element and a new radius can reuse the pair.
  Hold(Context, S.PickedEntity2, false);
  S.CmdMode = kTangentCircleMode;
  S.RubberMode = 1;
  ShowRadiusLevel(Context, 211);
  Context.Host->NudgeCursor();
}

// Drops both elements and starts over at level 2. The typed radius is kept, so after a bound was
// shown the user corrects it there and picks again.
void TCmdTangent::FilletFailed(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.PickedEntity2 = nullptr;
  S.PickedEntity = nullptr;
  FirstIsEntity = SecondIsEntity = false;
  S.CmdMode = 0;
  S.RubberMode = 1;
  ShowRadiusLevel(Context, 2);
}

void TCmdTangent::PlaceFillet(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  // The position is converted once and used for both the check and the creation, so the circle
  // made is the candidate that was checked.
  const TFPoint P = Host.Canvas().ScreenToWorld(S.MousePixel);
  // A slot that holds no constructed centre makes nothing.
  if (!TangentCircleRubberBand(Host.Canvas(), P, lbCompute)) {
    Refuse(QStringLiteral("計算不能"));
    return;
  }
  // The band goes before the circle is created, and while CmdMode still names the band mode.
  EraseCommandBand(Host.Canvas(), S, Host.InvScale());
  TMvkArc* Made = nullptr;
  TangentCircleRubberBand(Host.Canvas(), P, lbCreate, &Made);
  // Cleared ahead of the commit so that a step set by the commit is still there when Esc is
  // pressed at level 2.
  S.CmdStep = 0;
  if (Made != nullptr && CommitCommandStep(Context, QStringLiteral("接円"))) Host.UpdateCounters(1, lkArcs);
  S.CmdMode = 0;
  S.RubberMode = 1;
  ShowRadiusLevel(Context, 2);
}

// Level is the level being left. From 211 only the second element is given up, from 21 the first
// as well, and from 2 either the last circle is taken back or the category's top menu appears.
void TCmdTangent::RadiusEsc(TCommandContext& Context, int32_t Level) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  switch (Level) {
    case 211:
      EraseCommandBand(Host.Canvas(), S, Host.InvScale());
      S.PickedEntity = nullptr;
      SecondIsEntity = false;
      // ConstructFillet had released this highlight. If the first element is a point, the call
      // does nothing and the mode below becomes 0.
      Hold(Context, S.PickedEntity2, true);
      S.CmdMode = S.PickedEntity2 != nullptr ? kPickedMode : 0;
      ShowRadiusLevel(Context, 21);
      return;
    case 21:
      Hold(Context, S.PickedEntity2, false);
      S.PickedEntity2 = nullptr;
      FirstIsEntity = false;
      S.CmdMode = 0;
      ShowRadiusLevel(Context, 2);
      return;
    default:
      // Ready is tested after the take-back. If the stored candidates are no longer usable, the
      // circle stays removed and the menu goes to the top.
      if (S.CmdStep == kJustCreatedStep && TakeBackCommittedStep(Context) && TangentCircleState().Ready) {
        // The circle taken back can be placed again with the same elements.
        S.CmdStep = 0;
        S.CmdMode = kTangentCircleMode;
        S.RubberMode = 1;
        ShowRadiusLevel(Context, 211);
        Host.NudgeCursor();
        return;
      }
      S.CmdStep = 0;
      S.KeyPreview = true;
      S.CmdMode = 0;
      ShowTopMenu(Context, Category, false);
      return;
  }
}

// ---- the circle by three elements ----

bool TCmdTangent::ThreeElementStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case 3:
      S.PickedEntity2 = nullptr;
      S.PickedEntity = nullptr;
      FirstIsEntity = SecondIsEntity = false;
      // Choosing the kind from the menu brings back the full prompt. Later returns to level 3
      // after an attempt keep the shorter one.
      ThreeTried = false;
      S.CmdStep = 0;
      ShowLevel(Context, 3);
      return true;
    case 31: case 32: ThreeFirst(Context, Index == 32); return true;
    case 311: case 312: ThreeSecond(Context, Index == 312); return true;
    case 3111: case 3112: ThreeThird(Context, Index == 3112); return true;
    case -311: case -31: case -3: ThreeEsc(Context, -Index); return true;
    default: return false;
  }
}

void TCmdTangent::ThreeFirst(TCommandContext& Context, bool Read) {
  // Only lines can be picked as elements here, unlike the radius construction, which also takes
  // arcs.
  if (TakeFirstElement(Context, Read, [&] { return PickReported(Context, lkLines).Data; })) ShowLevel(Context, 31);
}

void TCmdTangent::ThreeSecond(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  if (FirstIsEntity && S.PickedEntity2 == nullptr) return;
  if (Read) {
    TFPoint P;
    if (!ReadPickedEntity(Context, true, false, P)) return;
    // The distance is checked only if the first element is a point. Otherwise StartPoint belongs
    // to something else and says nothing about this construction.
    if (!FirstIsEntity && FPointDistance(P, S.StartPoint) < kSameElementPoint) {
      Refuse(QStringLiteral("同一点です！"));
      return;
    }
    S.CurrentPoint = P;
    S.PickedEntity = nullptr;
    SecondIsEntity = false;
  } else {
    const TPicked Line = PickReported(Context, lkLines);
    if (!Line) return;
    if (Line.Data == S.PickedEntity2) {
      RefuseSameData();
      return;
    }
    S.PickedEntity = Line.Data;
    SecondIsEntity = true;
    Hold(Context, Line.Data, true);
    // This mode replaces kPickedMode. A second element read as a point leaves the mode as the
    // first element set it.
    S.CmdMode = kThreeBothHeldMode;
  }
  ShowLevel(Context, 311);
}

// A stored point counts only while its element is not an entity, because StartPoint and
// CurrentPoint may hold older positions otherwise. With a first point at (10, 10), a P of
// (10.0006, 10.0006) is about 0.00085 away and is refused.
bool TCmdTangent::NearGivenPoint(TCommandContext& Context, TFPoint P, bool WithSecond) {
  const TCommandState& S = Context.State;
  const bool NearFirst = !FirstIsEntity && FPointDistance(P, S.StartPoint) < kSameElementPoint;
  const bool NearSecond = WithSecond && !SecondIsEntity && FPointDistance(P, S.CurrentPoint) < kSameElementPoint;
  if (!NearFirst && !NearSecond) return false;
  Refuse(QStringLiteral("同一点です！"));
  return true;
}

void TCmdTangent::ThreeThird(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  // An element marked as entity whose pointer was cleared no longer exists. Going on would
  // silently use an old point in its place.
  if ((FirstIsEntity && S.PickedEntity2 == nullptr) || (SecondIsEntity && S.PickedEntity == nullptr)) return;
  if (Read) {
    TFPoint P;
    // The read comes first, so P is compared only when it was really filled.
    if (!ReadPickedEntity(Context, true, false, P) || NearGivenPoint(Context, P, true)) return;
    MakeThreeElementCircle(Context, nullptr, P);
    return;
  }
  const TPicked Line = PickReported(Context, lkLines);
  if (!Line) return;
  if (Line.Data == S.PickedEntity2 || Line.Data == S.PickedEntity) {
    RefuseSameData();
    return;
  }
  // The empty point is a filler: with a line as third element the point is not looked at.
  MakeThreeElementCircle(Context, Line.Data, TFPoint{});
}

namespace {

// The circle of three elements: each a line or (null) its point.
std::unique_ptr<TMvkArc> ThreeElementCircle(const TMvkLine* L1, TFPoint P1, const TMvkLine* L2, TFPoint P2,
                                            const TMvkLine* L3, TFPoint P3, const TMvkCanvasModel& C) {
  // The new circle takes the group, layer, colour and line type that are current in the canvas,
  // not those of its elements.
  const uint8_t G = C.CurGroup, Y = C.CurLayer, K = C.CurColor, T = C.CurLineType;
  std::vector<TFPoint> Points;
  std::vector<const TMvkLine*> Lines;
  // Sorting by kind reduces the order of picking to four cases. Line, point, line gives Points
  // {P2} and Lines {L1, L3}, which is case 2.
  for (const auto& [Line, P] : {std::pair{L1, P1}, std::pair{L2, P2}, std::pair{L3, P3}}) {
    if (Line != nullptr) {
      Lines.push_back(Line);
    } else {
      Points.push_back(P);
    }
  }
  // Points and lines add up to three, so the number of lines also fixes how many points there are,
  // and the indices below stay in range.
  switch (Lines.size()) {
    case 0: return CircleThrough3Points(Points[0], Points[1], Points[2], G, Y, K, T);
    case 1: return CircleThrough2PointsTangent(Points[0], Points[1], *Lines[0], G, Y, K, T);
    case 2: return CircleThroughPointTangent2(Points[0], *Lines[0], *Lines[1], G, Y, K, T);
    default: return CircleTangentTo3Lines(*Lines[0], *Lines[1], *Lines[2], G, Y, K, T);
  }
}

}  // namespace

void TCmdTangent::MakeThreeElementCircle(TCommandContext& Context, const TMvkData* Third, TFPoint P) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  TMvkCanvasModel& Canvas = Host.Canvas();
  // TangentLineOf passes null for an element given as a point, and the position beside it is then
  // used.
  std::unique_ptr<TMvkArc> Circle = ThreeElementCircle(TangentLineOf(S.PickedEntity2), S.StartPoint, TangentLineOf(S.PickedEntity),
                                                       S.CurrentPoint, TangentLineOf(Third), P, Canvas);
  // The highlights are released whatever the outcome, but the pointers stay, since ThreeEsc needs
  // them to reopen level 311.
  Hold(Context, S.PickedEntity2, false);
  Hold(Context, S.PickedEntity, false);
  S.CmdMode = 0;
  // Set before the result is tested, so a refused construction also leads to the shorter prompt.
  ThreeTried = true;
  if (Circle == nullptr) {
    // Collinear points, parallel lines, a point outside every circle the
    // lines allow: nothing is made.
    Refuse(QStringLiteral("計算不能"));
    ShowLevel(Context, 3);
    return;
  }
  // The plain pointer, group and layer are taken before the move, which leaves Circle empty. From
  // then on the list owns the arc, and Made merely refers to it.
  TMvkArc* Made = Circle.get();
  const uint8_t Group = Made->LayerGroup;
  const uint8_t Layer = Made->Layer;
  Canvas.DocLists[lkArcs]->InsertInLayer(Group, Layer, std::move(Circle));
  // The addition is logged before the commit so that it belongs to the undo step being closed.
  Canvas.LogChange(Made, ckAdded, lkArcs);
  S.CmdStep = 0;
  if (CommitCommandStep(Context, QStringLiteral("接円"))) Host.UpdateCounters(1, lkArcs);
  Canvas.DrawData(*Made, 0);
  Canvas.ScreenChanged();
  ShowLevel(Context, 3);
}

// Level is the level being left. Each step back gives up one element, and at level 3 a circle just
// made is taken back before the command is left.
void TCmdTangent::ThreeEsc(TCommandContext& Context, int32_t Level) {
  TCommandState& S = Context.State;
  switch (Level) {
    case 311:
      Hold(Context, S.PickedEntity, false);
      S.PickedEntity = nullptr;
      SecondIsEntity = false;
      // Falls back to the state after the first element: one held line, or no held entity if that
      // element was a point.
      S.CmdMode = S.PickedEntity2 != nullptr ? kPickedMode : 0;
      ShowLevel(Context, 31);
      return;
    case 31:
      LetGoBoth(Context);
      S.CmdMode = 0;
      ShowLevel(Context, 3);
      return;
    default:
      if (S.CmdStep == kJustCreatedStep && TakeBackCommittedStep(Context)) {
        // The third element can be given again.
        Hold(Context, S.PickedEntity2, true);
        Hold(Context, S.PickedEntity, true);
        // Repeats the modes set while picking: a second line gives kThreeBothHeldMode, a line
        // followed by a point gives kPickedMode, and two points give 0.
        S.CmdMode = S.PickedEntity != nullptr ? kThreeBothHeldMode : (S.PickedEntity2 != nullptr ? kPickedMode : 0);
        S.CmdStep = 0;
        ShowLevel(Context, 311);
        return;
      }
      LetGoBoth(Context);
      S.CmdStep = 0;
      S.CmdMode = 0;
      ShowTopMenu(Context, Category, false);
      return;
  }
}

// The highlights must go before the pointers are cleared, as Hold ignores null. The flags are
// reset with them, because a true flag beside a null pointer means a lost entity and would block
// the next steps.
void TCmdTangent::LetGoBoth(TCommandContext& Context) {
  TCommandState& S = Context.State;
  Hold(Context, S.PickedEntity2, false);
  Hold(Context, S.PickedEntity, false);
  S.PickedEntity2 = nullptr;
  S.PickedEntity = nullptr;
  FirstIsEntity = SecondIsEntity = false;
}
