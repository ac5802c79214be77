// The save dialogs of the exports: each offers the drawing's name with its
// own format's extension, lists its own format's files and writes the
// format chosen, whatever the export before it was.

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include "mainwindow/MenuPanel.h"
#include "mainwindow/UtyDlg.h"
#include "tests/mainwindow/OpenSaveFixture.h"

namespace {

const QString kDxfFilter = QStringLiteral("DXF形式(*.dxf)|*.dxf");
const QString kSxfFilter = QStringLiteral("フィーチャコメント(*.sfc)|*.sfc|STEP/AP202(*.p21)|*.p21");

class SaveDialogFormats : public OpenSaveTest {
 protected:
  struct TShown {
    QString Offered;
    QString Filter;
  };
  // The save dialog answered as a user would: Filter chosen (empty: the
  // one shown), then Name typed (empty: the name offered) and Enter.
  TShown Export(TMainForm& F, const QString& DialogFilter, const QString& Filter, const QString& Name) {
    TShown Shown;
    F.SaveDialogFilter = DialogFilter;
    Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [&](QFileDialog& D) {
      Shown.Offered = QFileInfo(D.selectedFiles().value(0)).fileName();
      if (!Filter.isEmpty()) D.selectNameFilter(Filter);
      Shown.Filter = D.selectedNameFilter();
      if (!Name.isEmpty()) D.selectFile(Dir.filePath(Name));
    });
    Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg& D) { D.SetItemIndex(0); });
    EXPECT_TRUE(F.SaveDrawing(false, true));
    return Shown;
  }
  // An SXF file is an ISO 10303-21 exchange file, a DXF file is not.
  static bool IsSxfFile(const QString& Path) { return FileBytes(Path).startsWith("ISO-10303-21;"); }
};

TEST_F(SaveDialogFormats, SxfAfterDxfOffersAndWritesSxf) {
  TMainForm& F = StartedWithBrowser();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("plan.mvk", 2), -1));
  const TShown Dxf = Export(F, kDxfFilter, QString(), QString());
  EXPECT_EQ(Dxf.Offered, QStringLiteral("plan.dxf"));
  EXPECT_EQ(Dxf.Filter, QStringLiteral("DXF形式(*.dxf)"));
  const QString DxfPath = Dir.filePath("plan.dxf");
  const QByteArray DxfBytes = FileBytes(DxfPath);
  ASSERT_FALSE(DxfBytes.isEmpty());

  // Enter at once: the SXF file beside it, the DXF file untouched.
  const TShown Sxf = Export(F, kSxfFilter, QString(), QString());
  EXPECT_EQ(Sxf.Offered, QStringLiteral("plan.sfc"));
  EXPECT_EQ(Sxf.Filter, QStringLiteral("フィーチャコメント(*.sfc)"));
  EXPECT_EQ(FileBytes(DxfPath), DxfBytes);
  EXPECT_EQ(F.Current().CurrentFilePath, Dir.filePath("plan.sfc"));
  EXPECT_TRUE(IsSxfFile(Dir.filePath("plan.sfc")));
  EXPECT_FALSE(IsSxfFile(DxfPath));
}

TEST_F(SaveDialogFormats, TheChosenTypeDecidesTheFormat) {
  TMainForm& F = StartedWithBrowser();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("site.mvk", 1), -1));
  struct TCase {
    const char* Filter;
    const char* Typed;
    const char* Written;
  };
  // A typed extension the dialog offers is kept whatever type is chosen;
  // any other name takes the chosen type's extension added.
  const TCase Cases[] = {
      {"STEP/AP202(*.p21)", "site.dxf", "site.dxf.p21"},
      {"フィーチャコメント(*.sfc)", "区画", "区画.sfc"},
      {"フィーチャコメント(*.sfc)", "site.v2", "site.v2.sfc"},
      {"フィーチャコメント(*.sfc)", "genba.p21", "genba.p21"},
      {"STEP/AP202(*.p21)", "genba.SFC", "genba.SFC"},
  };
  for (const TCase& C : Cases) {
    Export(F, kSxfFilter, QString::fromUtf8(C.Filter), QString::fromUtf8(C.Typed));
    EXPECT_EQ(F.Current().CurrentFilePath, Dir.filePath(QString::fromUtf8(C.Written))) << C.Typed;
    EXPECT_TRUE(IsSxfFile(Dir.filePath(QString::fromUtf8(C.Written)))) << C.Typed;
  }
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath("site.dxf")));
}

