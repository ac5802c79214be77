// The text edit command's dimension value (9): a line picked, then a text
// that the line's measured length replaces. Dimensions cannot be picked in
// this build, so the length is taken from a line.
//
// The value is a new text in the current group and layer, inserted into
// that bucket of the text list, while the old text is logged as deleted:
// one undo step holds both, and the list's group and layer order stays
// whole whatever group and layer the old text was in.

#include <QString>
#include <cmath>

#include "commands/CmdTextEdit.h"
#include "commands/CommandSteps.h"
#include "commands/EditCommandSupport.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "core/MvkUndoLog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/DimensionValue.h"

namespace {

constexpr int32_t kDimValueLineMode = 28;
constexpr int kDimValueAnchor = 2;  // bottom centre, above the line's middle
constexpr int kDimValueCommit = 1;

void ShowDimValueLevel(TCommandContext& Context, int32_t Level) {
  Context.MenuP.SetMenu({QString(), QString()}, true,
                        Level == 9 ? QStringLiteral("◆寸法値修正◆　対象寸法線ﾏｳｽ指示")
                                   : QStringLiteral("◆寸法値修正◆　対象寸法文字ﾏｳｽ指示"),
                        NoInputValues, Level);
}

void ShowDimValueLine(TCommandContext& Context, uint8_t State) {
  TMvkData* Line = Context.State.PickedEntity2;
  if (Line == nullptr) return;
  Line->SetState(State);
  Context.Host->Canvas().DrawData(*Line, 0);
  Context.Host->Canvas().ScreenChanged();
}

// The length of the line from A to B as a value text of Kind above its
// middle, read from below or from the right; created in the current group
// and layer and logged as added.
TMvkText* MakeDimValueText(TCommandContext& Context, TFPoint A, TFPoint B, int Kind) {
  TCommandHost& Host = *Context.Host;
  const TDimensionSettings Settings = Host.DimensionSettings();
  const std::string Value = FormatDimensionLength(PaperLengthBetween(A, B), Host.InvScale(), Settings);
  Extended Angle = A == B ? 0 : std::atan2(static_cast<Extended>(B.Y) - A.Y, static_cast<Extended>(B.X) - A.X);
  if (Angle > HalfPi + 1e-9L) Angle -= PiExt;
  if (Angle <= -HalfPi + 1e-9L) Angle += PiExt;
  const TFPoint Middle{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
  std::array<TFPoint, 2> Box{};
  return Host.Canvas().TextTool(Middle, Value, Kind, 0, kDimValueAnchor,
                                {0, static_cast<int>(std::lround(Settings.TextGap * 10))}, -1.0f,
                                static_cast<float>(Angle), 1, kDimValueCommit, false, Box);
}

}  // namespace

bool TCmdTextEdit::DimValueStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  switch (Click.Index) {
    case 91: case 92: {
      const TPicked Line = PickAt(Context, S.MousePixel, lkLines);
      if (!Line || dynamic_cast<TMvkLine*>(Line.Data) == nullptr) return true;
      S.PickedEntity2 = Line.Data;
      ShowDimValueLine(Context, stSelected);
      S.CmdMode = kDimValueLineMode;
      ShowDimValueLevel(Context, 91);
      return true;
    }
    case -91:
      ShowDimValueLine(Context, stNormal);
      S.PickedEntity2 = nullptr;
      S.CmdMode = 0;
      ShowDimValueLevel(Context, 9);
      return true;
    case -9: EndStep(Context, false); return true;
    case 911:
      if (S.PickedEntity2 != nullptr) ReplaceByDimValue(Context);
      return true;
    default: return false;
  }
}

void TCmdTextEdit::ReplaceByDimValue(TCommandContext& Context) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  TMvkText* Old = FindText(Context);
  if (Old == nullptr) return;
  auto& Line = static_cast<TMvkLine&>(*S.PickedEntity2);
  ShowDimValueLine(Context, stNormal);
  TFPoint A = Line.GetPos();
  TFPoint B;
  Line.GetEndPos(B);
  S.CurrentTextKind = Old->GetTextKind();
  Canvas.DrawData(*Old, 4);
  Canvas.LogChange(Old, ckDeleted, lkTexts);
  MakeDimValueText(Context, A, B, S.CurrentTextKind);
  Canvas.ScreenChanged();
  CloseCommandStep(Context, QStringLiteral("寸法値割当"));
  S.PickedEntity2 = nullptr;
  S.CmdMode = 0;
  ShowDimValueLevel(Context, 9);
}
