// The settings dialog's samples and previews: what they draw from the
// values they are given, and that the dialog's boxes draw what its controls
// hold, redrawn by the controls a user works.

#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsPreviews.h"
#include "mainwindow/dialogs/SettingsRunner.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/PanelColors.h"
#include "platform/UiServices.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

using settingspreviews::DimensionLineEnds;
using settingspreviews::DimensionSample;
using settingspreviews::DrawDimensionPreview;
using settingspreviews::DrawGridSample;
using settingspreviews::DrawLeaderPreview;
using settingspreviews::DrawLineTypeSample;
using settingspreviews::LabelColor;
using settingspreviews::LineTypePattern;
using settingspreviews::TDimensionPreview;
using settingspreviews::TLeaderPreview;

// TColor numbers keep red in the low byte and blue in the high byte, so 0x0000FF is red and
// 0xFF0000 is blue. The two greys read the same in either order. BgrToQColor turns such a number
// into the QColor that a pixel is compared with.
constexpr TColor kDark = 0x404040;
constexpr TColor kLight = 0xE6E6E6;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// The image starts out magenta, a colour the tests do not expect, so a part that Draw leaves
// unpainted cannot pass for the background. Font has to be the widget's own when the result is
// compared with Grab, because the labels are drawn with it.
QImage Render(QSize Size, const std::function<void(QPainter&, const QRect&)>& Draw, const QFont& Font = QFont()) {
  QImage Image(Size, QImage::Format_RGB32);
  Image.fill(Qt::magenta);
  QPainter P(&Image);
  P.setFont(Font);
  Draw(P, Image.rect());
  return Image;
}

// Counts exact matches only, which suits areas filled with one flat colour. Each comparison adds 0
// or 1 to N.
int CountPixels(const QImage& Image, const QColor& Color) {
  int N = 0;
  for (int y = 0; y < Image.height(); ++y) {
    for (int x = 0; x < Image.width(); ++x) N += Image.pixelColor(x, y) == Color;
  }
  return N;
}

// Pixels within a few steps of Color, so that the edges of smoothed text
// count too.
int CountNear(const QImage& Image, const QColor& Color) {
  int N = 0;
  for (int y = 0; y < Image.height(); ++y) {
    for (int x = 0; x < Image.width(); ++x) {
      const QColor C = Image.pixelColor(x, y);
      // A channel may be off by at most 19. On white that accepts 0xEC but not kLight's 0xE6,
      // which is 25 away, and kDark's 0x40 is 64 away from black. Neither background is therefore
      // counted as label text.
      N += std::abs(C.red() - Color.red()) < 20 && std::abs(C.green() - Color.green()) < 20 &&
           std::abs(C.blue() - Color.blue()) < 20;
    }
  }
  return N;
}

