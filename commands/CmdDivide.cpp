/*
 * Divides the span between two points or an arc into dots, and the space between two lines into
 * further lines. Everything enters through ItemClick, where an index is the menu level with one
 * digit added and a negative index is Esc from that level. The steps of each branch collect points
 * or picks in the members shared here, then a typed number runs the division, commits it and
 * returns to the branch's first level. Held entities must go through LetGo, which also clears the
 * pointers kept in the command state.
 */
#include "commands/CmdDivide.h"

#include <QString>
#include <vector>

#include "commands/CmdPointSupport.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/Divide.h"
#include "platform/UiServices.h"

namespace {

// CmdMode while both lines are held and the count is awaited; with just the first line held it is
// kPickedMode.
constexpr int32_t kDivideLinesHeldMode = 29;
// CmdMode from the pick of the arc until the division is done or Esc at level 21 lets the arc go.
constexpr int32_t kDivideArcHeldMode = 30;

// The value levels 111, 2111 and 311 have no prompt here, because theirs depends on the form;
// ShowValueLevel chooses it.
const char* DividePromptOf(int32_t Level) {
  switch (Level) {
    case 1: return "◆２点分割　第１対象点指示◆ 任意(L) / 読取(R)";
    case 11: return "◆２点分割　第２対象点指示◆ 任意(L) / 読取(R)";
    case 2: return "◆円分割　対象円指示◆";
    case 21: return "◆円分割　始点指示◆　左回り　任意(L) / 読取(R)";
    case 211: return "◆円分割　終点指示◆　左回り　任意(L) / 読取(R)";
    case 3: return "◆２線間の等分割線　第１対象直線指示◆";
    case 31: return "◆２線間の等分割線　第２対象直線指示◆";
    default: return "";
  }
}

const char* const kDivideCountPrompt = "◆分割条件指定◆　分割数＝";
const char* const kDivideDistancePrompt = "◆分割条件指定◆　分割距離＝";
const char* const kToDistanceItem = "間隔指定に切替";
const char* const kToCountItem = "分割数指定に切替";

}  // namespace

// Drops the pointers without touching the entities or the canvas, unlike LetGo. The count, the
// spacing and the form stay as last used.
void TCmdDivide::CategoryChosen(TCommandContext&, bool) {
  Arc = nullptr;
  Line1 = nullptr;
  Line2 = nullptr;
}

std::vector<TCommandMenu> TCmdDivide::Menus() const {
  std::vector<TCommandMenu> All;
  for (const int32_t Level : {1, 11, 2, 21, 211, 3, 31}) {
    All.push_back({Level, {"", ""}, true, DividePromptOf(Level), NoInputValues});
  }
  // The value levels are listed in their count form, even when ShowValueLevel would now open them
  // in the distance form.
  const std::vector<Extended> Count{static_cast<Extended>(DivideCount)};
  All.push_back({111, {kToDistanceItem}, true, kDivideCountPrompt, Count});
  All.push_back({2111, {kToDistanceItem}, true, kDivideCountPrompt, Count});
  All.push_back({311, {}, true, kDivideCountPrompt, Count});
  return All;
}

// For the levels that take a point or a pick. The two unnamed items come back as Level * 10 + 1
// and Level * 10 + 2.
void TCmdDivide::ShowLevel(TCommandContext& Context, int32_t Level) {
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(DividePromptOf(Level)), NoInputValues,
                        Level);
}

void TCmdDivide::ShowValueLevel(TCommandContext& Context, int32_t Level) {
  // The line division asks for a count only.
  const bool ByDistance = Level != 311 && DivideByDistance;
  std::vector<QString> Items;
  // The item names the form not in use, since a click on it switches to that one.
  if (Level != 311) Items.push_back(QString::fromUtf8(ByDistance ? kToCountItem : kToDistanceItem));
  const Extended Value = ByDistance ? DivideDistance : static_cast<Extended>(DivideCount);
  Context.MenuP.NoNegative = true;
  Context.MenuP.AllowZero = false;
  // Keys now go to the number field, so each way out of a value level has to set KeyPreview to
  // true again, as EscStep and the three divisions do.
  Context.State.KeyPreview = false;
  Context.MenuP.SetMenu(Items, true, QString::fromUtf8(ByDistance ? kDivideDistancePrompt : kDivideCountPrompt),
                        {Value}, Level);
  OfferCalculator(Context, 1);
}