// A name typed in a save dialog is the file written: a typed extension the
// dialog offers is kept whichever type is chosen, another one gets the
// chosen type's added, and a file of that name is replaced only after one
// question, whose "no" shows the dialog again.
TEST_F(SaveDialogFormats, ATypedNameIsKeptAndAReplacementIsAskedOnce) {
  TMainForm& F = StartedWithBrowser();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("genba.mvk", 2), -1));
  const QByteArray Other("another drawing's file");
  for (const char* Name : {"genba.sfc", "genba.dxf"}) {
    QFile File(Dir.filePath(Name));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Other);
  }
  Ui.ClearCalls();
  Export(F, kSxfFilter, QStringLiteral("フィーチャコメント(*.sfc)"), QStringLiteral("genba.p21"));
  EXPECT_EQ(F.Current().CurrentFilePath, Dir.filePath("genba.p21"));
  EXPECT_TRUE(IsSxfFile(Dir.filePath("genba.p21")));
  Export(F, kDxfFilter, QString(), QStringLiteral("genba.jwc"));
  EXPECT_EQ(F.Current().CurrentFilePath, Dir.filePath("genba.jwc.dxf"));
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath("genba.jwc")));
  EXPECT_EQ(FileBytes(Dir.filePath("genba.sfc")), Other);
  EXPECT_EQ(FileBytes(Dir.filePath("genba.dxf")), Other);
  EXPECT_TRUE(Ui.Messages().isEmpty());

  const QString Existing = Dir.filePath("genba.dxf");
  const QString Question = Existing + QStringLiteral(" ファイルは既に存在します。上書きしますか？");
  const auto TypeExisting = [&Existing](QFileDialog& D) { D.selectFile(Existing); };
  F.SaveDialogFilter = kDxfFilter;
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, TypeExisting).AnswerMessage(mvk::mrNo).AnswerModal(mvk::mrCancel);
  EXPECT_FALSE(F.SaveDrawing(false, true));
  EXPECT_EQ(FileBytes(Existing), Other);
  EXPECT_EQ(Ui.Messages(), QStringList({Question}));

  Ui.ClearCalls();
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, TypeExisting)
      .AnswerMessage(mvk::mrYes)
      .AnswerModalAs<TUtyDlg>(mvk::mrOk, [](TUtyDlg& D) { D.SetItemIndex(0); });
  EXPECT_TRUE(F.SaveDrawing(false, true));
  EXPECT_NE(FileBytes(Existing), Other);
  EXPECT_EQ(F.Current().CurrentFilePath, Existing);
  EXPECT_EQ(Ui.Messages(), QStringList({Question}));
}

}  // namespace

// The export's options box is asked before the write: while it waits, the
// menu panel shows its prompt, with no gauge or saving prompt over it; the
// write then runs under them and the panel's menu comes back.
TEST_F(SaveDialogFormats, NothingCoversThePromptWhileTheOptionsBoxWaits) {
  TMainForm& F = StartedWithBrowser();
  F.show();
  ASSERT_TRUE(F.OpenDrawing(WriteDrawing("plan.mvk", 2), -1));
  const QString Before = F.MenuP->Prompt();
  for (const QString& DialogFilter : {kDxfFilter, kSxfFilter}) {
    SCOPED_TRACE(DialogFilter.toStdString());
    F.SaveDialogFilter = DialogFilter;
    Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [](QFileDialog&) {});
    bool Asked = false;
    Ui.AnswerModalAs<TUtyDlg>(mvk::mrOk, [&](TUtyDlg&) {
      Asked = true;
      EXPECT_TRUE(F.Gauge->isHidden());
      EXPECT_EQ(F.MenuP->Prompt(), Before);
      EXPECT_FALSE(F.MenuP->PromptLabel()->text().startsWith(QStringLiteral("保存中")));
    });
    EXPECT_TRUE(F.SaveDrawing(false, true));
    EXPECT_TRUE(Asked);
    EXPECT_TRUE(F.Gauge->isHidden());
    EXPECT_EQ(F.MenuP->Prompt(), Before);
  }
}
