// The text edit command's leader (8): a text picked, the leader's start
// and end clicked, then the text placed at the end turned towards the
// mouse (left) or horizontal (right), with the leader, its underline and
// its end mark in one undo step "文字引出".
//
// The text stays where it is, shown, until it is placed; what follows the
// mouse between the clicks are XOR previews (operations/TextEditBands.h),
// taken off before every step that changes the mode, so no end of the
// command can leave it hidden or a preview behind.

#include <QString>

#include "commands/CmdLineMarks.h"
#include "commands/CmdTextEdit.h"
#include "commands/CommandSteps.h"
#include "commands/MvkCommandDispatcher.h"
#include "commands/PointInput.h"
#include "core/MvkGeometry.h"
#include "core/MvkList.h"
#include "core/MvkText.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/MenuPanel.h"
#include "operations/TextEditBands.h"
#include "operations/TextTools.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

constexpr int32_t kLeaderStartMode = 20;
constexpr int32_t kLeaderPlaceMode = 21;
constexpr int32_t kLeaderTextMode = 25;
constexpr int32_t kLeaderEndStep = 4;
constexpr int32_t kLeaderMeasuringMode = 31;  // an interrupted measuring band
constexpr int32_t kLeaderPasteGesture = 11;
constexpr int32_t kLeaderFromTextStep = 2;   // the text command's step that handed its text over
constexpr int kLeaderSettingsPage = 3;

QString LeaderPrompt(int32_t Level) {
  switch (Level) {
    case 81: return QStringLiteral("◆文字引出始点ﾏｳｽ指示◆");
    case 811: return QStringLiteral("◆文字引出終点ﾏｳｽ指示◆");
    case 8111: return QStringLiteral("◆文字貼付位置ﾏｳｽ指示◆　任意角(L) / 水平(R)");
    default: return QStringLiteral("◆引き出し文字ﾏｳｽ指示◆");
  }
}

// The band dispatcher draws the leader's previews from these.
void KeepLeaderSettingsForBands(TCommandContext& Context, const TLeaderSettings& Settings) {
  TTextEditBands& Bands = TextEditBands();
  Bands.LeaderOffset = {Settings.Offsets[0], Settings.Offsets[1]};
  Bands.LeaderStep30 = Context.Host->LeaderAngleStep() != 0;
}

bool IsLeaderLevel(int32_t Level) { return Level == 8 || Level == 81 || Level == 811 || Level == 8111; }

}  // namespace

void ShowLeaderLevel(TCommandContext& Context, int32_t Level) {
  const bool Dot = Context.Host->LeaderType() != 0;
  const bool Step = Context.Host->LeaderAngleStep() != 0;
  Context.MenuP.SetMenu({QString(), QString(), Dot ? QStringLiteral("端処理【点】") : QStringLiteral("端処理【矢印】"),
                         QStringLiteral("設定変更"),
                         Step ? QStringLiteral("ステップ角【30度】") : QStringLiteral("ステップ角【無し】")},
                        true, LeaderPrompt(Level), NoInputValues, Level);
}

void TakeUpTextForLeader(TCommandContext& Context, TMvkText& Text) {
  TCommandState& S = Context.State;
  S.PickedText = &Text;
  S.PendingText = Text.Text;
  S.CurrentTextKind = Text.GetTextKind();
  S.TextOwnAngle = Text.Angle / RadiansPerDegree;
  S.StartPoint = Text.GetPos();
  S.CmdMode = kLeaderTextMode;
  S.CmdStep = 0;
  S.RubberMode = 1;
  TTextEditBands& Bands = TextEditBands();
  Bands.LeaderStep30 = Context.Host->LeaderAngleStep() != 0;
  // A leader still shown from a placement this one interrupted goes.
  ShowFixedLeader(Context.Host->Canvas(), S, false);
  ShowLeaderTextPreview(Context.Host->Canvas(), S);
  ShowLeaderLevel(Context, 81);
  mvk::SetStatusText(1, mvk::Cp932ToQString(Text.Text));
}

bool TCmdTextEdit::LeaderStep(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  if (LeaderOption(Context, Click)) return true;
  switch (Click.Index) {
    case 81: case 82: StartLeader(Context); return true;
    case -8: LeaderAgain(Context); return true;
    case -81: CancelLeaderText(Context); return true;
    default: break;
  }
  if (S.PickedText == nullptr) return false;
  switch (Click.Index) {
    case 811: case 812: {
      TFPoint P;
      if (!GetInputPoint(Context, Click.Index == 812, false, P)) return true;
      EraseTextEditBand(Context.Host->Canvas(), S);
      S.CurrentPoint = S.SecondPoint = P;
      S.CmdStep = kLeaderEndStep;
      S.CmdMode = kLeaderStartMode;
      ShowLeaderLevel(Context, 811);
      return true;
    }
    case -811:
      EraseTextEditBand(Context.Host->Canvas(), S);
      S.CmdStep = 0;
      S.CmdMode = kLeaderTextMode;
      S.StartPoint = S.PickedText->GetPos();
      ShowLeaderTextPreview(Context.Host->Canvas(), S);
      ShowLeaderLevel(Context, 81);
      return true;
    case 8111: case 8112: LeaderEnd(Context, Click); return true;
    case -8111:
      EraseTextEditBand(Context.Host->Canvas(), S);
      ShowFixedLeader(Context.Host->Canvas(), S, false);
      S.RubberMode = 1;
      S.CmdMode = kLeaderStartMode;
      ShowLeaderLevel(Context, 811);
      return true;
    case 81111: case 81112: PlaceLeader(Context, Click.Index == 81112); return true;
    default: return false;
  }
}