// Example: at level 11 a left click arrives as 111 and stores To, a number typed at level 111
// arrives as 1110, and Esc there as -111.
void TCmdDivide::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  // An entity picked by an earlier click may have left the drawing since, so the pointers are
  // checked before any step uses them, and the steps test them for null.
  ForgetIfGone(Context, Arc);
  ForgetIfGone(Context, Line1);
  ForgetIfGone(Context, Line2);
  const int32_t I = Click.Index;
  if (I >= 1 && I <= 3) {
    // Division points take the point colour the pen panel now offers.
    Context.Host->ShowPointPen(I != 3);
    ShowLevel(Context, I);
    return;
  }
  if (I == 1110) {
    DividePoints(Context, Click);
  } else if (I == 21110) {
    DivideCircle(Context, Click);
  } else if (I == 3110) {
    DivideLines(Context, Click);
  } else if (!PointStep(Context, I) && !ArcStep(Context, I) && !LineStep(Context, I)) {
    EscStep(Context, I);
  }
}

// The last digit tells the button: 111 takes the free point, 112 reads one from the drawing.
bool TCmdDivide::ReadPoint(TCommandContext& Context, int32_t Index, TFPoint& P) {
  return GetInputPoint(Context, Index % 10 == 2, false, P);
}

// Returns true for an index of this branch even when no point was given; the level then stays, and
// the user can try again.
bool TCmdDivide::PointStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 11: case 12:
      if (ReadPoint(Context, Index, From)) {
        Context.State.StartPoint = From;
        ShowLevel(Context, 11);
      }
      return true;
    case 111: case 112:
      if (ReadPoint(Context, Index, To)) {
        Context.State.CurrentPoint = To;
        ShowValueLevel(Context, 111);
      }
      return true;
    // Switching the form shows the same level again with the other prompt and value; From and To
    // are kept.
    case 1111:
      DivideByDistance = !DivideByDistance;
      ShowValueLevel(Context, 111);
      return true;
    default: return false;
  }
}

bool TCmdDivide::ArcStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 21: case 22: PickArc(Context); return true;
    case 211: case 212:
      // Without a held arc the click is used up but does nothing.
      if (Arc != nullptr && ReadPoint(Context, Index, From)) {
        Context.State.StartPoint = From;
        ShowLevel(Context, 211);
      }
      return true;
    case 2111: case 2112:
      if (Arc != nullptr && ReadPoint(Context, Index, To)) {
        Context.State.CurrentPoint = To;
        ShowValueLevel(Context, 2111);
      }
      return true;
    case 21111:
      DivideByDistance = !DivideByDistance;
      ShowValueLevel(Context, 2111);
      return true;
    default: return false;
  }
}

bool TCmdDivide::LineStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 31: case 32: PickLine(Context, false); return true;
    case 311: case 312: PickLine(Context, true); return true;
    default: return false;
  }
}

// Goes back one level and lets go just what the level returned to will ask for again. From -211
// the arc stays held, because level 21 asks only for the start.
bool TCmdDivide::EscStep(TCommandContext& Context, int32_t Index) {
  TCommandState& S = Context.State;
  switch (Index) {
    case -1: case -2: case -3: FirstLevelEsc(Context, -Index); return true;
    case -11: ShowLevel(Context, 1); return true;
    case -21:
      LetGo(Context, Arc);
      S.CmdMode = 0;
      ShowLevel(Context, 2);
      return true;
    case -211: ShowLevel(Context, 21); return true;
    case -31:
      LetGo(Context, Line1);
      S.CmdMode = 0;
      ShowLevel(Context, 3);
      return true;
    case -111: case -2111: case -311:
      // The number field is left: the keys go to the window again.
      S.KeyPreview = true;
      if (Index == -311) {
        LetGo(Context, Line2);
        S.CmdMode = kPickedMode;
      }
      // The minus applies before the division, so -2111 gives 2111 / 10 = 211, the level before.
      ShowLevel(Context, -Index / 10);
      return true;
    default: return false;
  }
}

