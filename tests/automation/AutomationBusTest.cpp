// The automation server on a private session bus, driven by its
// command-line client as a user's script drives it. These tests run only
// under tests/automation/run_on_bus.sh (MORVEK_PRIVATE_BUS), never on the
// user's own bus.
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <cmath>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "automation/MvkApp.h"
#include "automation/MvkAutomationService.h"
#include "automation/SessionBus.h"
#include "commands/MvkCommandDispatcher.h"
#include "core/MvkImage.h"
#include "core/MvkText.h"
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/BmpNotFndDlg.h"
#include "platform/Cp932.h"
#include "mainwindow/CommandPad.h"
#include "mainwindow/MenuPanel.h"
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
    // The window with the command engine, as the program starts it: texts
    // and collections are placed by the user with the commands' own steps.
    MarkFileTypeAsked();
    Form = std::make_unique<TMainForm>();
    Form->FileCtrl().OnPictureMissing = nullptr;
    Form->Services().Commands = std::make_unique<TMvkCommandDispatcher>(*Form);
    ASSERT_TRUE(Form->FormCreate(TStartupOptions{{}, ProgramDir, DataDir}).Continue);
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
  // A call through a connection of this process, answered by this
  // program's event loop; true when it was answered without an error.
  static bool CallFrom(const QDBusConnection& Connection, const char* Method) {
    const QDBusMessage Message = QDBusMessage::createMethodCall(
        QString::fromLatin1(TMvkAutomationService::ServiceName), QString::fromLatin1(TMvkAutomationService::ObjectPath),
        QString::fromLatin1(TMvkAutomationService::InterfaceName), QString::fromLatin1(Method));
    QDBusPendingCall Pending = Connection.asyncCall(Message);
    QDBusPendingCallWatcher Watcher(Pending);
    QEventLoop Loop;
    QObject::connect(&Watcher, &QDBusPendingCallWatcher::finished, &Loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &Loop, &QEventLoop::quit);
    if (!Pending.isFinished()) Loop.exec();
    return Pending.isFinished() && !Pending.isError();
  }
  // Serves the bus until the server counts N clients (a client that left
  // is told by the bus a moment later); false when that never happens.
  bool WaitForClients(int N) const {
    for (int Round = 0; Round < 600 && Service->AutoClientCount() != N; ++Round) {
      QEventLoop Loop;
      QTimer::singleShot(50, &Loop, &QEventLoop::quit);
      Loop.exec();
    }
    return Service->AutoClientCount() == N;
  }
  int Count(int Kind) const { return Form->Current().CurLists[static_cast<std::size_t>(Kind)]->Count(); }
  // The entity inserted last into list Kind.
  template <class T>
  const T& Newest(int Kind) const {
    return static_cast<const T&>(*Form->Current().CurLists[static_cast<std::size_t>(Kind)]->CurrentItem());
  }
  // The user clicks (left) at P on the canvas at the menu's level.
  void ClickAt(TFPoint P) {
    Form->Command().MousePixel = Form->CanvasP->WorldToScreen(P);
    Form->Command().CurrentPoint = P;
    Form->MenuPItemClick(Form->MenuP, Form->MenuP->MenuLevel * 10 + 1, 0, 0, 0, std::string());
  }
  // Counts the events the object sends to its listeners.
  int* CountEvents() {
    auto Events = std::make_shared<int>(0);
    QObject::connect(&Service->App(), &TMvkApp::OnOleAutoDrawEnd, &Service->App(), [Events] { ++*Events; });
    EventCounts.push_back(Events);
    return Events.get();
  }
  std::vector<std::shared_ptr<int>> EventCounts;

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
  // Point numbers run as far as the table's, beyond 16 bits.
  Call({"SetServeyPt", "40000", "T4", "1.5", "2.5", "0", "3", "1", "1", "", "", "0"});
  EXPECT_EQ(Call({"GetServeyPt", "40000"}).mid(0, 2), (QStringList{"40000", "T4"}));
  Call({"ClearServeyPt"});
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
  // A print file that is a folder: the client is told why.
  const QString Folder = Dir.filePath("client-folder.pdf");
  ASSERT_TRUE(QDir().mkdir(Folder));
  qputenv("MORVEK_PRINT_PDF", QFile::encodeName(Folder));
  const TClientRun Refused = Client({"MvkPrint", "1", "0", "1"});
  qunsetenv("MORVEK_PRINT_PDF");
  EXPECT_NE(Refused.Code, 0);
  EXPECT_TRUE(Refused.Error.contains(QStringLiteral("同じ名前のフォルダがあります。"))) << Refused.Error.toStdString();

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

