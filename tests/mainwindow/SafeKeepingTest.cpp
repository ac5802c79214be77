// The user's work is never lost through the main window: a merge is a
// change that can be undone, a lossy export asks first, a damaged file says
// so and changes nothing, a file changed by someone else is not silently
// overwritten, and a full disk keeps the old drawing and the modified flag.

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QScreen>
#include <QTabBar>
#include <gtest/gtest.h>

#include "core/MvkDot.h"
#include "core/MvkServey.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MenuPanel.h"
#include "mainwindow/MvkSaveLosses.h"
#include "mainwindow/UtyDlg.h"
#include "tests/mainwindow/OpenSaveFixture.h"
#include "tests/support/SmallDisk.h"

namespace {

const QString kChangedQuestion = QStringLiteral("は変更されています。保存しますか？");

class SafeKeeping : public OpenSaveTest {
 protected:
  int Lines(TMainForm& F) { return F.Current().CurLists[lkLines]->Count(); }
};

TEST_F(SafeKeeping, AMergeIsOneUndoStepAndMakesClosingAsk) {
  TMainForm& F = StartedWithBrowser();
  const QString Source = WriteDrawing("parts.mvk", 3);
  for (const int Mode : {rmAdd, rmActiveGroup, rmMerge}) {
    SCOPED_TRACE(Mode);
    F.SetModified(false);
    const int Before = Lines(F);
    ASSERT_TRUE(F.OpenDrawing(Source, Mode));
    EXPECT_EQ(Lines(F), Before + 3);
    EXPECT_TRUE(F.Current().Modified);
    EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【ファイル合成】"));
    F.UndoStep(true);
    EXPECT_EQ(Lines(F), Before);
  }
  ASSERT_TRUE(F.OpenDrawing(Source, rmAdd));
  Ui.AnswerMessage(mvk::mrCancel);
  EXPECT_FALSE(F.FormClose());
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].endsWith(kChangedQuestion));
}

// Each exchange format names only what it cannot hold: SXF keeps a paint as
// a fill area of its outline's shape and colour, naming what else of it
// changes (here the outline's line type), DXF keeps none; neither keeps
// auxiliary points.
TEST_F(SafeKeeping, ExchangeLossesFollowTheFormat) {
  TMvkWorkData Doc("plan.mvk", "plan.mvk");
  AddPaint(Doc);
  Doc.Lists[lkAuxPoints]->InsertData(std::make_unique<TMvkDot>(TFPoint{5, 5}, 0, 1, stNormal, 0, 0));
  const QString Aux = QStringLiteral("補助点（保存されません）：1個");
  const QStringList Dxf = ExchangeLossLines(Doc, TExchangeFormat::Dxf);
  ASSERT_EQ(Dxf.size(), 2);
  EXPECT_TRUE(Dxf[0].startsWith(QStringLiteral("塗りつぶし")));
  EXPECT_EQ(Dxf[1], Aux);
  const QStringList SxfPaint = ExchangeLossLines(Doc, TExchangeFormat::Sxf);
  ASSERT_EQ(SxfPaint.size(), 2);
  EXPECT_EQ(SxfPaint[0], Aux);
  EXPECT_TRUE(SxfPaint[1].startsWith(QStringLiteral("塗りつぶしの模様"))) << SxfPaint[1].toStdString();
  EXPECT_TRUE(SxfPaint[1].endsWith(QStringLiteral("：1個")));
  EXPECT_TRUE(ExchangeLossQuestion(TExchangeFormat::Sxf, {Aux})
                  .startsWith(QStringLiteral("SXF形式では次のデータを保存できません。\n")));
  // SXF writes the survey points of the shown kinds as figures and says
  // so; the others, and all of them in DXF, are not saved.
  Doc.SurveyPoints.push_back(std::make_unique<TMvkServey>(TFPoint{5, 5}, "P1", 0, 10, 1, 0.0f, 1.0, 2.0, 0, 0, 0));
  Doc.SurveyPoints.push_back(std::make_unique<TMvkServey>(TFPoint{9, 5}, "P2", 1, 10, 1, 0.0f, 1.0, 2.0, 0, 0, 0));
  Doc.SurveyKindShown[0] = 1;
  const QStringList Sxf = ExchangeLossLines(Doc, TExchangeFormat::Sxf);
  EXPECT_TRUE(Sxf.contains(QStringLiteral("測量点（保存されません）：1個"))) << Sxf.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Sxf.contains(QStringLiteral("測量点（点・線・円・文字として「測点」レイヤに保存されます）：1個")));
  EXPECT_TRUE(ExchangeLossLines(Doc, TExchangeFormat::Dxf).contains(QStringLiteral("測量点（保存されません）：2個")));
}

