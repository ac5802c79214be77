/*
 * Runs the steps that dimension the angle between two lines, and routes the other menu codes of
 * the dimension command. ItemClick is the entry: it offers a code to the linear, circle and edit
 * steps first and handles what they refuse. The angle path runs FirstLine, SecondLine, Place, and
 * the negative codes walk it backwards. Between clicks everything lives in the shared command
 * state: PickedEntity2 holds the first line, StartPoint the vertex, SecondEndPoint and
 * CurrentPoint a point on each ray.
 */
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

// CmdStep values. Two picked lines already fix both rays, so the angle path enters at 9, the
// number the arc-length steps use for their leader stage, and passes over their ray stage 8.
constexpr int32_t kLeaderStartStep = 9;
constexpr int32_t kPresetStartStep = 16;
constexpr int32_t kDimensionUseStep = 8;
const char* const kFirstLinePrompt = "◆角度寸法 ２線間◆ 第１線マウス指示";
const char* const kSecondLinePrompt = "◆角度寸法 ２線間◆ 第２線マウス指示◆";
const char* const kPlacePrompt = "◆角度寸法◆　寸法線書込位置マウス指示";

void ShowLevel(TCommandContext& Context, int32_t Level, const char* Prompt) {
  Context.MenuP.SetMenu({}, true, QString::fromUtf8(Prompt), NoInputValues, Level);
}


// The end of Line farther from V; the second end when both are as far.
TFPoint FartherEnd(const TMvkLine& Line, TFPoint V) {
  // With V at (2,0) on a line from (0,0) to (10,0) the distances are 2 and 8, so (10,0) is taken.
  // When V is itself one end, the other end is taken, which keeps the ray from shrinking to a
  // point.
  const TFPoint A = Line.GetPos();
  const TFPoint B = Line.GetEndPos();
  return FPointDistance(V, A) > FPointDistance(V, B) ? A : B;
}

// A miss is reported here, so callers just return on null. The downcast relies on the pick being
// limited to lkLines.
TMvkLine* PickLine(TCommandContext& Context) {
  const TPicked Picked = PickAt(Context, Context.State.MousePixel, lkLines);
  if (!Picked) ReportNothingRead();
  return static_cast<TMvkLine*>(Picked.Data);
}

// Holds only during the angle steps: the circle steps keep an arc in the same field, for which
// this cast would be wrong.
TMvkLine* FirstLineOf(TCommandContext& Context) { return static_cast<TMvkLine*>(Context.State.PickedEntity2); }

}  // namespace

// The base class serves as the default window, with upright texts and no preset start. As
// SetWindow ignores null, Window can be used without a test.
TCmdDimension::TCmdDimension() : Window(std::make_unique<TDimensionWindow>()) {}

TCmdDimension::~TCmdDimension() = default;

void TCmdDimension::SetWindow(std::unique_ptr<TDimensionWindow> NewWindow) {
  if (NewWindow) Window = std::move(NewWindow);
}

// Refreshes the one shared object and returns a reference to it, so fields not set here, such as
// PickedArc, keep what earlier steps stored. Builders need this call first, since settings and
// scale may have changed between clicks.
TDimensionCommandValues& TCmdDimension::Values(TCommandContext& Context) {
  TDimensionCommandValues& C = DimensionCommandValues();
  C.Values.Settings = Context.Host->DimensionSettings();
  C.Values.InvScale = Context.Host->InvScale();
  C.Values.TextDirection = Window->TextDirection();
  C.Values.ValueTextKind = Context.Host->ToolTextKind();
  return C;
}

// Pointers left by an earlier run are dropped before anything else, so that no step starts from an
// old pick.
void TCmdDimension::CategoryChosen(TCommandContext& Context, bool /*Again*/) {
  DimensionCommandValues().Replaced = nullptr;
  DimensionCommandValues().PickedArc = nullptr;
  if (!Window->TakePresetStart()) return;
  // A preset button of the dimension panel: the chain starts from a
  // measured point with the preset's gap and length.
  Context.State.CmdStep = kPresetStartStep;
  ShowChainStart(Context, 2);
}

