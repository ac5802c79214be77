/*
 * Makes texts for automation calls in two ways. MakeText has the canvas's text tool work out the
 * box and returns a loose text for its caller to finish and insert; for kind 0 the style has to be
 * set beforehand. StartTextPlacement has the same tool put a text into the list at the mouse, then
 * starts the text move as an interrupt of the running command.
 */
#include "automation/AutomationText.h"

#include <QCursor>
#include <array>
#include <cmath>

#include "commands/CmdTextEdit.h"
#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MorvekMain.h"
#include "operations/TextTools.h"
#include "platform/Cp932.h"

namespace automation {

namespace {

constexpr int kTextMoveCategory = 24;
constexpr int kUpGesture = 1;
constexpr int32_t kTextLeaderGesture = 17;
constexpr int kComputeOnly = 1;
constexpr int kCommitToList = 1;

// Tenths of a millimetre, halves to even.
int16_t Tenths(double Millimetres) { return static_cast<int16_t>(std::nearbyint(Millimetres * 10.0)); }

}  // namespace

std::unique_ptr<TMvkText> MakeText(TMvkCanvas& Canvas, const QString& Value, const TTextSpec& Spec) {
  const std::string Bytes = mvk::QStringToCp932(Value.left(static_cast<int>(TMvkText::MaxTextBytes)));
  const float Angle = static_cast<float>(Spec.SlantDegrees * RadiansPerDegree);
  const TFPoint P{static_cast<float>(Spec.X), static_cast<float>(Spec.Y)};
  std::array<TFPoint, 2> Box{};
  // The tool fills Box, and its two points go into the new text; Spec's own point is only where
  // the anchor lies.
  Canvas.TextTool(P, Bytes, Spec.Kind, 0, Spec.Anchor, {0, 0}, -1.0f, Angle, kComputeOnly, 0, false, Box);
  // The vertical flag shares one byte with the kind number.
  const int Kind = Spec.Kind + (Spec.Vertical ? TMvkText::VerticalFlag : 0);
  auto Text = std::make_unique<TMvkText>(Box[0], 0, static_cast<uint8_t>(Kind), Bytes, Angle, Box[1], stNormal, 0, 0);
  Text->Anchor = static_cast<uint8_t>(Spec.Anchor);
  return Text;
}

void SetOwnTextStyle(TMvkCanvas& Canvas, const TOwnTextStyle& Style) {
  TCharSet& Own = Canvas.CharSets[0];
  Own.Color = static_cast<uint8_t>(Style.Colour);
  // Halves go to the even neighbour: 3.25 mm is 32.5 tenths and is kept as 32.
  Own.Height = Tenths(Style.Height);
  Own.Width = Tenths(Style.Width);
  Own.Spacing = Tenths(Style.Pitch);
  Own.FontName = Style.FontName.isEmpty() ? Canvas.CharSets[1].FontName : mvk::QStringToCp932(Style.FontName);
  Canvas.SetTextOptions(Style.Flags, 0);
  Canvas.UpdateCharSets();
}

bool StartTextPlacement(TMainForm& Form, const QString& Value) {
  Form.raise();
  Form.activateWindow();
  TMvkCanvas& Canvas = *Form.CanvasP;
  TCommandState& S = Form.Command();
  // The band of the running command goes before the text takes the mouse.
  Form.Services().Operations->DrawRubberBand(S, S.CurrentPoint, 14);
  S.CurrentTextKind = Form.ToolTextKind;
  S.CurrentPoint = Canvas.ScreenToWorld(Canvas.PixelAtGlobal(QCursor::pos()));
  std::array<TFPoint, 2> Box{};
  TMvkText* Text = Canvas.TextTool(S.CurrentPoint, mvk::QStringToCp932(Value), S.CurrentTextKind, 0, 0, {0, 0}, -1.0f,
                                   0.0f, kComputeOnly, kCommitToList, false, Box);
  if (Text == nullptr) return false;
  // The text is in the list by now, so its making is closed as a step of its own before the move
  // begins.
  Form.CommitUndo(QStringLiteral("測定値書込"));
  Form.UpdateCounters(1, lkTexts);
  // Comes before the move's settings below, so that these do not end up in the state saved for the
  // interrupted command.
  StartInterrupt(*Form.MenuP, S, kTextMoveCategory);
  S.PickedEntity2 = nullptr;
  S.CurrentAngle = 0;
  S.RubberMode = 1;
  S.PickedText = Text;
  StartTextMove(Canvas, S, kTextMoveMode, false);
  S.TextAnchorOffset = TextAnchorOffsetOf(S.TextAnchor, Form.DrawingValues.TextAnchorOffsets);
  S.GestureCodes[kUpGesture] = kTextLeaderGesture;
  TCommandContext Context = Form.CommandContext();
  ShowTextPlacementLevel(Context, 2);
  return true;
}

}  // namespace automation
