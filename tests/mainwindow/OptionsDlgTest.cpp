// The options dialog over a started window: "標準に戻す" with and without
// "次からはこの設定で起動する", the options written whatever that box says,
// and the recent-file log's name joined from folder and name.

#include <QCheckBox>
#include <QFileDialog>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/dialogs/OptionsDlg.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

// Runs the options dialog over a started window and checks the three places where a choice can
// land: the canvas colours, the settings store and the canvas cursor. Each modal answer is queued
// on Ui before RunOptionsDialog is called; its callback works the dialog's controls, and its
// result ends the dialog as OK or Cancel. The table below holds the expected colours in the order
// of the canvas's first eleven. The last test needs no window and checks only how a folder and a
// file name are joined.
constexpr std::array<TColor, 11> kStandard{0x000000, 0xFFFF00, 0xFFFFFF, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                           0xFF0000, 0xFFFFFF, 0x808080, 0xFFFFFF, 0x008080};

class OptionsDlgTest : public MainFormTest {
 protected:
  static void Click(TFormDlg& D, const QString& Caption) {
    for (QPushButton* B : D.findChildren<QPushButton*>()) {
      if (B->text() == Caption) B->click();
    }
  }
  // Opens the store afresh on each call, so the answer is what was written, not what a dialog
  // holds. A missing key and a missing value both give nullopt.
  std::optional<int32_t> Stored(const QString& Name) {
    const auto Reg = OpenStoreKey(mvksettings::kSettingsKey);
    return Reg ? Reg->ReadInteger(Name) : std::nullopt;
  }
  std::array<TColor, 11> CanvasColours() const {
    std::array<TColor, 11> Out{};
    std::copy_n(Form->CanvasP->Colors.begin(), 11, Out.begin());
    return Out;
  }
};

TEST_F(OptionsDlgTest, StandardColoursWithoutSavingChangeTheScreenOnly) {
  Started();
  const std::optional<int32_t> Before = Stored(QStringLiteral("BackColor"));
  // Two missing values would compare equal further down, so the value has to exist first.
  ASSERT_TRUE(Before.has_value());
  // If the canvas already had the standard colours, the comparison after the dialog would prove
  // nothing.
  ASSERT_NE(CanvasColours(), kStandard);
  Ui.AnswerModalAs<TFormDlg>(mvk::mrOk, [](TFormDlg& D) {
    Click(D, QStringLiteral("標準に戻す"));
    D.AutoSave->setChecked(false);
    D.CalcUses->setChecked(false);
    D.CalcLayout[2]->setChecked(true);
  });
  ASSERT_TRUE(RunOptionsDialog(*Form));
  EXPECT_EQ(CanvasColours(), kStandard);
  EXPECT_EQ(Stored(QStringLiteral("BackColor")), Before) << "the store keeps the old colours";
  EXPECT_EQ(Stored(QStringLiteral("AutoSaveTime")), 0) << "auto-save off is written as 0";
  EXPECT_EQ(Stored(QStringLiteral("CalcUses")), 0) << "the layout does not count without the box";
}

TEST_F(OptionsDlgTest, SavedColoursAreWrittenAndCancelChangesNothing) {
  Started();
  const auto Colours = CanvasColours();
  Ui.AnswerModalAs<TFormDlg>(mvk::mrCancel, [](TFormDlg& D) { Click(D, QStringLiteral("標準に戻す")); });
  EXPECT_FALSE(RunOptionsDialog(*Form));
  EXPECT_EQ(CanvasColours(), Colours);

  Ui.AnswerModalAs<TFormDlg>(mvk::mrOk, [](TFormDlg& D) {
    Click(D, QStringLiteral("標準に戻す"));
    D.SaveSettings->setChecked(true);
  });
  ASSERT_TRUE(RunOptionsDialog(*Form));
  // BackColor is entry 0 of the table, Pen1Color entry 1 and SunpouColor entry 10.
  EXPECT_EQ(Stored(QStringLiteral("BackColor")), 0);
  EXPECT_EQ(Stored(QStringLiteral("Pen1Color")), 0xFFFF00);
  EXPECT_EQ(Stored(QStringLiteral("SunpouColor")), 0x008080);
  EXPECT_EQ(Form->CanvasP->Colors[9], 0xFFFFFFu) << "the inverse of the background";
}

TEST_F(OptionsDlgTest, ACursorChosenStaysOnCancelAndTheCrossHairFollowsOk) {
  Started();
  // A 16 x 16 picture as pen 3's cursor file.
  const QString File = Dir.filePath("pen3.cur");
  QPixmap Picture(16, 16);
  Picture.fill(Qt::red);
  ASSERT_TRUE(Picture.save(File, "PNG"));
  Ui.AnswerModalAs<TFormDlg>(mvk::mrCancel, [&](TFormDlg& D) {
    // Queued inside the outer callback because ChooseCursor on the next line opens the file dialog
    // while the options dialog is still running.
    Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& F) { F.selectFile(File); });
    D.ChooseCursor(3, false);
  });
  EXPECT_FALSE(RunOptionsDialog(*Form));
  EXPECT_EQ(Form->CanvasP->CursorFor(3).pixmap().size(), QSize(16, 16)) << "installed at once, kept on Cancel";
  // With true, ChooseCursor needs no file answer; pen 3 gets the arrow back, and Cancel does not
  // undo that either.
  Ui.AnswerModalAs<TFormDlg>(mvk::mrCancel, [](TFormDlg& D) { D.ChooseCursor(3, true); });
  RunOptionsDialog(*Form);
  EXPECT_EQ(Form->CanvasP->CursorFor(3).shape(), Qt::ArrowCursor);

  Ui.AnswerModalAs<TFormDlg>(mvk::mrOk, [](TFormDlg& D) { D.CrossCursor->setChecked(true); });
  ASSERT_TRUE(RunOptionsDialog(*Form));
  EXPECT_EQ(Form->CanvasP->CursorMode, CrosshairCursorMode) << "at once, not at the next start";
  Ui.AnswerModalAs<TFormDlg>(mvk::mrOk, [](TFormDlg& D) { D.CrossCursor->setChecked(false); });
  ASSERT_TRUE(RunOptionsDialog(*Form));
  EXPECT_NE(Form->CanvasP->CursorMode, CrosshairCursorMode);
}

TEST(OptionsHistoryFile, FolderAndNameJoinAsStored) {
  // A separator already at the end is not doubled, a folder of blanks counts as none, and a folder
  // without any separator is joined with a slash.
  const struct {
    const char* Folder;
    const char* Expected;
  } Cases[] = {{"D:\\Data", "D:\\Data\\h.txt"}, {"D:\\Data\\", "D:\\Data\\h.txt"}, {"", "h.txt"}, {"  ", "h.txt"},
                 {"/home/u/logs", "/home/u/logs/h.txt"}, {"/home/u/logs/", "/home/u/logs/h.txt"},
                 {"logs", "logs/h.txt"}};
  for (const auto& C : Cases) {
    EXPECT_EQ(JoinHistoryFile(QString::fromUtf8(C.Folder), QStringLiteral("h.txt")), QString::fromUtf8(C.Expected)) << C.Folder;
  }
}

}  // namespace
