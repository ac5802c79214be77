#pragma once
// Everything a file door of the program may meet under the name it is
// given, for the table of every door: what stands there instead of a file
// (tests/support/FileStandIns.h), a file the user may not read or write, a
// sparse file of 10 GB, a file another program keeps writing, a full disk
// and a folder the user may not write into. A site makes one of them, is
// entered around the door's run (the growing file grows, the user loses the
// superuser's right to pass by permissions) and tells afterwards whether
// the file that was there is as it was.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

#include "tests/support/SmallDisk.h"

namespace mvk {

enum class TDoorCondition {
  Pipe,
  Folder,
  Dangling,
  Loop,
  Device,
  Unreadable,
  Sparse,
  Growing,
  FullDisk,
  ReadOnlyFolder,
};
inline constexpr TDoorCondition kDoorConditions[] = {
    TDoorCondition::Pipe,       TDoorCondition::Folder, TDoorCondition::Dangling, TDoorCondition::Loop,
    TDoorCondition::Device,     TDoorCondition::Unreadable, TDoorCondition::Sparse, TDoorCondition::Growing,
    TDoorCondition::FullDisk,   TDoorCondition::ReadOnlyFolder};

const char* NameOf(TDoorCondition Condition);
// A full disk and a folder closed to writing concern only doors that write.
bool ConcernsReading(TDoorCondition Condition);

// The superuser passes by permissions: while one of these lives, the
// calling thread (and only it) does not, so that a file of mode 000 is
// refused to it as to any user. Active() is false where the right cannot
// be given up; nothing changes for another user.
class TWithoutPermissionBypass {
 public:
  TWithoutPermissionBypass();
  ~TWithoutPermissionBypass();
  TWithoutPermissionBypass(const TWithoutPermissionBypass&) = delete;
  TWithoutPermissionBypass& operator=(const TWithoutPermissionBypass&) = delete;
  bool Usable() const { return Ok; }

 private:
  bool Ok = false;
  bool Dropped = false;
};

// For a child process started by the test (QProcess's child modifier): it
// runs without the superuser's bypass of permissions.
void DropPermissionBypassInChild();

class TDoorSite {
 public:
  // Condition made as Folder/FileName; a regular file there (unreadable,
  // sparse, growing, on the full disk) starts with Old.
  TDoorSite(TDoorCondition Condition, const QString& Folder, const QString& FileName, const QByteArray& Old);
  ~TDoorSite();
  TDoorSite(const TDoorSite&) = delete;
  TDoorSite& operator=(const TDoorSite&) = delete;

  // Empty when the condition could be made; else why not (the case is
  // skipped).
  const QString& Unmade() const { return Why; }
  const QString& Path() const { return Target; }

  // Around the door's run: the disk fills, the growing file grows, the
  // user gives up the superuser's bypass of permissions.
  void Enter();
  void Leave();

  // Whether the condition leaves a file whose bytes the door must keep
  // when it refuses, and whether they are still Old.
  bool HoldsOldFile() const;
  bool OldFileIntact() const;

 private:
  void Grow();

  TDoorCondition Condition;
  QString Target;
  QString Why;
  QByteArray Old;
  std::unique_ptr<TSmallDisk> Disk;
  std::unique_ptr<TWithoutPermissionBypass> Bypass;
  std::atomic<bool> Growing{false};
  std::thread Grower;
};

}  // namespace mvk
