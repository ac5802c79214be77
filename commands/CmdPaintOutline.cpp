// The outline picks that paint and hatch share: each pick copies the
// picked line or arc as a part and joins it to the part before at their
// corner; picking the first entity again closes the outline.

#include <QString>

#include "commands/CmdPaint.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/PaintOutline.h"
#include "platform/UiServices.h"

namespace {

const QString SameLineText() { return QStringLiteral("同一線です"); }

// The part the pending one joins, null before the first join.
const TMvkData* LastPart(const TPaintOutline& O) {
  return O.Region && !O.Region->Boundary.empty() ? O.Region->Boundary.back().get() : nullptr;
}

void ShowOutline(TCommandContext& Context) {
  // Parts change shape as they are joined: the screen is painted again and
  // the repaint draws the outline on top.
  Context.Host->Canvas().Invalidate();
  DrawPaintOutline(Context.Host->Canvas());
}

}  // namespace

void TCmdPaint::OutlinePick(TCommandContext& Context, bool Hatch) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  TPicked P = PickAt(Context, S.MousePixel, lkLines);
  // Lines win over arcs at the same spot, and arcs are tried for paint only.
  if (!P && !Hatch) P = PickAt(Context, S.MousePixel, lkArcs);
  if (!P || OutlinePartOf(*P.Data, false) == nullptr) {
    ReportNothingRead();
    return;
  }
  // A new pick ends the chance to take back the last paint with Esc; from here Esc works on the
  // outline.
  S.CmdStep = 0;
  S.PickedEntity2 = P.Data;
  const TFPoint Click = Context.Host->Canvas().ScreenToWorld(S.MousePixel);
  if (!O.Region) {
    FirstPick(Context, *P.Data, Click, Hatch);
    return;
  }
  // FirstPick does not set LastPick. A first entity clicked twice that gets past this test is
  // refused in ClosingPick, where no part is joined yet.
  if (P.Data == O.LastPick) {
    Refuse(SameLineText());
    return;
  }
  S.SecondEndPoint = Click;
  if (P.Data == O.Picks.front()) {
    ClosingPick(Context, *P.Data, Hatch);
  } else {
    FurtherPick(Context, *P.Data, Click);
  }
}

// The first part stays pending in Part and enters the region when the next pick has fixed its
// corner, so while picking goes on Boundary is one part behind Picks.
void TCmdPaint::FirstPick(TCommandContext& Context, TMvkData& Entity, TFPoint Click, bool Hatch) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  O.Clear();
  O.Picks.push_back(&Entity);
  O.Region = NewOutlineRegion(Context.Host->Canvas());
  O.Part = OutlinePartOf(Entity, true);
  S.CurrentPoint = Click;
  O.Clicks.push_back(Click);
  S.CmdMode = kPaintOutlineMode;
  DrawPaintOutline(Context.Host->Canvas());
  if (Hatch) {
    ShowHatchStarted(Context);
  } else {
    ShowPaintStarted(Context);
  }
}

void TCmdPaint::ClosingPick(TCommandContext& Context, TMvkData& Entity, bool Hatch) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  if (O.Region->Boundary.empty() || !O.Part) {
    Refuse(SameLineText());
    return;
  }
  // Closing on an arc joins the region's own first part; a line closes
  // with a fresh copy that only gives the corner.
  std::unique_ptr<TMvkData> Fresh;
  TMvkData* Next = nullptr;
  if (dynamic_cast<TMvkArc*>(&Entity) != nullptr) {
    Next = O.Region->GetItem(0);
  } else {
    Fresh = OutlinePartOf(Entity, true);
    Next = Fresh.get();
  }
  // CurrentPoint is the side click on the pending part, SecondEndPoint the click on the closing
  // entity. A failed join returns with the pending part still in Part, so another pick can follow.
  if (!JoinOutlineParts(Context.Host->Canvas(), *O.Part, S.CurrentPoint, *Next, S.SecondEndPoint, LastPart(O))) {
    Refuse(QStringLiteral("計算不能"));
    return;
  }
  // Taken before the move; the object lives on in the region, so the pointer stays valid.
  TMvkData* Last = O.Part.get();
  O.Region->AddBoundary(std::move(O.Part));
  TMvkData* First = O.Region->GetItem(0);
  if (dynamic_cast<TMvkLine*>(First) != nullptr && dynamic_cast<TMvkLine*>(Last) != nullptr) {
    // The last line ends where it crosses the first, which starts there.
    TFPoint Corner;
    Last->GetEndPos(Corner);
    // Item 1 exists: at least one part was joined before, and the closing part has just been
    // added.
    CloseOnFirstPart(*First, *O.Region->GetItem(1), Corner);
  }
  mvk::Beep();
  if (Hatch) {
    RunHatch(Context);
  } else {
    FinishPaint(Context);
  }
}

