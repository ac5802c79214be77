// A fake digitizer on a pseudo-terminal pair drives the window's digitizer:
// its records arrive through the port's notifier and become auxiliary points
// and lines of the current drawing; a lost device stops the reading.

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "core/canvas/MvkCanvas.h"
#include "digitizer/DegitizerDlg.h"
#include "digitizer/MvkDigitizerService.h"
#include "platform/Cp932.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/mainwindow/WindowShows.h"

namespace {

// The device's end of a pseudo-terminal; the program opens the other end.
class FakeDigitizer {
 public:
  FakeDigitizer() {
    Master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (Master >= 0 && ::grantpt(Master) == 0 && ::unlockpt(Master) == 0) Slave = QString::fromLocal8Bit(::ptsname(Master));
  }
  ~FakeDigitizer() { Hang(); }
  void Send(const std::string& S) const { ASSERT_EQ(::write(Master, S.data(), S.size()), static_cast<ssize_t>(S.size())); }
  std::string Received() const {
    std::string Out;
    char Buf[256];
    ::fcntl(Master, F_SETFL, O_NONBLOCK);
    for (ssize_t N; (N = ::read(Master, Buf, sizeof Buf)) > 0;) Out.append(Buf, static_cast<std::size_t>(N));
    return Out;
  }
  void Hang() {
    if (Master >= 0) ::close(Master);
    Master = -1;
  }
  QString Slave;

