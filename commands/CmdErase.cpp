#include "commands/CmdErase.h"

#include <QString>
#include <cmath>

#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkArc.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/EraseOps.h"
#include "operations/PickTests.h"

namespace {

constexpr int32_t kPartialEraseMode = 28;
const char* const kPickPrompt = "◆線指示◆ 部分線消(L) / 線消(R)";
const char* const kFirstPrompt = "◆部分線消　始点指示◆ 任意(L) / 読取(R)";
const char* const kLineEndPrompt = "◆部分線消　終点指示◆ 任意(L) / 読取(R)";
const char* const kArcEndPrompt = "◆円部分線消　左回り 終点指示◆ 任意(L) / 読取(R)";

const QString kNotOnLine = QStringLiteral("線上を指示してください");

// A free point on the held entity. A full circle is tested by its radius
// alone: its end angle of one whole turn folds onto its start.
bool OnEntity(TCommandContext& Context, const TMvkData& Data, TFPoint P) {
  const Extended T = PickTolerance(Context.Host->Canvas());
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(&Data); Arc != nullptr && !Arc->IsOpenArc()) {
    return std::fabs(FPointDistance(P, Arc->GetPos()) - Arc->GetRadius()) < T;
  }
  return IsNearLineOrArc(Data, P, T);
}

}  // namespace

void TCmdErase::CategoryChosen(TCommandContext&, bool) {
  Held = nullptr;
  HeldKind = -1;
}

std::vector<TCommandMenu> TCmdErase::Menus() const {
  return {
      {1, {"", ""}, true, kFirstPrompt, NoInputValues},
      {11, {"", ""}, true, kLineEndPrompt, NoInputValues},
      {2, {"", ""}, true, kPickPrompt, NoInputValues},
  };
}

void TCmdErase::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  if (Context.Host == nullptr) return;
  ForgetIfGone(Context, Held);
  switch (Click.Index) {
    case 1: case 21: StartPartial(Context); return;
    case 2: case 22: EraseWhole(Context); return;
    case 0: case -2: TakeBack(Context); return;
    case -1: LetGo(Context); return;
    case 11: case 12: FirstCut(Context, Click.Index == 12); return;
    case -11: ShowCutMenu(Context, 1); return;
    case 111: case 112: SecondCut(Context, Click.Index == 112); return;
    default: return;
  }
}

void TCmdErase::ShowCutMenu(TCommandContext& Context, int32_t Level) {
  const bool Arc = HeldKind == lkArcs;
  const char* Prompt = Level == 1 ? kFirstPrompt : (Arc ? kArcEndPrompt : kLineEndPrompt);
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(Prompt), NoInputValues, Level);
}

void TCmdErase::StartPartial(TCommandContext& Context) {
  const QPoint Pixel = Context.State.MousePixel;
  TPicked P = PickAt(Context, Pixel, lkLines);
  if (!P) {
    P = PickAt(Context, Pixel, lkArcs);
    // Only true circles are cut: an ellipse is refused even where a circle
    // lies under the pointer too.
    if (P && static_cast<TMvkArc*>(P.Data)->Flatness != 1.0f) P = {};
  }
  if (!P) {
    ReportNothingRead();
    return;
  }
  Context.State.CommittedStepId = 0;
  Held = P.Data;
  HeldKind = P.Kind;
  Context.State.PickedEntity2 = Held;
  Context.State.PickedIndex = P.Index;
  ShowHeld(Context, *Held, true);
  Context.State.CmdMode = kPartialEraseMode;
  ShowCutMenu(Context, 1);
}

