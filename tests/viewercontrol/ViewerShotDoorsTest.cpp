// The viewer's pictures are written through the one file check: the C
// entry's snapshot and the host's --shot, each tried with a named pipe, a
// folder, /dev/zero and a link to nowhere under the picture's name. Each is
// refused at once, says what stands there and makes nothing through the
// link; a door that never comes back ends the test program with its name.

#include <QFileInfo>
#include <QProcess>

#include "tests/support/FileStandIns.h"
#include "tests/viewercontrol/ViewerTestSupport.h"
#include "viewercontrol/MorvekXcontrol.h"

namespace {

struct TShotDoor {
  const char* Name;
  bool Tells;  // whether the door says why (the C entry answers only that it failed)
  // Whether the door wrote Path, and what it said of a refusal.
  std::function<bool(const QString& Path, QString& Said)> Save;
};

TEST_F(ViewerTest, ShotsRefuseWhatIsNoRegularFileAtOnce) {
  const QString Drawing = WriteLinesDrawing(WorkFile("lines.mvk"), {TTestLine{}});
  Control->SetFileName(Drawing);
  const TShotDoor Doors[] = {
      {"the control's shot", true,
       [this](const QString& Path, QString& Said) { return Control->SaveShot(Path, Said); }},
      {"the C entry's snapshot", false,
       [](const QString& Path, QString&) {
         TMorvekXcontrol* C = MorvekX_Create(nullptr);
         const long Result = MorvekX_SaveShot(C, Path.toUtf8().constData());
         MorvekX_Destroy(C);
         return Result == MORVEKX_S_OK;
       }},
#ifdef MVKVIEW_PATH
      {"mvkview --shot", true,
       [this, Drawing](const QString& Path, QString& Said) {
         QProcess P;
         QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
         Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
         Env.insert(QStringLiteral("MORVEK_REGISTRY"), WorkFile("tool-registry.ini"));
         Env.insert(QStringLiteral("XDG_DATA_HOME"), WorkFile("tool-data"));
         Env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("strict_string_checks=0"));
         P.setProcessEnvironment(Env);
         P.start(QStringLiteral(MVKVIEW_PATH), {Drawing, QStringLiteral("--shot"), Path});
         if (!P.waitForFinished(60000)) {
           P.kill();
           P.waitForFinished();
           Said = QStringLiteral("did not end");
           return true;
         }
         Said = QString::fromUtf8(P.readAllStandardError());
         return P.exitStatus() != QProcess::NormalExit || P.exitCode() == 0;
       }},
#endif
  };
  int Made = 0;
  for (const TShotDoor& Door : Doors) {
    // A picture the door may write is written whole.
    const QString Good = WorkFile("good.png");
    QFile::remove(Good);
    QString Said;
    EXPECT_TRUE(Door.Save(Good, Said)) << Door.Name << ": " << Said.toStdString();
    EXPECT_FALSE(QImage(Good).isNull()) << Door.Name;
    for (const mvk::TStandIn Kind : mvk::kStandIns) {
      const std::string Case = std::string(Door.Name) + " with a " + mvk::NameOf(Kind);
      SCOPED_TRACE(Case);
      const QString Folder = Work.filePath(QStringLiteral("case%1").arg(++Made));
      const QString Path = mvk::MakeStandIn(Kind, Folder, QStringLiteral("shot.png"));
      QString Reason;
      bool Wrote = true;
      {
        const mvk::TWatchdog Watch(Case);
        Wrote = Door.Save(Path, Reason);
      }
      EXPECT_FALSE(Wrote) << Reason.toStdString();
      if (Door.Tells) {
        EXPECT_TRUE(Reason.contains(mvk::WriteRefusalOf(Kind))) << Reason.toStdString();
      }
      EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/gone")));
    }
  }
}

}  // namespace
