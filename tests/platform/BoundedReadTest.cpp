// Reading a file whose size nobody promised: the size is looked at before a
// byte is read, a file past its bound is refused with its size named, a
// file that grew meanwhile is refused, and a file the system will not map
// is read into memory only when it is small.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "platform/BoundedRead.h"
#include "platform/MappedFile.h"

namespace {

class BoundedRead : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
  QString Made(const char* Name, const QByteArray& Bytes) const {
    QFile File(Path(Name));
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    return File.fileName();
  }
  // A file of Size bytes that takes no room on the disk.
  QString Sparse(const char* Name, qint64 Size) const {
    QFile File(Path(Name));
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    EXPECT_TRUE(File.resize(Size));
    return File.fileName();
  }
  QTemporaryDir Dir;
};

// A device that says it holds less than it gives, as a file does that
// another program appends to while it is read.
class TGrowingDevice : public QIODevice {
 public:
  TGrowingDevice(qint64 Told, qint64 Holds) : Told(Told), Holds(Holds) { open(QIODevice::ReadOnly); }
  qint64 size() const override { return Told; }

 protected:
  qint64 readData(char* Data, qint64 Max) override {
    const qint64 N = std::min(Max, Holds - Given);
    std::fill(Data, Data + N, 'g');
    Given += N;
    return N;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  qint64 Told, Holds, Given = 0;
};

TEST(BoundedReadSizes, SizesAreNamedAsTheUserReadsThem) {
  const struct {
    qint64 Bytes;
    const char* Says;
  } Cases[] = {{0, "0 バイト"},          {1023, "1023 バイト"},          {1024, "1 KB"},
               {1536, "1.5 KB"},         {256 * 1024, "256 KB"},         {qint64{64} << 20, "64 MB"},
               {qint64{10} << 30, "10 GB"}, {(qint64{105} << 30) / 10, "10.5 GB"}};
  for (const auto& Case : Cases) EXPECT_EQ(mvk::ByteSizeText(Case.Bytes), QString::fromUtf8(Case.Says));
  EXPECT_EQ(mvk::FileTooLargeText(qint64{10} << 30, qint64{256} << 20),
            QStringLiteral("ファイルが大きすぎます（10 GB。読み込めるのは 256 MB までです）。"));
  // A size just past the bound is not named as the bound itself.
  EXPECT_EQ(mvk::FileTooLargeText((qint64{16} << 20) + 1, qint64{16} << 20),
            QStringLiteral("ファイルが大きすぎます（16,777,217 バイト。読み込めるのは 16 MB までです）。"));
}

TEST_F(BoundedRead, WhatIsUnderTheNameDecidesBeforeAnythingIsRead) {
  const qint64 Max = 4096;
  const QByteArray Fits(Max, 'f');
  ASSERT_TRUE(QFile::link(Path("gone"), Path("dangling")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero")));
  const struct {
    QString Name;
    QByteArray Read;  // empty with Says: refused
    QString Says;
  } Cases[] = {
      {Made("empty", QByteArray()), QByteArray(), QString()},
      {Made("fits", Fits), Fits, QString()},
      {Made("one more", Fits + 'x'), QByteArray(), mvk::FileTooLargeText(Max + 1, Max)},
      {Sparse("sparse", qint64{10} << 30), QByteArray(), mvk::FileTooLargeText(qint64{10} << 30, Max)},
      {Path("dangling"), QByteArray(), QStringLiteral("リンク先のファイルが見つかりません。")},
      {Path("pipe"), QByteArray(), QStringLiteral("通常のファイルではありません")},
      {Path("zero"), QByteArray(), QStringLiteral("通常のファイルではありません")},
      {Dir.path(), QByteArray(), QStringLiteral("通常のファイルではありません")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name.toStdString());
    QByteArray Bytes("left over");
    QString Reason;
    EXPECT_EQ(mvk::ReadBoundedFile(Case.Name, Max, Bytes, Reason), Case.Says.isEmpty());
    EXPECT_EQ(Reason, Case.Says);
    EXPECT_EQ(Bytes, Case.Read);
    // Nothing was held beyond the bound while it was refused.
    EXPECT_LE(Bytes.capacity(), 2 * (Max + 1));
  }
}

TEST_F(BoundedRead, AFileThatGrowsWhileItIsReadIsRefused) {
  const struct {
    qint64 Told, Holds;
    bool Read;
  } Cases[] = {{100, 100, true}, {100, 101, false}, {100, 10 << 20, false}, {0, 1, false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Holds);
    TGrowingDevice Device(Case.Told, Case.Holds);
    QByteArray Bytes;
    QString Reason;
    EXPECT_EQ(mvk::ReadBounded(Device, 1 << 20, Bytes, Reason), Case.Read);
    EXPECT_EQ(Reason, Case.Read ? QString() : QString::fromUtf8(mvk::FileChangedWhileReadText));
    // Read no further than the size it had and one byte.
    EXPECT_LE(Device.pos(), Case.Told + 1);
  }
  // A device of no known size is read to the bound and a byte.
  QByteArray Endless(5000, 'e');
  QBuffer Sequential(&Endless);
  ASSERT_TRUE(Sequential.open(QIODevice::ReadOnly));
  QByteArray Bytes;
  QString Reason;
  EXPECT_TRUE(mvk::ReadBounded(Sequential, 5000, Bytes, Reason));
  EXPECT_EQ(Bytes, Endless);
}

// Mapped where the system maps the file; where it will not (here: every
// guarded mapping taken), read into memory only when it is small.
TEST_F(BoundedRead, AFileThatCannotBeMappedIsReadOnlyWhenSmall) {
  const QByteArray Small(100000, 's');
  const QString SmallFile = Made("small", Small);
  const QString LargeFile = Sparse("large", mvk::kUnmappedReadBytes + 1);
  for (const bool Mappable : {true, false}) {
    SCOPED_TRACE(Mappable ? "mapped" : "not mapped");
    QFile Holder(SmallFile);
    ASSERT_TRUE(Holder.open(QIODevice::ReadOnly));
    std::vector<std::unique_ptr<mvk::TMappedFile>> Taken;
    while (!Mappable) {
      auto Map = std::make_unique<mvk::TMappedFile>(Holder, 0, Holder.size());
      if (!Map->Data()) break;
      Taken.push_back(std::move(Map));
    }
    QFile Read(SmallFile);
    ASSERT_TRUE(Read.open(QIODevice::ReadOnly));
    const mvk::TFileBytes Bytes(Read, qint64{1} << 30);
    ASSERT_TRUE(Bytes.Ok()) << Bytes.Refusal().toStdString();
    EXPECT_EQ(Bytes.View(), Small);
    EXPECT_EQ(Bytes.Mapped() != nullptr, Mappable);
    EXPECT_EQ(Read.pos(), Small.size());
    EXPECT_TRUE(Bytes.Unchanged());

    QFile Large(LargeFile);
    ASSERT_TRUE(Large.open(QIODevice::ReadOnly));
    const mvk::TFileBytes Refused(Large, qint64{1} << 30);
    EXPECT_EQ(Refused.Ok(), Mappable);
    if (!Mappable) {
      EXPECT_EQ(Refused.Refusal(), QStringLiteral("メモリが足りないため読み込めません（ファイルの大きさ 64 MB）。"));
      EXPECT_TRUE(Refused.Bytes().empty());
    }
  }
  // Past the bound nothing is mapped or read.
  QFile Large(LargeFile);
  ASSERT_TRUE(Large.open(QIODevice::ReadOnly));
  const mvk::TFileBytes Refused(Large, 1 << 20);
  EXPECT_EQ(Refused.Refusal(), mvk::FileTooLargeText(mvk::kUnmappedReadBytes + 1, 1 << 20));
}

TEST_F(BoundedRead, AMappedFileChangedWhileItIsReadIsRefused) {
  const QString Name = Made("plan", QByteArray(8192, 'p'));
  QFile Read(Name);
  ASSERT_TRUE(Read.open(QIODevice::ReadOnly));
  const mvk::TFileBytes Bytes(Read, 1 << 20);
  ASSERT_NE(Bytes.Mapped(), nullptr);
  EXPECT_TRUE(Bytes.Unchanged());
  QFile Writer(Name);
  ASSERT_TRUE(Writer.open(QIODevice::Append));
  Writer.write("more");
  Writer.close();
  EXPECT_FALSE(Bytes.Unchanged());
}

}  // namespace
