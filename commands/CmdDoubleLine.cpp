#include "commands/CmdDoubleLine.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "commands/CommandInputKinds.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/PointInput.h"
#include "commands/ShapeCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/ParallelTools.h"
#include "operations/PickTests.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kDoubleLineBand = 15;
constexpr int32_t kTwoSideBand = 53;

const char* const kDoubleWidthsPrompt = "◆指定幅による２線◆ 始点指示 任意(L) / 読取(R)　線間隔＝";
const char* const kDoubleEndPrompt = "◆指定幅による２線◆ 終点指示 任意(L) / 読取(R)";
const char* const kDoubleNextPrompt = "◆指定幅による２線◆　次の基準線指示";
const char* const kTwoSidesPrompt = "◆２辺長による結線◆ 辺長　第１，第２＝";
const char* const kTwoSideChoicePrompt = "◆２辺長による結線◆ 書込側指示(L) / 寸法左右入替(R)";

// The grid read mode "複線・２線対象": guide-grid lines are bases too.
constexpr int kDoubleGridRead = 2;
// How near two points of a path must lie to be one corner (paper mm), at
// least: a corner clicked or read within the pick tolerance is the corner.
constexpr Extended kDoubleCornerReach = 1e-3;

void EraseDoubleLineBand(TCommandContext& Context) {
  EraseCommandBand(Context.Host->Canvas(), Context.State, Context.Host->InvScale());
}

// The screen after a step that drew over other lines (the base let go, the
// lines made, a corner closed) is what a repaint shows: drawing one line
// again over its neighbours would leave their shared end pixels and the
// highlight's edge as they were.
void ShowAsRepainted(TCommandContext& Context) { Context.Host->Canvas().Invalidate(); }

// The base line held (highlighted) or let go, shown as a repaint shows it:
// drawn again on its own, its ends would cover or miss the end pixels of
// the lines that meet it.
void ShowBaseHeld(TCommandContext& Context, TMvkLine& Line, bool Held) {
  Line.State = Held ? stSelected : stNormal;
  ShowAsRepainted(Context);
}

// The two typed numbers in millimetres; one number sets both.
std::array<Extended, 2> TypedLengthPair(const TItemClick& Click) {
  const Extended Second = Click.Count >= 2 ? Click.Value2 : Click.Value1;
  return {TypedLengthToMm(Click.Value1), TypedLengthToMm(Second)};
}

bool IsUsableWidth(Extended V) { return std::isfinite(static_cast<double>(V)) && V >= 0; }

// Which side of the path a line lies on: +1 left, -1 right, 0 on it.
int PathSideOf(TFPoint From, TFPoint To, TFPoint P) {
  const Extended S = LineSide(From, To, P);
  return S > 0 ? 1 : (S < 0 ? -1 : 0);
}

// The end of Line nearer P.
bool FirstEndNearerTo(const TMvkLine& Line, TFPoint P) {
  return FPointDistance(Line.GetPos(), P) <= FPointDistance(Line.GetEndPos(), P);
}

}  // namespace

void TCmdDoubleLine::CategoryChosen(TCommandContext&, bool) {
  // A parallel's stretch left halfway keeps no borrowed widths.
  DoubleLineState().ReturnWidths();
  Base = nullptr;
  GridBase = false;
  TwoSidesMade = false;
  Previous = BeforePrevious = {};
}

std::vector<TCommandMenu> TCmdDoubleLine::Menus() const {
  const std::vector<Extended> Two{0, 0};
  return {{1, {"", ""}, true, kDoubleWidthsPrompt, Two},
          {11, {"", ""}, true, kDoubleEndPrompt, NoInputValues},
          {111, {"", ""}, true, kDoubleNextPrompt, NoInputValues},
          {2, {"", ""}, true, kTwoSidesPrompt, Two},
          {21, {"", "", "辺長"}, true, kTwoSideChoicePrompt, NoInputValues}};
}