// Stores the number as the next default before the geometry is tried, so a spacing is remembered
// even if the division is then refused.
TDivideOutcome TCmdDivide::TakeValue(const TItemClick& Click, bool ByDistance) {
  if (ByDistance) {
    // Written as a negation so that a value that is not a number is refused too.
    if (!(Click.Value1 > 0)) return TDivideOutcome::CannotDivide;
    DivideDistance = Click.Value1;
    return TDivideOutcome::Divided;
  }
  // Tested before the conversion to a count. A fraction just above the limit, such as the limit
  // plus 0.5, passes here and is left to DivideCountOf.
  if (Click.Value1 >= kMaxDivideParts + 1) return TDivideOutcome::TooManyParts;
  const int Count = DivideCountOf(Click.Value1);
  if (Count == 0) return TDivideOutcome::CannotDivide;
  DivideCount = Count;
  return TDivideOutcome::Divided;
}

// Callers return at once on true, before changing any state, so the number field stays open with
// the same points or picks.
bool TCmdDivide::Refused(TDivideOutcome Outcome, bool ByDistance) {
  switch (Outcome) {
    case TDivideOutcome::Divided: return false;
    case TDivideOutcome::TooManyParts:
      Refuse(ByDistance ? QStringLiteral("分割距離が短すぎます（分割点は%1個までです）").arg(kMaxDivideParts)
                        : QStringLiteral("分割数は%1までです").arg(kMaxDivideParts));
      return true;
    case TDivideOutcome::CannotDivide: break;
  }
  // A count below one or a spacing of nothing on the paper divides nothing.
  Refuse(ByDistance ? QStringLiteral("許容範囲外の数値です") : QStringLiteral("分割数は1から%1までです").arg(kMaxDivideParts));
  return true;
}

void TCmdDivide::SayIfNoPoint(const std::vector<TFPoint>& Points) {
  // A spacing longer than the span, or a single part: the division is done
  // and places no point, which the user is told.
  if (Points.empty()) Refuse(QStringLiteral("分割点がありません"));
}

void TCmdDivide::DividePoints(TCommandContext& Context, const TItemClick& Click) {
  std::vector<TFPoint> Points;
  // The rule takes the number as typed, with the scale that relates a spacing in real millimetres
  // to the paper.
  const TDivideRule Rule{DivideByDistance, Click.Value1, Context.Host->InvScale()};
  TDivideOutcome Outcome = TakeValue(Click, DivideByDistance);
  if (Outcome == TDivideOutcome::Divided) Outcome = DivideSegment(From, To, Rule, Points);
  if (Refused(Outcome, DivideByDistance)) return;
  SayIfNoPoint(Points);
  Context.State.KeyPreview = true;
  CommitDots(Context, QStringLiteral("分割点書込"), MakeDots(Context, Points));
  ShowLevel(Context, 1);
}

void TCmdDivide::DivideCircle(TCommandContext& Context, const TItemClick& Click) {
  auto* Circle = dynamic_cast<TMvkArc*>(Arc);
  std::vector<TFPoint> Points;
  const TDivideRule Rule{DivideByDistance, Click.Value1, Context.Host->InvScale()};
  TDivideOutcome Outcome = Circle ? TakeValue(Click, DivideByDistance) : TDivideOutcome::CannotDivide;
  // The points must be worked out before LetGo below, which sets Arc to null.
  if (Outcome == TDivideOutcome::Divided) Outcome = DivideArc(*Circle, From, To, Rule, Points);
  if (Refused(Outcome, DivideByDistance)) return;
  SayIfNoPoint(Points);
  LetGo(Context, Arc);
  Context.State.KeyPreview = true;
  CommitDots(Context, QStringLiteral("円分割点書込"), MakeDots(Context, Points));
  Context.State.CmdMode = 0;
  ShowLevel(Context, 2);
}

