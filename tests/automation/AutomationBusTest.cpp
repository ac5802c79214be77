// The automation server on a private session bus, driven by its
// command-line client as a user's script drives it. These tests run only
// under tests/automation/run_on_bus.sh (MORVEK_PRIVATE_BUS), never on the
// user's own bus.
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cmath>

#include "automation/MvkApp.h"
#include "automation/MvkAutomationService.h"
#include "core/MvkLine.h"
#include "core/canvas/MvkCanvas.h"
#include "tests/mainwindow/MainFormFixture.h"

#ifndef MVKAUTO_PATH
#define MVKAUTO_PATH ""
#endif

namespace {

struct TClientRun {
  int Code = -1;
  QStringList Lines;  // stdout, one value a line
  QString Error;      // stderr
};

class AutomationBus : public MainFormTest {
 protected:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("MORVEK_PRIVATE_BUS")) GTEST_SKIP() << "runs on a private bus only";
    MainFormTest::SetUp();
    Started();
    Service = new TMvkAutomationService(*Form);
    Form->Services().Automation.reset(Service);
    ASSERT_TRUE(Service->Serving()) << Service->Problem().toStdString();
  }

  // The client runs while this program's event loop serves its calls.
  static TClientRun Client(const QStringList& Args, const QStringList& Env = {}) {
    QProcess P;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    for (const QString& V : Env) E.insert(V.section(QLatin1Char('='), 0, 0), V.section(QLatin1Char('='), 1));
    P.setProcessEnvironment(E);
    QEventLoop Loop;
    QObject::connect(&P, &QProcess::finished, &Loop, &QEventLoop::quit);
    QObject::connect(&P, &QProcess::errorOccurred, &Loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &Loop, &QEventLoop::quit);
    P.start(QStringLiteral(MVKAUTO_PATH), Args);
    if (P.state() != QProcess::NotRunning) Loop.exec();
    if (P.state() != QProcess::NotRunning) {
      P.kill();
      P.waitForFinished();
    }
    TClientRun Run;
    Run.Code = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    // An empty string is an empty line: only the final line break ends nothing.
    Run.Lines = QString::fromUtf8(P.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!Run.Lines.isEmpty() && Run.Lines.last().isEmpty()) Run.Lines.removeLast();
    Run.Error = QString::fromUtf8(P.readAllStandardError());
    return Run;
  }
  // A call that must succeed; its returned values.
  static QStringList Call(const QStringList& Args) {
    const TClientRun Run = Client(Args);
    EXPECT_EQ(Run.Code, 0) << Args.join(' ').toStdString() << ": " << Run.Error.toStdString();
    return Run.Lines;
  }
  int Count(int Kind) const { return Form->Current().CurLists[static_cast<std::size_t>(Kind)]->Count(); }

  TMvkAutomationService* Service = nullptr;
};