void TCmdDoubleLine::ShowLevel(TCommandContext& Context, int32_t Level) {
  TMenuPanel& MenuP = Context.MenuP;
  const std::array<Extended, 2>& W = DoubleLineState().Widths;
  const std::vector<Extended> Values{MmToTypedLength(W[0]), MmToTypedLength(W[1])};
  switch (Level) {
    case 1:
    case 2:
      MenuP.NoNegative = true;
      // A grid base takes no width of 0 (its line would lie on the grid).
      MenuP.AllowZero = Level == 1 && !GridBase;
      MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(Level == 1 ? kDoubleWidthsPrompt : kTwoSidesPrompt),
                    Values, Level);
      Context.State.KeyPreview = false;
      OfferCalculator(Context, 2);
      return;
    case 21: {
      const QString Item = QStringLiteral("辺長[") + QString::asprintf("%7.3f", static_cast<double>(Values[0])) +
                           QStringLiteral(",") + QString::asprintf("%7.3f", static_cast<double>(Values[1])) +
                           QStringLiteral("]");
      MenuP.SetMenu({QString(), QString(), Item}, true, QString::fromUtf8(kTwoSideChoicePrompt), NoInputValues, 21);
      return;
    }
    default:
      for (const TCommandMenu& Menu : Menus()) {
        if (Menu.Level == Level) ShowCommandMenu(MenuP, Menu);
      }
      return;
  }
}

void TCmdDoubleLine::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  TMvkData* Held = Base;
  ForgetIfGone(Context, Held);
  Base = static_cast<TMvkLine*>(Held);
  for (TMadeDoubleLine* Made : {&Previous, &BeforePrevious}) {
    for (TMvkLine*& Line : Made->Lines) {
      TMvkData* Kept = Line;
      ForgetIfGone(Context, Kept);
      Line = static_cast<TMvkLine*>(Kept);
    }
  }
  switch (Click.Index) {
    case 1: case 2: PickBase(Context, Click.Index == 2, true); return;
    case 1111: case 1112: PickBase(Context, false, false); return;
    case 10: TypedWidths(Context, Click); return;
    case 11: case 12: StartPoint(Context, Click.Index == 12); return;
    case 111: case 112: EndPoint(Context, Click.Index == 112); return;
    case 20: TypedSides(Context, Click); return;
    case 211: MakeTwoSides(Context); return;
    case 212: SwapSides(Context); return;
    case 213: case -21: BackToSides(Context); return;
    case -1: case -2: LetGo(Context); return;
    case -11: BackToStart(Context); return;
    case -111:
      // The last double line is no longer the command's to take back (the
      // user undid or made something since): Esc just ends it.
      if (!TakeBackCommittedStep(Context)) {
        LetGo(Context);
        return;
      }
      Previous = BeforePrevious;
      BeforePrevious = {};
      Context.State.CmdMode = kDoubleLineBand;
      Context.State.RubberMode = 1;
      ShowLevel(Context, 11);
      Context.Host->NudgeCursor();
      return;
    case 0: TakeBackTwoSides(Context); return;
    default: return;
  }
}

void TCmdDoubleLine::PickBase(TCommandContext& Context, bool Right, bool TopLevel) {
  TCommandState& S = Context.State;
  int Part = 0;
  const int Index = Context.Host->Operations().PickInLayers(S.MousePixel, lkLines, true, Part);
  TMvkList* Lines = DocListOf(Context, lkLines);
  auto* Line = Index >= 0 && Lines != nullptr ? dynamic_cast<TMvkLine*>(Lines->Item(Index)) : nullptr;
  std::array<TFPoint, 2> Ends{};
  if (Line != nullptr) {
    Ends = {Line->GetPos(), Line->GetEndPos()};
  } else {
    // A guide-grid line serves the double line only, and only when the
    // user asked for the grid to be read.
    const TOperationHost* OpHost = OperationHostOf(Context);
    if (Right || OpHost == nullptr || OpHost->GridReadMode() != kDoubleGridRead ||
        !PickGuideGridLine(Context.Host->Canvas(), S.MousePixel, true, Ends)) {
      return;
    }
  }
  if (Ends[0] == Ends[1]) return;
  if (TopLevel) {
    // A new start: no corner to close, no step of the command's to take back.
    Previous = BeforePrevious = {};
    S.CommittedStepId = 0;
  }
  TwoSidesMade = false;
  S.CmdStep = 0;
  Base = Line;
  GridBase = Line == nullptr;
  BaseEnds = Ends;
  S.PickedEntity2 = Line;
  if (Line != nullptr) ShowBaseHeld(Context, *Line, true);
  S.CmdMode = kPickedMode;
  ShowLevel(Context, Right ? 2 : 1);
}

