#include "commands/CmdDimension.h"

#include <QString>

#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleDimension.h"
#include "operations/AngleInput.h"
#include "operations/MvkOperations.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kLeaderStartStep = 9;
constexpr int32_t kDimensionUseStep = 8;
const char* const kFirstLinePrompt = "◆角度寸法 ２線間◆ 第１線マウス指示";
const char* const kSecondLinePrompt = "◆角度寸法 ２線間◆ 第２線マウス指示◆";
const char* const kPlacePrompt = "◆角度寸法◆　寸法線書込位置マウス指示";

void ShowLevel(TCommandContext& Context, int32_t Level, const char* Prompt) {
  Context.MenuP.SetMenu({}, true, QString::fromUtf8(Prompt), NoInputValues, Level);
}

void NotBuilt() { mvk::SetStatusText(1, QStringLiteral("このコマンドはまだ使用できません")); }

// The end of Line farther from V; the second end when both are as far.
TFPoint FartherEnd(const TMvkLine& Line, TFPoint V) {
  const TFPoint A = Line.GetPos();
  const TFPoint B = Line.GetEndPos();
  return FPointDistance(V, A) > FPointDistance(V, B) ? A : B;
}

TMvkLine* PickLine(TCommandContext& Context) {
  const TPicked Picked = PickAt(Context, Context.State.MousePixel, lkLines);
  if (!Picked) ReportNothingRead();
  return static_cast<TMvkLine*>(Picked.Data);
}

TMvkLine* FirstLineOf(TCommandContext& Context) { return static_cast<TMvkLine*>(Context.State.PickedEntity2); }

}  // namespace

std::vector<TCommandMenu> TCmdDimension::Menus() const {
  return {
      {4, {"", ""}, true, "◆角度寸法◆ ２線間(L) / 原点+２点指示(R)", NoInputValues},
      {41, {"", ""}, true, kFirstLinePrompt, NoInputValues},
      {411, {"", ""}, true, kSecondLinePrompt, NoInputValues},
      {4111, {"", ""}, true, kPlacePrompt, NoInputValues},
  };
}

void TCmdDimension::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  TCommandState& S = Context.State;
  ForgetIfGone(Context, S.PickedEntity2);
  switch (Click.Index) {
    case 4: ShowDimensionAngleMenu(Context.MenuP, true); return;
    case 41: ShowLevel(Context, 41, kFirstLinePrompt); return;
    case 42:
      S.CmdStep = kDimensionUseStep;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 13);
      return;
    case 411: case 412: FirstLine(Context); return;
    case 4111: case 4112: SecondLine(Context); return;
    case 41111: case 41112: Place(Context, Click.Index == 41112); return;
    case -4111: BackToSecondLine(Context); return;
    case -411: BackToFirstLine(Context); return;
    case -41: EscAtFirstLine(Context); return;
    case -3: case -4: case -5: case -6: case -7: case -8: case -9:
      ShowTopMenu(Context, Category, false);
      return;
    case 0:
      TakeBackCommittedStep(Context);
      ShowTopMenu(Context, Category, false);
      return;
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: NotBuilt(); return;
    default: return;
  }
}

void TCmdDimension::FirstLine(TCommandContext& Context) {
  TMvkLine* Line = PickLine(Context);
  if (Line == nullptr) return;
  TCommandState& S = Context.State;
  S.PickedEntity2 = Line;
  ShowHeld(Context, *Line, true);
  S.CurrentPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  S.CmdMode = kPickedMode;
  ShowLevel(Context, 411, kSecondLinePrompt);
}

void TCmdDimension::SecondLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkLine* First = FirstLineOf(Context);
  if (First == nullptr) return BackToFirstLine(Context);
  TMvkLine* Second = PickLine(Context);
  if (Second == nullptr) return;
  if (Second == First) return Refuse(QStringLiteral("同一線です"));
  TFPoint Vertex;
  const uint8_t Meeting =
      LineIntersection(Vertex, First->GetPos(), First->GetEndPos(), Second->GetPos(), Second->GetEndPos());
  // Lines that never meet have no angle between them.
  if (Meeting == 4 || Meeting == 5) return Refuse(QStringLiteral("計算不能"));
  ShowHeld(Context, *First, false);
  S.StartPoint = Vertex;
  S.SecondEndPoint = FartherEnd(*First, Vertex);
  S.CurrentPoint = FartherEnd(*Second, Vertex);
  S.AngleDimStartAngle = FPointAngle(Vertex, S.SecondEndPoint, 3);
  S.AngleDimEndAngle = FPointAngle(Vertex, S.CurrentPoint, 3);
  S.CmdStep = kLeaderStartStep;
  S.RubberMode = 1;
  S.CmdMode = kAngleBandMode;
  ShowLevel(Context, 4111, kPlacePrompt);
}

void TCmdDimension::Place(TCommandContext& Context, bool Snap) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  EraseCommandBand(Host.Canvas(), S, Host.InvScale());
  TFPoint P = Host.Canvas().ScreenToWorld(S.MousePixel);
  if (Snap && !OperationsOf(Context).SnapPoint(P, S.MousePixel, true)) return;
  TAngleDimensionValues Values;
  Values.Settings = Host.DimensionSettings();
  Values.InvScale = Host.InvScale();
  if (MakeAngleDimension(Host.Canvas(), S, Values, P, false, dkAngle) == nullptr) {
    mvk::Beep();
    return;
  }
  if (CommitCommandStep(Context, QStringLiteral("角度寸法"))) Host.UpdateCounters(1, lkSizes);
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  ShowLevel(Context, 41, kFirstLinePrompt);
}

void TCmdDimension::BackToSecondLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
  S.CmdStep = 0;
  TMvkLine* First = FirstLineOf(Context);
  if (First == nullptr) return BackToFirstLine(Context);
  ShowHeld(Context, *First, true);
  S.CmdMode = kPickedMode;
  ShowLevel(Context, 411, kSecondLinePrompt);
}

void TCmdDimension::BackToFirstLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (TMvkLine* First = FirstLineOf(Context)) ShowHeld(Context, *First, false);
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  ShowLevel(Context, 41, kFirstLinePrompt);
}

void TCmdDimension::EscAtFirstLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdStep == kJustCreatedStep) {
    TakeBackCommittedStep(Context);
    S.CmdStep = 0;
    return;
  }
  ShowDimensionAngleMenu(Context.MenuP, false);
}
