/*
 * Takes the user through the arc command as a chain of menu levels: a click stores a point in the
 * shared command state and shows the next level, and the last point makes the arc. A click goes to
 * the three-point form first and, when that has no case for it, to the centre form. Both forms
 * meet in StartBand, which sets up the last point's band, and in MakeArc. The earlier points stay
 * in the state, so Esc after an arc can ask for the last one alone.
 */
#include "commands/CmdArc.h"

#include <QString>

#include "commands/CommandSteps.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/ShapeBand.h"

using namespace shapecmd;

namespace {

constexpr int32_t kArcMode = 19;
constexpr uint8_t kHalfCircle = 0x01;  // three points; the fixed radius in the centre form
constexpr uint8_t kHalfEllipse = 0x10;

}  // namespace

// An index is the menu level followed by the item: item 3 of level 11 arrives as 113, and Esc as
// the level negated, so 0 at the top. False from ThreePointStep means no case matched, not that a
// point failed.
void TCmdArc::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  if (!ThreePointStep(Context, Click)) CentreStep(Context, Click);
}

void TCmdArc::ShowLevel0(TCommandContext& Context, bool WithEsc) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("中心点指示弧")}, WithEsc,
                        QStringLiteral("◆円弧の始点ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 0);
}

void TCmdArc::ShowThirdPoint(TCommandContext& Context) {
  const uint8_t F = Context.State.InputOptionFlags;
  std::vector<QString> Items{QString(), QString()};
  // Item 3 names what a click on it will switch to, not what is in force. With the half ellipse on
  // there is no item 4.
  if (F & kHalfEllipse) {
    Items.push_back(QStringLiteral("真円"));
  } else {
    Items.push_back(F & kHalfCircle ? QStringLiteral("任意円") : QStringLiteral("半円"));
    Items.push_back(QStringLiteral("半楕円"));
  }
  Context.MenuP.SetMenu(Items, true, QStringLiteral("◆円弧の中間点ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 11);
}

void TCmdArc::ShowEndPoint(TCommandContext& Context) {
  Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("半径指定")}, true,
                        QStringLiteral("◆円弧の終点ﾏｳｽ指示◆ 任意(L) / 読取(R)"), NoInputValues, 311);
}

void TCmdArc::ShowLevel(TCommandContext& Context, int32_t Level) const {
  ShowCommandMenu(Context.MenuP, Menus(), Level);
}

// The last point's band: through three points (the third point awaited) or
// about a centre (the end awaited).
void TCmdArc::StartBand(TCommandContext& Context, bool ThreePoints) {
  ShapeToolState().ArcThreePoints = ThreePoints;
  Context.State.CmdMode = kArcMode;
  Context.State.RubberMode = 1;
  if (ThreePoints) {
    ShowThirdPoint(Context);
  } else {
    ShowEndPoint(Context);
  }
}

// Esc after an arc takes it back and asks for its last point again; with
// no arc of its own to take back, the category's top menu shows.
void TCmdArc::EscAfterArc(TCommandContext& Context, bool ThreePoints) {
  TCommandState& S = Context.State;
  // The test on CmdStep comes first, so nothing is taken back unless an arc was just made. CmdStep
  // is then cleared before the band restarts, and the points given before the last one are still
  // in the state.
  if (S.CmdStep == kJustCreatedStep && TakeBackCommittedStep(Context)) {
    S.CmdStep = 0;
    StartBand(Context, ThreePoints);
    Context.Host->NudgeCursor();
    return;
  }
  S.CmdStep = S.CmdMode = 0;
  Context.MenuP.SetCommandMenu(Category);
}

bool TCmdArc::MakeArc(TCommandContext& Context, TFPoint P) {
  TCommandState& S = Context.State;
  TCommandHost& Host = *Context.Host;
  // A trial run without creating anything: on failure the band, mode and menu stay as they were
  // and the user can click another point.
  if (!ArcBand(Host.Canvas(), S, Host.InvScale(), P, lbCompute)) {
    NoSize();
    return false;
  }
  EraseBand(Context);
  ArcBand(Host.Canvas(), S, Host.InvScale(), P, lbCreate);
  if (CommitCommandStep(Context, QStringLiteral("円弧作成"))) Host.UpdateCounters(1, lkArcs);
  S.CurrentPoint = P;
  S.RubberMode = 1;
  S.CmdMode = 0;
  return true;
}

