/*
 * Turns menu clicks into new points. ItemClick offers a click to TopStep, DistanceStep and
 * CrossingStep in turn, and what none of them takes goes to DeleteStep. An index is the menu level
 * followed by the button, and a negative one is Esc at that level. The steps that make a point end
 * in PutPoint, which draws it and closes it into an undo step. Between clicks the base point waits
 * in the command state, the distance in the line tool's state and the first line of a crossing in
 * First.
 */
#include "commands/CmdPoint.h"

#include <QString>
#include <array>
#include <cmath>

#include "commands/CmdPointSupport.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkData.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/LineBand.h"

namespace {

// CmdMode while the distance is being typed. BasePoint and Esc from level 311 set it; TakeDistance
// and Esc from level 31 set it back to 0.
constexpr int32_t kDistanceTypedMode = 48;

const char* PointPromptOf(int32_t Level) {
  switch (Level) {
    case 3: return "◆点　距離　基点指示◆ 任意(L) / 読取(R)";
    case 31: return "◆点　距離入力◆　距離 =";
    case 311: return "◆点　距離　方向点指示◆ 任意(L) / 読取(R)";
    case 4: return "◆点　交点第１対象直線指示◆";
    case 41: return "◆点　交点第２対象直線指示◆";
    case 5: return "◆点　円中心　円指示◆ ";
    default: return "◆削除点指示◆ 仮点(L) / 実点(R)";
  }
}

const char* const kDeleteAllItem = "全仮点削除";

}  // namespace

void TCmdPoint::CategoryChosen(TCommandContext&, bool) { First = nullptr; }

std::vector<TCommandMenu> TCmdPoint::Menus() const {
  std::vector<TCommandMenu> All;
  for (const int32_t Level : {3, 311, 4, 41, 5}) All.push_back({Level, {"", ""}, true, PointPromptOf(Level), NoInputValues});
  All.push_back({31, {"", ""}, true, PointPromptOf(31), {0}});
  // Both levels show the same items and differ in Esc: -6 returns to the top menu, -61 takes back
  // the last deletion.
  for (const int32_t Level : {6, 61}) All.push_back({Level, {"", "", kDeleteAllItem}, true, PointPromptOf(6), NoInputValues});
  return All;
}

void TCmdPoint::ShowLevel(TCommandContext& Context, int32_t Level) {
  std::vector<QString> Items{QString(), QString()};
  std::vector<Extended> Values = NoInputValues;
  if (Level == 6 || Level == 61) Items.push_back(QString::fromUtf8(kDeleteAllItem));
  if (Level == 31) {
    // The distance may lie on the far side of the base point.
    Context.MenuP.NoNegative = false;
    // A distance of zero would put the new point on the base point itself.
    Context.MenuP.AllowZero = false;
    // Whoever leaves level 31 must set this back to true, as TakeDistance and the -31 step do.
    Context.State.KeyPreview = false;
    Values = {LineToolState().SpecifiedLength};
  }
  Context.MenuP.SetMenu(Items, true, QString::fromUtf8(PointPromptOf(Level)), Values, Level);
  if (Level == 31) OfferCalculator(Context, 1);
}

void TCmdPoint::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  // The held line may have been removed from the drawing between two clicks; without this check
  // CrossingPoint would read a dangling pointer.
  ForgetIfGone(Context, First);
  if (TopStep(Context, Click.Index) || DistanceStep(Context, Click) || CrossingStep(Context, Click.Index)) return;
  DeleteStep(Context, Click.Index);
}

bool TCmdPoint::TopStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 1: case 2: case 11: case 12: PlacePoint(Context, Index % 10 == 2); return true;
    case 3: case 4: case 5: case 6: ShowLevel(Context, Index); return true;
    case 0:
      // Only the command's own last point goes back, never a step the user
      // made before.
      TakeBackCommittedStep(Context);
      Context.State.CmdStep = 0;
      ShowTopMenu(Context, Category, false);
      return true;
    case -4: case -5: case -6:
      Context.State.CmdMode = 0;
      ShowTopMenu(Context, Category, false);
      return true;
    default: return false;
  }
}

// MakeDots runs first, as an argument: it draws and logs the dot and returns how many the counters
// take. CommitDots then closes the logged dot under Label.
void TCmdPoint::PutPoint(TCommandContext& Context, TFPoint P, const QString& Label) {
  const std::array<TFPoint, 1> Points{P};
  CommitDots(Context, Label, MakeDots(Context, Points));
}

void TCmdPoint::PlacePoint(TCommandContext& Context, bool Read) {
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  PutPoint(Context, P, QStringLiteral("点書込"));
  ShowTopMenu(Context, Category, true);
}

