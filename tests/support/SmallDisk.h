#pragma once
// A tiny tmpfs for the tests of saving on a full disk. Mounting needs the
// right to mount (root in CI); where it is missing, Mounted() is false and
// the test skips with GTEST_SKIP.

#include <QString>
#include <QTemporaryDir>

class TSmallDisk {
 public:
  explicit TSmallDisk(int KiloBytes);
  ~TSmallDisk();
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return IsMounted; }
  QString Path(const QString& Name) const;
  // Fills the disk with a file until fewer than Leave bytes are free.
  void FillLeaving(qint64 Leave) const;
  qint64 FreeBytes() const;

 private:
  QTemporaryDir Dir;
  bool IsMounted = false;
};