bool TCmdTextEdit::LeaderOption(TCommandContext& Context, const TItemClick& Click) {
  const int32_t Level = Click.Index / 10;
  const int32_t Tag = Click.Index % 10;
  if (!IsLeaderLevel(Level) || Tag < 3 || Tag > 5) return false;
  if (Tag == 3) TextHost->ToggleLeaderType();
  if (Tag == 4) TextHost->EnvironmentSettings(kLeaderSettingsPage);
  if (Tag == 5) {
    // The band drawn with the old step comes off; the next move draws it
    // with the new one.
    if (Context.State.CmdMode == kLeaderStartMode) EraseTextEditBand(Context.Host->Canvas(), Context.State);
    TextHost->ToggleLeaderAngleStep();
  }
  KeepLeaderSettingsForBands(Context, TextHost->LeaderSettings());
  ShowLeaderLevel(Context, Level);
  return true;
}

void TCmdTextEdit::StartLeader(TCommandContext& Context) {
  TMvkText* Text = PickText(Context, false);
  if (Text == nullptr) return;
  KeepLeaderSettingsForBands(Context, TextHost->LeaderSettings());
  TakeUpTextForLeader(Context, *Text);
}

void TCmdTextEdit::LeaderEnd(TCommandContext& Context, const TItemClick& Click) {
  TCommandState& S = Context.State;
  TFPoint P;
  if (!GetInputPoint(Context, Click.Index == 8112, false, P)) return;
  EraseTextEditBand(Context.Host->Canvas(), S);
  if (Context.Host->LeaderAngleStep() != 0) P = SnapLeaderEnd(S.SecondPoint, P, Context.Host->Canvas().CrossAngle);
  S.CurrentPoint = S.StartPoint = P;
  S.CmdMode = kLeaderPlaceMode;
  ShowFixedLeader(Context.Host->Canvas(), S, true);
  ShowLeaderLevel(Context, 8111);
}

void TCmdTextEdit::PlaceLeader(TCommandContext& Context, bool Horizontal) {
  TCommandState& S = Context.State;
  TMvkCanvasModel& Canvas = Context.Host->Canvas();
  EraseTextEditBand(Canvas, S);
  ShowFixedLeader(Canvas, S, false);
  S.CurrentPoint = Canvas.ScreenToWorld(S.MousePixel);
  TLeaderSettings Settings = TextHost->LeaderSettings();
  Settings.Type = Context.Host->LeaderType();
  Settings.ArrowSpread = LineArrowSpread(Context);
  const TLeaderMade Made = PlaceLeaderText(Canvas, *S.PickedText, S.CurrentTextKind, S.SecondPoint, S.StartPoint,
                                           S.CurrentPoint, Horizontal, Settings);
  Canvas.ScreenChanged();
  if (CloseCommandStep(Context, QStringLiteral("文字引出"))) {
    Context.Host->UpdateCounters(Made.Lines, lkLines);
    if (Made.Marks != 0) Context.Host->UpdateCounters(Made.Marks, lkDots);
    S.CmdStep = ChangedStep;
  } else {
    S.CmdStep = 0;
  }
  if (S.SavedCmdMode != kLeaderMeasuringMode) S.SavedStartPoint = S.StartPoint;
  S.CmdMode = 0;
  if (S.InterruptMode != -1) {
    if (S.SavedCmdMode == kLeaderMeasuringMode) {
      S.RubberMode = 1;
      S.GestureCodes[1] = kLeaderPasteGesture;
    }
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  ShowLeaderLevel(Context, 8);
}

void TCmdTextEdit::CancelLeaderText(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.PickedText == nullptr) return;
  EraseTextEditBand(Context.Host->Canvas(), S);
  if (S.InterruptMode == TCmdTextEdit::Category && S.SavedCmdStep == kLeaderFromTextStep) {
    ReopenTextEntry(Context);
    return;
  }
  S.CmdMode = 0;
  if (S.InterruptMode != -1) {
    if (S.SavedCmdMode == kLeaderMeasuringMode) {
      TakeBackCommittedStep(Context);
      S.GestureCodes[1] = kLeaderPasteGesture;
      S.RubberMode = 1;
    }
    RestoreCommandState(Context.MenuP, S);
    return;
  }
  S.PickedText = nullptr;
  ShowLeaderLevel(Context, 8);
}

bool RetakeLastLeader(TCommandContext& Context) {
  TCommandState& S = Context.State;
  if (S.PickedText == nullptr || !TakeBackCommittedStep(Context, false)) return false;
  // The leader's line kept its ends (SecondPoint to StartPoint); only the
  // text follows the mouse again.
  S.CmdMode = kLeaderPlaceMode;
  S.CmdStep = kLeaderEndStep;
  S.RubberMode = 1;
  ShowFixedLeader(Context.Host->Canvas(), S, true);
  ShowLeaderLevel(Context, 8111);
  Context.Host->NudgeCursor();
  return true;
}

void TCmdTextEdit::LeaderAgain(TCommandContext& Context) {
  TCommandState& S = Context.State;
  // Right after a leader: it comes off and the text can be placed again.
  if (S.CmdStep == ChangedStep && RetakeLastLeader(Context)) return;
  S.CmdStep = 0;
  EndStep(Context, false);
}
