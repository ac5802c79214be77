/*
 * Puts arrows on the ends of picked lines and moves existing arrows onto the end of another line.
 * ItemClick receives the event codes and either changes the shared arrow size, switches menus or
 * runs a step on the entity under the pointer. Making an arrow takes one pick, while adjusting
 * takes two: PickArrow leaves the arrow in the command state's PickedEntity2, and AdjustArrow or
 * LetGoArrow later clears it. Both paths get tip and bearing from NearerEnd, so they differ only
 * in which end wins a tie.
 */
#include "commands/ArrowSteps.h"

#include <QString>
#include <cmath>
#include <utility>

#include "commands/CmdLineMarks.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"

namespace {

const char* const kArrowPrompt = "◆矢印◆　作成線指示(L) / 前メニュー(R)　矢印サイズ＝";
const char* const kAdjustPrompt = "◆矢印調整◆　矢印指示(L) / 前メニュー(R)　矢印サイズ＝";
const char* const kReferencePrompt = "◆矢印調整◆ 基準線マウス指示";

// The end of Line nearer to P (TieToSecond: the second on a tie) and the
// bearing from it toward the other end.
void NearerEnd(const TMvkLine& Line, TFPoint P, bool TieToSecond, TFPoint& Tip, float& Bearing) {
  const TFPoint A = Line.GetPos();
  const TFPoint B = Line.GetEndPos();
  const Extended DA = FPointDistance(P, A);
  const Extended DB = FPointDistance(P, B);
  const bool Second = DB < DA || (DB == DA && TieToSecond);
  Tip = Second ? B : A;
  Bearing = static_cast<float>(FPointAngle(Tip, Second ? A : B, 1));
}

float ArrowSize(TCommandContext& Context) { return static_cast<float>(FreeArrowSize(Context) / 10.0); }

}  // namespace

int32_t& FreeArrowSize() {
  static int32_t Size = kDefaultFreeArrowSize;
  return Size;
}

int32_t& FreeArrowSize(TCommandContext& Context) {
  // A missing host and a host that returns no setting both fall back to the static value, so
  // callers can always write through the reference.
  int32_t* Setting = Context.Host != nullptr ? Context.Host->ArrowSizeSetting() : nullptr;
  return Setting != nullptr ? *Setting : FreeArrowSize();
}

TMvkData* PickUnderPointer(TCommandContext& Context, int Kind, bool ReportMiss) {
  int Part = 0;
  const int Index = OperationsOf(Context).PickInLayers(Context.State.MousePixel, Kind, ReportMiss, Part);
  // The host is used without a check here, so callers must have one; the index is tested against
  // the list before the item is read.
  TMvkList* List = Context.Host->Canvas().DocLists[static_cast<std::size_t>(Kind)];
  if (Index < 0 || List == nullptr || Index >= List->Count()) return nullptr;
  return List->Item(Index);
}

// RefLevel is computed from the member AdjustLevel, so AdjustLevel must stay declared before it.
// Level 5 gives 53 and 531.
TArrowSteps::TArrowSteps(int32_t Level, std::function<void(TCommandContext&)> ShowTop)
    : Level(Level), AdjustLevel(Level * 10 + 3), RefLevel(AdjustLevel * 10 + 1), ShowTop(std::move(ShowTop)) {}

void TArrowSteps::Begin(TCommandContext& Context) {
  Context.MenuP.NoNegative = false;
  Context.MenuP.AllowZero = false;
  // Clearing the step keeps an Esc pressed straight away from taking back something made before
  // the arrow menu opened.
  Context.State.CmdStep = 0;
  ShowMenu(Context, false);
}

void TArrowSteps::ShowMenu(TCommandContext& Context, bool Adjust) {
  const std::vector<Extended> Size{FreeArrowSize(Context) / 10.0L};
  if (Adjust) {
    Context.MenuP.SetMenu({}, true, QString::fromUtf8(kAdjustPrompt), Size, AdjustLevel);
  } else {
    Context.MenuP.SetMenu({QString(), QString(), QStringLiteral("線に合せる")}, true, QString::fromUtf8(kArrowPrompt),
                          Size, Level);
  }
}

