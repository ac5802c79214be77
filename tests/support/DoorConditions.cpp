/*
 * Sets up one awkward condition on the real file system, holds it while a door runs, and checks
 * afterwards whether the old bytes are still there. The TDoorSite constructor puts the file, link
 * or folder in place and records in Why what could not be made. Enter then starts the part that
 * must hold only during the run, and Leave ends it. The permission cases rest on
 * TWithoutPermissionBypass, which works on the calling thread alone, so such a site must be
 * entered and left on the same thread.
 */
#include "tests/support/DoorConditions.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>

#include "tests/support/FileStandIns.h"

namespace mvk {

namespace {

constexpr qint64 kSparseSize = qint64{10} << 30;
// The growing file stops growing here, so that a door that never looks
// cannot fill the disk.
constexpr qint64 kMostGrowth = qint64{64} << 20;
// The first two pass by the read, write and folder search checks of a file's mode, the third by
// checks that ask for the file's owner, such as a change of mode.
constexpr int kBypassCaps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool CapsOf(__user_cap_data_struct (&Data)[2]) {
  // Version 3 of the interface spreads the capability bits over two 32-bit words, hence two data
  // structs; pid 0 means the calling thread.
  __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capget, &Header, Data) == 0;
}

bool SetCaps(__user_cap_data_struct (&Data)[2]) {
  __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capset, &Header, Data) == 0;
}

// Only the effective set changes. The permitted set keeps the bits, which is what lets the
// destructor raise them again. CAP_DAC_OVERRIDE is 1, so it is bit 1 (value 2) of word 0.
void SetEffective(__user_cap_data_struct (&Data)[2], bool On) {
  for (const int Cap : kBypassCaps) {
    const auto Bit = 1u << (Cap % 32);
    auto& Word = Data[Cap / 32].effective;
    Word = On ? (Word | Bit) : (Word & ~Bit);
  }
}

}  // namespace

const char* NameOf(TDoorCondition Condition) {
  switch (Condition) {
    case TDoorCondition::Pipe: return "named pipe";
    case TDoorCondition::Folder: return "folder";
    case TDoorCondition::Dangling: return "link to nowhere";
    case TDoorCondition::Loop: return "loop of links";
    case TDoorCondition::Device: return "/dev/zero";
    case TDoorCondition::Unreadable: return "file without permission";
    case TDoorCondition::Sparse: return "10 GB sparse file";
    case TDoorCondition::Growing: return "growing file";
    case TDoorCondition::FullDisk: return "full disk";
    case TDoorCondition::ReadOnlyFolder: return "read-only folder";
  }
  return "";
}

bool ConcernsReading(TDoorCondition Condition) {
  return Condition != TDoorCondition::FullDisk && Condition != TDoorCondition::ReadOnlyFolder;
}

TWithoutPermissionBypass::TWithoutPermissionBypass() {
  if (::geteuid() != 0) {
    // Any other user is taken to have no bypass to give up: the object is usable, and Dropped
    // stays false so that the destructor restores nothing.
    Ok = true;
    return;
  }
  __user_cap_data_struct Data[2]{};
  if (!CapsOf(Data)) return;
  SetEffective(Data, false);
  Ok = Dropped = SetCaps(Data);
}

TWithoutPermissionBypass::~TWithoutPermissionBypass() {
  if (!Dropped) return;
  // The sets are read afresh, so that only the bits of kBypassCaps are written differently from
  // what the thread holds now.
  __user_cap_data_struct Data[2]{};
  if (CapsOf(Data)) {
    SetEffective(Data, true);
    SetCaps(Data);
  }
}

void DropPermissionBypassInChild() {
  // The bounding set decides what the superuser holds after the exec.
  for (const int Cap : kBypassCaps) ::prctl(PR_CAPBSET_DROP, Cap, 0, 0, 0);
}