void TCmdErase::EraseWhole(TCommandContext& Context) {
  const QPoint Pixel = Context.State.MousePixel;
  TPicked P = PickNearest(Context, Pixel, lkDots);
  if (!P) P = PickNearest(Context, Pixel, lkLines);
  if (!P) P = PickFirst(Context, Pixel, {lkCurves, lkArcs});
  if (!P) {
    ReportNothingRead();
    return;
  }
  if (!EraseEntity(Context.Host->Canvas(), *P.Data, P.Kind)) return;
  if (CommitCommandStep(Context, QStringLiteral("線消し"))) Context.Host->UpdateCounters(-1, P.Kind);
  if (EndInterruptAfterChange(Context)) return;
  Context.MenuP.SetMenu({QString(), QString()}, true, QString::fromUtf8(kPickPrompt), NoInputValues, 2);
}

void TCmdErase::LetGo(TCommandContext& Context) {
  if (Held != nullptr) ShowHeld(Context, *Held, false);
  Held = nullptr;
  Context.State.PickedEntity2 = nullptr;
  Context.State.CmdMode = 0;
  Context.State.CmdStep = 0;
  ShowTopMenu(Context, Category, false);
}

void TCmdErase::FirstCut(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  if (Held == nullptr) return;
  if (!Read) {
    S.SecondPoint = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
    if (!OnEntity(Context, *Held, S.SecondPoint)) {
      Refuse(kNotOnLine);
      return;
    }
  } else if (!OperationsOf(Context).SnapPoint(S.SecondPoint, S.MousePixel, true)) {
    return;
  }
  ShowCutMenu(Context, 11);
}

void TCmdErase::SecondCut(TCommandContext& Context, bool Read) {
  TCommandState& S = Context.State;
  if (Held == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (!Read) {
    S.SecondEndPoint = Canvas.ScreenToWorld(S.MousePixel);
    if (!OnEntity(Context, *Held, S.SecondEndPoint)) {
      Refuse(kNotOnLine);
      return;
    }
  } else if (!OperationsOf(Context).SnapPoint(S.SecondEndPoint, S.MousePixel, true)) {
    return;
  }
  if (S.SecondPoint == S.SecondEndPoint) {
    Refuse(QStringLiteral("同一点です"));
    return;
  }
  Canvas.DrawData(*Held, 4);
  const TPartialEraseResult R =
      HeldKind == lkArcs ? PartialEraseArc(Canvas, *static_cast<TMvkArc*>(Held), S.SecondPoint, S.SecondEndPoint)
                         : PartialEraseLine(Canvas, *static_cast<TMvkLine*>(Held), S.SecondPoint, S.SecondEndPoint);
  switch (R.Kind) {
    case TPartialErase::Refused:
      // A snapped point beside the entity or beyond its range.
      Canvas.DrawData(*Held, 0);
      Canvas.ScreenChanged();
      Refuse(kNotOnLine);
      return;
    case TPartialErase::Whole:
      if (CommitCommandStep(Context, HeldKind == lkArcs ? QStringLiteral("円消し") : QStringLiteral("線消し"))) {
        Context.Host->UpdateCounters(-1, HeldKind);
      }
      break;
    case TPartialErase::Shortened:
    case TPartialErase::Split:
      if (R.Piece != nullptr) Canvas.DrawData(*R.Piece, 0);
      Canvas.DrawData(*Held, 0);
      if (CommitCommandStep(Context, QStringLiteral("部分線消し")) && R.Piece != nullptr) {
        Context.Host->UpdateCounters(1, HeldKind);
      }
      break;
  }
  Canvas.ScreenChanged();
  Held = nullptr;
  S.PickedEntity2 = nullptr;
  Done(Context);
}

void TCmdErase::Done(TCommandContext& Context) {
  Context.State.CmdMode = 0;
  if (EndInterruptAfterChange(Context)) return;
  Context.State.CmdStep = kJustCreatedStep;
  ShowTopMenu(Context, Category, true);
}

void TCmdErase::TakeBack(TCommandContext& Context) {
  // Every erase, whole or partial, goes back through the undo log, which
  // owns what it took out: nothing is put back twice.
  TakeBackCommittedStep(Context);
  Context.State.CmdStep = 0;
  Context.State.CmdMode = 0;
  ShowTopMenu(Context, Category, false);
}