// Derived codes do double duty: with level 5, 53 is both the third item of the arrow menu and the
// adjustment level, and 531 is both the arrow pick and the reference line's level. The reference
// pick then arrives as 5311.
bool TArrowSteps::ItemClick(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  const int32_t Index = Click.Index;
  if (Index == Level * 10 || Index == AdjustLevel * 10) {
    // A size the arrow tool can draw; anything else keeps the old size.
    if (std::isfinite(static_cast<double>(Click.Value1)) && Click.Value1 != 0 && std::fabs(Click.Value1) < 1e6) {
      // The size is kept in whole tenths, so an entry of 2.54 is stored as 25 and the field is
      // rewritten as 2.500. The limit above keeps the product within int32_t.
      FreeArrowSize(Context) = static_cast<int32_t>(std::lround(static_cast<double>(Click.Value1) * 10));
    }
    Context.MenuP.SetEditText(QString::asprintf("%6.3f", FreeArrowSize(Context) / 10.0));
  } else if (Index == Level * 10 + 1) {
    MakeArrow(Context);
  } else if (Index == Level * 10 + 2 || Index == -Level) {
    // Esc directly after an arrow was made takes that arrow back and stays in this menu; otherwise
    // it leaves like the right button.
    if (Index == -Level && S.CmdStep == kJustCreatedStep && TakeBackCommittedStep(Context)) {
      S.CmdStep = 0;
      return true;
    }
    // The top menu's Esc must not take back an arrow made here.
    S.CommittedStepId = 0;
    S.CmdStep = 0;
    S.CmdMode = 0;
    ShowTop(Context);
  } else if (Index == AdjustLevel) {
    S.CmdStep = 0;
    ShowMenu(Context, true);
  } else if (Index == RefLevel) {
    PickArrow(Context);
  } else if (Index == AdjustLevel * 10 + 2 || Index == -AdjustLevel) {
    ShowMenu(Context, false);
  } else if (Index == RefLevel * 10 + 1) {
    AdjustArrow(Context);
  } else if (Index == -RefLevel) {
    LetGoArrow(Context);
    ShowMenu(Context, true);
  } else {
    return false;
  }
  return true;
}

void TArrowSteps::MakeArrow(TCommandContext& Context) {
  auto* Line = dynamic_cast<TMvkLine*>(PickUnderPointer(Context, lkLines, true));
  if (Line == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint Tip;
  float Bearing = 0;
  NearerEnd(*Line, Canvas.ScreenToWorld(Context.State.MousePixel), true, Tip, Bearing);
  if (Canvas.ArrowTool(Tip, dmCommit, Bearing, LineArrowSpread(Context), ArrowSize(Context)) == nullptr) return;
  Canvas.ScreenChanged();
  if (CommitCommandStep(Context, QStringLiteral("矢印"))) Context.Host->UpdateCounters(1, lkDots);
}

void TArrowSteps::PickArrow(TCommandContext& Context) {
  TCommandState& S = Context.State;
  auto* Arrow = dynamic_cast<TMvkArrow*>(PickUnderPointer(Context, lkDots, true));
  if (Arrow == nullptr) return;
  S.PickedEntity2 = Arrow;
  Arrow->State = 1;
  Context.Host->Canvas().DrawData(*Arrow, 0);
  // Stays nonzero while an arrow is held; AdjustArrow and LetGoArrow set it back to 0.
  S.CmdMode = 28;
  Context.MenuP.SetMenu({}, true, QString::fromUtf8(kReferencePrompt), NoInputValues, RefLevel);
}

void TArrowSteps::AdjustArrow(TCommandContext& Context) {
  TCommandState& S = Context.State;
  auto* Arrow = dynamic_cast<TMvkArrow*>(S.PickedEntity2);
  auto* Line = dynamic_cast<TMvkLine*>(PickUnderPointer(Context, lkLines, false));
  // A missed line leaves the arrow held and the menu unchanged, so the user can simply click
  // again.
  if (Arrow == nullptr || Line == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TFPoint Tip;
  float Bearing = 0;
  NearerEnd(*Line, Canvas.ScreenToWorld(S.MousePixel), false, Tip, Bearing);
  // Logging and erasing come before the arrow changes, since both need its old position and
  // direction.
  Canvas.LogChange(Arrow, ckModified, lkDots);
  Canvas.DrawData(*Arrow, dmErase);
  Arrow->SetDirection(Bearing, ArrowSize(Context));
  Arrow->SetPos(Tip);
  Arrow->State = 0;
  Canvas.DrawData(*Arrow, 0);
  Canvas.ScreenChanged();
  Context.Host->CommitUndo(QStringLiteral("矢印調整"));
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  ShowMenu(Context, true);
}

void TArrowSteps::LetGoArrow(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.PickedEntity2 != nullptr) {
    S.PickedEntity2->State = 0;
    Context.Host->Canvas().DrawData(*S.PickedEntity2, 0);
    S.PickedEntity2 = nullptr;
  }
  S.CmdMode = 0;
}

std::vector<TCommandMenu> TArrowSteps::Menus() const {
  return {
      {Level, {"", "", "線に合せる"}, true, kArrowPrompt, {3}},
      {AdjustLevel, {}, true, kAdjustPrompt, {3}},
      {RefLevel, {}, true, kReferencePrompt, NoInputValues},
  };
}