TDoorSite::TDoorSite(TDoorCondition Condition, const QString& Folder, const QString& FileName, const QByteArray& Old)
    : Condition(Condition), Old(Old) {
  QDir().mkpath(Folder);
  const auto Write = [this](const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(this->Old) != this->Old.size()) Why = "cannot write " + Path;
  };
  // A trial only: the temporary gives the bypass up and takes it back within this one condition.
  // Enter gives it up for the run itself.
  const auto NeedsNoBypass = [this] {
    if (!TWithoutPermissionBypass().Usable()) Why = QStringLiteral("the superuser's bypass of permissions stays");
  };
  switch (Condition) {
    case TDoorCondition::Pipe: Target = MakeStandIn(TStandIn::Pipe, Folder, FileName); break;
    case TDoorCondition::Folder: Target = MakeStandIn(TStandIn::Folder, Folder, FileName); break;
    case TDoorCondition::Dangling: Target = MakeStandIn(TStandIn::Dangling, Folder, FileName); break;
    case TDoorCondition::Loop: Target = MakeStandIn(TStandIn::Loop, Folder, FileName); break;
    case TDoorCondition::Device: Target = MakeStandIn(TStandIn::Device, Folder, FileName); break;
    case TDoorCondition::Unreadable:
      Target = QDir(Folder).filePath(FileName);
      Write(Target);
      // The mode falls to 000 only after Old is written, since an ordinary user could not open the
      // file for writing any more.
      QFile::setPermissions(Target, QFileDevice::Permissions());
      NeedsNoBypass();
      break;
    case TDoorCondition::Sparse: {
      Target = QDir(Folder).filePath(FileName);
      Write(Target);
      QFile File(Target);
      // ReadWrite keeps Old at the front, where WriteOnly alone would truncate it. The resize then
      // extends the file to 10 << 30 = 10737418240 bytes without writing them.
      if (!File.open(QIODevice::ReadWrite) || !File.resize(kSparseSize)) Why = QStringLiteral("no sparse file here");
      break;
    }
    case TDoorCondition::Growing:
      Target = QDir(Folder).filePath(FileName);
      Write(Target);
      break;
    case TDoorCondition::FullDisk:
      Disk = std::make_unique<TSmallDisk>(512);
      if (!Disk->Mounted()) {
        Why = QStringLiteral("tmpfs cannot be mounted here");
        break;
      }
      Target = Disk->Path(FileName);
      // Old goes in while the disk still has room; Enter fills the rest.
      Write(Target);
      break;
    case TDoorCondition::ReadOnlyFolder: {
      const QString Closed = QDir(Folder).filePath(QStringLiteral("closed"));
      QDir().mkpath(Closed);
      QFile::setPermissions(Closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
      Target = QDir(Closed).filePath(FileName);
      NeedsNoBypass();
      break;
    }
  }
}

TDoorSite::~TDoorSite() {
  // The thread has to be joined before the members go: destroying a joinable std::thread ends the
  // program, and Grow uses Target and Growing.
  Leave();
  // A closed folder is opened again, so that the test's folder can go.
  if (Condition == TDoorCondition::ReadOnlyFolder) {
    QFile::setPermissions(QFileInfo(Target).absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
  }
}

void TDoorSite::Enter() {
  if (Condition == TDoorCondition::FullDisk && Disk) Disk->FillLeaving(1024);
  if (Condition == TDoorCondition::Unreadable || Condition == TDoorCondition::ReadOnlyFolder) {
    Bypass = std::make_unique<TWithoutPermissionBypass>();
  }
  if (Condition == TDoorCondition::Growing) {
    // Set before the thread starts, or Grow could find it false and stop without writing.
    Growing = true;
    Grower = std::thread([this] { Grow(); });
  }
}

void TDoorSite::Leave() {
  Bypass.reset();
  Growing = false;
  if (Grower.joinable()) Grower.join();
}

void TDoorSite::Grow() {
  QFile File(Target);
  if (!File.open(QIODevice::Append)) return;
  // Lines of text, as a program writing the file appends them. Lines of
  // nothing would make a text reader's answer the million lines of the
  // megabyte it may read, whose cost is the editor's and grows with how far
  // the file grew before the read.
  const QByteArray Piece = (QByteArray(63, 'x') + '\n').repeated(64);
  // A piece is 64 lines of 64 bytes, 4096 bytes, so the limit of 64 MB is reached after 16384
  // pieces. Leave waits for no more than the round in progress.
  qint64 Grown = 0;
  while (Growing && Grown < kMostGrowth) {
    File.write(Piece);
    File.flush();
    Grown += Piece.size();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

bool TDoorSite::HoldsOldFile() const {
  return Condition == TDoorCondition::Unreadable || Condition == TDoorCondition::FullDisk ||
         Condition == TDoorCondition::Sparse;
}

bool TDoorSite::OldFileIntact() const {
  QFile File(Target);
  if (!File.open(QIODevice::ReadOnly)) return false;
  // The size and the first bytes stand for the whole sparse file, as reading all 10 GB would take
  // far too long.
  if (Condition == TDoorCondition::Sparse) return File.size() == kSparseSize && File.read(Old.size()) == Old;
  return File.size() == Old.size() && File.readAll() == Old;
}

}  // namespace mvk