void TCmdDivide::DivideLines(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  // A missing line counts as CannotDivide, so past this test both pointers can be dereferenced.
  // The form is fixed to a count, whatever DivideByDistance says.
  if (Refused(Line1 && Line2 ? TakeValue(Click, false) : TDivideOutcome::CannotDivide, false)) return;
  const auto Lines = LinesBetween(Line1->GetPos(), EndPosOf(*Line1), Line2->GetPos(), EndPosOf(*Line2),
                                  DivideCount);
  LetGo(Context, Line1);
  LetGo(Context, Line2);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  // The lines are added before the step is committed, so that one Esc at level 3 can take them all
  // back together.
  for (const auto& [P1, P2] : Lines) Canvas.LineTool(P1, P2, 0, dmCommit);
  Canvas.ScreenChanged();
  S.KeyPreview = true;
  S.CmdStep = 0;
  if (CommitCommandStep(Context, QStringLiteral("分割線書込"))) {
    Context.Host->UpdateCounters(static_cast<int>(Lines.size()), lkLines);
  }
  S.CmdMode = 0;
  ShowLevel(Context, 3);
}

// A pick that is no arc leaves the one already held as it is.
void TCmdDivide::PickArc(TCommandContext& Context) {
  const TPicked P = PickReported(Context, lkArcs);
  if (!P || dynamic_cast<TMvkArc*>(P.Data) == nullptr) return;
  LetGo(Context, Arc);
  Arc = P.Data;
  Context.State.PickedArc = Arc;
  ShowHeld(Context, *Arc, true);
  Context.State.CmdMode = kDivideArcHeldMode;
  ShowLevel(Context, 21);
}

void TCmdDivide::PickLine(TCommandContext& Context, bool SecondLine) {
  TCommandState& S = Context.State;
  if (SecondLine && Line1 == nullptr) return;
  const TPicked P = PickReported(Context, lkLines);
  if (!P) return;
  if (!SecondLine) {
    LetGo(Context, Line1);
    Line1 = P.Data;
    S.PickedEntity2 = Line1;
    ShowHeld(Context, *Line1, true);
    S.CmdMode = kPickedMode;
    ShowLevel(Context, 31);
    return;
  }
  // Line1 stays held and level 31 stays open, so another second line can be picked.
  if (P.Data == Line1) {
    Refuse(QStringLiteral("同一線です"));
    return;
  }
  Line2 = P.Data;
  S.PickedEntity = Line2;
  ShowHeld(Context, *Line2, true);
  S.CmdMode = kDivideLinesHeldMode;
  // The next point division starts in the distance form.
  DivideByDistance = true;
  ShowValueLevel(Context, 311);
}

void TCmdDivide::FirstLevelEsc(TCommandContext& Context, int32_t Level) {
  TCommandState& S = Context.State;
  // The first Esc after a division takes it back and stays at this level; CmdStep is then 0, so
  // the next Esc leaves for the top menu.
  if (S.CmdStep == kJustCreatedStep) {
    TakeBackCommittedStep(Context);
    S.CmdStep = 0;
    ShowLevel(Context, Level);
    return;
  }
  S.CmdMode = 0;
  Context.Host->ShowPointPen(false);
  ShowTopMenu(Context, Category, false);
}

// Data is a reference to the member itself, which ends up null; calling this with nothing held
// does nothing, not even a repaint.
void TCmdDivide::LetGo(TCommandContext& Context, TMvkData*& Data) {
  if (Data == nullptr) return;
  Data->State = stNormal;
  // Shown as a repaint shows it: an arc drawn again on its own over its
  // highlight leaves highlight pixels that the plain arc does not cover.
  Context.Host->Canvas().Invalidate();
  TCommandState& S = Context.State;
  // The state's pointers are compared with Data, so Data can be cleared only after them.
  if (S.PickedArc == Data) S.PickedArc = nullptr;
  if (S.PickedEntity == Data) S.PickedEntity = nullptr;
  if (S.PickedEntity2 == Data) S.PickedEntity2 = nullptr;
  Data = nullptr;
}
