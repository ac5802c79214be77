// The texts a line symbol asks for: each is offered at its place and typed
// (or taken as offered) at level 321, one undo step each; Esc at the first
// takes the whole placement back, at a later one the text before it.

#include <QString>

#include "commands/CmdTransformMacro.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kMacroTextLevel = 321;

QString MacroHalfWidthCaption(uint8_t HalfWidth) {
  return QStringLiteral("入力モード(L)") + (HalfWidth != 0 ? QStringLiteral("【半角】") : QStringLiteral("【全角】"));
}

}  // namespace

bool TCmdTransformMacro::TextStep(TCommandContext& Context, const TItemClick& Click) {
  switch (Click.Index) {
    case kMacroTextLevel * 10: TakeText(Context, Click); return true;
    case kMacroTextLevel * 10 + 1: {
      TCommandState& S = Context.State;
      S.TextInputHalfWidth = S.TextInputHalfWidth != 0 ? 0 : 1;
      Context.MenuP.SetItemCaption(1, MacroHalfWidthCaption(S.TextInputHalfWidth));
      Context.MenuP.SetComboImeOpen(S.TextInputHalfWidth == 0);
      return true;
    }
    case -kMacroTextLevel: EscapeText(Context); return true;
    default: return false;
  }
}

void TCmdTransformMacro::AskText(TCommandContext& Context) {
  TCommandState& S = Context.State;
  S.CmdMode = 0;
  S.KeyPreview = false;
  TMenuPanel& M = Context.MenuP;
  M.SetMenu({MacroHalfWidthCaption(S.TextInputHalfWidth)}, true, QStringLiteral("文字列 ="),
            {0, 0, TMenuPanel::kComboMarker}, kMacroTextLevel);
  M.SetComboText(PendingTexts.front()->Text);
  M.SetComboImeOpen(S.TextInputHalfWidth == 0);
}

void TCmdTransformMacro::TakeText(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  if (PendingTexts.empty()) return;
  const std::string Typed = mvk::Cp932Truncate(Click.ValueS, TMvkText::MaxTextBytes);
  if (Typed.empty()) {
    mvk::Beep();
    return;
  }
  S.KeyPreview = true;
  std::unique_ptr<TMvkText> Asked = std::move(PendingTexts.front());
  PendingTexts.pop_front();
  std::unique_ptr<TMvkData> Copy = Asked->Clone();
  auto* Made = static_cast<TMvkText*>(Copy.get());
  Made->SetText(Typed);
  Canvas.DocLists[lkTexts]->InsertInLayer(Made->LayerGroup, Made->Layer, std::move(Copy));
  Canvas.DrawData(*Made, 0);
  Canvas.LogChange(Made, ckAdded, lkTexts);
  Context.Host->UpdateCounters(1, lkTexts);
  const bool Closed = CloseCommandStep(Context, QStringLiteral("文字入力（変形）"));
  if (Closed) ++PlacementSteps;
  TypedTexts.emplace_back(std::move(Asked), Closed);
  Context.MenuP.AddComboHistory(Typed);
  S.CmdStep = 0;
  if (!PendingTexts.empty()) {
    AskText(Context);
    return;
  }
  PlacementDone(Context);
}

void TCmdTransformMacro::EscapeText(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (!TypedTexts.empty()) {
    // The text before this one is typed again.
    auto [Asked, Closed] = std::move(TypedTexts.back());
    TypedTexts.pop_back();
    if (Closed) {
      Context.Host->UndoStep(true);
      --PlacementSteps;
    }
    PendingTexts.push_front(std::move(Asked));
    Context.Host->Canvas().Invalidate();
    AskText(Context);
    return;
  }
  // At the first text the whole placement goes, with its shapes.
  S.KeyPreview = true;
  PendingTexts.clear();
  const bool Undone = TakeBackPlacement(Context);
  if (Symbol.SelectCount == 0) {
    PlacementDone(Context);
    S.CmdStep = 0;
    return;
  }
  // Along one line the symbol is placed on the same line again.
  if (Symbol.SelectCount == 1 && Undone && PlaceAgainOn(Context, S.PickedEntity2, PlacedPick)) return;
  // The picked lines may have been changed and given back by the undo:
  // the lines are picked again.
  if (S.PickedEntity2 != nullptr) LetGoHeld(Context, S.PickedEntity2);
  S.PickedEntity2 = nullptr;
  S.PickedEntity = nullptr;
  S.CmdMode = 0;
  ShowLineMenu(Context, 3);
}