// A click's code is the level's number with the button's digit appended, and Esc is the level
// negated. At level 411 the left button gives 4111, the right one 4112 and Esc -411; a third
// caption adds 3, as 313 does at level 31.
std::vector<TCommandMenu> TCmdDimension::Menus() const {
  return {
      {1, {"", "", "任意測定方向指定"}, true, "◆引出線の終点指示◆ 任意(L) / 読取(R)", NoInputValues},
      {13, {"", ""}, true, "◆寸法 任意測定方向指定◆ 方向線指示(L) / 方向点第１点指示(R)", NoInputValues},
      {132, {"", ""}, true, "◆寸法 任意測定方向指定◆ 方向点第２点指示", NoInputValues},
      {11, {"", ""}, true, "◆寸法作成◆　開始測定点ﾏｳｽ指示", NoInputValues},
      {111, {"", "", "測定終了"}, true, "◆寸法測定終点指示◆ 測定止(L) / 連続測定(R)", NoInputValues},
      {10, {"", "", "測定継続"}, true, "◆寸法測定始点指示◆ 別寸法(L) / 続き(R)", NoInputValues},
      {101, {"", "", "任意測定方向指定"}, true, "◆寸法書込方向ﾏｳｽ指示◆", NoInputValues},
      {102, {"", "", "任意測定方向指定"}, true, "◆寸法書込方向ﾏｳｽ指示◆", NoInputValues},
      {1013, {"", ""}, true, "◆寸法 任意測定方向指定◆ 方向線指示(L) / 方向点第２点指示(R)", NoInputValues},
      {1023, {"", ""}, true, "◆寸法 任意測定方向指定◆ 方向線指示(L) / 方向点第２点指示(R)", NoInputValues},
      {201, {"", ""}, true, "◆任意２点寸法作成◆　測定点第２点ﾏｳｽ指示", NoInputValues},
      {2011, {"", "", "【指示点】"}, true, "◆任意２点寸法作成◆　寸法位置ﾏｳｽ指示", NoInputValues},
      {6, {"", ""}, true, "◆寸法線移動◆　寸法線ﾏｳｽ指示", NoInputValues},
      {61, {"", "", "【指示点】"}, true, "◆寸法線移動◆　寸法位置ﾏｳｽ指示", NoInputValues},
      {7, {"", ""}, true, "◆定義点変更◆　寸法の引出線ﾏｳｽ指示", NoInputValues},
      {71, {"", "", "【任意】方向"}, true, "◆定義点変更◆　変更後の位置ﾏｳｽ指示", NoInputValues},
      {3, {"", ""}, true, "◆円寸法◆ 計測円ﾏｳｽ指示　円径(L) / 円周(R)", NoInputValues},
      {31, {"", "", "【直径】"}, true, "◆円径寸法◆ 寸法書込位置ﾏｳｽ指示", NoInputValues},
      {32, {"", ""}, true, "◆円周寸法◆ 測定始点ﾏｳｽ指示", NoInputValues},
      {321, {"", ""}, true, "◆円周寸法◆ 測定終点ﾏｳｽ指示", NoInputValues},
      {3211, {"", ""}, true, "◆角度寸法◆　引出線開始位置マウス指示", NoInputValues},
      {32111, {"", ""}, true, "◆角度寸法◆　引出線書込み位置マウス指示", NoInputValues},
      {4, {"", ""}, true, "◆角度寸法◆ ２線間(L) / 原点+２点指示(R)", NoInputValues},
      {41, {"", ""}, true, kFirstLinePrompt, NoInputValues},
      {411, {"", ""}, true, kSecondLinePrompt, NoInputValues},
      {4111, {"", ""}, true, kPlacePrompt, NoInputValues},
      {5, {"", ""}, true, "◆寸法値始点指示◆", NoInputValues},
      {51, {"", ""}, true, "◆寸法値終点指示◆ 測定止(L) / 連続測定(R)", NoInputValues},
      {8, {"", ""}, true, "◆寸法要素分解◆ 範囲指定(L)／単一寸法指示(R)", NoInputValues},
      {81, {"", ""}, true, "◆寸法要素分解　範囲指定◆", NoInputValues},
      {811, {"", ""}, true, "◆寸法要素分解　範囲指定◆ 範囲確定(L)／追加・除外(R)", NoInputValues},
      {9, {"", ""}, true, "◆消去寸法ﾏｳｽ指示◆ 消去(L) / 前メニュー(R)", NoInputValues},
      {91, {"", ""}, true, "◆消去寸法ﾏｳｽ指示◆ 消去(L) / 前メニュー(R)", NoInputValues},
  };
}

