// The tools' file doors, run as programs the way a user runs them: each
// input and output name given a pipe, a folder, a link to nowhere, a loop,
// /dev/zero, a file without permission, 10 GB of nothing, a growing file,
// a full disk or a closed folder (tests/support/DoorTable.h). Each tool
// answers within two seconds of its start with the reason on standard
// error and an exit code that says it failed, and keeps the file that was
// there. The tools run without the superuser's bypass of permissions.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/DoorTable.h"
#include "tests/support/Fixtures.h"
#include "tests/tools/ToolRun.h"

namespace {

using mvk::TDoor;
using mvk::TDoorAnswer;

// The tool's answer to Args, as a door's.
TDoorAnswer ToolAnswer(const char* Program, const QStringList& Args) {
  QProcess P;
  P.setChildProcessModifier([] { mvk::DropPermissionBypassInChild(); });
  P.start(QString::fromUtf8(Program), Args);
  if (!P.waitForFinished(60000)) {
    P.kill();
    P.waitForFinished();
    return {false, QStringLiteral("did not end")};
  }
  return {P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0, QString::fromUtf8(P.readAllStandardError())};
}

// How long the tool takes to start and answer on a good file: the bound of
// its doors is counted from there.
int StartMs(const char* Program, const QStringList& Args) {
  QElapsedTimer Clock;
  Clock.start();
  const TDoorAnswer Answer = ToolAnswer(Program, Args);
  EXPECT_FALSE(Answer.Refused) << Program << ": " << Answer.Said.toStdString();
  return static_cast<int>(Clock.elapsed()) * 2;
}

QByteArray Contents(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

TEST(ToolDoors, EveryToolDoorAnswersEveryNameAtOnceWithItsReason) {
  QTemporaryDir Dir;
  const QString Drawing = QString::fromStdString(FixturePath("mvk/every-kind-v260.mvk"));
  const QString Out = Dir.filePath(QStringLiteral("out"));
  const int Dump = StartMs(MVKDUMP_PATH, {QStringLiteral("--quiet"), Drawing});
  const int Render = StartMs(MVKRENDER_PATH, {Drawing, Out + QStringLiteral(".png")});
  const auto Dumps = [](const QString& P) { return ToolAnswer(MVKDUMP_PATH, {QStringLiteral("--quiet"), P}); };
  const auto DumpWrites = [Drawing](const QString& P) {
    return ToolAnswer(MVKDUMP_PATH, {QStringLiteral("--quiet"), Drawing, QStringLiteral("--write"), P});
  };
  const QString NoSpace = QStringLiteral("空きデスク容量が足りないため保存できませんでした。");
  const QByteArray Native = Contents(Drawing);
  std::vector<TDoor> Doors = {
      {"mvkdump's drawing", "plan.mvk", false, Dumps},
      {"mvkdump's backup", "plan.$vk", false, Dumps},
      {"mvkdump's Jw_cad drawing", "plan.jwc", false, Dumps},
      {"mvkdump's DXF drawing", "plan.dxf", false, Dumps},
      {"mvkdump's SXF drawing", "plan.sfc", false, Dumps},
      {"mvkdump's SXF AP202 drawing", "plan.p21", false, Dumps},
      {"mvkdump --write drawing", "plan.mvk", true, DumpWrites, {}, NoSpace},
      {"mvkdump --write Jw_cad", "plan.jwc", true, DumpWrites, {}, NoSpace},
      {"mvkdump --write DXF", "plan.dxf", true, DumpWrites},
      {"mvkdump --write SXF", "plan.sfc", true, DumpWrites},
      {"mvkdump --write SXF AP202", "plan.p21", true, DumpWrites},
      {"mvkrender's drawing", "plan.mvk", false,
       [&Out](const QString& P) { return ToolAnswer(MVKRENDER_PATH, {P, Out + QStringLiteral(".png")}); }},
      {"mvkrender's picture", "plan.png", true,
       [&Drawing](const QString& P) { return ToolAnswer(MVKRENDER_PATH, {Drawing, P}); }},
  };
  for (TDoor& D : Doors) D.StartMs = QByteArray(D.Name).startsWith("mvkrender") ? Render : Dump;
  for (TDoor& D : Doors) {
    if (!D.Writes && QByteArray(D.FileName).endsWith(".mvk")) D.Old = Native;
  }
#ifdef MVKSURVEY_PATH
  const QString Points = QStringLiteral(TOOLS_TEST_DIR "/fixtures/five-points.sim");
  const int Survey = StartMs(MVKSURVEY_PATH, {Points});
  const QByteArray Sima = Contents(Points);
  std::vector<TDoor> SurveyDoors = {
      {"mvksurvey's SIMA file", "points.sim", false, [](const QString& P) { return ToolAnswer(MVKSURVEY_PATH, {P}); }},
      {"mvksurvey's CSV file", "points.csv", false, [](const QString& P) { return ToolAnswer(MVKSURVEY_PATH, {P}); }},
      {"mvksurvey's field book", "points.nst", false, [](const QString& P) { return ToolAnswer(MVKSURVEY_PATH, {P}); }},
      {"mvksurvey --write SIMA", "points.sim", true,
       [&Points](const QString& P) { return ToolAnswer(MVKSURVEY_PATH, {Points, QStringLiteral("--write"), P}); }},
      {"mvksurvey --write CSV", "points.csv", true,
       [&Points](const QString& P) { return ToolAnswer(MVKSURVEY_PATH, {Points, QStringLiteral("--write"), P}); }},
      {"mvksurvey --drawing", "points.mvk", true,
       [&Points](const QString& P) { return ToolAnswer(MVKSURVEY_PATH, {Points, QStringLiteral("--drawing"), P}); },
       {}, NoSpace},
  };
  for (TDoor& D : SurveyDoors) {
    D.StartMs = Survey;
    if (!D.Writes) D.Old = Sima;
    Doors.push_back(D);
  }
#endif
  // Four programs at a time; each answers within two seconds of what it
  // takes to start and read a good file when it runs alone, taken six
  // times over for the others beside it and a busy machine.
  for (TDoor& D : Doors) D.StartMs *= 3;
  mvk::RunDoorTable(Doors, Dir.filePath(QStringLiteral("doors")), {}, 4);
  // The tools still work on a good file.
  EXPECT_EQ(RunTool(MVKDUMP_PATH, {QStringLiteral("--quiet"), Drawing}).Exit, 0);
}

}  // namespace