// Converts to the same format as Render, so that the two images can be compared as a whole.
QImage Grab(QWidget* W) { return W->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The cases fit a comparison of the whole TColor number with 0x808080, not of its brightness: red
// is 0x0000FF, below the threshold, and gets white text, while blue is 0xFF0000, above it, and
// gets black.
TEST(SettingsPreview, LabelsAreWhiteOnlyBelowTheThreshold) {
  const struct {
    TColor Back;
    bool White;
  } Cases[] = {{0x000000, true}, {0x808080, true}, {0x808081, false}, {0xFFFFFF, false}, {kRed, true}, {kBlue, false}};
  for (const auto& C : Cases) {
    EXPECT_EQ(LabelColor(C.Back), C.White ? QColor(Qt::white) : QColor(Qt::black)) << std::hex << C.Back;
  }
}

// The expected texts all come from 1234.56: no decimals rounds it to 1235, one gives 1234.6 and
// three pad it to 1234.560. A count of 9 gives three decimals as well. The unit only changes the
// suffix; the number is not converted from millimetres to metres.
TEST(SettingsPreview, DimensionSampleFollowsTheValueOptions) {
  const struct {
    uint8_t Decimals, Comma, UnitShown, Unit;
    const char* Text;
  } Cases[] = {
      {2, 1, 1, 0, "1,234.56mm"}, {0, 0, 0, 0, "1235"},      {1, 1, 0, 0, "1,234.6"},
      {3, 0, 1, 1, "1234.560m"},  {9, 0, 0, 0, "1234.560"},  {0, 1, 1, 1, "1,235m"},
  };
  for (const auto& C : Cases) {
    TDimensionSettings S;
    S.Decimals = C.Decimals;
    S.ThousandsComma = C.Comma;
    S.UnitShown = C.UnitShown;
    S.Unit = C.Unit;
    EXPECT_EQ(DimensionSample(S), QString::fromUtf8(C.Text));
  }
}

TEST(SettingsPreview, GridSampleIsALineInTheGridColour) {
  const QImage I = Render({120, 40}, [](QPainter& P, const QRect& R) { DrawGridSample(P, R, kDark, kRed); });
  // In a rectangle 40 rows high the last row is 39, and the integer centre is row 19. Row 5 is
  // well clear of the line and shows the background.
  EXPECT_EQ(I.pixelColor(60, I.rect().center().y()), BgrToQColor(kRed));
  EXPECT_EQ(I.pixelColor(60, 5), BgrToQColor(kDark));
  EXPECT_EQ(I.pixelColor(1, I.rect().center().y()), BgrToQColor(kDark)) << "the line stops short of the edges";
}

// The leader's end is an arrow in the arrow colour or a dot in the dot
// colour, and its labels are white on a dark background, black on a light.
TEST(SettingsPreview, LeaderEndAndLabelColours) {
  const struct {
    TColor Back;
    int End;
  } Cases[] = {{kDark, 0}, {kDark, 1}, {kLight, 0}, {kLight, 1}};
  int ArrowPixels[2] = {};
  for (const auto& C : Cases) {
    // Red is given as the arrow colour and blue as the dot colour, so counting each of them tells
    // which end was drawn.
    const TLeaderPreview L{C.Back, kRed, kBlue, C.End, 10, 10, 40};
    const QImage I = Render({220, 130}, [&L](QPainter& P, const QRect& R) { DrawLeaderPreview(P, R, L); });
    const bool Dark = C.Back == kDark;
    EXPECT_EQ(CountPixels(I, BgrToQColor(kBlue)) > 0, C.End == 1) << "dot colour only for a dot end";
    EXPECT_GT(CountNear(I, Dark ? Qt::white : Qt::black), 20) << "labels";
    EXPECT_EQ(CountNear(I, Dark ? Qt::black : Qt::white), 0) << "no label in the other colour";
    // Only the dark runs are kept, so the two counts compared below differ in nothing but the end
    // type. With a dot end the red pixels left are those of the leader line itself.
    if (Dark) ArrowPixels[C.End] = CountPixels(I, BgrToQColor(kRed));
  }
  EXPECT_GT(ArrowPixels[0], ArrowPixels[1] + 20) << "an arrow head over the line alone";
}

TEST(SettingsPreview, DimensionEndsAreArrowsOrDots) {
  // EndMark 0 means dots and 1 means arrows, the reverse of the leader's end type, where 0 is the
  // arrow.
  for (uint8_t EndMark : {0, 1}) {
    TDimensionPreview D{kLight, kRed, {}};
    D.Settings.EndMark = EndMark;
    const QImage I = Render({260, 120}, [&D](QPainter& P, const QRect& R) { DrawDimensionPreview(P, R, D); });
    // The ends are computed from the rectangle that was drawn into; with another rectangle the
    // probes below would miss the tips.
    const auto [Left, Right] = DimensionLineEnds(I.rect());
    const QColor Line = BgrToQColor(kRed);
    // Beside the tip, outside the line: only a dot covers it; along the
    // line inside: only an arrow head is that wide.
    EXPECT_EQ(I.pixelColor(Left + QPoint(-2, -2)) == Line, EndMark == 0) << int(EndMark);
    EXPECT_EQ(I.pixelColor(Right + QPoint(2, -2)) == Line, EndMark == 0) << int(EndMark);
    // Seven pixels inward and two below the line lies inside the arrow head but beyond the dot.
    // The right end is probed with the x offset mirrored.
    EXPECT_EQ(I.pixelColor(Left + QPoint(7, 2)) == Line, EndMark == 1) << int(EndMark);
    EXPECT_EQ(I.pixelColor(Right + QPoint(-7, 2)) == Line, EndMark == 1) << int(EndMark);
  }
}

TEST(SettingsPreview, LineTypePatternsFromThePitches) {
  // The three pitches are used as dash, gap and dot. Type 0 needs only the first two; type 3 runs
  // dash, gap, dot, gap; type 6 adds one more dot and gap. Each pattern has an even count, so it
  // ends on a gap.
  EXPECT_EQ(LineTypePattern(0, {1.0, 0.5, 0}), (QList<double>{1.0, 0.5}));
  EXPECT_EQ(LineTypePattern(3, {3, 1, 0.5}), (QList<double>{3, 1, 0.5, 1}));
  EXPECT_EQ(LineTypePattern(6, {3, 1, 0.5}), (QList<double>{3, 1, 0.5, 1, 0.5, 1}));
  // Zero and negative pitches are both raised to 0.1.
  EXPECT_EQ(LineTypePattern(1, {0, -2}), (QList<double>{0.1, 0.1})) << "no zero-length dash";
  const QImage I = Render({100, 10}, [](QPainter& P, const QRect& R) {
    P.fillRect(R, Qt::white);
    DrawLineTypeSample(P, R, {2, 1}, Qt::black);
  });
  // The pattern {2, 1} repeats every 12 pixels, 8 of them black, so a one-pixel line across 100
  // pixels gives about 67. The bounds leave room for margins and for a period cut off at the end.
  const int Drawn = CountPixels(I, Qt::black);
  EXPECT_GT(Drawn, 55);
  EXPECT_LT(Drawn, 80) << "two thirds of the line: 8 px on, 4 px off";
}

// The dialog's boxes over the controls a user works.
class SettingsPreviewDlgTest : public ::testing::Test {
 protected:
  SettingsPreviewDlgTest() {
    // Entry 0 is the background, the entries from 1 on are pens and entry 10 is the dimension
    // colour. The leader colours below are indexes into this table, not TColor values.
    Colors = {kLight, 0x0000FF, 0x000000, 0x008000, 0x008080, 0xFF00FF, 0x4080FF, 0, 0, 0, 0x808040};
    Dialog.SetPenColors(Colors);
    TSettingsValues V;
    V.Grid.PitchX = V.Grid.PitchY = 10;
    for (auto& Kind : V.CharSets) Kind = TCharSet{1, 25, 25, 0, "MS"};
    for (auto& P : V.Print) {
      P.LineW.fill(8);
      P.DotS.fill(3);
      // The arrays differ in length, so those with two pitches and those with three are filled in
      // separate loops through their data pointers.
      for (auto* Pitch : {P.DotPich.data(), P.DashPich.data(), P.DashPich2.data()}) std::fill_n(Pitch, 2, int16_t{10});
      for (auto* Pitch : {P.DashDotPich.data(), P.DashDotPich2.data(), P.DashDotDotPich.data(), P.DashDotDotPich2.data()}) {
        std::fill_n(Pitch, 3, int16_t{10});
      }
    }
    // Leader offsets are kept in tenths, so 20 shows as 2.0. The dimension lengths below are kept
    // in the displayed unit instead, and only their up-downs count in tenths.
    V.LeaderOffsets = {10, 10, 20};
    V.LeaderColors = {1, 2};
    V.Dimension.ExtensionOver = 2;
    V.Dimension.TextGap = 1;
    V.Dimension.ArrowLength = 3;
    V.Dimension.ArrowAngle = 15;
    V.Dimension.Decimals = 9;  // outside the list: shown empty
    Dialog.Load(V, {});
  }
  // Declared before Dialog, so it is in place when the dialog is constructed and outlives it.
  mvk::TScopedScriptedUi Ui;
  std::array<TColor, 11> Colors{};
  TInitSetDlg Dialog{false};
};

TEST_F(SettingsPreviewDlgTest, LeaderEditsUpDownsAndPanelsRedrawThePreview) {
  QLineEdit* Horizontal = Dialog.LeaderEdits[0];
  Horizontal->setText(QStringLiteral("5"));
  // The answer is set before the signal is emitted, because the message comes up while the signal
  // is being handled.
  Ui.AnswerMessage(mvk::mrOk);
  emit Horizontal->returnPressed();
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("設定可能範囲を超えています")});
  EXPECT_EQ(Dialog.LeaderUpDowns[0]->value(), 10) << "a refused entry leaves the up-down";
  Horizontal->setText(QStringLiteral("2.5"));
  emit Horizontal->returnPressed();
  // The third offset was loaded as 20; one step makes it 21, shown as 2.1 with a leading space.
  Dialog.LeaderUpDowns[2]->stepUp();
  EXPECT_EQ(Dialog.LeaderEdits[2]->text(), QStringLiteral(" 2.1")) << "the up-down steps its edit";
  Dialog.LeaderEnd->setCurrentIndex(1);
  // Button 3 selects colour index 3, which the preview turns into Colors[3] and Store writes as
  // the index.
  Dialog.DotColorPanel->ColorBtnClick(3);

  const TLeaderPreview L = Dialog.LeaderPreviewValues();
  EXPECT_EQ(L.Horizontal, 25);
  EXPECT_EQ(L.ArrowLength, 21);
  EXPECT_EQ(L.EndType, 1);
  EXPECT_EQ(L.Back, kLight);
  EXPECT_EQ(L.ArrowColor, Colors[1]);
  EXPECT_EQ(L.DotColor, Colors[3]);
  // Draws the same values at the widget's own size and with its font, so equal images show that
  // the box paints what LeaderPreviewValues returns.
  const QImage Expected = Render(Dialog.LeaderPreview->size(),
                                 [&L](QPainter& P, const QRect& R) { DrawLeaderPreview(P, R, L); }, Dialog.LeaderPreview->font());
  EXPECT_EQ(Grab(Dialog.LeaderPreview), Expected);

  TSettingsValues Out;
  TTextKindChanges Changes;
  ASSERT_TRUE(Dialog.Store(Out, Changes));
  EXPECT_EQ(Out.LeaderOffsets, (std::array<int16_t, 3>{25, 10, 21}));
  EXPECT_EQ(Out.LeaderColors, (std::array<uint8_t, 2>{1, 3}));
}

