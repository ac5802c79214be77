// Every door through which the program or its tools open a file, each tried
// with what stands under a file's name in its place: a named pipe, a
// folder, the device /dev/zero and a link to nowhere. Each is refused at
// once and says what is wrong. None may wait: a door of the window that
// does not come back ends the test program with its name (a watchdog), a
// tool that does not end is killed and the case fails.

#include <gtest/gtest.h>

#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/PictureCache.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/dialogs/TextLinesFile.h"
#include "platform/Cp932.h"
#include "platform/print/PrintTargetDialog.h"
#include "printing/DocumentPrint.h"
#include "printing/PrintTarget.h"
#include "survey/SurveyReportPrint.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/support/FileStandIns.h"

namespace {

using mvk::kStandIns;
using mvk::NameOf;
using mvk::TStandIn;
using mvk::TWatchdog;

// What a door did with the name: whether it went on as with a file, and
// what it said (empty for a door that says nothing, such as a cursor that
// falls back to the standard one).
struct TDoorResult {
  bool Refused = false;
  QString Said;
};

struct TDoor {
  const char* Name;
  const char* FileName;  // the name the stand-in takes: the door may go by its extension
  bool Writes;
  bool Tells;  // whether the door says why
  std::function<TDoorResult(const QString& Path)> Open;
};

struct TToolRun {
  bool Finished = false;
  int Exit = -1;
  QString Err;
};

TToolRun RunTool(const char* Program, const QStringList& Args) {
  QProcess P;
  P.start(QString::fromUtf8(Program), Args);
  TToolRun R;
  if (!P.waitForFinished(60000)) {
    P.kill();
    P.waitForFinished();
    return R;
  }
  R.Finished = P.exitStatus() == QProcess::NormalExit;
  R.Exit = P.exitCode();
  R.Err = QString::fromUtf8(P.readAllStandardError());
  return R;
}

TDoorResult ToolDoor(const char* Program, const QStringList& Args) {
  const TToolRun R = RunTool(Program, Args);
  if (!R.Finished) return TDoorResult{false, QStringLiteral("did not end")};
  return TDoorResult{R.Exit != 0, R.Err};
}

class FileDoors : public MainFormTest {
 protected:
  // Kind made under FileName in a folder of its own.
  QString Make(TStandIn Kind, const char* FileName) {
    return mvk::MakeStandIn(Kind, Dir.filePath(QStringLiteral("case%1").arg(++Made)), QString::fromUtf8(FileName));
  }