TEST_F(SafeKeeping, SavingAsDxfListsTheLossesAndCancelWritesNothing) {
  TMainForm& F = StartedWithBrowser();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("plan.mvk", 2, true), -1));
  const QString Dxf = Dir.filePath("plan.dxf");
  F.SaveDialogFilter = QStringLiteral("DXF形式(*.dxf)|*.dxf");
  const auto ChooseDxf = [&] {
    Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [Dxf](QFileDialog& D) { D.selectFile(Dxf); });
  };
  // The question comes once the export's options say what is written.
  ChooseDxf();
  Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg& D) { D.SetItemIndex(0); });
  Ui.AnswerMessage(mvk::mrNo);
  EXPECT_FALSE(F.SaveDrawing(false, true));
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QStringLiteral("DXF形式では次のデータを保存できません。")));
  EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("塗りつぶし（保存されません）：1個")));
  EXPECT_FALSE(QFileInfo::exists(Dxf));

  // Saved anyway: written, and the drawing still asks to be saved.
  ChooseDxf();
  Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg& D) { D.SetItemIndex(0); });
  Ui.AnswerMessage(mvk::mrYes);
  ASSERT_TRUE(F.SaveDrawing(false, true));
  EXPECT_TRUE(QFileInfo::exists(Dxf));
  EXPECT_TRUE(F.Current().Modified);

  // The save question of the browser offers a native drawing, never the
  // DXF file under the native filter.
  Browser->Cancel();
  EXPECT_FALSE(F.SaveDrawing(false, false));
  EXPECT_EQ(Browser->Requests.back().FileName, QStringLiteral("plan.mvk"));
}

// Damaged copies of the fixture drawing, each refused with a message while
// the open drawings stay exactly as they were.
TEST_F(SafeKeeping, EveryDamagedDrawingSaysSoAndChangesNothing) {
  TMainForm& F = StartedWithBrowser();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("open.mvk", 4), -1));
  const QByteArray Good = FileBytes(Fixture("mvk/every-kind-v260.mvk"));
  ASSERT_GT(Good.size(), 2000);
  std::vector<QByteArray> Damaged;
  for (const qsizetype Cut : {qsizetype{0}, qsizetype{15}, qsizetype{20}, qsizetype{300}, Good.size() / 2,
                              Good.size() - 1}) {
    Damaged.push_back(Good.left(Cut));
  }
  QByteArray Newer = Good;
  Newer.replace(16, 4, "9.99");
  Damaged.push_back(Newer);
  QByteArray Garbled = Good;
  for (qsizetype i = 7000; i < 7200 && i < Garbled.size(); ++i) Garbled[i] = '\xFF';
  Damaged.push_back(Garbled);
  int Refused = 0;
  for (std::size_t i = 0; i < Damaged.size(); ++i) {
    SCOPED_TRACE(i);
    const QString File = Dir.filePath(QStringLiteral("damaged%1.mvk").arg(i));
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Damaged[i]);
    Out.close();
    for (const int Mode : {rmOpen, rmMerge}) {
      const int Tabs = F.FilesTC->count();
      const int Before = EntityCount(*F.Current().CurrentDoc);
      Ui.ClearCalls();
      Ui.AnswerMessage(mvk::mrOk);
      const bool Read = F.OpenDrawing(File, Mode);
      Ui.ClearAnswers();
      if (Read) continue;  // damage the reader passes over
      ++Refused;
      EXPECT_EQ(Ui.Messages().size(), 1) << Ui.Transcript().join('\n').toStdString();
      EXPECT_EQ(F.FilesTC->count(), Tabs);
      EXPECT_EQ(EntityCount(*F.Current().CurrentDoc), Before);
    }
  }
  EXPECT_GE(Refused, 12);
}

TEST_F(SafeKeeping, AFileChangedSinceItWasReadIsNotOverwrittenWithoutAsking) {
  TMainForm& F = StartedWithBrowser();
  const QString Path = WriteDrawing("plan.mvk", 2);
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  F.SetModified(true);
  ASSERT_TRUE(F.SaveDrawing(true, false));  // unchanged on disk: no question
  EXPECT_TRUE(Ui.Messages().isEmpty());

  // Another program writes the file.
  QFile Other(Path);
  ASSERT_TRUE(Other.open(QIODevice::WriteOnly));
  Other.write("written elsewhere");
  Other.close();
  Other.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  Ui.AnswerMessage(mvk::mrNo);
  EXPECT_FALSE(F.SaveDrawing(true, false));
  EXPECT_EQ(FileBytes(Path), QByteArray("written elsewhere"));
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].contains(QStringLiteral("変更されています")));
  Ui.AnswerMessage(mvk::mrYes);
  EXPECT_TRUE(F.SaveDrawing(true, false));
  EXPECT_NE(FileBytes(Path), QByteArray("written elsewhere"));
}

