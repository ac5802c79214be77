// Every door through which the program or its tools open a file, each tried
// with what stands under a file's name in its place: a named pipe, a
// folder, the device /dev/zero and a link to nowhere. Each is refused at
// once and says what is wrong. None may wait: a door of the window that
// does not come back ends the test program with its name (a watchdog), a
// tool that does not end is killed and the case fails.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/PictureCache.h"
#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MvkEnvFile.h"
#include "mainwindow/dialogs/TextLinesFile.h"
#include "platform/Cp932.h"
#include "printing/DocumentPrint.h"
#include "printing/PrintTarget.h"
#include "printing/PrintTargetDialog.h"
#include "tests/mainwindow/MainFormFixture.h"

namespace {

using namespace std::chrono_literals;

// Ends the whole test program when the door it watches has not come back
// within a time no refusal comes near: a door blocked on a pipe would
// otherwise hold the run until the test runner's own limit, unnamed.
class TWatchdog {
 public:
  explicit TWatchdog(std::string What) : Name(std::move(What)), Thread([this] { Watch(); }) {}
  ~TWatchdog() {
    {
      const std::lock_guard Lock(Mutex);
      Done = true;
    }
    Woken.notify_all();
    Thread.join();
  }

 private:
  void Watch() {
    std::unique_lock Lock(Mutex);
    if (Woken.wait_for(Lock, 60s, [this] { return Done; })) return;
    std::fprintf(stderr, "FAILED: the door %s did not come back: it waits on what stands under its name\n",
                 Name.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }

  std::string Name;
  std::mutex Mutex;
  std::condition_variable Woken;
  bool Done = false;
  std::thread Thread;
};

enum class TStandIn { Pipe, Folder, Device, Dangling };
constexpr TStandIn kStandIns[] = {TStandIn::Pipe, TStandIn::Folder, TStandIn::Device, TStandIn::Dangling};

const char* NameOf(TStandIn Kind) {
  switch (Kind) {
    case TStandIn::Pipe: return "named pipe";
    case TStandIn::Folder: return "folder";
    case TStandIn::Device: return "/dev/zero";
    case TStandIn::Dangling: return "link to nowhere";
  }
  return "";
}

// What a refusal says of each stand-in, when a file was to be read and
// when one was to be written.
QString ReadRefusal(TStandIn Kind) {
  return Kind == TStandIn::Dangling ? QStringLiteral("リンク先のファイルが見つかりません。")
                                    : QStringLiteral("通常のファイルではありません");
}

QString WriteRefusal(TStandIn Kind) {
  switch (Kind) {
    case TStandIn::Folder: return QStringLiteral("同じ名前のフォルダがあります。");
    case TStandIn::Dangling: return QStringLiteral("リンク先のファイルが見つかりません。");
    default: return QStringLiteral("通常のファイルではないため書き込めません。");
  }
}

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
    const QString Folder = Dir.filePath(QStringLiteral("case%1").arg(++Made));
    EXPECT_TRUE(QDir().mkpath(Folder));
    const QString Path = QDir(Folder).filePath(QString::fromUtf8(FileName));
    switch (Kind) {
      case TStandIn::Pipe: EXPECT_EQ(mkfifo(QFile::encodeName(Path).constData(), 0600), 0); break;
      case TStandIn::Folder: EXPECT_TRUE(QDir().mkdir(Path)); break;
      case TStandIn::Device: EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path)); break;
      case TStandIn::Dangling: EXPECT_TRUE(QFile::link(QDir(Folder).filePath("gone"), Path)); break;
    }
    return Path;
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

  TDoorResult PrintDialogDoor(const QString& Path) {
    QPrinter Printer(QPrinter::HighResolution);
    TPrintTargetDialog Dialog(&Printer);
    Dialog.show();
    auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (Name == nullptr || !Name->isEnabled()) return TDoorResult{false, QStringLiteral("no file box")};
    Name->setText(Path);
    const int Before = static_cast<int>(Ui.Messages().size());
    Ui.AnswerMessage(mvk::mrOk);
    Dialog.accept();
    const bool Kept = Dialog.result() != QDialog::Accepted && Dialog.isVisible();
    return TDoorResult{Kept, Ui.Messages().size() > Before ? Ui.Messages().last() : QString()};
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
      const QString Expected = Door.Writes ? WriteRefusal(Kind) : ReadRefusal(Kind);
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