  // A drawing of one line and a picture linked from Picture.
  QString DrawingWithPicture(const QString& Picture) {
    const QString Drawing = Dir.filePath(QStringLiteral("picture%1.mvk").arg(++Made));
    TMvkWorkData Doc("picture.mvk", "");
    Doc.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{50, 0}, 1, 1, 0, 0, 0));
    auto Image = std::make_unique<TMvkImage>(TFPoint{1, 1}, 0.0f, mvk::QStringToCp932(Picture), stNormal, 0, 0);
    Image->SetEndPos({20, 20});
    Doc.Lists[lkImages]->InsertData(std::move(Image));
    EXPECT_TRUE(Form->FileCtrl().WriteDrawing(Drawing, false, Doc));
    return Drawing;
  }

  // Path typed into the dialog's file box and its print button clicked, as
  // the user does: refused when the dialog stays open, with what it said.
  // Qt's own handling of the click opens the file: a pipe would hold the
  // window there for ever (the watchdog ends the test).
  TDoorResult PressOkWithFile(QPrintDialog& Dialog, const QString& Path) {
    Dialog.show();
    auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (Name == nullptr || !Name->isEnabled()) return TDoorResult{false, QStringLiteral("no file box")};
    auto* Buttons = Dialog.findChild<QDialogButtonBox*>();
    QPushButton* Print = Buttons ? Buttons->button(QDialogButtonBox::Ok) : nullptr;
    if (Print == nullptr) return TDoorResult{false, QStringLiteral("no print button")};
    Name->setText(Path);
    const int Before = static_cast<int>(Ui.Messages().size());
    QTest::mouseClick(Print, Qt::LeftButton);
    const bool Kept = Dialog.result() != QDialog::Accepted && Dialog.isVisible();
    return TDoorResult{Kept, Ui.Messages().size() > Before ? Ui.Messages().last() : QString()};
  }

  TDoorResult PrintDialogDoor(const QString& Path) {
    QPrinter Printer(QPrinter::HighResolution);
    mvk::TPrintTargetDialog Dialog(&Printer);
    Ui.AnswerMessage(mvk::mrOk);
    return PressOkWithFile(Dialog, Path);
  }

  // The survey report's "印刷": the user types Path and presses OK, and
  // cancels the dialog when it stays open.
  TDoorResult SurveyPrintDoor(const QString& Path) {
    TDoorResult Result{false, QStringLiteral("no print dialog")};
    Ui.AnswerModalAs<QPrintDialog>(mvk::mrCancel, [&](QPrintDialog& Dialog) { Result = PressOkWithFile(Dialog, Path); });
    Ui.AnswerMessage(mvk::mrOk);
    survey::TSurveyReportData Data;
    Data.Rows.push_back({QStringLiteral("No"), QStringLiteral("点名"), QStringLiteral("X"), QStringLiteral("Y"),
                         QStringLiteral("Z"), QString()});
    Data.Rows.push_back({QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("1.000"), QStringLiteral("2.000"),
                         QStringLiteral("0.000"), QString()});
    survey::PrintSurveyReport(Data, false, nullptr);
    return Result;
  }

  // The window starts with every pen's cursor file set to Path, and the
  // pens keep the standard cursor.
  TDoorResult CursorDoor(const QString& Path) {
    Form.reset();
    {
      const auto Store = OpenStoreKey(mvksettings::kSettingsKey, true);
      for (int Pen = 1; Pen <= 6; ++Pen) Store->WriteString(QStringLiteral("Cursor%1").arg(Pen), Path);
    }
    if (!Start().Continue) return TDoorResult{false, QStringLiteral("the window did not start")};
    bool Standard = true;
    for (int Pen = 1; Pen <= 6; ++Pen) Standard = Standard && Form->CanvasP->CursorFor(Pen).shape() == Qt::ArrowCursor;
    return TDoorResult{Standard, QString()};
  }

  int Made = 0;
};