 private:
  int Master = -1;
};

double CpuSeconds() {
  rusage U{};
  ::getrusage(RUSAGE_SELF, &U);
  return static_cast<double>(U.ru_utime.tv_sec + U.ru_stime.tv_sec) +
         static_cast<double>(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for Ms milliseconds.
void RunEvents(int Ms) {
  QEventLoop Loop;
  QTimer::singleShot(Ms, &Loop, &QEventLoop::quit);
  Loop.exec();
}

class DigitizerPtyTest : public MainFormTest {
 protected:
  // The window with its digitizer service.
  TMainForm& WithService() {
    TMainForm& F = Started();
    auto Owned = std::make_unique<TMvkDigitizerService>(F);
    Service = Owned.get();
    F.Services().Digitizer = std::move(Owned);
    return F;
  }
  QString DefinitionFile(const QString& Name, const QByteArray& Text) {
    const QString Path = Dir.filePath(Name);
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Text);
    return Path;
  }
  TMainForm& StartReading(const FakeDigitizer& Device, const TDigitizerReadOptions& Options = {1, "Y-", true}) {
    TMainForm& F = WithService();
    const QString Definition = DefinitionFile(QStringLiteral("pad.mvd"),
                                              "NAME=Fake pad\nMESS=Ready\nMODE=1\nDAMY=0\nECOD=,\nTERM=(0D)h\n"
                                              "UNIT=0.1\nPENU=PU\nCTRL=K\nINIT=HELLO\n");
    QString Error;
    TDigitizerPortSettings Port;
    Port.Port = Device.Slave;
    EXPECT_TRUE(Service->OpenPort(Port, Error)) << Error.toStdString();
    std::vector<std::string> Messages;
    EXPECT_TRUE(Service->LoadDevice(Definition, Messages, Error)) << Error.toStdString();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Ready"}));
    Service->SetReadOptions(Options);
    F.Command().StartPoint = TFPoint{100, 50};
    EXPECT_TRUE(Service->StartReading(Error)) << Error.toStdString();
    return F;
  }
  // Runs the event loop until the drawing holds Count auxiliary points.
  static void AwaitPoints(TMainForm& F, int Count) {
    for (int I = 0; I < 200 && AuxPoints(F).Count() != Count; ++I) RunEvents(10);
    ASSERT_EQ(AuxPoints(F).Count(), Count);
  }
  static TMvkList& AuxPoints(TMainForm& F) { return *F.CanvasP->DocLists[lkAuxPoints]; }
  static TMvkList& Lines(TMainForm& F) { return *F.CanvasP->DocLists[lkLines]; }
  // Index counts from the first point read (the list keeps the newest first).
  static void ExpectPointAt(TMainForm& F, int Index, TFPoint P) {
    const TMvkData* D = AuxPoints(F)[AuxPoints(F).Count() - 1 - Index];
    ASSERT_NE(D, nullptr);
    EXPECT_NEAR(D->Pos.X, P.X, 1e-3) << Index;
    EXPECT_NEAR(D->Pos.Y, P.Y, 1e-3) << Index;
  }
  TMvkDigitizerService* Service = nullptr;
};

TEST_F(DigitizerPtyTest, ReadingsBecomeJoinedPointsAtTheirDrawingPositions) {
  FakeDigitizer Device;
  ASSERT_FALSE(Device.Slave.isEmpty());
  TMainForm& F = StartReading(Device);
  EXPECT_EQ(Device.Received(), "HELLO\r");
  const int LinesBefore = Lines(F).Count();

  // Origin at device (100, 100) mm, x axis along the device's y.
  Device.Send("1000,1000\r1000,2000\r");
  for (int I = 0; I < 200 && F.MenuP->ShownMenu().Level != 41; ++I) RunEvents(10);
  EXPECT_EQ(F.MenuP->ShownMenu().Level, 41);
  // 50 mm along the axis, then 50 mm to its left (the device's -x).
  Device.Send("1000,1500\r500,1000\r");
  AwaitPoints(F, 2);
  ExpectPointAt(F, 0, TFPoint{150, 50});
  ExpectPointAt(F, 1, TFPoint{100, 100});
  EXPECT_EQ(Lines(F).Count(), LinesBefore + 1) << "the first point starts the chain";
  EXPECT_EQ(Device.Received(), "K\rK\rK\rK\r");

  // The pen-up record ends the chain: the next point stands alone.
  Device.Send("PU\r1000,1200\r");
  AwaitPoints(F, 3);
  ExpectPointAt(F, 2, TFPoint{120, 50});
  EXPECT_EQ(Lines(F).Count(), LinesBefore + 1);
  EXPECT_TRUE(F.CounterMessages[0].isEmpty()) << "the pen-up note goes with the next point";

  // "１点戻る" takes the lone point back; the next point joins the one before.
  F.Services().Digitizer->TakeBackPoint();
  EXPECT_EQ(AuxPoints(F).Count(), 2);
  Device.Send("1000,1000\r");
  AwaitPoints(F, 3);
  ExpectPointAt(F, 2, TFPoint{100, 50});
  ASSERT_EQ(Lines(F).Count(), LinesBefore + 2);
  F.Services().Digitizer->TakeBackPoint();
  EXPECT_EQ(AuxPoints(F).Count(), 2);
  EXPECT_EQ(Lines(F).Count(), LinesBefore + 1) << "its line goes with it";
  EXPECT_EQ(Service->Input().Counter, 4);
}

// A reading comes from the port, not from the window: the point and its line
// are on the screen as soon as they are read.
TEST_F(DigitizerPtyTest, ReadPointsReachTheWindowAtOnce) {
  FakeDigitizer Device;
  ASSERT_FALSE(Device.Slave.isEmpty());
  TMainForm& F = StartReading(Device);
  F.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
  TMvkCanvas& Canvas = *F.CanvasP;
  F.Command().StartPoint = Canvas.ScreenToWorld(QPoint(Canvas.width() / 2, Canvas.height() / 2));
  Device.Send("1000,1000\r1000,2000\r");
  for (int I = 0; I < 200 && F.MenuP->ShownMenu().Level != 41; ++I) RunEvents(10);
  ASSERT_EQ(F.MenuP->ShownMenu().Level, 41);
  for (const char* Reading : {"1000,1300\r", "1300,1000\r"}) {
    const int Count = AuxPoints(F).Count();
    const testwindow::TWindowShows Shows = testwindow::WindowAfter(Canvas, [&] {
      Device.Send(Reading);
      for (int I = 0; I < 200 && AuxPoints(F).Count() == Count; ++I) RunEvents(10);
    });
    ASSERT_EQ(AuxPoints(F).Count(), Count + 1) << Reading;
    ASSERT_NE(Canvas.Screen, Shows.Before) << Reading;
    EXPECT_EQ(Shows.Window, Canvas.Screen) << Reading;
  }
}

TEST_F(DigitizerPtyTest, ReadingsBecomeNamedSurveyPointsAndTakeBackFreesTheNumber) {
  FakeDigitizer Device;
  ASSERT_FALSE(Device.Slave.isEmpty());
  TMainForm& F = StartReading(Device, TDigitizerReadOptions{0, "D-", true});
  TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
  Points.clear();
  const int AuxBefore = AuxPoints(F).Count();
  const int LinesBefore = Lines(F).Count();
  const auto AwaitSurveyCount = [&](std::size_t Count) {
    for (int I = 0; I < 200 && Points.size() != Count; ++I) RunEvents(10);
    ASSERT_EQ(Points.size(), Count);
  };
  const auto Expect = [&](int Number, const char* Name, TFPoint P) {
    ASSERT_LT(static_cast<std::size_t>(Number), Points.size());
    const TMvkServey* Point = Points[static_cast<std::size_t>(Number)].get();
    ASSERT_NE(Point, nullptr) << Number;
    EXPECT_NEAR(Point->Pos.X, P.X, 1e-3) << Number;
    EXPECT_NEAR(Point->Pos.Y, P.Y, 1e-3) << Number;
    ASSERT_TRUE(Point->Labels[1]);
    EXPECT_EQ(Point->Labels[1]->Text, Name);
  };

  Device.Send("1000,1000\r1000,2000\r1000,1500\r500,1000\r");
  AwaitSurveyCount(3);
  Expect(1, "D-1", TFPoint{150, 50});
  Expect(2, "D-2", TFPoint{100, 100});
  EXPECT_EQ(AuxPoints(F).Count(), AuxBefore) << "no auxiliary points besides";
  EXPECT_EQ(Lines(F).Count(), LinesBefore + 1);
  EXPECT_EQ(F.UndoHint(), QStringLiteral("取消【デジタイズ】"));

  // "１点戻る" takes the point and its line; the next reading is D-2 again.
  F.Services().Digitizer->TakeBackPoint();
  EXPECT_EQ(Points.size(), 2u);
  EXPECT_EQ(Lines(F).Count(), LinesBefore);
  Device.Send("1000,1200\r");
  AwaitSurveyCount(3);
  Expect(2, "D-2", TFPoint{120, 50});
  EXPECT_EQ(Lines(F).Count(), LinesBefore + 1);
  // Every reading and every take-back is one undo step.
  F.UndoBtnClick();
  EXPECT_EQ(Points.size(), 2u);
  EXPECT_EQ(Lines(F).Count(), LinesBefore);
}

// The set-up dialog as the user fills it in: the device installed, the
// port typed, survey points (the dialog's first choice) with a prefix of
// the user's, joined; its two OKs open the port and start the reading.
TEST_F(DigitizerPtyTest, SurveyPointsChosenInTheDialogAreNamedWithItsPrefix) {
  FakeDigitizer Device;
  ASSERT_FALSE(Device.Slave.isEmpty());
  TMainForm& F = WithService();
  const QString Definition =
      DefinitionFile(QStringLiteral("pad.qvd"), "NAME=Fake pad\nMODE=1\nDAMY=0\nECOD=,\nTERM=(0D)h\nUNIT=0.1\n");
  TSurveyPointList& Points = *F.CanvasP->SurveyPoints;
  Points.clear();
  const int AuxBefore = AuxPoints(F).Count();
  const int LinesBefore = Lines(F).Count();
  bool SurveyFirst = false;
  Ui.AnswerModalAs<TDegitizerDlg>(mvk::mrOk, [&](TDegitizerDlg& D) {
    ASSERT_TRUE(D.InstallDevice(Definition));
    auto* Survey = D.findChild<QRadioButton*>(QStringLiteral("SurveyRB"));
    ASSERT_NE(Survey, nullptr);
    SurveyFirst = Survey->isChecked() && Survey->isEnabled();
    Survey->click();
    D.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("筆-"));
    D.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    D.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(Device.Slave);
    D.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    D.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
  });
  ASSERT_TRUE(F.Services().Digitizer->StartDigitizing(TFPoint{100, 50}));
  EXPECT_TRUE(SurveyFirst);
  Device.Send("1000,1000\r1000,2000\r1000,1500\r500,1000\r");
  for (int I = 0; I < 200 && Points.size() != 3; ++I) RunEvents(10);
  ASSERT_EQ(Points.size(), 3u);
  const struct {
    int Number;
    const char* Name;
    TFPoint P;
  } Expected[] = {{1, "筆-1", {150, 50}}, {2, "筆-2", {100, 100}}};
  for (const auto& E : Expected) {
    const TMvkServey* Point = Points[static_cast<std::size_t>(E.Number)].get();
    ASSERT_NE(Point, nullptr) << E.Number;
    EXPECT_NEAR(Point->Pos.X, E.P.X, 1e-3);
    EXPECT_NEAR(Point->Pos.Y, E.P.Y, 1e-3);
    ASSERT_TRUE(Point->Labels[1]);
    EXPECT_EQ(mvk::Cp932ToQString(Point->Labels[1]->Text), QString::fromUtf8(E.Name));
  }
  EXPECT_EQ(AuxPoints(F).Count(), AuxBefore);
  EXPECT_EQ(Lines(F).Count(), LinesBefore + 1);
  // "１点戻る" and undo, as for auxiliary points.
  F.Services().Digitizer->TakeBackPoint();
  EXPECT_EQ(Points.size(), 2u);
  EXPECT_EQ(Lines(F).Count(), LinesBefore);
  F.UndoBtnClick();
  EXPECT_EQ(Points.size(), 3u);
  EXPECT_EQ(Lines(F).Count(), LinesBefore + 1);
}

TEST_F(DigitizerPtyTest, LostDeviceStopsReadingAndCanBeReconnected) {
  FakeDigitizer Device;
  TMainForm& F = StartReading(Device);
  Device.Send("1000,1000\r1000,2000\r");
  RunEvents(50);
  Ui.ClearCalls();
  Ui.AnswerMessage(mvk::mrOk);

  const double Before = CpuSeconds();
  Device.Hang();
  RunEvents(500);
  // A reader that waited again on the dead port would use the whole half second.
  EXPECT_LT(CpuSeconds() - Before, 0.2);
  EXPECT_FALSE(Service->Port().Opened());
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QStringLiteral("読取機器との接続が切れました"))) << Ui.Messages()[0].toStdString();
  EXPECT_EQ(F.MenuP->ShownMenu().Level, 0);

  FakeDigitizer Again;
  QString Error;
  TDigitizerPortSettings Port;
  Port.Port = Again.Slave;
  EXPECT_TRUE(Service->OpenPort(Port, Error)) << Error.toStdString();
}