bool TCmdArc::ThreePointStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TFPoint P;
  switch (Click.Index) {
    case 1: case 2:
      // Even items read an existing point, odd ones take any position. Without a point the click
      // still counts as handled, so it doesn't go on to the centre form.
      if (!GetInputPoint(Context, Click.Index == 2, true, P)) return true;
      S.SecondPoint = P;
      S.CmdStep = 0;
      ShowLevel(Context, 1);
      return true;
    case 11: case 12:
      if (!GetInputPoint(Context, Click.Index == 12, true, P)) return true;
      if (P == S.SecondPoint) {
        SamePoint();
        return true;
      }
      S.SecondEndPoint = P;
      StartBand(Context, true);
      return true;
    case 111: case 112:
      if (!GetInputPoint(Context, Click.Index == 112, true, P)) return true;
      if (MakeArc(Context, P)) ShowLevel0(Context, true);
      return true;
    case 113: case 114: {
      EraseBand(Context);
      // Turning the half ellipse off leaves the half circle bit alone: 0x11 becomes 0x01, and the
      // next click on item 3 makes it 0x00. The band is erased first, while the flags it was drawn
      // with still hold.
      uint8_t& F = S.InputOptionFlags;
      if (Click.Index == 114) {
        if (F & kHalfEllipse) return true;  // no item 4 is shown then
        F |= kHalfEllipse;
      } else if (F & kHalfEllipse) {
        F &= static_cast<uint8_t>(~kHalfEllipse);
      } else {
        F ^= kHalfCircle;
      }
      ShowThirdPoint(Context);
      Context.Host->NudgeCursor();
      return true;
    }
    // The first end stays in SecondPoint, so only the second end is asked for again.
    case -11:
      EraseBand(Context);
      S.CmdMode = 0;
      ShowLevel(Context, 1);
      return true;
    case -1:
      ShowLevel0(Context, false);
      return true;
    case 0:
      EscAfterArc(Context, true);
      return true;
    default:
      return false;
  }
}

bool TCmdArc::CentreStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TFPoint P;
  switch (Click.Index) {
    case 3:
      S.CmdStep = 0;
      ShowLevel(Context, 3);
      return true;
    case 31: case 32:
      if (!GetInputPoint(Context, Click.Index == 32, true, P)) return true;
      S.StartPoint = P;
      S.CmdStep = 0;
      ShowLevel(Context, 31);
      return true;
    case 311: case 312:
      if (!GetInputPoint(Context, Click.Index == 312, true, P)) return true;
      if (P == S.StartPoint) {
        SamePoint();
        return true;
      }
      S.SecondPoint = P;
      StartBand(Context, false);
      return true;
    case 3111: case 3112:
      if (!GetInputPoint(Context, Click.Index == 3112, true, P)) return true;
      S.SecondEndPoint = P;
      if (MakeArc(Context, P)) {
        // Back to the centre prompt rather than the top, so the next arc can be made in the same
        // form; Esc there arrives as -3.
        ShowLevel(Context, 3);
      }
      return true;
    case 3113:
      EraseBand(Context);
      S.CmdMode = 0;
      BeginNumberInput(Context, true, false);
      Context.MenuP.SetMenu({QStringLiteral("任意寸法(L)")}, true, QStringLiteral("半径 ="), {ShapeToolState().CircleRadius},
                            3113);
      return true;
    case 31130: case 31131: case -3113:
      // A radius of zero or less returns early and leaves the number input open. A good one is
      // kept as the next default, and 1500 shows as "半径 =1500.0". Item 1 drops the fixed radius
      // but not the stored number; Esc changes neither.
      if (Click.Index == 31130) {
        if (!IsPositive(Click.Value1)) {
          OutOfRange();
          return true;
        }
        ShapeToolState().CircleRadius = Click.Value1;
        S.InputOptionFlags |= kHalfCircle;
        SetMessageLine(Context, 0,
                       QStringLiteral("半径 =") + QString::asprintf("%6.1f", static_cast<double>(Click.Value1)));
      } else if (Click.Index == 31131) {
        S.InputOptionFlags &= static_cast<uint8_t>(~kHalfCircle);
        SetMessageLine(Context, 0, QString());
      }
      S.KeyPreview = true;
      StartBand(Context, false);
      return true;
    case -311:
      EraseBand(Context);
      S.CmdMode = 0;
      ShowLevel(Context, 31);
      return true;
    case -31:
      ShowLevel(Context, 3);
      return true;
    case -3:
      EscAfterArc(Context, false);
      return true;
    default:
      return false;
  }
}

// ShowLevel draws levels 1, 3 and 31 from this table. Levels 11, 311 and 3113 have their own calls
// above, where the items or the default radius can follow the current state.
std::vector<TCommandMenu> TCmdArc::Menus() const {
  return {
      {1, {}, true, "◆円弧の終点ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {11, {"", "", "半円", "半楕円"}, true, "◆円弧の中間点ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {3, {}, true, "◆円中心ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {31, {}, true, "◆円弧の開始方向点ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {311, {"", "", "半径指定"}, true, "◆円弧の終点ﾏｳｽ指示◆ 任意(L) / 読取(R)", NoInputValues},
      {3113, {"任意寸法(L)"}, true, "半径 =", {1000}},
  };
}