TEST_F(FileDoors, EveryDoorRefusesWhatIsNoRegularFileAtOnce) {
  Started();
  const QString Drawing = Fixture("mvk/every-kind-v260.mvk");
  const QString Out = Dir.filePath(QStringLiteral("out"));
  const TDoor Doors[] = {
      {"picture", "site.png", false, true,
       [](const QString& P) {
         const TPictureFile Read = LoadPictureFile(P);
         return TDoorResult{Read.Pixels.isNull(), Read.Error};
       }},
      {"JPEG picture", "site.jpg", false, true,
       [](const QString& P) {
         const TPictureFile Read = LoadPictureFile(P);
         return TDoorResult{Read.Pixels.isNull(), Read.Error};
       }},
      {"cursor setting", "pen.cur", false, false, [this](const QString& P) { return CursorDoor(P); }},
      {"environment file", "site.mvi", false, true,
       [](const QString& P) {
         TMvkWorkData Doc("", "");
         const TEnvReadResult Read = ReadEnvironmentFile(P, Doc);
         return TDoorResult{Read.Status == TEnvReadStatus::CannotOpen, Read.Message};
       }},
      {"start-up environment file", "site.mvi", false, true,
       [](const QString& P) {
         TMvkWorkData Doc("", "");
         const TStartupEnvironment Start = LoadStartupEnvironment(P, QString(), Doc);
         return TDoorResult{!Start.InitFileMissing && !Start.Result.Ok(), Start.Result.Message};
       }},
      {"phrase file", "居室.mvt", false, true,
       [](const QString& P) {
         QStringList Lines;
         QString Error;
         return TDoorResult{ReadTextLinesFile(P, Lines, &Error) == TTextFileRead::Failed, Error};
       }},
      {"print file", "plan.pdf", true, true,
       [](const QString& P) {
         QPrinter Printer(QPrinter::HighResolution);
         SetupPdfPrinter(Printer, P, QSizeF(297, 210));
         TPrinterPrintTarget Target(Printer);
         return TDoorResult{!Target.BeginPage(QStringLiteral("plan")), Target.FailureReason()};
       }},
      {"print dialog's file", "plan.pdf", true, true, [this](const QString& P) { return PrintDialogDoor(P); }},
      {"survey report's print dialog", "report.pdf", true, true,
       [this](const QString& P) { return SurveyPrintDoor(P); }},
      {"mvkprint's drawing", "plan.mvk", false, true,
       [&Out](const QString& P) { return ToolDoor(MVKPRINT_PATH, {P, Out + ".pdf"}); }},
      {"mvkprint's PDF", "plan.pdf", true, true,
       [&Drawing](const QString& P) { return ToolDoor(MVKPRINT_PATH, {Drawing, P}); }},
      {"mvkrender's drawing", "plan.mvk", false, true,
       [&Out](const QString& P) { return ToolDoor(MVKRENDER_PATH, {P, Out + ".png"}); }},
      {"mvkrender's image", "plan.png", true, true,
       [&Drawing](const QString& P) { return ToolDoor(MVKRENDER_PATH, {Drawing, P}); }},
#ifdef MVKSURVEY_PATH
      {"mvksurvey's report", "report.pdf", true, true,
       [](const QString& P) {
         return ToolDoor(MVKSURVEY_PATH,
                         {QStringLiteral(MORVEK_SOURCE_DIR "/tests/tools/fixtures/five-points.sim"),
                          QStringLiteral("--report"), P});
       }},
#endif
  };
  for (const TDoor& Door : Doors) {
    for (const TStandIn Kind : kStandIns) {
      const std::string Case = std::string(Door.Name) + " with a " + NameOf(Kind);
      SCOPED_TRACE(Case);
      const QString Path = Make(Kind, Door.FileName);
      TDoorResult Result;
      {
        const TWatchdog Watch(Case);
        Result = Door.Open(Path);
      }
      EXPECT_TRUE(Result.Refused) << Result.Said.toStdString();
      const QString Expected = Door.Writes ? mvk::WriteRefusalOf(Kind) : mvk::ReadRefusalOf(Kind);
      if (Door.Tells) {
        EXPECT_TRUE(Result.Said.contains(Expected)) << Result.Said.toStdString();
      }
      // Nothing was made through the link.
      if (Kind == TStandIn::Dangling) {
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(Path).absolutePath() + "/gone"));
      }
    }
  }
}

// A picture of a drawing is a door of the tools too: a drawing whose
// picture is one of the stand-ins is drawn and printed without it.
TEST_F(FileDoors, ToolsDrawADrawingWhosePictureIsNoRegularFileWithoutIt) {
  Started();
  for (const TStandIn Kind : kStandIns) {
    SCOPED_TRACE(NameOf(Kind));
    const QString Drawing = DrawingWithPicture(Make(Kind, "site.png"));
    const TToolRun Render = RunTool(MVKRENDER_PATH, {Drawing, Dir.filePath("picture.png")});
    EXPECT_TRUE(Render.Finished);
    EXPECT_EQ(Render.Exit, 0) << Render.Err.toStdString();
    const TToolRun Print = RunTool(MVKPRINT_PATH, {Drawing, Dir.filePath("picture.pdf")});
    EXPECT_TRUE(Print.Finished);
    EXPECT_EQ(Print.Exit, 0) << Print.Err.toStdString();
  }
}

}  // namespace
