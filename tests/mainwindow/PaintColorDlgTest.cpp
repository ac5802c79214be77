// The paint colour samples and the settings store.

#include <QColorDialog>
#include <QLabel>
#include <gtest/gtest.h>

#include "mainwindow/MvkSettingsKeys.h"
#include "mainwindow/dialogs/PaintColorDlg.h"
#include "tests/mainwindow/SettingsFixture.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Works the paint colour dialog's samples by calling its mouse handler directly, then looks for
// the names and colours in the settings store or in a second dialog. The first dialog lives in an
// inner scope, so it is closed and destroyed before anything is read back. Names and colours asked
// for are answered through Ui, queued before the call that asks.
class PaintColorDlgTest : public SettingsStoreTest {
 protected:
  mvk::TScopedScriptedUi Ui;
};

TEST_F(PaintColorDlgTest, EmptyStoreGivesWhiteSamplesAndClosingWritesAll) {
  {
    TPaintColorDlg Dlg(0x123456);
    // Samples are indexed from 0 but captioned from 1, so index 15 reads 16.
    EXPECT_EQ(Dlg.SampleLabel(15)->text(), QStringLiteral("見本１６"));
    EXPECT_EQ(Dlg.SampleColor(3), clWhite);
    Dlg.reject();
  }
  auto Reg = OpenStoreKey(mvksettings::kSettingsKey);
  ASSERT_TRUE(Reg);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(Reg->ReadInteger(QStringLiteral("PtColor%1").arg(i)), static_cast<int32_t>(clWhite));
    EXPECT_TRUE(Reg->ReadString(QStringLiteral("PtColorName%1").arg(i)).has_value());
  }
}

TEST_F(PaintColorDlgTest, CtrlRightNamesAndTakesTheCurrentColourThenLeftSelects) {
  {
    TPaintColorDlg Dlg(0x123456);
    Ui.AnswerInput(QStringLiteral("屋根"));
    Dlg.SampleMouseUp(2, Qt::RightButton, true);
    EXPECT_EQ(Dlg.SampleLabel(2)->text(), QStringLiteral("屋根"));
    EXPECT_EQ(Dlg.SampleColor(2), 0x123456u);
    Ui.AnswerInput(QStringLiteral("壁")).AnswerModalAs<QColorDialog>(mvk::mrOk, [](QColorDialog& C) {
      C.setCurrentColor(QColor(0x11, 0x22, 0x33));
    });
    Dlg.SampleMouseUp(5, Qt::RightButton, false);
    // The colour is held blue-green-red: red 0x11 goes into the lowest byte, giving 0x332211.
    EXPECT_EQ(Dlg.SampleColor(5), 0x332211u);
    Dlg.SampleMouseUp(5, Qt::LeftButton, false);
    EXPECT_EQ(Dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Dlg.SelectedColor(), 0x332211u);
  }
  TPaintColorDlg Again(0);
  EXPECT_EQ(Again.SampleLabel(2)->text(), QStringLiteral("屋根"));
  EXPECT_EQ(Again.SampleColor(5), 0x332211u);
  Again.reject();
}

}  // namespace