// Calls that arrive while a file being read asks about a missing picture
// are not run inside the question: each gets an error reply, and the
// drawing being read comes out whole. Once the box is closed they are served.
TEST_F(AutomationBus, CallsWhileALoadAsksAreRefusedAndTheDrawingStaysWhole) {
  const QString Picture = Dir.filePath("gone.png");
  ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(Picture, "PNG"));
  const QString Drawing = Dir.filePath("picture.mvk");
  {
    TMvkWorkData Doc("picture.mvk", "");
    Doc.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{50, 0}, 1, 1, 0, 0, 0));
    auto Image = std::make_unique<TMvkImage>(TFPoint{1, 1}, 0.0f, mvk::QStringToCp932(Picture), stNormal, 0, 0);
    Image->SetEndPos({20, 20});
    Doc.Lists[lkImages]->InsertData(std::move(Image));
    ASSERT_TRUE(Form->FileCtrl().WriteDrawing(Drawing, false, Doc));
  }
  ASSERT_TRUE(QFile::remove(Picture));
  const QString Other = Dir.filePath("other.mvk");
  ASSERT_TRUE(QFile::copy(Fixture("mvk/every-kind-v260.mvk"), Other));
  InstallPictureDialogs(Form->FileCtrl(), Form.get());
  std::vector<TClientRun> Runs;
  Ui.AnswerModalAs<TBmpNotFndDlg>(pcSkip, [&](TBmpNotFndDlg&) {
    Runs.push_back(Client({"CloseFile"}));
    Runs.push_back(Client({"OpenFile", Other}));
    Runs.push_back(Client({"DrawLine", "0", "10", "50", "10", "0", "0", "1", "1"}));
  });
  ASSERT_TRUE(Form->OpenDrawing(Drawing, -1));
  ASSERT_EQ(Runs.size(), 3u);
  for (const TClientRun& Run : Runs) {
    EXPECT_EQ(Run.Code, 2);
    EXPECT_TRUE(Run.Error.contains(QStringLiteral("ダイアログを表示中"))) << Run.Error.toStdString();
  }
  EXPECT_EQ(Form->Current().CurrentFilePath, QFileInfo(Drawing).absoluteFilePath());
  EXPECT_EQ(Count(lkLines), 1);
  EXPECT_EQ(Count(lkImages), 0);
  Call({"DrawLine", "0", "10", "50", "10", "0", "0", "1", "1"});
  EXPECT_EQ(Count(lkLines), 2);
}

