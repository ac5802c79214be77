// The batch mode of the extend command: a reference line or circle, then
// a fence whose crossed lines are all brought to it in one step, or single
// lines one by one.

#include <QString>
#include <vector>

#include "commands/CmdExtend.h"
#include "commands/CommandModes.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/MvkOperations.h"
#include "operations/OperationHost.h"
#include "operations/TrimToReference.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kFenceMode = 8;
constexpr int32_t kFenceStep = 18;
constexpr uint8_t kAuxLineType = 9;

// Lines the fence may touch: searchable layers, auxiliary lines only while
// they are shown.
bool Searchable(TCommandContext& Context, const TMvkData& Line) {
  if (Line.LineType == kAuxLineType && Context.Host->Canvas().ShowAuxiliary == 0) return false;
  TOperationHost* Host = OperationHostOf(Context);
  return Host == nullptr || Host->LayerPickable(Line.LayerGroup, Line.Layer);
}

}  // namespace

bool TCmdExtend::BatchStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 31: case 32: PickReference(Context); return true;
    case -3:
      if (S.CmdStep == kJustCreatedStep && Reference != nullptr) {
        TakeBackCommittedStep(Context);
        ShowHeld(Context, *Reference, true);
        S.CmdMode = kPickedMode;
        S.CmdStep = 0;
        ShowSingleMenu(Context, false);
      } else {
        S.CmdStep = 0;
        S.CmdMode = 0;
        Reference = nullptr;
        ShowTopMenu(Context, Category, false);
      }
      return true;
    case 311: StartFence(Context); return true;
    case 312: SingleLine(Context); return true;
    case 313: EndBatch(Context); return true;
    case -31:
      if (S.CmdStep == kJustCreatedStep) {
        TakeBackCommittedStep(Context);
        S.CmdStep = 0;
        if (Reference != nullptr) ShowHeld(Context, *Reference, true);
      } else {
        EndBatch(Context);
      }
      return true;
    case -311:
      EraseCommandBand(Context.Host->Canvas(), S, Context.Host->InvScale());
      S.CmdMode = kPickedMode;
      S.CmdStep = 0;
      ShowSingleMenu(Context, false);
      return true;
    case 3111: case 3112: EndFence(Context); return true;
    default: return false;
  }
}

void TCmdExtend::StartBatch(TCommandContext& Context) {
  if (Context.State.InterruptMode != -1) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("割込モード中はこの機能は使えません"));
    return;
  }
  Context.State.OverlayMode = 0;
  ShowReferenceMenu(Context);
}

void TCmdExtend::ShowReferenceMenu(TCommandContext& Context) {
  // Level 3 always offers "[ESC]": after a batch change it takes the change back.
  Context.MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆一括線伸縮◆ 基準線指示"), NoInputValues, 3);
}

void TCmdExtend::ShowSingleMenu(TCommandContext& Context, bool WithEnd) {
  Context.MenuP.SetMenu({QString(), QString(), WithEnd ? QStringLiteral("終了") : QString()}, true,
                        QStringLiteral("◆伸縮させる線指示◆ 範囲指定開始(L) /単線指示(R)"), NoInputValues, 31);
}

void TCmdExtend::PickReference(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // From the batch gesture the reference lies under the drag's start.
  const QPoint Pixel = S.OverlayMode == kGestureBatch && Context.Host->Canvas().ControlCursor >= 10
                           ? S.MouseDownPixel
                           : S.MousePixel;
  TPicked P = PickAt(Context, Pixel, lkLines);
  if (!P) P = PickAt(Context, Pixel, lkArcs);
  if (!P) {
    mvk::Beep();
    return;
  }
  Reference = P.Data;
  S.PickedEntity2 = Reference;
  S.PickedIndex = P.Index;
  S.CommittedStepId = 0;
  ShowHeld(Context, *Reference, true);
  S.CmdMode = kPickedMode;
  S.CmdStep = 0;
  ShowSingleMenu(Context, false);
}