TEST_F(SettingsPreviewDlgTest, DimensionOptionsAndEditsReachThePreview) {
  EXPECT_EQ(Dialog.DimensionOptions[2]->currentIndex(), -1) << "9 decimals has no item";
  Dialog.DimensionOptions[0]->setCurrentIndex(1);  // "，" 付加: 有
  Dialog.DimensionOptions[2]->setCurrentIndex(2);  // 2 decimals
  Dialog.DimensionOptions[3]->setCurrentIndex(1);  // 単位付加: 有
  Dialog.EndMark->setCurrentIndex(1);
  // The entry is taken as 30 tenths and then written back into the edit in the fixed form with one
  // decimal.
  Dialog.Protrusion->setText(QStringLiteral("3"));
  emit Dialog.Protrusion->returnPressed();
  EXPECT_EQ(Dialog.ProtrusionUpDown->value(), 30);
  EXPECT_EQ(Dialog.Protrusion->text(), QStringLiteral(" 3.0"));
  Dialog.Gap->setText(QStringLiteral("11"));
  Ui.AnswerMessage(mvk::mrOk);
  emit Dialog.Gap->returnPressed();
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("設定可能範囲を超えています")});
  // Puts the loaded gap back, so that nothing below depends on the refused 11.
  Dialog.Gap->setText(QStringLiteral(" 1.0"));

  const TDimensionPreview D = Dialog.DimensionPreviewValues();
  EXPECT_EQ(DimensionSample(D.Settings), QStringLiteral("1,234.56mm"));
  EXPECT_EQ(D.Settings.EndMark, 1);
  EXPECT_FLOAT_EQ(D.Settings.ExtensionOver, 3.0f);
  EXPECT_EQ(D.LineColor, Colors[10]);
  const QImage Expected = Render(Dialog.DimensionPreview->size(),
                                 [&D](QPainter& P, const QRect& R) { DrawDimensionPreview(P, R, D); },
                                 Dialog.DimensionPreview->font());
  EXPECT_EQ(Grab(Dialog.DimensionPreview), Expected);

  TSettingsValues Out;
  TTextKindChanges Changes;
  ASSERT_TRUE(Dialog.Store(Out, Changes));
  EXPECT_EQ(Out.Dimension.ThousandsComma, 1);
  EXPECT_EQ(Out.Dimension.Decimals, 2);
  EXPECT_EQ(Out.Dimension.UnitShown, 1);
  EXPECT_EQ(Out.Dimension.Rounding, 0);
  EXPECT_FLOAT_EQ(Out.Dimension.ExtensionOver, 3.0f);
}

