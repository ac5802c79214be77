// mvksurvey run as a program on the survey fixtures: the rows it prints,
// conversion with --write, and its failures.

#ifdef MVKSURVEY_PATH

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct TSurveyRun {
  int Exit = -1;
  QString Out, Err;
};

TSurveyRun RunSurveyTool(const QStringList& Args) {
  QProcess P;
  P.start(QStringLiteral(MVKSURVEY_PATH), Args);
  TSurveyRun R;
  if (!P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "mvksurvey did not finish normally";
    return R;
  }
  R.Exit = P.exitCode();
  R.Out = QString::fromUtf8(P.readAllStandardOutput());
  R.Err = QString::fromUtf8(P.readAllStandardError());
  return R;
}

QString SurveyFixture(const char* Name) { return QStringLiteral(MORVEK_FIXTURES_DIR "/survey/") + Name; }

}  // namespace

TEST(MvkSurvey, PrintsTheNamedRowsOfEachFormat) {
  struct {
    const char* File;
    const char* FirstLine;
    int Lines;
  } Cases[] = {
      {"blocks-lf.sim", "   1|境界１|  -1234.567|   5678.901|  12.345|3|1.0|0|||2|", 3},
      {"points.csv", "   1|境界１|  -1234.567|   5678.901|  12.345|3|1.2|2|木杭|メモ|2|", 2},
      {"two-stations.nst", "   1|P1|  19.4500| 12.345|  88.3000|3|1.2|0||1.600||", 2},
  };
  for (const auto& C : Cases) {
    const TSurveyRun R = RunSurveyTool({SurveyFixture(C.File)});
    EXPECT_EQ(R.Exit, 0) << C.File << R.Err.toStdString();
    const QStringList Lines = R.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), C.Lines) << C.File;
    EXPECT_EQ(Lines.first(), QString::fromUtf8(C.FirstLine)) << C.File;
  }
}

TEST(MvkSurvey, WritesThroughTheWriterOfTheExtensionAndReadsItBack) {
  QTemporaryDir Dir;
  const QString Csv = Dir.filePath(QStringLiteral("out.csv"));
  const QString Sima = Dir.filePath(QStringLiteral("out.sim"));
  const TSurveyRun First = RunSurveyTool({SurveyFixture("points.csv"), QStringLiteral("--write"), Sima});
  ASSERT_EQ(First.Exit, 0) << First.Err.toStdString();
  const TSurveyRun Second = RunSurveyTool({Sima, QStringLiteral("--write"), Csv});
  ASSERT_EQ(Second.Exit, 0);
  // SIMA keeps number, name, coordinates and elevation only.
  EXPECT_EQ(Second.Out.split(QLatin1Char('\n')).first(),
            QStringLiteral("   1|境界１|  -1234.567|   5678.901|  12.345|3|1.0|0|||2|"));
  EXPECT_TRUE(QFile::exists(Csv));
}

TEST(MvkSurvey, AFailedReadExitsWithTheReadersMessage) {
  QTemporaryDir Dir;
  const QString Bad = Dir.filePath(QStringLiteral("bad.sim"));
  QFile F(Bad);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("A00,\r\nA01,1,A,north,1,\r\n");
  F.close();
  const TSurveyRun R = RunSurveyTool({Bad});
  EXPECT_EQ(R.Exit, 1);
  EXPECT_TRUE(R.Err.contains(QStringLiteral("2行目：座標値が数値ではありません"))) << R.Err.toStdString();
  EXPECT_EQ(RunSurveyTool({}).Exit, 2);
  EXPECT_EQ(RunSurveyTool({Dir.filePath(QStringLiteral("x.txt"))}).Exit, 1);
}

#endif  // MVKSURVEY_PATH
