// Pictures of a drawing: each file decoded once and its pixels shared, the
// pixels of one drawing bounded, and a JPEG that lies about its size
// refused before anything is allocated.

#include "core/PictureCache.h"

#include <sys/resource.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/MvkImage.h"
#include "core/MvkList.h"
#include "platform/Cp932.h"

namespace {

class PictureCacheTest : public ::testing::Test {
 protected:
  QString SavePicture(const QString& Name, QSize Size, QRgb Colour = qRgb(10, 20, 30)) {
    QImage Picture(Size, QImage::Format_RGB32);
    Picture.fill(Colour);
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(Picture.save(Path));
    return Path;
  }

  // A list of pictures, all linking the files named, in order.
  std::unique_ptr<TMvkList> Pictures(const std::vector<QString>& Files, float Rotation = 0.0f) {
    auto List = std::make_unique<TMvkList>(lkImages);
    for (const QString& File : Files) {
      List->AppendInLayer(0, 0, std::make_unique<TMvkImage>(TFPoint{0, 0}, Rotation, mvk::QStringToCp932(File), stNormal, 0, 0));
    }
    return List;
  }

  static TMvkImage& Picture(TMvkList& List, int i) { return dynamic_cast<TMvkImage&>(*List.Item(i)); }

  QTemporaryDir Dir;
};

long PeakKiloBytes() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss;
}

// A few hundred bytes of JPEG whose frame header says 8000 x 8000 pixels:
// decoded as it claims, it would take 256 MB, twenty times over when every
// picture decoded it for itself.
TEST_F(PictureCacheTest, AJpegThatLiesAboutItsSizeIsRefusedWithoutItsPixels) {
  const QString Small = SavePicture(QStringLiteral("small.jpg"), QSize(8, 8));
  QFile File(Small);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  QByteArray Bytes = File.readAll();
  File.close();
  const qsizetype Frame = Bytes.indexOf("\xFF\xC0");
  ASSERT_GT(Frame, 0);
  for (const int At : {5, 7}) {
    Bytes[Frame + At] = static_cast<char>(8000 >> 8);
    Bytes[Frame + At + 1] = static_cast<char>(8000 & 0xFF);
  }
  Bytes.truncate(Bytes.indexOf("\xFF\xDA") + 20);  // the data stops just after its start
  const QString Bomb = Dir.filePath(QStringLiteral("bomb.jpg"));
  File.setFileName(Bomb);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Bytes);
  File.close();

  const long Before = PeakKiloBytes();
  auto List = Pictures(std::vector<QString>(20, Bomb));
  EXPECT_EQ(LoadDrawingPictures(*List, MaxDrawingPicturePixels), 0);
  for (int i = 0; i < List->Count(); ++i) {
    EXPECT_FALSE(Picture(*List, i).HasPicture());
    EXPECT_TRUE(Picture(*List, i).LoadError().contains(QStringLiteral("短すぎます")));
  }
  EXPECT_LT(PeakKiloBytes() - Before, 300L * 1024);
}

TEST_F(PictureCacheTest, PicturesOfOneFileShareOneDecodedCopy) {
  const QString Logo = SavePicture(QStringLiteral("logo.png"), QSize(300, 200));
  auto List = Pictures(std::vector<QString>(20, Logo));
  EXPECT_EQ(LoadDrawingPictures(*List, 300 * 200), 0);
  for (int i = 0; i < List->Count(); ++i) {
    ASSERT_TRUE(Picture(*List, i).HasPicture());
    EXPECT_EQ(Picture(*List, i).Picture().cacheKey(), Picture(*List, 0).Picture().cacheKey());
  }
  // A file changed since is decoded again.
  SavePicture(QStringLiteral("logo.png"), QSize(30, 20));
  ASSERT_TRUE(Picture(*List, 0).LoadPicture());
  EXPECT_EQ(Picture(*List, 0).Picture().size(), QSize(30, 20));
}

// Pictures beyond the bound keep their frames without pixels; the turned
// copy of a rotated picture counts as well as its file's pixels.
TEST_F(PictureCacheTest, TheDrawingsPicturesAreBoundedTogether) {
  const QString A = SavePicture(QStringLiteral("a.png"), QSize(100, 100), qRgb(1, 0, 0));
  const QString B = SavePicture(QStringLiteral("b.png"), QSize(100, 100), qRgb(2, 0, 0));
  const QString C = SavePicture(QStringLiteral("c.png"), QSize(100, 100), qRgb(3, 0, 0));
  auto Plain = Pictures({A, B, A, C});
  EXPECT_EQ(LoadDrawingPictures(*Plain, 20000), 1);
  EXPECT_TRUE(Picture(*Plain, 2).HasPicture());
  EXPECT_FALSE(Picture(*Plain, 3).HasPicture());
  EXPECT_FALSE(Picture(*Plain, 3).LoadError().isEmpty());

  auto Turned = Pictures({A, B}, 90.0f);
  EXPECT_EQ(LoadDrawingPictures(*Turned, 30000), 1);
  EXPECT_TRUE(Picture(*Turned, 0).HasPicture());
  EXPECT_FALSE(Picture(*Turned, 1).HasPicture());
}

}  // namespace