// A client is one connection to the bus: counted from its first call while
// it stays connected, until it says that closing is fine.
TEST_F(AutomationBus, ClientsAreCountedWhileConnectedUntilTheySayClosingIsFine) {
  const auto Warnings = [this] {
    int N = 0;
    for (const auto& C : Ui.Calls()) N += C.Text.startsWith(QStringLiteral("OLEコントローラが存在する")) ? 1 : 0;
    return N;
  };
  EXPECT_EQ(Service->AutoClientCount(), 0);
  // Two clients still connected.
  QString Why;
  const QString Address = automation::LocalSessionBusAddress(Why);
  ASSERT_FALSE(Address.isEmpty()) << Why.toStdString();
  // (A connection closes once no object refers to it: the test keeps none.)
  const QString First = QStringLiteral("first-client");
  const QString Second = QStringLiteral("second-client");
  ASSERT_TRUE(QDBusConnection::connectToBus(Address, First).isConnected());
  ASSERT_TRUE(QDBusConnection::connectToBus(Address, Second).isConnected());
  EXPECT_TRUE(CallFrom(QDBusConnection(First), "ServeyPtCount"));
  EXPECT_TRUE(CallFrom(QDBusConnection(First), "KakutiCount"));  // the same client again
  EXPECT_TRUE(CallFrom(QDBusConnection(Second), "KakutiCount"));
  EXPECT_EQ(Service->AutoClientCount(), 2);
  // Closing now warns and the user keeps the window.
  Ui.AnswerMessage(mvk::mrNo);
  EXPECT_FALSE(Form->FormClose());
  EXPECT_EQ(Warnings(), 1);
  // One leaves the bus, the other says closing is fine.
  QDBusConnection::disconnectFromBus(Second);
  EXPECT_TRUE(WaitForClients(1));
  EXPECT_TRUE(CallFrom(QDBusConnection(First), "NoticeCloseOk"));
  EXPECT_EQ(Service->AutoClientCount(), 0);
  QDBusConnection::disconnectFromBus(First);
  // Clients that called and went away warn no later close.
  Call({"ServeyPtCount"});
  Call({"KakutiCount"});
  EXPECT_TRUE(WaitForClients(0));
  EXPECT_TRUE(Form->FormClose());
  EXPECT_EQ(Warnings(), 1);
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
      {{"SetServeyPt", "100000", "A", "1", "1", "0", "3", "1", "1", "", "", "0"}},
      {{"SetServeyPt", "1", "A", "nan", "1", "0", "3", "1", "1", "", "", "0"}},
      {{"SetServeyPt", "1", "A", "1", "1e300", "0", "3", "1", "1", "", "", "0"}},
      {{"SetServeyPt", "1", "A", "1", "1", "1e40", "3", "1", "1", "", "", "0"}},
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

TEST_F(AutomationBus, TextsOfAKindAndOfTheirOwnStyleStandByTheirAnchor) {
  const int Texts = Count(lkTexts);
  // Kind 2, group 1, layer 2, pen 3, anchored by its top right at (10, 20), turned 30 degrees.
  Call({"DrawText", "ABC", "10", "20", "30", "1", "2", "3", "2", "0", "5"});
  ASSERT_EQ(Count(lkTexts), Texts + 1);
  {
    const auto& T = Newest<TMvkText>(lkTexts);
    EXPECT_EQ(T.Text, "ABC");
    EXPECT_EQ(T.Kind, 2);
    EXPECT_EQ(T.LayerGroup, 1);
    EXPECT_EQ(T.Layer, 2);
    EXPECT_EQ(T.Color, 3);
    EXPECT_NEAR(T.Angle, 30 * RadiansPerDegree, 1e-6);
    TFPoint Anchor;
    Form->CanvasP->DrawTextFrame(T, 0, Anchor);
    EXPECT_NEAR(Anchor.X, 10, 1e-3);
    EXPECT_NEAR(Anchor.Y, 20, 1e-3);
  }
  // Kind 0 takes the tool buttons' kind, anchor 10 the bottom left; vertical.
  Call({"DrawText", "縦", "5", "6", "0", "0", "0", "1", "0", "1", "10"});
  {
    const auto& T = Newest<TMvkText>(lkTexts);
    EXPECT_EQ(T.Kind, Form->ToolTextKind + TMvkText::VerticalFlag);
    EXPECT_FLOAT_EQ(T.Pos.X, 5);
    EXPECT_FLOAT_EQ(T.Pos.Y, 6);
  }
  Call({"DrawTextEx", "壁", "0", "0", "0", "0", "0", "2", "0", "1", "5", "4", "0.25", "", "1", "0", "1", "0", "1"});
  {
    const auto& T = Newest<TMvkText>(lkTexts);
    EXPECT_EQ(T.Kind, 0);
    EXPECT_EQ(T.CharHeight, 50);
    EXPECT_EQ(T.CharWidth, 40);
    EXPECT_EQ(T.CharSpacing, 2) << "halves to even";
    EXPECT_EQ(T.FontStyle, 5);
    EXPECT_EQ(T.FillBack, 1);
    EXPECT_EQ(T.FontName, Form->CanvasP->CharSets[1].FontName);
    EXPECT_EQ(Form->CanvasP->CharSets[0].Height, 50) << "the own style stays for later texts";
  }
  EXPECT_EQ(Count(lkTexts), Texts + 3);
}

TEST_F(AutomationBus, ACollectionIsPastedByTheUserAndTellsTheClientOnce) {
  int* Events = CountEvents();
  const int Lines = Count(lkLines);
  Call({"ZukeiSetStart"});
  Call({"DrawLine", "0", "0", "10", "0", "3", "4", "1", "1"});
  Call({"DrawText", "A", "0", "0", "0", "0", "0", "1", "1", "0", "1"});
  // Window methods wait while collecting; a line between survey points does not.
  EXPECT_EQ(Call({"SelectFile", "0"}), QStringList{"0"});
  EXPECT_EQ(Count(lkLines), Lines);
  EXPECT_EQ(Form->CanvasP->CopyLists[lkLines]->Count(), 1);
  EXPECT_EQ(Form->CanvasP->CopyLists[lkTexts]->Count(), 1);

  Call({"ZukeiSetEnd"});
  EXPECT_EQ(Form->MenuBtns->Selection(), 22);
  EXPECT_EQ(Form->Command().CmdMode, 34);
  EXPECT_EQ(Form->MenuP->MenuLevel, 2);
  EXPECT_EQ(*Events, 0);
  ClickAt(TFPoint{100, 50});
  ASSERT_EQ(Count(lkLines), Lines + 1);
  bool Pasted = false;
  for (int i = 0; i < Count(lkLines); ++i) {
    const auto& L = static_cast<const TMvkLine&>(*Form->Current().CurLists[lkLines]->Item(i));
    // The click is read at the pixel under the pointer.
    Pasted = Pasted || (std::fabs(L.Pos.X - 100.0f) < 0.5f && std::fabs(L.Pos.Y - 50.0f) < 0.5f &&
                        std::fabs(L.EndPos.X - L.Pos.X - 10.0f) < 1e-3f && L.EndPos.Y == L.Pos.Y);
  }
  EXPECT_TRUE(Pasted) << "the collection lands at the pasting point";
  EXPECT_EQ(*Events, 1);
  EXPECT_EQ(Form->UndoHint(), QStringLiteral("取消【図形貼付】"));
  // Another paste of the same collection tells nobody.
  ClickAt(TFPoint{200, 50});
  EXPECT_EQ(Count(lkLines), Lines + 2);
  EXPECT_EQ(*Events, 1);
}

TEST_F(AutomationBus, AMeasuredTextFollowsTheMouseUntilTheUserPlacesIt) {
  int* Events = CountEvents();
  const int Texts = Count(lkTexts);
  const int ModeBefore = Form->Command().CmdMode;
  Call({"TextDrawing", "12.50m"});
  ASSERT_EQ(Count(lkTexts), Texts + 1);
  EXPECT_EQ(Form->UndoHint(), QStringLiteral("取消【測定値書込】"));
  EXPECT_EQ(Form->Command().InterruptMode, 24);
  EXPECT_EQ(Form->Command().CmdMode, 23);
  EXPECT_EQ(Form->MenuP->ShownMenu().Prompt, QStringLiteral("◆文字位置ﾏｳｽ指示◆　任意(L) / 読取(R)"));
  // A second text waits until the first is placed.
  EXPECT_EQ(Client({"TextDrawing", "x"}).Code, 2);
  EXPECT_EQ(Count(lkTexts), Texts + 1);
  ClickAt(TFPoint{40, 30});
  EXPECT_EQ(*Events, 1);
  EXPECT_EQ(Form->Command().InterruptMode, -1);
  EXPECT_EQ(Form->Command().CmdMode, ModeBefore);
  const auto& T = Newest<TMvkText>(lkTexts);
  EXPECT_EQ(T.Text, "12.50m");
  EXPECT_EQ(T.State, stNormal);
}

TEST_F(AutomationBus, BadTextArgumentsGetAnErrorReply) {
  const int Texts = Count(lkTexts);
  const QStringList Cases[] = {
      {"DrawText", "A", "0", "0", "nan", "0", "0", "1", "1", "0", "1"},
      {"DrawText", QString(2000, QLatin1Char('a')), "0", "0", "0", "0", "0", "1", "1", "0", "1"},
      {"DrawTextEx", "A", "0", "0", "0", "0", "0", "1", "0", "1", "-5", "4", "0", "", "0", "0", "0", "0", "0"},
      {"DrawTextEx", "A", "0", "0", "0", "0", "0", "1", "0", "1", "5", "1e9", "0", "", "0", "0", "0", "0", "0"},
      {"DrawTextEx", "A", "0", "0", "0", "0", "0", "1", "0", "1", "5", "4", "inf", "", "0", "0", "0", "0", "0"},
  };
  for (const QStringList& Args : Cases) {
    const TClientRun Run = Client(Args);
    EXPECT_EQ(Run.Code, 2) << Args.join(' ').left(80).toStdString();
    EXPECT_TRUE(Run.Error.contains(QStringLiteral("InvalidArgs"))) << Run.Error.toStdString();
  }
  EXPECT_EQ(Count(lkTexts), Texts);
}

// A thousand calls over the bus, each making and dropping its messages,
// strings and entities; nothing of them may stay unreachable.
TEST_F(AutomationBus, AThousandCallsOverTheBusLeaveNoLeak) {
  const int Lines = Count(lkLines);
  const int Texts = Count(lkTexts);
  Call({"--repeat", "250", "DrawLine", "0", "0", "10", "10", "0", "0", "1", "1"});
  Call({"--repeat", "250", "DrawText", "測点", "1", "2", "0", "0", "0", "1", "1", "0", "1"});
  Call({"--repeat", "250", "SetServeyPt", "3", "P3", "1", "2", "3", "3", "1", "1", "鋲", "memo", "2"});
  EXPECT_EQ(Call({"--repeat", "250", "GetServeyPt", "3"}).value(1), "P3");
  EXPECT_EQ(Count(lkLines), Lines + 250);
  EXPECT_EQ(Count(lkTexts), Texts + 250);
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