TEST_F(SettingsPreviewDlgTest, PrintGridsShowPenColoursAndTheGreyShortDash) {
  EXPECT_EQ(Dialog.SizeGrid->item(0, 0)->foreground().color(), BgrToQColor(Colors[1]));
  // Row 6 takes its colour from entry 10 and not from entry 7, so the colour index is not simply
  // the row plus one.
  EXPECT_EQ(Dialog.SizeGrid->item(6, 0)->foreground().color(), BgrToQColor(Colors[10])) << "寸";
  // These rows have no third pitch, which fits the three print arrays that hold two values; row 3
  // has one and can be edited.
  for (int Row : {0, 1, 2}) {
    EXPECT_FALSE(Dialog.PitchGrid->item(Row, 3)->flags() & Qt::ItemIsSelectable) << Row;
  }
  EXPECT_TRUE(Dialog.PitchGrid->item(3, 3)->flags() & Qt::ItemIsEditable);
}

TEST_F(SettingsPreviewDlgTest, GridColourRedrawsTheSample) {
  EXPECT_EQ(Grab(Dialog.GridSample).pixelColor(60, 19), BgrToQColor(0)) << "grid colour 0";
  EXPECT_EQ(Grab(Dialog.GridSample).pixelColor(60, 5), BgrToQColor(kLight)) << "on the background";
  // The colour box is modal, so its answer is prepared before the click; the callback picks the
  // colour and mrOk accepts it.
  Ui.AnswerModalAs<QColorDialog>(mvk::mrOk, [](QColorDialog& Box) { Box.setCurrentColor(BgrToQColor(kRed)); });
  Dialog.GridColorButton->click();
  EXPECT_EQ(Grab(Dialog.GridSample).pixelColor(60, 19), BgrToQColor(kRed));
  TSettingsValues Out;
  TTextKindChanges Changes;
  ASSERT_TRUE(Dialog.Store(Out, Changes));
  EXPECT_EQ(Out.Grid.Color, kRed);
}

