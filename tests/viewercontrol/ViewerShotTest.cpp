// The host program's shot of a drawing against mvkrender's picture of it:
// both draw through the same canvas renderers, so the same pixels are
// drawn, up to the sheet's frame, which the tool draws and the viewer does
// not, and the labels of survey points, which the viewer draws as the
// drawing's settings say and the tool as the canvas's defaults. (Layers
// that are only shown, state 1, are grey in the viewer and in colour in
// the tool, so the drawings compared have none.) The host runs under a
// virtual X server when one is at hand, one server for all the drawings:
// starting one takes longer than a shot.

#if defined(MVKVIEW_PATH) && defined(MVKRENDER_PATH)

#include <QProcess>
#include <QStandardPaths>

#include "tests/viewercontrol/ViewerTestSupport.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 566;
// Pixels may differ where a channel differs by more than this.
constexpr int kChannelTolerance = 24;
// Share of the pixels that may differ besides the sheet's frame.
constexpr double kMaxDifferentShare = 0.002;
// The frame's colour in mvkrender's picture (colour 8 of the canvas).
constexpr QRgb kFrameColour = 0x808080;

struct TRun {
  int Exit = -1;
  QString Errors;
};

TRun RunTool(const QString& Program, const QStringList& Args, const QProcessEnvironment& Env) {
  QProcess P;
  P.setProcessEnvironment(Env);
  P.start(Program, Args);
  P.waitForFinished(120000);
  return {P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1, QString::fromUtf8(P.readAllStandardError())};
}

QProcessEnvironment ToolEnvironment(const QString& Work) {
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("MORVEK_REGISTRY"), Work + QStringLiteral("/registry.ini"));
  Env.insert(QStringLiteral("XDG_DATA_HOME"), Work + QStringLiteral("/data"));
  // Under the sanitizers the X libraries keep allocations for the life of
  // the process, as the other system libraries do.
  const QString Suppressions = Work + QStringLiteral("/lsan.supp");
  QFile Source(QStringLiteral(MORVEK_LSAN_SUPPRESSIONS));
  QFile Target(Suppressions);
  if (Source.open(QIODevice::ReadOnly) && Target.open(QIODevice::WriteOnly)) {
    Target.write(Source.readAll());
    Target.write("leak:libX11\nleak:libxcb\nleak:libxkbcommon\nleak:libQt6XcbQpa\n"
                 "leak:libEGL\nleak:libGLX\nleak:libGL\n");
  }
  Env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + Suppressions +
                                                 QStringLiteral(":print_suppressions=0"));
  Env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("strict_string_checks=0"));
  return Env;
}

// Share of the pixels where a channel differs by more than the tolerance,
// leaving out the frame that only Rendered has over Shot's background.
double DifferentShare(const QImage& Rendered, const QImage& Shot) {
  const QRgb Background = Shot.pixel(Shot.width() / 2, 0) & 0xFFFFFF;
  int Different = 0;
  for (int y = 0; y < Rendered.height(); ++y) {
    for (int x = 0; x < Rendered.width(); ++x) {
      const QRgb P = Rendered.pixel(x, y);
      const QRgb Q = Shot.pixel(x, y);
      if ((P & 0xFFFFFF) == kFrameColour && (Q & 0xFFFFFF) == Background) continue;
      if (std::abs(qRed(P) - qRed(Q)) > kChannelTolerance || std::abs(qGreen(P) - qGreen(Q)) > kChannelTolerance ||
          std::abs(qBlue(P) - qBlue(Q)) > kChannelTolerance) {
        ++Different;
      }
    }
  }
  return static_cast<double>(Different) / (Rendered.width() * Rendered.height());
}

class ViewerShotTest : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (Xvfb.isEmpty()) return;
    Server = new QProcess;
    // The server picks a free display and writes its number when it is
    // ready for clients.
    Server->start(Xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    while (Server->waitForReadyRead(10000)) {
      Display += QString::fromLatin1(Server->readAllStandardOutput());
      if (Display.endsWith(QLatin1Char('\n'))) break;
    }
    Display = Display.trimmed();
  }

  static void TearDownTestSuite() {
    if (Server == nullptr) return;
    Server->terminate();
    Server->waitForFinished(10000);
    delete Server;
    Server = nullptr;
    Display.clear();
  }

  static QProcess* Server;
  static QString Display;
};

QProcess* ViewerShotTest::Server = nullptr;
QString ViewerShotTest::Display;

TEST_P(ViewerShotTest, TheHostShowsWhatMvkrenderDraws) {
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  const QString Drawing = Fixture(GetParam());
  const QString Rendered = Work.filePath(QStringLiteral("render.png"));
  const QString Shot = Work.filePath(QStringLiteral("shot.png"));
  QProcessEnvironment Env = ToolEnvironment(Work.path());
  const TRun Render = RunTool(QStringLiteral(MVKRENDER_PATH),
                          {Drawing, Rendered, QString::number(kWidth), QString::number(kHeight)}, Env);
  ASSERT_EQ(Render.Exit, 0) << Render.Errors.toStdString();

  const QStringList ViewArgs = {Drawing, QStringLiteral("--shot"), Shot, QStringLiteral("--size"),
                                QStringLiteral("%1x%2").arg(kWidth).arg(kHeight)};
  if (Server != nullptr) {
    ASSERT_FALSE(Display.isEmpty()) << "the virtual X server did not start";
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + Display);
  }
  const TRun View = RunTool(QStringLiteral(MVKVIEW_PATH), ViewArgs, Env);
  ASSERT_EQ(View.Exit, 0) << View.Errors.toStdString();

  const QImage A = QImage(Rendered).convertToFormat(QImage::Format_RGB32);
  const QImage B = QImage(Shot).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(A.size(), QSize(kWidth, kHeight));
  ASSERT_EQ(B.size(), A.size());
  ASSERT_GT(DrawnPixels(B, B.pixel(0, 0)), 0) << "the host shows the drawing";
  EXPECT_LE(DifferentShare(A, B), kMaxDifferentShare);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ViewerShotTest,
                         ::testing::Values("jwc/win.jwc", "dxf/ASCII_R12.dxf", "sxf/every-kind.sfc",
                                           "sxf/D0LS004Z.SFC", "mvk/old-v200.mvk"));

}  // namespace

#endif