bool TCmdPoint::DistanceStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 31: case 32: BasePoint(Context, Click.Index == 32); return true;
    case 310: TakeDistance(Context, Click); return true;
    case 3111: case 3112: DistancePoint(Context, Click.Index == 3112); return true;
    case -3:
      if (S.CmdStep == kJustCreatedStep) {
        S.CmdStep = 0;
        TakeBackCommittedStep(Context);
        ShowLevel(Context, 3);
        return true;
      }
      Context.Host->SetCounterMessage(0, QString());
      ShowTopMenu(Context, Category, false);
      return true;
    case -31:
      S.KeyPreview = true;
      S.CmdMode = 0;
      ShowLevel(Context, 3);
      return true;
    case -311:
      S.CmdMode = kDistanceTypedMode;
      ShowLevel(Context, 31);
      return true;
    default: return false;
  }
}

void TCmdPoint::BasePoint(TCommandContext& Context, bool Read) {
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  Context.State.StartPoint = P;
  Context.State.CmdMode = kDistanceTypedMode;
  ShowLevel(Context, 31);
}

void TCmdPoint::TakeDistance(TCommandContext& Context, const TItemClick& Click) {
  Context.State.KeyPreview = true;
  // Kept in the line tool's state, from which ShowLevel offers it again the next time level 31
  // opens.
  LineToolState().SpecifiedLength = Click.Value1;
  Context.Host->SetCounterMessage(0, QStringLiteral("距離 =") + QString::asprintf("%7.3f", static_cast<double>(Click.Value1)));
  Context.State.CmdMode = 0;
  ShowLevel(Context, 311);
}

void TCmdPoint::DistancePoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!ReadPickedEntity(Context, Read, false, P)) return;
  const Extended Span = FPointDistance(S.StartPoint, P);
  if (Span == 0) {
    // No direction to measure the distance along.
    Refuse(QStringLiteral("同一点です"));
    return;
  }
  // T is the typed distance, brought to the drawing's units by InvScale, as a share of the way
  // from the base point to P. With base (10, 10), P (40, 50), distance 25 and InvScale 1, Span is
  // 50 and T 0.5, so the point is (25, 30). A distance of -25 gives T -0.5 and (-5, -10), on the
  // far side. The Span test above keeps this from dividing by zero.
  const Extended T = LineToolState().SpecifiedLength * Context.Host->InvScale() / Span;
  const TFPoint At{static_cast<float>(S.StartPoint.X + (static_cast<Extended>(P.X) - S.StartPoint.X) * T),
                   static_cast<float>(S.StartPoint.Y + (static_cast<Extended>(P.Y) - S.StartPoint.Y) * T)};
  PutPoint(Context, At, QStringLiteral("点書込"));
  ShowLevel(Context, 3);
}

bool TCmdPoint::CrossingStep(TCommandContext& Context, int32_t Index) {
  switch (Index) {
    case 41: case 42: FirstLine(Context); return true;
    case 411: case 412: CrossingPoint(Context); return true;
    case 51: case 52: CentrePoint(Context); return true;
    case -41:
      LetGoFirst(Context);
      ShowLevel(Context, 4);
      return true;
    default: return false;
  }
}

void TCmdPoint::FirstLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  const TPicked P = PickReported(Context, lkLines);
  if (!P) return;
  First = P.Data;
  S.PickedEntity2 = First;
  ShowHeld(Context, *First, true);
  S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.CmdMode = kPickedMode;
  ShowLevel(Context, 41);
}

// A miss, the same line again or a parallel one leaves First held and the level unchanged, so
// another second line can be clicked at once.
void TCmdPoint::CrossingPoint(TCommandContext& Context) {
  if (First == nullptr) return;
  const TPicked P = PickReported(Context, lkLines);
  if (!P) return;
  if (P.Data == First) {
    Refuse(QStringLiteral("同一線です"));
    return;
  }
  TFPoint X;
  // Parallel lines have no crossing: nothing happens, and nothing is said.
  if (LineIntersection(X, First->GetPos(), EndPosOf(*First), P.Data->GetPos(), EndPosOf(*P.Data)) >= 4) return;
  PutPoint(Context, X, QStringLiteral("交点書込"));
  LetGoFirst(Context);
  ShowTopMenu(Context, Category, true);
}

void TCmdPoint::CentrePoint(TCommandContext& Context) {
  const TPicked P = PickReported(Context, lkArcs);
  if (!P) return;
  PutPoint(Context, P.Data->GetPos(), QStringLiteral("円中心点書込"));
  ShowTopMenu(Context, Category, true);
}

// The command does not own the line. LetGoHeld still needs the pointer, so First is cleared after
// it.
void TCmdPoint::LetGoFirst(TCommandContext& Context) {
  LetGoHeld(Context, First);
  First = nullptr;
}