void TCmdExtend::StartFence(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (Reference == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  S.StartPoint = S.CurrentPoint = Canvas.ScreenToWorld(S.MousePixel);
  S.CmdStep = kFenceStep;
  S.CmdMode = kFenceMode;
  S.RubberMode = 1;
  S.InputOptionFlags &= static_cast<uint8_t>(~0x02);
  Context.MenuP.SetMenu({QString(), QString()}, true, QStringLiteral("◆一括伸縮◆ 範囲指定終点指示"), NoInputValues,
                        311);
}

void TCmdExtend::EndFence(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (Reference == nullptr) return;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseCommandBand(Canvas, S, Context.Host->InvScale());
  ShowHeld(Context, *Reference, false);
  const TFPoint A = S.StartPoint;
  const TFPoint B = Canvas.ScreenToWorld(S.MousePixel);
  TMvkList& Lines = *Canvas.DocLists[lkLines];
  // The lines are gathered first: pieces go into the list only at the end.
  struct TCrossed {
    TMvkLine* Line;
    TFPoint F;
  };
  std::vector<TCrossed> Crossed;
  for (int i = 0; i < Lines.Count(); ++i) {
    auto* Line = dynamic_cast<TMvkLine*>(Lines.Item(i));
    if (Line == nullptr || Line == Reference || Line->State == stDeleted || !Searchable(Context, *Line)) continue;
    TFPoint F;
    if (LineIntersection(F, A, B, Line->GetPos(), Line->GetEndPos()) == 0) Crossed.push_back({Line, F});
  }
  std::vector<std::unique_ptr<TMvkLine>> Pieces;
  for (const TCrossed& C : Crossed) {
    S.SecondEndPoint = C.F;
    Canvas.DrawData(*C.Line, 4);
    TTrimResult R = TrimToReference(Canvas, *C.Line, *Reference, C.F);
    Canvas.DrawData(*C.Line, 0);
    if (R.Piece) Pieces.push_back(std::move(R.Piece));
  }
  const int Made = static_cast<int>(Pieces.size());
  for (auto& Piece : Pieces) {
    const int G = Piece->LayerGroup, L = Piece->Layer;
    const int Index = Lines.InsertInLayer(G, L, std::move(Piece));
    Canvas.LogChange(Lines.Item(Index), ckAdded, lkLines);
    Canvas.DrawData(*Lines.Item(Index), 0);
  }
  Canvas.ScreenChanged();
  if (CommitCommandStep(Context, QStringLiteral("一括線伸縮")) && Made > 0) {
    Context.Host->UpdateCounters(Made, lkLines);
  }
  S.CmdMode = 0;
  S.CmdStep = kJustCreatedStep;
  if (S.OverlayMode == kGestureBatch) {
    Reference = nullptr;
    ShowTopMenu(Context, Category, true);
  } else {
    ShowReferenceMenu(Context);
  }
}

void TCmdExtend::SingleLine(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (Reference == nullptr) return;
  const TPicked P = PickAt(Context, S.MousePixel, lkLines);
  if (!P) {
    mvk::Beep();
    return;
  }
  if (P.Data == Reference) return;
  auto& Line = *static_cast<TMvkLine*>(P.Data);
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  const TFPoint V = Canvas.ScreenToWorld(S.MousePixel);
  Canvas.DrawData(Line, 4);
  TTrimResult R = TrimToReference(Canvas, Line, *Reference, V);
  Canvas.DrawData(Line, 0);
  Canvas.ScreenChanged();
  if (!R.Changed) return;
  bool Piece = false;
  if (R.Piece) {
    TMvkList& Lines = *Canvas.DocLists[lkLines];
    const int G = R.Piece->LayerGroup, L = R.Piece->Layer;
    const int Index = Lines.InsertInLayer(G, L, std::move(R.Piece));
    Canvas.LogChange(Lines.Item(Index), ckAdded, lkLines);
    Canvas.DrawData(*Lines.Item(Index), 0);
    Piece = true;
  }
  if (CommitCommandStep(Context, QStringLiteral("一括伸縮")) && Piece) Context.Host->UpdateCounters(1, lkLines);
  S.CmdStep = kJustCreatedStep;
  ShowSingleMenu(Context, true);
}

void TCmdExtend::EndBatch(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (Reference != nullptr) ShowHeld(Context, *Reference, false);
  Reference = nullptr;
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  S.CmdStep = 0;
  if (S.OverlayMode == kGestureBatch) {
    ShowTopMenu(Context, Category, true);
  } else {
    ShowReferenceMenu(Context);
  }
}
