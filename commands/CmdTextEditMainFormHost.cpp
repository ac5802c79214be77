#include "commands/CmdTextEditMainFormHost.h"

#include <QRect>
#include <memory>

#include "core/MvkText.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/dialogs/SpecialFontDlg.h"
#include "platform/UiServices.h"

namespace {

constexpr int kFontDlgHeight = 291;
constexpr int kFontDlgTopMargin = 23;  // the dialog stays below the main window's top edge by this much
constexpr int kFontDlgBelowPoint = 10;

// Above the text's first point, lifted further by its height in tenths
// taken as pixels; below the point when that would reach over the main
// window's top, and to its left when it would pass the right edge.
void PlaceFontDlgAtText(QWidget& Dlg, const TMvkCanvas& Canvas, const QWidget& Main, TFPoint At, int Height) {
  const QPoint S = Canvas.GlobalPointOf(Canvas.WorldToScreen(At));
  const QRect M = Main.frameGeometry();
  const int Width = Dlg.frameGeometry().width();
  int Top = S.y() - kFontDlgHeight - Height;
  int Left = S.x();
  if (Top < M.top() + kFontDlgTopMargin) Top = S.y() + kFontDlgBelowPoint;
  if (Left + Width > M.left() + M.width()) Left = S.x() - Width;
  Dlg.move(Left, Top);
}

}  // namespace

int TCmdTextEditMainFormHost::TextAnchor() const { return Form.DrawingValues.TextAnchor; }

std::array<int16_t, 6> TCmdTextEditMainFormHost::TextAnchorOffsets() const {
  return Form.DrawingValues.TextAnchorOffsets;
}

void TCmdTextEditMainFormHost::EnvironmentSettings(int Page) { Form.EnvironmentSettings(Page); }

// The dialog edits a copy of the kinds whose entry 0 holds the text's own
// look; the canvas and the text are the command's to change after OK.
bool TCmdTextEditMainFormHost::ChooseTextFont(const TMvkText& Text, bool FontOnly, TTextFontChoice& Choice) {
  TMvkCanvas& Canvas = *Form.CanvasP;
  // The face-only dialog keeps its sizes locked for its life: it is its own.
  std::unique_ptr<TSpecialFontDlg> FaceOnly;
  if (!FontOnly && Form.SpecialFontDlg == nullptr) Form.SpecialFontDlg = new TSpecialFontDlg(&Form);
  if (FontOnly) FaceOnly = std::make_unique<TSpecialFontDlg>(&Form);
  TSpecialFontDlg& Dlg = FontOnly ? *FaceOnly : *Form.SpecialFontDlg;
  std::array<TCharSet, 13> Kinds = Canvas.CharSets;
  Kinds[0].Height = Choice.Look.Height;
  Kinds[0].Width = Choice.Look.Width;
  Kinds[0].Spacing = Choice.Look.Spacing;
  Kinds[0].FontName = Choice.Look.FontName;
  Kinds[0].Color = Choice.Color;
  // A face-only change reads the face from the own-style entry.
  const int Shown = FontOnly ? 0 : Choice.Kind;
  Dlg.Setup(Shown, false, Kinds);
  Dlg.SetStyle(Choice.Style, Choice.Vertical, Choice.FillBack);
  if (FontOnly) Dlg.DisableSizeControls();
  PlaceFontDlgAtText(Dlg, Canvas, Form, Text.GetPos(), Kinds[static_cast<std::size_t>(Shown)].Height);
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk || !Dlg.IsChanged()) return false;
  TCharSet Look = Kinds[0];
  Choice.Kind = Dlg.GetSettings(Look);
  Choice.Look = Look;
  Choice.Color = Look.Color;
  Choice.Vertical = Dlg.IsVertical();
  Choice.Style = Dlg.Style;
  Choice.FillBack = Dlg.Back;
  return true;
}

void TCmdTextEditMainFormHost::ClearMemoPad() { Form.Services().TextEntry->ClearMemoPad(); }

void TCmdTextEditMainFormHost::AddMemoLines(const std::vector<std::string>& Lines) {
  Form.Services().TextEntry->AddMemoLines(Lines);
}

bool TCmdTextEditMainFormHost::RunMemoPad() { return Form.Services().TextEntry->RunMemoPad(); }

std::vector<std::string> TCmdTextEditMainFormHost::MemoLines() const {
  return Form.Services().TextEntry->MemoLines();
}

int TCmdTextEditMainFormHost::MemoAlignment() const { return Form.Services().TextEntry->MemoAlignment(); }

TLeaderSettings TCmdTextEditMainFormHost::LeaderSettings() const {
  TLeaderSettings Settings;
  Settings.Type = Form.DrawingValues.LeaderType;
  Settings.Offsets = Form.DrawingValues.LeaderOffsets;
  Settings.Colors = Form.DrawingValues.LeaderColors;
  return Settings;
}

void TCmdTextEditMainFormHost::ToggleLeaderType() { Form.DrawingValues.LeaderType ^= 1; }

void TCmdTextEditMainFormHost::ToggleLeaderAngleStep() { Form.DrawingValues.LeaderAngleStep ^= 1; }