TEST(SerialPort, RefusalsSayWhy) {
  TRs232c Port;
  Port.portname = QStringLiteral("/dev/ttyUSB-not-there");
  EXPECT_FALSE(Port.Open());
  EXPECT_TRUE(Port.ErrorText().contains(QStringLiteral("がありません")));
  EXPECT_EQ(Port.InQueCount(), -1);
  EXPECT_FALSE(Port.Close());

  FakeDigitizer Device;
  Port.portname = Device.Slave;
  Port.stopbit = QStringLiteral("1.5");
  EXPECT_FALSE(Port.Open());
  EXPECT_FALSE(Port.Opened());
  Port.stopbit = QStringLiteral("1");
  ASSERT_TRUE(Port.Open());
  TRs232c Second;
  Second.portname = Device.Slave;
  EXPECT_FALSE(Second.Open()) << "a port is not shared";
  EXPECT_TRUE(Port.Close());
}

TEST(SerialPort, ParityNamesAreExact) {
  EXPECT_EQ(TRs232c::ParityCode(QStringLiteral("ｏｄｄ")), 1);
  EXPECT_EQ(TRs232c::ParityCode(QStringLiteral("まーく")), 3);
  EXPECT_EQ(TRs232c::ParityCode(QStringLiteral("NONE")), -1);
}

}  // namespace