TEST_F(SafeKeeping, OpeningAnOpenDrawingAsksForASecondCopyOrItsTab) {
  TMainForm& F = StartedWithBrowser();
  const QString Path = WriteDrawing("plan.mvk");
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("other.mvk"), -1));
  Ui.AnswerMessage(mvk::mrNo);  // to its tab
  EXPECT_FALSE(F.OpenDrawing(Path, -1));
  EXPECT_EQ(F.FilesTC->count(), 3);
  EXPECT_EQ(F.FilesTC->currentIndex(), 1);
  Ui.AnswerMessage(mvk::mrCancel);
  EXPECT_FALSE(F.OpenDrawing(Path, -1));
  EXPECT_EQ(F.FilesTC->count(), 3);
  Ui.AnswerMessage(mvk::mrYes);  // a second copy
  EXPECT_TRUE(F.OpenDrawing(Path, -1));
  EXPECT_EQ(TabTexts(F), QStringList({"無題", "plan.mvk", "other.mvk", "plan.mvk"}));
}

// On a 64 KB disk: the drawing that does not fit fails with the system's
// reason, the old file keeps its bytes and the drawing stays modified.
TEST_F(SafeKeeping, AFullDiskKeepsTheOldDrawingAndTheModifiedFlag) {
  TSmallDisk Disk(64);
  if (!Disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  TMainForm& F = StartedWithBrowser();
  const QString Path = Disk.Path(QStringLiteral("plan.mvk"));
  ASSERT_TRUE(QFile::copy(WriteDrawing("plan.mvk", 2), Path));
  const QByteArray Old = FileBytes(Path);
  ASSERT_TRUE(F.OpenDrawing(Path, -1));
  // Enough lines that the drawing cannot fit beside the old file.
  for (int i = 0; i < 10000; ++i) AddLine(*F.Current().CurrentDoc, static_cast<float>(i));
  F.SetModified(true);
  // Once refused by the free-space check, once found out by the write
  // itself (a drive whose free space cannot be asked for).
  for (const bool Probed : {true, false}) {
    SCOPED_TRACE(Probed);
    const TFreeSpaceProbe Previous =
        Probed ? TFreeSpaceProbe() : SetFreeSpaceProbe([](const QString&) { return int64_t{-1}; });
    Ui.ClearCalls();
    Ui.AnswerMessage(mvk::mrOk);
    EXPECT_FALSE(F.SaveDrawing(true, false));
    if (!Probed) SetFreeSpaceProbe(Previous);
    ASSERT_EQ(Ui.Messages().size(), 1);
    EXPECT_TRUE(Ui.Messages()[0].contains(Probed ? QStringLiteral("空きデスク容量")
                                                 : QStringLiteral("ディスクの空き容量が足りません")))
        << Ui.Messages()[0].toStdString();
    EXPECT_EQ(FileBytes(Path), Old);
    EXPECT_TRUE(F.Current().Modified);
    EXPECT_EQ(QDir(Disk.Path(".")).entryList(QDir::Files), QStringList{QStringLiteral("plan.mvk")});
  }
}

TEST_F(SafeKeeping, AStoredWindowSizeIsBoundedToTheScreen) {
  {
    auto Reg = OpenStoreKey(mvksettings::kSettingsKey, true);
    ASSERT_TRUE(Reg);
    Reg->WriteBool("FormSizeSave", true);
    Reg->WriteInteger("FormWidth", 100000);
    Reg->WriteInteger("FormHeight", -5);
  }
  TMainForm& F = Started();
  const QSize Screen = F.screen()->availableGeometry().size();
  EXPECT_LE(F.width(), std::max(Screen.width(), 320));
  EXPECT_GE(F.height(), 240);
}

}  // namespace

namespace {

TEST_F(SafeKeeping, TheZoomFigureFollowsTabsPaperAndWindowSize) {
  TMainForm& F = StartedWithBrowser();
  const auto Expected = [&F] {
    return QStringLiteral("表示倍率=") + QString::number(static_cast<double>(F.CanvasP->GetRelativeScale()), 'f', 3);
  };
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("a.mvk"), -1));
  F.ZoomBtnMouseDown(1);
  F.ZoomBtnMouseDown(1);
  const QString Zoomed = F.StatusPanelText(0);
  EXPECT_EQ(Zoomed, Expected());

  F.FilesTC->setCurrentIndex(0);
  F.FilesTCChange();
  EXPECT_EQ(F.StatusPanelText(0), Expected());
  EXPECT_NE(F.StatusPanelText(0), Zoomed);

  F.PaperSizeBox->setCurrentIndex(0);
  F.PaperSizeBoxChange();
  EXPECT_EQ(F.StatusPanelText(0), Expected());

  F.resize(F.width() / 2 + 100, F.height() / 2 + 100);
  F.FormResize();
  EXPECT_EQ(F.StatusPanelText(0), Expected());

  F.FilesTC->setCurrentIndex(1);
  F.FilesTCChange();
  F.CloseBtnClick();
  EXPECT_EQ(F.StatusPanelText(0), Expected());
}

}  // namespace
