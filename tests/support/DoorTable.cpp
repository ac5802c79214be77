/*
 * Runs each door against the conditions that concern it and compares its answer with what a
 * general rule, or the door's own exceptions, expects. RunDoorTable lists the cases and shares
 * them among threads; RunDoorCase makes the site, runs the door under a watchdog and a clock, and
 * then checks refusal, message and files. ExpectedSay and ExpectedRefusal hold the rule, and an
 * entry in the door's Says or Refuses goes before it. TDoorUi answers boxes and dialogs, so that
 * no door waits for a user.
 */
#include "tests/support/DoorTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/FileStandIns.h"

namespace mvk {

namespace {

// The bound on an answer: far above any refusal, even under the sanitizers
// on a machine busy with other tests, far below a door that waits on what
// stands under the name or reads 10 GB.
constexpr int kAnswerMs = 4000;

}  // namespace

TModalResult TDoorUi::MessageBox(const QString& Text, const QString&, TMsgButtons Buttons, TMsgIcon) {
  Boxes << Text;
  // The order decides: a box offering both Yes and Ignore gets Yes. Cancel is the answer only when
  // none of the four is allowed.
  for (const TModalResult Result : {mrYes, mrOk, mrIgnore, mrRetry}) {
    if (ButtonsAllow(Buttons, Result)) return Result;
  }
  return mrCancel;
}

bool TDoorUi::InputBox(const QString&, const QString&, QString& Value) {
  Value = Typed;
  return true;
}

int TDoorUi::ShowModal(QObject* Dialog) {
  if (Dialogs.empty()) return mrCancel;
  // Taken off the queue before it runs, so that a dialog opened from within the answer gets the
  // next one.
  const TDialogAnswer Answer = std::move(Dialogs.front());
  Dialogs.pop_front();
  return Answer(Dialog);
}

QString ExpectedSay(const TDoor& Door, TDoorCondition Condition) {
  if (const auto Own = Door.Says.find(Condition); Own != Door.Says.end()) return Own->second;
  // A list is read before it is written.
  const bool Reading = !Door.Writes ||
                       (Door.ReadsFirst && Condition != TDoorCondition::FullDisk &&
                        Condition != TDoorCondition::ReadOnlyFolder) ||
                       (Door.KeepsForm && Condition == TDoorCondition::Sparse);
  const QString NotAFile = !Reading ? QStringLiteral("通常のファイルではないため書き込めません。")
                                    : QStringLiteral("通常のファイルではありません");
  switch (Condition) {
    case TDoorCondition::Pipe:
    case TDoorCondition::Device: return NotAFile;
    case TDoorCondition::Folder:
      return !Reading ? QStringLiteral("同じ名前のフォルダがあります。") : NotAFile;
    case TDoorCondition::Dangling: return QStringLiteral("リンク先のファイルが見つかりません。");
    case TDoorCondition::Loop: return QStringLiteral("ファイルのリンクが循環しています。");
    case TDoorCondition::Unreadable:
      return !Reading ? QStringLiteral("書き込む権限がありません。") : QStringLiteral("読み込む権限がありません。");
    case TDoorCondition::Sparse:
      if (!Reading) return QString();
      return Door.SparseSays.isEmpty() ? QStringLiteral("ファイルが大きすぎます（10 GB。") : Door.SparseSays;
    case TDoorCondition::Growing: return QString();
    case TDoorCondition::FullDisk:
      return Door.FullDiskSays.isEmpty() ? QStringLiteral("ディスクの空き容量が足りません。") : Door.FullDiskSays;
    case TDoorCondition::ReadOnlyFolder: return QStringLiteral("書き込む権限がありません。");
  }
  return QString();
}

bool ExpectedRefusal(const TDoor& Door, TDoorCondition Condition) {
  if (const auto Own = Door.Refuses.find(Condition); Own != Door.Refuses.end()) return Own->second;
  if (Condition == TDoorCondition::Growing) return !Door.Writes;
  // Without an entry of its own, a sparse file is accepted only by a door that writes and neither
  // reads first nor keeps the form; the other conditions left here are refused by all doors.
  return !(Door.Writes && !Door.ReadsFirst && !Door.KeepsForm && Condition == TDoorCondition::Sparse);
}

namespace {

void RunDoorCase(const TDoor& Door, TDoorCondition Condition, const QString& CaseFolder,
                 const std::function<void(const std::string& Case)>& Alive) {
  const std::string Case = std::string(Door.Name) + " with a " + NameOf(Condition);
  SCOPED_TRACE(Case);
  TDoorSite Site(Condition, CaseFolder, QString::fromUtf8(Door.FileName), Door.Old);
  if (!Site.Unmade().isEmpty()) {
    std::printf("door table: %s skipped: %s\n", Case.c_str(), Site.Unmade().toUtf8().constData());
    return;
  }
  TDoorAnswer Answer;
  QElapsedTimer Clock;
  {
    // Before runs under the watchdog but ahead of the clock, so its time does not count against
    // the door. The block ends the watch before the checks below.
    const TWatchdog Watch(Case);
    if (Door.Before) Door.Before(Site.Path());
    Site.Enter();
    Clock.start();
    Answer = Door.Open(Site.Path());
    Site.Leave();
  }
  const qint64 Took = Clock.elapsed();
  EXPECT_LT(Took, kAnswerMs + Door.StartMs) << "answered in " << Took << " ms";
  const QString Expected = ExpectedSay(Door, Condition);
  // A file that grows while it is read may be read whole before it grew.
  const bool Either = std::find(Door.EitherWay.begin(), Door.EitherWay.end(), Condition) != Door.EitherWay.end();
  // A growing file has a fixed outcome only for a plain writer, which goes on, or for a door with
  // its own Refuses entry. EitherWay overrides both.
  const bool Decided = !Either && (Condition != TDoorCondition::Growing || Door.Refuses.count(Condition) > 0 ||
                                   (Door.Writes && !Door.ReadsFirst && !Door.KeepsForm));
  if (Decided) {
    EXPECT_EQ(Answer.Refused, ExpectedRefusal(Door, Condition)) << Answer.Said.toStdString();
  }
  if (Door.Tells && Answer.Refused && !Expected.isEmpty()) {
    EXPECT_TRUE(Answer.Said.contains(Expected))
        << "said: " << Answer.Said.toStdString() << "\nexpected: " << Expected.toStdString();
  }
  // What was there stays as it was when the door refused, and a door that
  // reads never changes it.
  if (Site.HoldsOldFile() && (Answer.Refused || !Door.Writes)) {
    EXPECT_TRUE(Site.OldFileIntact()) << "the old file was changed";
  }
  // Nothing is made where a link points nowhere, and a loop stays one.
  if (Condition == TDoorCondition::Dangling) {
    EXPECT_FALSE(QFileInfo::exists(QDir(CaseFolder).filePath(QStringLiteral("gone"))));
  }
  if (Condition == TDoorCondition::Loop) {
    // isSymLink looks at the link itself, so a door that put a regular file in its place is
    // noticed.
    EXPECT_TRUE(QFileInfo(Site.Path()).isSymLink());
  }
  if (Alive) Alive(Case);
}

}  // namespace

void RunDoorTable(const std::vector<TDoor>& Doors, const QString& Folder,
                  const std::function<void(const std::string& Case)>& Alive, int Workers) {
  std::vector<std::pair<const TDoor*, TDoorCondition>> Cases;
  for (const TDoor& Door : Doors) {
    for (const TDoorCondition Condition : kDoorConditions) {
      // A door that writes gets all ten conditions, one that only reads gets eight. One of each
      // makes 18 cases, in folders door0 to door17.
      if (Door.Writes || ConcernsReading(Condition)) Cases.emplace_back(&Door, Condition);
    }
  }
  std::atomic<std::size_t> Next{0};
  const auto Work = [&] {
    // The atomic counter hands each index to one worker, and Cases is no longer changed, so no
    // lock is needed.
    for (std::size_t i = Next++; i < Cases.size(); i = Next++) {
      const QString CaseFolder = QDir(Folder).filePath(QStringLiteral("door%1").arg(i));
      RunDoorCase(*Cases[i].first, Cases[i].second, CaseFolder, Alive);
    }
  };
  std::vector<std::thread> Threads;
  // The calling thread is a worker too: Workers = 3 starts two threads, and 1 starts none and
  // keeps every case on the caller's thread. With more, Open, Before and Alive may run at the same
  // time on several threads.
  for (int i = 1; i < Workers; ++i) Threads.emplace_back(Work);
  Work();
  for (std::thread& T : Threads) T.join();
}

}  // namespace mvk