void TCmdDoubleLine::TypedWidths(TCommandContext& Context, const TItemClick& Click) {
  const std::array<Extended, 2> W = TypedLengthPair(Click);
  if (!IsUsableWidth(W[0]) || !IsUsableWidth(W[1])) {
    mvk::Beep();
    return;
  }
  // Judged on the paper: a width too small to move a line off its base
  // there is none.
  const Extended Inv = Context.Host->InvScale();
  const auto Vanishes = [this, Inv](Extended Width) {
    const Extended D = Width * Inv;
    return std::all_of(BaseEnds.begin(), BaseEnds.end(), [D](TFPoint P) {
      return ToStoredSingle(P.X + D) == P.X && ToStoredSingle(P.Y + D) == P.Y;
    });
  };
  if (!IsStorableCoordinate(W[0] * Inv) || !IsStorableCoordinate(W[1] * Inv)) {
    shapecmd::OutOfRange();
    return;
  }
  if (Vanishes(W[0]) && Vanishes(W[1])) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("両方０は許されません"));
    return;
  }
  Context.State.KeyPreview = true;
  DoubleLineState().Widths = W;
  ShowLevel(Context, 1);
}

void TCmdDoubleLine::StartPoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if ((Base == nullptr && !GridBase) || !GetInputPoint(Context, Read, false, P)) return;
  LetGoOfBase(Context);
  CurrentBase = BaseEnds;
  StartDoubleLine(S, CurrentBase[0], CurrentBase[1], P, Context.Host->InvScale());
  StartFoot = S.CurrentPoint;
  S.CmdMode = kDoubleLineBand;
  S.RubberMode = 1;
  S.KeyPreview = true;
  ShowLevel(Context, 11);
}

void TCmdDoubleLine::EndPoint(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!GetInputPoint(Context, Read, false, P)) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseDoubleLineBand(Context);
  std::array<TMvkLine*, 2> Made{};
  const int Count = DoubleLineRubberBand(Canvas, S, Context.Host->InvScale(), P, lbCreate, &Made);
  if (Count == 0) {
    // The end at the start: no line has a length.
    mvk::Beep();
    return;
  }
  CloseCorner(Context, Made);
  ShowAsRepainted(Context);
  if (CloseCommandStep(Context, QStringLiteral("２線作成"))) Context.Host->UpdateCounters(Count, lkLines);
  BeforePrevious = Previous;
  Previous = {CurrentBase, FootOnLine(StartFoot, P, DoubleLineState().Angle), Made};
  S.CmdStep = 0;
  mvk::SetStatusText(1, QString());
  S.RubberMode = 1;
  S.CmdMode = 0;
  S.PickedEntity2 = nullptr;
  ShowLevel(Context, 111);
}

void TCmdDoubleLine::CloseCorner(TCommandContext& Context, const std::array<TMvkLine*, 2>& Made) {
  if (Previous.Lines[0] == nullptr && Previous.Lines[1] == nullptr) return;
  // The path turns at V: the previous base ends there, the new one starts
  // there, the previous double line ended and the new one starts at it.
  // "At it" is as near as the pointer tells: a click on the corner's pixel
  // or a read that took a face's corner beside it (walls a few pixels
  // thick) means the corner, at any width and scale.
  const Extended Reach = std::max(kDoubleCornerReach, PickTolerance(Context.Host->Canvas()));
  TFPoint V;
  bool Found = false;
  for (const TFPoint Q : Previous.Base) {
    for (const TFPoint R : CurrentBase) {
      if (!Found && Q == R) {
        V = Q;
        Found = true;
      }
    }
  }
  if (!Found || FPointDistance(Previous.End, V) > Reach || FPointDistance(StartFoot, V) > Reach) return;
  const TFPoint Before = Previous.Base[0] == V ? Previous.Base[1] : Previous.Base[0];
  const TFPoint After = CurrentBase[0] == V ? CurrentBase[1] : CurrentBase[0];
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  for (TMvkLine* Old : Previous.Lines) {
    if (Old == nullptr) continue;
    const bool OldFirst = FirstEndNearerTo(*Old, V);
    const TFPoint OldEnd = OldFirst ? Old->GetPos() : Old->GetEndPos();
    for (TMvkLine* New : Made) {
      if (New == nullptr) continue;
      const bool NewFirst = FirstEndNearerTo(*New, V);
      const TFPoint NewStart = NewFirst ? New->GetPos() : New->GetEndPos();
      const int Side = PathSideOf(Before, V, OldEnd);
      if (Side == 0 || Side != PathSideOf(V, After, NewStart)) continue;
      TFPoint X;
      const uint8_t Kind = LineIntersection(X, Old->GetPos(), Old->GetEndPos(), New->GetPos(), New->GetEndPos());
      if (Kind >= 4 || !IsFinitePoint(X)) continue;
      Canvas.DrawData(*Old, dmErase);
      Canvas.DrawData(*New, dmErase);
      Canvas.LogChange(Old, ckModified, lkLines);
      Canvas.LogChange(New, ckModified, lkLines);
      if (OldFirst) Old->SetPos(X); else Old->SetEndPos(X);
      if (NewFirst) New->SetPos(X); else New->SetEndPos(X);
      Canvas.DrawData(*Old, dmNormal);
      Canvas.DrawData(*New, dmNormal);
    }
  }
  Canvas.ScreenChanged();
}