// Leaving a number edit is checked as Enter is: a leader distance above 4
// is refused, a valid protrusion is taken although Enter was not pressed.
TEST_F(SettingsPreviewDlgTest, LeavingANumberEdit) {
  // Sends the event directly, so the edit needs neither a visible window nor the real focus, and
  // its handler has finished when Leave returns.
  const auto Leave = [](QWidget* Edit) {
    QFocusEvent Out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(Edit, &Out);
  };
  Dialog.LeaderEdits[1]->setText(QStringLiteral("4.5"));
  Ui.AnswerMessage(mvk::mrOk);
  Leave(Dialog.LeaderEdits[1]);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("設定可能範囲を超えています")});
  EXPECT_EQ(Dialog.LeaderUpDowns[1]->value(), 10);
  // The limit itself is allowed: 4 becomes 40 in the up-down.
  Dialog.LeaderEdits[1]->setText(QStringLiteral("4"));
  Leave(Dialog.LeaderEdits[1]);
  EXPECT_EQ(Dialog.LeaderUpDowns[1]->value(), 40);

  Dialog.Protrusion->setText(QStringLiteral("2.5"));
  Leave(Dialog.Protrusion);
  EXPECT_EQ(Dialog.ProtrusionUpDown->value(), 25);
  EXPECT_EQ(Dialog.Protrusion->text(), QStringLiteral(" 2.5"));
  Dialog.Gap->setText(QStringLiteral("x"));
  // Text that is not a number brings no message, so the count below stays at the one from the
  // refused 4.5.
  Leave(Dialog.Gap);
  EXPECT_EQ(Dialog.Gap->text(), QStringLiteral(" 1.0")) << "the up-down's position comes back";
  EXPECT_EQ(Ui.Messages().size(), 1);
}

// The runner gives the dialog the canvas colours.
class SettingsPreviewRunnerTest : public MainFormTest {};

TEST_F(SettingsPreviewRunnerTest, TheDialogDrawsInTheCanvasColours) {
  Started();
  Form->CanvasP->Colors[0] = kDark;
  // Starts with a value other than kDark, so the test fails if the callback is not run.
  TColor Back = 1;
  // Reads the preview's background while the dialog is open; cancelling then closes it.
  Ui.AnswerModalAs<TInitSetDlg>(mvk::mrCancel, [&Back](TInitSetDlg& D) { Back = D.LeaderPreviewValues().Back; });
  RunSettingsDialog(*Form, 3);
  EXPECT_EQ(Back, kDark);
}

}  // namespace