void TCmdDimension::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  TCommandState& S = Context.State;
  // Must come before the steps: the held line or arc may have left the drawing since it was
  // picked, and they go on to use the pointer.
  ForgetIfGone(Context, S.PickedEntity2);
  // Kept in a member because steps such as ArcLengthStart get no index but must pass the code to
  // ReadAtPointer.
  ClickIndex = Click.Index;
  if (LinearStep(Context, Click.Index) || CircleStep(Context, Click.Index) || EditStep(Context, Click.Index)) return;
  switch (Click.Index) {
    case 4: ShowDimensionAngleMenu(Context.MenuP, true); return;
    case 41: ShowLevel(Context, 41, kFirstLinePrompt); return;
    case 42:
      // The angle from a vertex and two points is left to the general angle input; step and state
      // are set first because it works from them.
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
    case -4:
      ShowTopMenu(Context, Category, false);
      return;
    case 0:
      TakeBackCommittedStep(Context);
      ShowTopMenu(Context, Category, false);
      return;
    default: return;
  }
}

// A miss changes nothing, so the same level simply waits for another click.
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

// A refused second line leaves the first one held and marked, and the level unchanged.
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
  // Unmarked only after both refusals are passed.
  ShowHeld(Context, *First, false);
  S.StartPoint = Vertex;
  // The clicked positions play no part in which angle is measured. Lines from (-2,0) to (10,0) and
  // from (0,-3) to (0,8) meet at (0,0), and the rays go to (10,0) and (0,8).
  S.SecondEndPoint = FartherEnd(*First, Vertex);
  S.CurrentPoint = FartherEnd(*Second, Vertex);
  S.AngleDimStartAngle = FPointAngle(Vertex, S.SecondEndPoint, 3);
  S.AngleDimEndAngle = FPointAngle(Vertex, S.CurrentPoint, 3);
  S.CmdStep = kLeaderStartStep;
  S.RubberMode = 1;
  S.CmdMode = kDimAngleBandMode;
  ShowLevel(Context, 4111, kPlacePrompt);
}

void TCmdDimension::Place(TCommandContext& Context, bool Snap) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  // The band goes first, while the state it was drawn from is unchanged. A failed snap or build
  // then returns with mode and step kept, so the position can be given again.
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
  // CmdStep is not reset here, because EscAtFirstLine reads it to tell whether a dimension was
  // just made.
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  ShowLevel(Context, 41, kFirstLinePrompt);
}

// SecondLine only took the mark off the first line and left it in PickedEntity2, so it can be
// marked again here without a new pick.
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

// Also reached when the first line has vanished, hence the test before unmarking.
void TCmdDimension::BackToFirstLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (TMvkLine* First = FirstLineOf(Context)) ShowHeld(Context, *First, false);
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  ShowLevel(Context, 41, kFirstLinePrompt);
}

// The first Esc after a dimension was made takes that dimension back and stays at this level;
// clearing CmdStep lets the next Esc leave for the angle menu.
void TCmdDimension::EscAtFirstLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdStep == kJustCreatedStep) {
    TakeBackCommittedStep(Context);
    S.CmdStep = 0;
    return;
  }
  ShowDimensionAngleMenu(Context.MenuP, false);
}
