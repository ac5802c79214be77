// The options of the text edit command's move and copy levels (2 and 31):
// the direction lock, the angle (levels 24 and 314), the drawing's
// base-point settings and the base point of the text.

#include <QString>

#include "commands/CmdTextEdit.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkGeometry.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/AngleInput.h"
#include "operations/TextTools.h"

namespace {

constexpr int kTextOptionNoMark = 10;
constexpr int kTextOptionBasePointPage = 3;
constexpr int kTextOptionAngleLine = 1;  // the counter panel's line of "角度 ="

}  // namespace

void TCmdTextEdit::ShowAngleLevel(TCommandContext& Context, int32_t Level) {
  TMenuPanel& M = Context.MenuP;
  M.NoNegative = false;
  M.AllowZero = true;
  M.SetMenu({QStringLiteral("任意角度(L)"), QStringLiteral("ﾏｳｽ角度(R)")}, true, QStringLiteral("　　指定角度 ="),
            {Context.State.TextAngle}, Level);
  OfferCalculator(Context, 1);
}

void TCmdTextEdit::ShowFixedAngle(TCommandContext& Context) {
  const TCommandState& S = Context.State;
  Context.Host->SetCounterMessage(
      kTextOptionAngleLine, S.InputOptionFlags & kTextFixedAngle
                           ? QStringLiteral("角度 =") + QString::asprintf("%7.4f", static_cast<double>(S.TextAngle))
                           : QString());
}

// ---- the options of the placement levels ----

bool TCmdTextEdit::PlacementOption(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  const int32_t Level = Click.Index / 10;
  const int32_t Tag = Click.Index % 10;
  if ((Level != MoveLevel && Level != CopyPlaceLevel) || Tag < 3 || Tag > 6 || S.PickedText == nullptr) return false;
  switch (Tag) {
    case 3:
      S.TextMoveDirection = static_cast<uint8_t>((S.TextMoveDirection + 1) % 3);
      ShowTextPlacementLevel(Context, Level);
      return true;
    case 4:
      S.KeyPreview = false;
      EraseMovePreview(Context);
      S.CmdMode = 0;
      Context.MenuP.DrawBasePointMark(kTextOptionNoMark, true);
      // The moved text shows where it was while the angle is asked, so no
      // end of the command can leave it hidden.
      if (Level == MoveLevel) ShowHeldText(Context);
      ShowAngleLevel(Context, Click.Index);
      return true;
    case 5:
      EraseMovePreview(Context);
      TextHost->EnvironmentSettings(kTextOptionBasePointPage);
      S.TextAnchorOffset = TextAnchorOffsetOf(S.TextAnchor, TextHost->TextAnchorOffsets());
      ShowTextPlacementLevel(Context, Level);
      return true;
    default:
      // The outline of the old base point goes before the base point moves.
      EraseMovePreview(Context);
      S.TextAnchor = static_cast<uint8_t>(S.TextAnchor >= 9 ? 1 : S.TextAnchor + 1);
      S.TextAnchorOffset = TextAnchorOffsetOf(S.TextAnchor, TextHost->TextAnchorOffsets());
      Context.MenuP.DrawBasePointMark(S.TextAnchor, true);
      Context.Host->NudgeCursor();
      return true;
  }
}

bool TCmdTextEdit::AngleStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  int32_t Level = 0;
  switch (Click.Index) {
    case 240: case 3140:
      S.TextAngle = FoldTypedTextAngle(Click.Value1);
      S.InputOptionFlags |= kTextFixedAngle;
      S.KeyPreview = false;
      Level = Click.Index / 100;
      break;
    case 241: case 3141:
      S.InputOptionFlags &= static_cast<uint8_t>(~kTextFixedAngle);
      if (S.PickedText != nullptr) S.TextOwnAngle = S.PickedText->Angle / RadiansPerDegree;
      Level = Click.Index / 100;
      break;
    case 242: case 3142:
      AngleLevel = Click.Index / 10;
      S.CmdMode = 0;
      S.AngleInputState = 3;
      OperationsOf(Context).AngleInput(Context, 1);
      return true;
    case 1000:
      if (AngleLevel == 0) return false;
      S.TextAngle = AngleInputResult();
      S.InputOptionFlags |= kTextFixedAngle;
      S.StartPoint = S.AnglePoint;
      S.KeyPreview = false;
      Level = AngleLevel / 10;
      break;
    case -1000:
      if (AngleLevel == 0) return false;
      S.RubberMode = 1;
      ShowAngleLevel(Context, AngleLevel);
      return true;
    case -24: case -314:
      S.KeyPreview = true;
      Level = -Click.Index / 10;
      break;
    default:
      return false;
  }
  if (S.PickedText == nullptr) return true;
  AngleLevel = 0;
  // Back to the placement: the moved text is hidden again while it follows.
  if (Level == MoveLevel) {
    TMvkCanvasModel& Canvas = Context.Host->Canvas();
    Canvas.DrawData(*S.PickedText, 4);
    S.PickedText->SetState(stDeleted);
    Canvas.ScreenChanged();
  }
  S.RubberMode = 1;
  S.CmdMode = kTextMoveMode;
  ShowFixedAngle(Context);
  ShowTextPlacementLevel(Context, Level);
  return true;
}