void TCmdDoubleLine::BackToStart(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseDoubleLineBand(Context);
  if (Base != nullptr) {
    ShowBaseHeld(Context, *Base, true);
    S.PickedEntity2 = Base;
  }
  S.CmdMode = kPickedMode;
  ShowLevel(Context, 1);
}

void TCmdDoubleLine::TypedSides(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  if (Base == nullptr) return;
  const std::array<Extended, 2> L = TypedLengthPair(Click);
  if (!IsUsableWidth(L[0]) || !IsUsableWidth(L[1])) {
    mvk::Beep();
    return;
  }
  TDoubleLineState& D = DoubleLineState();
  const std::array<Extended, 2> Kept = D.Widths;
  D.TwoSideBase = BaseEnds;
  D.Widths = L;
  if (!TwoSideApexes(S, Context.Host->InvScale())) {
    D.Widths = Kept;
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("底辺の端点からみて交点の発生しない辺長です"));
    return;
  }
  S.KeyPreview = true;
  OfferTwoSides(Context);
}

void TCmdDoubleLine::OfferTwoSides(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.InputOptionFlags |= 0x01;
  S.CmdMode = kTwoSideBand;
  S.RubberMode = 1;
  ShowLevel(Context, 21);
  Context.Host->NudgeCursor();
}

void TCmdDoubleLine::MakeTwoSides(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdMode != kTwoSideBand) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseDoubleLineBand(Context);
  const int Count = TwoSideLines(Canvas, S, Canvas.ScreenToWorld(S.MousePixel), lbCreate);
  if (CloseCommandStep(Context, QStringLiteral("２辺長２線作成"))) Context.Host->UpdateCounters(Count, lkLines);
  S.CmdStep = 0;
  S.RubberMode = 1;
  S.CmdMode = 0;
  S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
  LetGoOfBase(Context);
  S.PickedEntity2 = nullptr;
  TwoSidesMade = true;
  ShowTopMenu(Context, Category, true);
}

void TCmdDoubleLine::SwapSides(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.CmdMode != kTwoSideBand) return;
  EraseDoubleLineBand(Context);
  TDoubleLineState& D = DoubleLineState();
  std::swap(D.TwoSideBase[0], D.TwoSideBase[1]);
  TwoSideApexes(S, Context.Host->InvScale());
  S.RubberMode = 1;
  Context.Host->NudgeCursor();
}

void TCmdDoubleLine::BackToSides(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseDoubleLineBand(Context);
  S.InputOptionFlags &= static_cast<uint8_t>(~0x01);
  S.CmdMode = kPickedMode;
  S.RubberMode = 1;
  ShowLevel(Context, 2);
}

void TCmdDoubleLine::TakeBackTwoSides(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (!TwoSidesMade || Base == nullptr) return;
  TwoSidesMade = false;
  if (!TakeBackCommittedStep(Context)) return;
  ShowBaseHeld(Context, *Base, true);
  S.PickedEntity2 = Base;
  OfferTwoSides(Context);
}

void TCmdDoubleLine::LetGoOfBase(TCommandContext& Context) {
  if (Base != nullptr) ShowBaseHeld(Context, *Base, false);
}

void TCmdDoubleLine::LetGo(TCommandContext& Context) {
  TCommandState& S = Context.State;
  EraseDoubleLineBand(Context);
  LetGoOfBase(Context);
  Base = nullptr;
  GridBase = false;
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  S.KeyPreview = true;
  Previous = BeforePrevious = {};
  ShowTopMenu(Context, Category, false);
}