void TCmdPaint::FurtherPick(TCommandContext& Context, TMvkData& Entity, TFPoint Click) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  if (!O.Part) return;
  auto Next = OutlinePartOf(Entity, false);
  if (!JoinOutlineParts(Context.Host->Canvas(), *O.Part, S.CurrentPoint, *Next, S.SecondEndPoint, LastPart(O))) {
    Refuse(QStringLiteral("計算不能"));
    return;
  }
  O.Region->AddBoundary(std::move(O.Part));
  O.LastPick = &Entity;
  O.Picks.push_back(&Entity);
  const bool Arc = dynamic_cast<TMvkArc*>(&Entity) != nullptr;
  O.Part = std::move(Next);
  ShowOutline(Context);
  // For an arc the pick's click is not recorded. Level 11 asks for a click on the arc instead, and
  // ArcSide then sets CurrentPoint and adds it to Clicks.
  if (Arc) {
    mvk::Beep();
    Context.MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆ペイント枠指示◆　指示円弧の次の屈折点指示"),
                          NoInputValues, 11);
    return;
  }
  S.CurrentPoint = Click;
  O.Clicks.push_back(Click);
}

// Picks A, B, C leave A and B joined and C pending. Taking back removes C and B's joined copy,
// then builds B afresh from the drawing and joins it to A, so B is pending again.
void TCmdPaint::TakeBackPart(TCommandContext& Context, bool PendingClick) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  if (O.Picks.size() < 2 || O.Region->Boundary.empty()) {
    DropOutline(Context);
    return;
  }
  O.Part.reset();
  O.Picks.pop_back();
  O.Region->RemoveLastBoundary();
  if (PendingClick && !O.Clicks.empty()) O.Clicks.pop_back();
  TMvkData* Previous = O.Picks.back();
  S.PickedEntity2 = Previous;
  // The earlier entity may have left the drawing since it was picked; without it the part cannot
  // be rebuilt.
  ForgetIfGone(Context, S.PickedEntity2);
  if (S.PickedEntity2 == nullptr || O.Clicks.empty()) {
    DropOutline(Context);
    return;
  }
  auto Fresh = OutlinePartOf(*Previous, O.Region->Boundary.empty());
  S.CurrentPoint = O.Clicks.back();
  if (O.Clicks.size() >= 2 && !O.Region->Boundary.empty()) {
    // The last click belongs to the rebuilt part and the one before it to the part it joins: of
    // two clicks, index 1 and index 0.
    S.SecondEndPoint = O.Clicks[O.Clicks.size() - 2];
    const auto& Parts = O.Region->Boundary;
    JoinOutlineParts(Context.Host->Canvas(), *Parts.back(), S.SecondEndPoint, *Fresh, S.CurrentPoint,
                     Parts.size() >= 2 ? Parts[Parts.size() - 2].get() : nullptr);
  }
  O.Part = std::move(Fresh);
  O.LastPick = Previous;
  ShowOutline(Context);
}

void TCmdPaint::DropOutline(TCommandContext& Context) {
  TPaintOutline& O = PaintOutline();
  // Read before Clear empties both; with no outline under way the canvas is not repainted.
  const bool Shown = O.Region || O.Part;
  O.Clear();
  TCommandState& S = Context.State;
  if (S.CmdMode == kPaintOutlineMode) S.CmdMode = 0;
  if (Shown) Context.Host->Canvas().Invalidate();
}

// The insert comes before the commit, so that the paint falls in this undo step. The mode is reset
// before the idle menu returns, because items 6 to 8 act differently in outline mode.
void TCmdPaint::FinishPaint(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TPaintOutline& O = PaintOutline();
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  InsertOutlineRegion(Canvas, std::move(O.Region), S.CmdOption == 1);
  O.Clear();
  S.CmdMode = 0;
  if (CommitCommandStep(Context, QStringLiteral("ペイント作成"))) Context.Host->UpdateCounters(1, lkPaints);
  Canvas.Invalidate();
  ShowPaintIdle(Context);
}