TEST_F(AutomationBus, AClientOpensDrawsSavesPrintsAndReadsBack) {
  const QString Drawing = Dir.filePath("client.mvk");
  ASSERT_TRUE(QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Drawing));
  QFile::setPermissions(Drawing, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(Call({"OpenFile", Drawing}), QStringList{"0"});
  ASSERT_EQ(Form->Current().CurrentFilePath, QFileInfo(Drawing).absoluteFilePath());
  const int Lines = Count(lkLines);
  Call({"DrawLine", "10", "20", "110", "20", "1", "2", "3", "1"});
  ASSERT_EQ(Count(lkLines), Lines + 1);
  const auto& Line = static_cast<const TMvkLine&>(*Form->Current().CurLists[lkLines]->CurrentItem());
  EXPECT_EQ(Line.LayerGroup, 1);
  EXPECT_EQ(Line.Layer, 2);
  EXPECT_FLOAT_EQ(Line.EndPos.X, 110.0f);

  EXPECT_EQ(Call({"SetLayerName", "1", "2", "外壁"}), QStringList{"0"});
  EXPECT_EQ(Call({"GetLayerName", "1", "2"}), QStringList{"外壁"});
  EXPECT_EQ(Call({"SetGroupName", "1", "平面図"}), QStringList{"0"});
  EXPECT_EQ(Call({"GetGroupName", "1"}), QStringList{"平面図"});
  EXPECT_EQ(Call({"SetGroupScale", "1", "200"}), QStringList{"0"});
  EXPECT_EQ(Call({"GetGroupScale", "1"}), QStringList{"200"});

  Call({"ClearServeyPt"});
  Call({"SetServeyPt", "2", "T2", "12.5", "30.25", "4.5", "3", "2", "1.5", "鋲", "", "2"});
  EXPECT_EQ(Call({"ServeyPtCount"}), QStringList{"3"});
  EXPECT_EQ(Call({"GetServeyPt", "2"}),
            (QStringList{"2", "T2", "12.5", "30.25", "4.5", "3", "2", "1.5", "鋲", "", "2"}));
  EXPECT_EQ(Call({"GetServeyPt", "1"}).value(0), "-1");
  Call({"ClearKakuti"});
  EXPECT_EQ(Call({"KakutiCount"}), QStringList{"0"});
  EXPECT_EQ(Call({"GetKakuti", "1"}).value(0), "-1");

  const QString Pdf = Dir.filePath("client.pdf");
  qputenv("MORVEK_PRINT_PDF", QFile::encodeName(Pdf));
  Call({"MvkPrint", "1", "0", "1"});
  qunsetenv("MORVEK_PRINT_PDF");
  QFile PdfFile(Pdf);
  ASSERT_TRUE(PdfFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(PdfFile.read(5) == "%PDF-");

  // Closing asks to save the changed drawing; the user says yes and names
  // the file.
  const QString Saved = Dir.filePath("saved.mvk");
  Ui.AnswerMessage(mvk::mrYes);
  Ui.AnswerModalAs<QFileDialog>(mvk::mrOk, [Saved](QFileDialog& D) { D.selectFile(Saved); });
  Call({"CloseFile"});
  ASSERT_TRUE(QFileInfo::exists(Saved));
  // The saved drawing holds the client's line.
  EXPECT_EQ(Call({"OpenFile", Saved}), QStringList{"0"});
  bool Found = false;
  for (int i = 0; i < Count(lkLines); ++i) {
    const auto& L = static_cast<const TMvkLine&>(*Form->Current().CurLists[lkLines]->Item(i));
    Found = Found || (L.Pos.X == 10.0f && L.EndPos.X == 110.0f && L.Pos.Y == 20.0f);
  }
  EXPECT_TRUE(Found);
}

TEST_F(AutomationBus, EveryClientIsCountedUntilItSaysClosingIsFine) {
  EXPECT_EQ(Service->AutoClientCount(), 0);
  Call({"ServeyPtCount"});
  EXPECT_EQ(Service->AutoClientCount(), 1);
  Call({"KakutiCount"});  // a second client (its own connection)
  EXPECT_EQ(Service->AutoClientCount(), 2);
  // Closing now warns and the user keeps the window.
  Ui.AnswerMessage(mvk::mrNo);
  EXPECT_FALSE(Form->FormClose());
  bool Warned = false;
  for (const auto& C : Ui.Calls()) Warned = Warned || C.Text.startsWith(QStringLiteral("OLEコントローラが存在する"));
  EXPECT_TRUE(Warned);
  Call({"NoticeCloseOk"});
  EXPECT_EQ(Service->AutoClientCount(), 0);
}

TEST_F(AutomationBus, BadArgumentsGetAnErrorReplyAndChangeNothing) {
  const int Lines = Count(lkLines);
  const int Points = Service->App().ServeyPtCount();
  const bool Modified = Form->Current().Modified;
  const struct {
    QStringList Args;
  } Cases[] = {
      {{"DrawLine", "nan", "0", "10", "10", "0", "0", "1", "1"}},
      {{"DrawLine", "0", "0", "inf", "10", "0", "0", "1", "1"}},
      {{"DrawArc", "0", "0", "nan", "1", "0", "1", "0", "0", "0", "1", "1"}},
      {{"DrawDot", "nan", "1", "0", "0", "1"}},
      {{"SetServeyPt", "40000", "A", "1", "1", "0", "3", "1", "1", "", "", "0"}},
      {{"SetServeyPt", "1", "A", "nan", "1", "0", "3", "1", "1", "", "", "0"}},
      {{"SetServeyOrigin", "0", "0", "nan", "0", "0"}},
  };
  for (const auto& C : Cases) {
    const TClientRun Run = Client(C.Args);
    EXPECT_EQ(Run.Code, 2) << C.Args.join(' ').toStdString();
    EXPECT_TRUE(Run.Error.contains(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))) << Run.Error.toStdString();
  }
  // Numbers the interface answers itself: out of range gives its -1.
  EXPECT_EQ(Call({"DrawLineServeyPt", "1", "99999", "0", "0", "1", "1"}), QStringList{"-1"});
  EXPECT_EQ(Call({"DelKakuti", "5"}), QStringList{"-1"});
  EXPECT_EQ(Call({"GetLayerName", "16", "0"}), QStringList{""});
  // The wrong number of arguments never reaches the server's code.
  EXPECT_EQ(Client({"DrawLine", "1"}).Code, 1);
  EXPECT_EQ(Count(lkLines), Lines);
  EXPECT_EQ(Service->App().ServeyPtCount(), Points);
  EXPECT_EQ(Form->Current().Modified, Modified);
}

// The interface file in the repository is the one the object serves.
TEST_F(AutomationBus, TheServedMethodsAreThoseOfTheInterfaceFile) {
  QFile File(QStringLiteral(MORVEK_SOURCE_DIR "/automation/org.morvek.MvkApp.xml"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QString Xml = QString::fromUtf8(File.readAll());
  const QStringList Methods = Call({"--list"});
  EXPECT_EQ(Methods.size(), 33);
  for (const QString& M : Methods) {
    const QString Name = M.section(QLatin1Char('('), 0, 0);
    EXPECT_TRUE(Xml.contains(QStringLiteral("<method name=\"%1\"").arg(Name))) << Name.toStdString();
  }
  EXPECT_TRUE(Xml.contains(QStringLiteral("<signal name=\"OnOleAutoDrawEnd\"/>")));
}

TEST_F(AutomationBus, TheFinishedTextMoveReachesTheListeningClient) {
  QProcess Listener;
  Listener.start(QStringLiteral(MVKAUTO_PATH), {"--wait-event", "30"});
  // Wait until it listens, serving the bus meanwhile.
  QEventLoop Loop;
  QObject::connect(&Listener, &QProcess::readyReadStandardOutput, &Loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &Loop, &QEventLoop::quit);
  Loop.exec();
  ASSERT_TRUE(Listener.readLine().startsWith("waiting"));
  ASSERT_TRUE(Form->OnAutoDrawEnd);
  Form->OnAutoDrawEnd();
  QEventLoop Done;
  QObject::connect(&Listener, &QProcess::finished, &Done, &QEventLoop::quit);
  QTimer::singleShot(30000, &Done, &QEventLoop::quit);
  if (Listener.state() != QProcess::NotRunning) Done.exec();
  EXPECT_EQ(Listener.exitCode(), 0);
  EXPECT_TRUE(Listener.readAll().contains("OnOleAutoDrawEnd"));
}

}  // namespace
