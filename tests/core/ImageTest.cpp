/*
 * Exercises JPEG decoding, pixel turning and the picture element built on both, from raw bytes up
 * to corners, grips and mouse events. Small pictures are painted in memory, saved to a temporary
 * directory or damaged byte by byte, and loaded back through the decoder or through CreateControl.
 * The turning functions are first checked pixel by pixel, and their output then serves as the
 * expected result for the element's rotations. For the loaded rotation cases the order is
 * constructor, SetEndPos, CreateControl, then the turn, because the corners must be set before a
 * turn can move them. Geometry cases use an empty file name and need neither a file nor a control.
 */
#include "core/JpegDecoder.h"
#include "core/MvkImage.h"
#include "core/PictureTurns.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// The turning functions and RotateFree take radians, while the element's Rotation holds degrees,
// so 90 here becomes PiExt / 2 there.
Extended Radians(Extended Degrees) { return Degrees * PiExt / 180; }

// A picture whose every pixel differs, so that any misplaced pixel shows.
QImage PatternPicture(int W, int H, bool Alpha = false) {
  // 7 and 13 are odd, so their multiples modulo 256 do not repeat within 256 steps: red tells the
  // columns apart and green the rows, up to 256 x 256. With Alpha the opacity runs from 128 to
  // 227, so a turn that drops the alpha channel shows as well.
  QImage Picture(W, H, Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      Picture.setPixel(X, Y, qRgba(X * 7 % 256, Y * 13 % 256, (X + Y * W) % 256, Alpha ? 128 + X % 100 : 255));
  return Picture;
}

QByteArray ReadAll(const QString& Path) {
  QFile File(Path);
  // An unreadable file gives an empty array, not a failure, so a caller that needs real content
  // has to check the size.
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper; the
// calling test carries on. The file is flushed and closed when File goes out of scope.
void WriteAll(const QString& Path, const QByteArray& Bytes) {
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Bytes);
}

// The span is a view that owns nothing, so the byte array must stay alive and unchanged while the
// decoder reads from it.
std::span<const uint8_t> Span(const QByteArray& B) {
  return {reinterpret_cast<const uint8_t*>(B.constData()), static_cast<std::size_t>(B.size())};
}

// googletest builds a new fixture for each test, so each test starts with an empty directory that
// is removed with its files afterwards. The aliases further down give the tests separate suite
// names. These must differ from the names used with plain TEST, because one suite may not mix two
// fixture classes.
class PictureFiles : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  // Only builds the name and creates nothing, so it also serves for files that are meant to be
  // missing.
  std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }
  // Saves Picture under Name (format from the extension); returns the path.
  std::string Save(const QImage& Picture, const char* Name) {
    const QString P = Dir.filePath(Name);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Picture.save(P)) << Name;
    return P.toStdString();
  }
};

// Pos is the corner with the smaller X and the larger Y, EndPos the opposite one: a 40 x 30
// picture at (10, 50) ends at (50, 20). The tolerance absorbs rounding from sines, cosines and
// scaling.
void ExpectCorners(const TMvkImage& Image, TFPoint P1, TFPoint P2) {
  EXPECT_NEAR(Image.Pos.X, P1.X, 1e-3);
  EXPECT_NEAR(Image.Pos.Y, P1.Y, 1e-3);
  EXPECT_NEAR(Image.EndPos.X, P2.X, 1e-3);
  EXPECT_NEAR(Image.EndPos.Y, P2.Y, 1e-3);
}

}  // namespace

// ---------------------------------------------------------------- JPEG

using JpegDecoderTest = PictureFiles;

TEST_F(JpegDecoderTest, DecodesColourAndGreyJpegsToTheirSize) {
  // Neither 37 x 23 nor 19 x 41 is a multiple of the 8-pixel JPEG block, so the decoder has to cut
  // off the padding at the right and bottom edges.
  QImage Colour(37, 23, QImage::Format_RGB32);
  Colour.fill(qRgb(200, 30, 40));
  QImage Grey(19, 41, QImage::Format_Grayscale8);
  Grey.fill(90);
  struct Case { const char* Name; QImage Picture; QRgb Expect; };
  for (const Case& C : {Case{"colour.jpg", Colour, qRgb(200, 30, 40)},
                        Case{"grey.jpeg", Grey, qRgb(90, 90, 90)}}) {
    const std::string File = Save(C.Picture, C.Name);
    QImage Out;
    QString Error;
    ASSERT_TRUE(DecodeJpegFile(QString::fromStdString(File), Out, Error)) << C.Name << Error.toStdString();
    EXPECT_EQ(Out.size(), C.Picture.size()) << C.Name;
    // The grey picture must come out as RGB32 too, so callers deal with one pixel format whatever
    // the file holds.
    EXPECT_EQ(Out.format(), QImage::Format_RGB32);
    const QRgb Mid = Out.pixel(Out.width() / 2, Out.height() / 2);
    // JPEG is lossy and colour passes through a luma and chroma conversion, so even a flat picture
    // may come back a few levels off.
    EXPECT_NEAR(qRed(Mid), qRed(C.Expect), 6) << C.Name;
    EXPECT_NEAR(qGreen(Mid), qGreen(C.Expect), 6) << C.Name;
    EXPECT_NEAR(qBlue(Mid), qBlue(C.Expect), 6) << C.Name;
    EXPECT_EQ(qAlpha(Mid), 255);
  }
}

// Qt writes no CMYK JPEGs, so this one comes from libjpeg's compressor. Its
// Adobe marker says the samples are stored inverted, as Photoshop does.
TEST(JpegDecoder, DecodesAdobeCmykJpegs) {
  jpeg_compress_struct Info;
  jpeg_error_mgr Errors;
  // The error manager has to be in place before jpeg_create_compress, which may already report
  // errors through it. The standard one ends the process on a fatal error, which is acceptable for
  // input built right here.
  Info.err = jpeg_std_error(&Errors);
  jpeg_create_compress(&Info);
  unsigned char* Out = nullptr;
  unsigned long Size = 0;
  // libjpeg allocates the buffer and may replace it by a larger one as data grows, so Out and Size
  // are final only after jpeg_finish_compress.
  jpeg_mem_dest(&Info, &Out, &Size);
  Info.image_width = 16;
  Info.image_height = 8;
  Info.input_components = 4;
  Info.in_color_space = JCS_CMYK;
  // Must follow the choice of in_color_space, from which it derives the colour space of the file:
  // CMYK input stays CMYK and gets the Adobe marker.
  jpeg_set_defaults(&Info);
  jpeg_set_quality(&Info, 95, TRUE);
  jpeg_start_compress(&Info, TRUE);
  std::vector<JSAMPLE> Row;
  // In inverted storage 255 means no ink and 0 means full ink. Each pixel takes four samples, so
  // the row holds 16 x 4 = 64.
  for (int X = 0; X < 16; ++X) Row.insert(Row.end(), {255, 0, 0, 255});  // full magenta and yellow: red
  // jpeg_write_scanlines advances next_scanline, which ends the loop after the same row has been
  // written 8 times.
  while (Info.next_scanline < Info.image_height) {
    JSAMPROW Line = Row.data();
    jpeg_write_scanlines(&Info, &Line, 1);
  }
  jpeg_finish_compress(&Info);
  jpeg_destroy_compress(&Info);
  // QByteArray copies the bytes, so the buffer can be released next. jpeg_destroy_compress does
  // not free a memory destination; that is left to the caller.
  const QByteArray Bytes(reinterpret_cast<const char*>(Out), static_cast<int>(Size));
  std::free(Out);

  QImage Picture;
  QString Error;
  ASSERT_TRUE(DecodeJpeg(Span(Bytes), Picture, Error)) << Error.toStdString();
  EXPECT_EQ(Picture.size(), QSize(16, 8));
  const QRgb Mid = Picture.pixel(8, 4);
  EXPECT_NEAR(qRed(Mid), 255, 4);
  EXPECT_NEAR(qGreen(Mid), 0, 4);
  EXPECT_NEAR(qBlue(Mid), 0, 4);
}

TEST_F(JpegDecoderTest, DamagedDataFailsWithoutPixels) {
  const QByteArray Good = ReadAll(QString::fromStdString(Save(PatternPicture(64, 48), "good.jpg")));
  // A failed save or read would give an empty array, and the damaged variants cut from it would
  // then fail for the wrong reason.
  ASSERT_GT(Good.size(), 200);
  // A frame header claiming 65000 x 65000 pixels must be refused, not allocated.
  QByteArray Huge = Good;
  // FF C0 marks a baseline frame header. The length is passed explicitly so the pattern is taken
  // as exactly two bytes.
  const int Sof = Huge.indexOf(QByteArray("\xFF\xC0", 2));
  ASSERT_GT(Sof, 0);
  // After the two marker bytes come a two-byte length and one byte of precision, so the height
  // sits at offsets 5 and 6 and the width at 7 and 8, high byte first. 0xFDE8 is 253 x 256 + 232 =
  // 65000.
  Huge[Sof + 5] = Huge[Sof + 7] = char(0xFD);
  Huge[Sof + 6] = Huge[Sof + 8] = char(0xE8);
  struct Case { const char* What; QByteArray Bytes; };
  for (const Case& C : {Case{"empty", QByteArray()},
                        Case{"not a JPEG", QByteArray("plain text, no picture")},
                        Case{"header only", Good.left(20)},
                        Case{"cut in half", Good.left(Good.size() / 2)},
                        Case{"start marker then junk", QByteArray("\xFF\xD8") + QByteArray(300, 'x')},
                        Case{"huge frame", Huge}}) {
    // Out starts as a real 3 x 3 picture, so a null result proves that the decoder cleared it and
    // did not merely leave it alone.
    QImage Out(3, 3, QImage::Format_RGB32);
    QString Error;
    EXPECT_FALSE(DecodeJpeg(Span(C.Bytes), Out, Error)) << C.What;
    EXPECT_TRUE(Out.isNull()) << C.What;
    EXPECT_FALSE(Error.isEmpty()) << C.What;
  }
  QImage Out;
  QString Error;
  // The undamaged bytes must still decode, which shows that the refusals above come from the
  // damage.
  EXPECT_TRUE(DecodeJpeg(Span(Good), Out, Error)) << Error.toStdString();
  EXPECT_FALSE(DecodeJpegFile(QString::fromStdString(Path("missing.jpg")), Out, Error));
}

// ---------------------------------------------------------------- pixel turns

TEST(PictureTurns, QuarterTurnsCarryTheCornersRound) {
  const QImage P = PatternPicture(5, 3);
  const QRgb TopLeft = P.pixel(0, 0);
  struct Case { int Kind; QSize Size; QPoint TopLeftGoesTo; };
  // Kind counts clockwise quarter turns. For the 5 x 3 picture, kind 1 gives 3 x 5 with the old
  // top left at the top right (2, 0), kind 2 puts it at the bottom right (4, 2), and kind 3 at the
  // bottom left (0, 4).
  for (const Case& C : {Case{1, {3, 5}, {2, 0}}, Case{2, {5, 3}, {4, 2}}, Case{3, {3, 5}, {0, 4}}}) {
    const QImage T = TurnPictureQuarter(P, C.Kind);
    EXPECT_EQ(T.size(), C.Size) << C.Kind;
    EXPECT_EQ(T.pixel(C.TopLeftGoesTo), TopLeft) << C.Kind;
  }
  // 0 and 4 are both no turn: the picture comes back as it was.
  EXPECT_EQ(TurnPictureQuarter(P, 0), P);
  EXPECT_EQ(TurnPictureQuarter(P, 4), P);
}

TEST(PictureTurns, FourQuarterTurnsOrTwoHalfTurnsGiveBackEveryPixel) {
  for (const QImage& P : {PatternPicture(7, 4), PatternPicture(4, 9, true), PatternPicture(1, 1)}) {
    struct Case { std::vector<int> Kinds; };
    // Each list adds up to a multiple of four quarters, such as 1 + 2 + 1 = 4 or 3 x 4 = 12, so
    // the result must equal the start exactly. Uneven sides, an alpha channel and a single pixel
    // cover the index arithmetic at its edges.
    for (const Case& C : {Case{{1, 1, 1, 1}}, Case{{3, 3, 3, 3}}, Case{{2, 2}}, Case{{1, 3}}, Case{{1, 2, 1}}}) {
      QImage T = P;
      for (int K : C.Kinds) T = TurnPictureQuarter(T, K);
      EXPECT_EQ(T.format(), P.format());
      EXPECT_EQ(T, P) << P.width() << "x" << P.height() << " after " << C.Kinds.size() << " turns";
    }
  }
}

TEST(PictureTurns, FreeTurnSizeIsTheTurnedBox) {
  struct Case { QSize In; Extended Degrees; QSize Out; };
  // The box is W cos + H sin wide and W sin + H cos high, with absolute values, so the direction
  // does not matter. For 100 x 50 at 37 degrees that is 109.95 by 100.11. The expected sides fit
  // rounding half the side and doubling it: 80 x 80 at 45 degrees gives 113.14, half is 56.57,
  // rounded 57, hence 114 and not 113.
  for (const Case& C : {Case{{100, 50}, 37, {110, 100}}, Case{{100, 50}, -37, {110, 100}},
                        Case{{100, 50}, 90, {50, 100}}, Case{{100, 50}, 180, {100, 50}},
                        Case{{80, 80}, 45, {114, 114}}}) {
    EXPECT_EQ(FreeTurnSize(C.In, Radians(C.Degrees)), C.Out) << C.Degrees;
  }
}

TEST(PictureTurns, FreeTurnTurnsClockwiseAndLeavesTheCornersClear) {
  // A black square with a red mark straight above its centre.
  QImage P(41, 41, QImage::Format_RGB32);
  P.fill(qRgb(0, 0, 0));
  // The mark is centred on (20, 4), 16 pixels above the middle (20, 20). Being five pixels wide,
  // it still covers the sampled point when rounding shifts it by a pixel.
  for (int Y = 2; Y <= 6; ++Y)
    for (int X = 18; X <= 22; ++X) P.setPixel(X, Y, qRgb(255, 0, 0));
  const QImage T = TurnPictureFree(P, Radians(60));
  ASSERT_EQ(T.size(), FreeTurnSize(P.size(), Radians(60)));
  EXPECT_EQ(T.format(), QImage::Format_ARGB32);
  // 41 x (cos 60 + sin 60) is about 56.007, so the box is 56 x 56 and this is (28, 28). The mark
  // is then looked for at (42, 20).
  const QPoint Centre(T.width() / 2, T.height() / 2);
  // 16 pixels above the centre, turned 60 degrees clockwise on the screen.
  const int Dx = qRound(16 * std::sin(60 * M_PI / 180));  // 14
  const int Dy = qRound(16 * std::cos(60 * M_PI / 180));  // 8
  const QPoint Turned = Centre + QPoint(Dx, -Dy);
  // A turn in the wrong direction would put the mark here, at (14, 20), so this point has to stay
  // black.
  const QPoint Mirrored = Centre + QPoint(-Dx, -Dy);
  EXPECT_EQ(T.pixel(Turned), qRgb(255, 0, 0));
  EXPECT_EQ(T.pixel(Mirrored), qRgb(0, 0, 0));
  EXPECT_EQ(T.pixel(Centre), qRgb(0, 0, 0));
  // The corners of the enlarged box lie outside the turned square. They must be transparent, which
  // is why the result needs an alpha format even for an opaque source.
  EXPECT_EQ(qAlpha(T.pixel(0, 0)), 0);
  EXPECT_EQ(TurnPictureFree(P, 0), P);
}

// ---------------------------------------------------------------- loading

using MvkImageLoad = PictureFiles;

TEST_F(MvkImageLoad, ControlTakesTheTurnedPictureTimesZoom) {
  const QImage Source = PatternPicture(40, 30);
  struct Case { const char* Name; };
  for (const Case& C : {Case{"p.jpg"}, Case{"p.JPEG"}, Case{"p.bmp"}, Case{"p.png"}}) {
    // After the file name come State, Layer and LayerGroup. Loading has to leave the State of 9
    // alone.
    TMvkImage Image({0, 30}, 0, Save(Source, C.Name), 9, 1, 2);
    EXPECT_TRUE(Image.CreateControl(QPoint(100, 60), 1.5L)) << C.Name << Image.LoadError().toStdString();
    EXPECT_TRUE(Image.HasPicture()) << C.Name;
    // Only the size is compared here, because the two JPEG cases do not return the exact source
    // pixels.
    EXPECT_EQ(Image.PictureSize(), QSize(40, 30)) << C.Name;
    EXPECT_TRUE(Image.Control.Created);
    EXPECT_FALSE(Image.Control.Visible);
    EXPECT_TRUE(Image.Control.Stretch);
    // 40 x 1.5 = 60 and 30 x 1.5 = 45; the origin is used as given and is not zoomed.
    EXPECT_EQ(Image.Control.Bounds(), QRect(100, 60, 60, 45)) << C.Name;
    EXPECT_EQ(Image.Rotation, 0.0f);
    EXPECT_EQ(Image.State, 9);
  }
}

TEST_F(MvkImageLoad, PicturesThatCannotBeShownKeepTheirPathAndGetAFrame) {
  // A placeable metafile 1440 x 720 units at 1440 units per inch: 96 x 48 pixels.
  QByteArray Wmf("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\xA0\x05\xD0\x02\xA0\x05\0\0\0\0\0\0", 22);
  WriteAll(Dir.filePath("plan.wmf"), Wmf);
  // Without the placeable header the extension still marks it as a metafile, but no size can be
  // read from it.
  WriteAll(Dir.filePath("plain.wmf"), QByteArray(40, '\1'));
  QByteArray Jpeg = ReadAll(QString::fromStdString(Save(PatternPicture(30, 30), "full.jpg")));
  WriteAll(Dir.filePath("cut.jpg"), Jpeg.left(Jpeg.size() / 3));
  WriteAll(Dir.filePath("junk.png"), QByteArray("not a picture"));
  struct Case { const char* Name; bool Metafile; QSize Size; QRect Frame; };
  // A known size is zoomed like a picture, so 96 x 48 at zoom 2 gives a frame of 192 x 96. With no
  // known size the frame is 200 x 200 at that zoom.
  for (const Case& C : {Case{"plan.wmf", true, {96, 48}, {5, 6, 192, 96}},
                        Case{"plain.wmf", true, {}, {5, 6, 200, 200}},
                        Case{"cut.jpg", false, {}, {5, 6, 200, 200}},
                        Case{"junk.png", false, {}, {5, 6, 200, 200}},
                        Case{"missing.bmp", false, {}, {5, 6, 200, 200}}}) {
    TMvkImage Image({0, 0}, 0, Path(C.Name), 0, 0, 0);
    // False means that there are no pixels to show, not that there is no control: the frame is
    // still created, so the element keeps a place on the screen.
    EXPECT_FALSE(Image.CreateControl(QPoint(5, 6), 2)) << C.Name;
    EXPECT_FALSE(Image.HasPicture()) << C.Name;
    EXPECT_FALSE(Image.LoadError().isEmpty()) << C.Name;
    EXPECT_EQ(Image.IsMetafile(), C.Metafile) << C.Name;
    EXPECT_EQ(Image.PictureSize(), C.Size) << C.Name;
    EXPECT_TRUE(Image.Control.Created) << C.Name;
    EXPECT_EQ(Image.Control.Bounds(), C.Frame) << C.Name;
    EXPECT_EQ(Image.FileName, Path(C.Name));
  }
}

TEST(MvkImage, EmptyFileNameGetsNoControl) {
  TMvkImage Image({1, 2}, 0, "", 0, 0, 0);
  // Unlike a missing file, an empty name gets no frame at all.
  EXPECT_FALSE(Image.CreateControl(QPoint(100, 100), 100));
  EXPECT_FALSE(Image.Control.Created);
  EXPECT_EQ(Image.GetWidth(), 0);
  EXPECT_EQ(Image.PictureFlag, 1);
}

// ---------------------------------------------------------------- rotation

TEST(MvkImage, RotationIsNormalisedIntoHalfOpenHalfTurn) {
  struct Case { Extended In; float Out; };
  // The result lies above -180 and up to and including 180: 270 - 360 = -90, -323 + 360 = 37, and
  // -180 becomes 180. Values a hair off a right angle count as that angle, so -179.99999 also ends
  // at 180 and not near -180. NaN and infinity give 0.
  for (const Case& C : {Case{0, 0}, Case{90, 90}, Case{270, -90}, Case{-270, 90}, Case{360, 0},
                        Case{450, 90}, Case{-180, 180}, Case{180, 180}, Case{540, 180},
                        Case{37, 37}, Case{397, 37}, Case{-323, 37}, Case{89.99999L, 90},
                        Case{-179.99999L, 180}, Case{NAN, 0}, Case{INFINITY, 0}}) {
    EXPECT_FLOAT_EQ(NormalizePictureRotation(C.In), C.Out) << static_cast<double>(C.In);
  }
  // The constructor normalises as well, so an angle read from elsewhere need not be prepared.
  EXPECT_EQ(TMvkImage({0, 0}, 270, "", 0, 0, 0).Rotation, -90.0f);
}

using MvkImageRotation = PictureFiles;

TEST_F(MvkImageRotation, QuarterTurnsSwapTheCornersAndComeBack) {
  const QImage Source = PatternPicture(40, 30);
  const std::string File = Save(Source, "q.png");
  struct Case { std::vector<int> Kinds; };
  for (const Case& C : {Case{{1, 1, 1, 1}}, Case{{3, 3, 3, 3}}, Case{{2, 2}}, Case{{1, 3}}}) {
    TMvkImage Image({10, 50}, 0, File, 0, 0, 0);
    Image.SetEndPos({50, 20});
    ASSERT_TRUE(Image.CreateControl(QPoint(0, 0), 1));
    // With false the turn is a new one: it changes Rotation and the corners along with the pixels.
    for (int K : C.Kinds) Image.RotateQuarter(K, false);
    ExpectCorners(Image, {10, 50}, {50, 20});
    EXPECT_EQ(Image.Rotation, 0.0f);
    // PNG is lossless, so the pixels can be compared for equality with the painted source.
    EXPECT_EQ(Image.Picture(), Source);
  }
  TMvkImage Image({10, 50}, 0, File, 0, 0, 0);
  Image.SetEndPos({50, 20});
  ASSERT_TRUE(Image.CreateControl(QPoint(0, 0), 1));
  Image.RotateQuarter(1, false);
  // The corner Pos stays put and the sides swap: 10 + 30 = 40 and 50 - 40 = 10.
  ExpectCorners(Image, {10, 50}, {40, 10});  // 40 x 30 became 30 x 40
  EXPECT_EQ(Image.Rotation, 90.0f);
  EXPECT_EQ(Image.Picture(), TurnPictureQuarter(Source, 1));
  // A kind outside the known turns is ignored, not reduced modulo 4: 7 would otherwise act as 3
  // and bring Rotation back to 0.
  Image.RotateQuarter(7, false);
  EXPECT_EQ(Image.Rotation, 90.0f);
}

TEST_F(MvkImageRotation, StoredRotationIsShownWithoutChangingIt) {
  const QImage Source = PatternPicture(40, 30);
  const std::string File = Save(Source, "s.png");
  struct Case { float Angle; QImage Expect; };
  // 270 and -90 must show the same pixels, since both are stored as -90.
  for (const Case& C : {Case{90, TurnPictureQuarter(Source, 1)}, Case{180, TurnPictureQuarter(Source, 2)},
                        Case{-90, TurnPictureQuarter(Source, 3)}, Case{270, TurnPictureQuarter(Source, 3)},
                        Case{25, TurnPictureFree(Source, Radians(25))}}) {
    TMvkImage Image({10, 50}, C.Angle, File, 9, 0, 0);
    Image.SetEndPos({40, 10});
    ASSERT_TRUE(Image.CreateControl(QPoint(0, 0), 2));
    EXPECT_EQ(Image.Rotation, NormalizePictureRotation(C.Angle));
    // The given corners already describe the turned rectangle, so loading turns the pixels only.
    // Turning the corners too would move the picture each time it is opened.
    ExpectCorners(Image, {10, 50}, {40, 10});
    EXPECT_EQ(Image.Picture(), C.Expect) << C.Angle;
    // The control follows the size of the turned picture times the zoom, not the distance between
    // the corners, which is 30 x 40 in each case.
    EXPECT_EQ(Image.Control.Width, 2 * C.Expect.width());
    EXPECT_EQ(Image.Control.Height, 2 * C.Expect.height());
  }
}

TEST_F(MvkImageRotation, FreeTurnGrowsTheRectangleOnlyWhenNewlyApplied) {
  const std::string File = Save(PatternPicture(100, 50), "f.png");
  TMvkImage Image({0, 50}, 0, File, 0, 0, 0);
  Image.SetEndPos({100, 0});
  ASSERT_TRUE(Image.CreateControl(QPoint(0, 0), 1));
  Image.RotateFree(false, Radians(37));
  EXPECT_FLOAT_EQ(Image.Rotation, 37.0f);
  EXPECT_EQ(Image.PictureSize(), QSize(110, 100));
  // The new box is 110 x 100, so the corners are 50 - 55 = -5 and 50 + 55 = 105 across, and 25 +
  // 50 = 75 and 25 - 50 = -25 upwards.
  ExpectCorners(Image, {-5, 75}, {105, -25});  // grown about the centre (50, 25)
  Image.RotateFree(true, Radians(37));          // already in Rotation: pixels only
  ExpectCorners(Image, {-5, 75}, {105, -25});
  EXPECT_FLOAT_EQ(Image.Rotation, 37.0f);

  // Saving and reopening ten times: each reopening applies the stored turn.
  TFPoint P1 = Image.Pos, P2 = Image.EndPos;
  float Stored = Image.Rotation;
  // Each round feeds the corners and angle of the last one into a new element, so even a small
  // growth per opening would add up.
  for (int Round = 0; Round < 10; ++Round) {
    TMvkImage Reopened(P1, Stored, File, 9, 0, 0);
    Reopened.SetEndPos(P2);
    ASSERT_TRUE(Reopened.CreateControl(QPoint(100, 100), 1));
    EXPECT_EQ(Reopened.PictureSize(), QSize(110, 100));
    EXPECT_EQ(Reopened.Picture(), Image.Picture());
    P1 = Reopened.Pos;
    P2 = Reopened.EndPos;
    Stored = Reopened.Rotation;
  }
  // Exact equality, without the tolerance of ExpectCorners, because reopening should not recompute
  // these values at all.
  EXPECT_EQ(P1, Image.Pos);
  EXPECT_EQ(P2, Image.EndPos);
  EXPECT_EQ(Stored, Image.Rotation);
}

TEST_F(MvkImageRotation, TwoFreeTurnsMatchOneTurnByTheirSum) {
  const std::string File = Save(PatternPicture(60, 20), "t.png");
  TMvkImage Stepped({0, 20}, 0, File, 0, 0, 0);
  Stepped.SetEndPos({60, 0});
  ASSERT_TRUE(Stepped.CreateControl(QPoint(0, 0), 1));
  Stepped.RotateFree(false, Radians(20));
  Stepped.RotateFree(false, Radians(17));
  TMvkImage Once({0, 20}, 0, File, 0, 0, 0);
  Once.SetEndPos({60, 0});
  ASSERT_TRUE(Once.CreateControl(QPoint(0, 0), 1));
  Once.RotateFree(false, Radians(37));
  EXPECT_FLOAT_EQ(Stepped.Rotation, Once.Rotation);
  // Equal pixels mean that each free turn is made from the unturned picture by the total angle.
  // Turning the already turned pixels again would blur them and enlarge the box a second time.
  EXPECT_EQ(Stepped.Picture(), Once.Picture());
  ExpectCorners(Stepped, Once.Pos, Once.EndPos);
  // Turning back to a right angle takes the quarter-turn path again.
  Stepped.RotateFree(false, Radians(53));
  // 20 + 17 + 53 = 90. The sum has passed through radians, yet it must come out as exactly 90 so
  // that the 60 x 20 picture becomes a plain 20 x 60 without transparent corners.
  EXPECT_EQ(Stepped.Rotation, 90.0f);
  EXPECT_EQ(Stepped.PictureSize(), QSize(20, 60));
}

// ---------------------------------------------------------------- two corners

TEST(MvkImage, TransformsMoveBothCornersAndKeepTheRectangleUpright) {
  struct Case {
    const char* What;
    std::function<void(TMvkImage&)> Apply;
    TFPoint P1, P2;
  };
  // Each case starts from (10, 40) and (30, 20), and the corners are put back in order after the
  // transform. Rotating a quarter about the origin sends (x, y) to (-y, x), giving (-40, 10) and
  // (-20, 30), which reorder to (-40, 30) and (-20, 10). Mirroring in x = 50 turns 10 into 90 and
  // 30 into 70, so the X values trade places.
  const std::vector<Case> Cases = {
      {"move", [](TMvkImage& I) { I.Move({5, -7}); }, {15, 33}, {35, 13}},
      {"mirror in x = 50", [](TMvkImage& I) { I.Mirror({50, 0}, {50, 100}); }, {70, 40}, {90, 20}},
      {"mirror in y = 0", [](TMvkImage& I) { I.Mirror({0, 0}, {100, 0}); }, {10, -20}, {30, -40}},
      {"mirror in its own axis", [](TMvkImage& I) { I.Mirror({20, 0}, {20, 5}); }, {10, 40}, {30, 20}},
      {"rotate a quarter", [](TMvkImage& I) { I.Rotate(PiExt / 2); }, {-40, 30}, {-20, 10}},
      {"scale", [](TMvkImage& I) { I.Scale(2, 3); }, {20, 120}, {60, 60}},
      {"scale reversed", [](TMvkImage& I) { I.Scale(-1, 1); }, {-30, 40}, {-10, 20}},
  };
  for (const Case& C : Cases) {
    TMvkImage Image({10, 40}, 0, "", 0, 0, 0);
    Image.SetEndPos({30, 20});
    C.Apply(Image);
    SCOPED_TRACE(C.What);
    ExpectCorners(Image, C.P1, C.P2);
  }
}

TEST(MvkImage, ExtentAndHitTestsUseBothScaledCorners) {
  TMvkImage Image({10, 40}, 0, "", 0, 0, 0);
  Image.SetCorners({10, 40}, {30, 20});
  TFRect R;
  Image.GetExtent(R);
  // The extent lists the smaller X and Y first, then the larger ones, whereas Pos holds the larger
  // Y.
  EXPECT_EQ(R, (TFRect{10, 20, 30, 40}));
  Image.SetScaleFactor(2);
  Image.GetExtent(R);
  EXPECT_EQ(R, (TFRect{20, 40, 60, 80}));
  // 1 asks for X and 2 for Y, both with the scale factor applied: 30 x 2 = 60 and 20 x 2 = 40.
  EXPECT_EQ(Image.GetEndCoord(1), 60.0f);
  EXPECT_EQ(Image.GetEndCoord(2), 40.0f);
  Image.SetScaleFactor(1);

  struct Case { TFPoint C1, C2; uint8_t Mode; TFPoint Offset; bool Expect; };
  // Mode 0 wants the whole picture strictly inside the window, and mode 1 accepts overlap or mere
  // touching. The window corners may come in either order. Offset shifts the picture first: with
  // 30 it spans 40 to 60 and leaves the window, and with -6 it spans 4 to 24 and reaches a window
  // ending at 5.
  for (const Case& C : {Case{{0, 0}, {50, 50}, 0, {}, true}, Case{{50, 50}, {0, 0}, 0, {}, true},
                        Case{{10, 20}, {30, 40}, 0, {}, false},  // strict: corners on the edge
                        Case{{0, 0}, {50, 50}, 0, {30, 0}, false},
                        Case{{25, 25}, {26, 26}, 1, {}, true},    // window inside the picture
                        Case{{30, 40}, {90, 90}, 1, {}, true},    // touching at a corner
                        Case{{31, 0}, {90, 90}, 1, {}, false},
                        Case{{0, 0}, {5, 5}, 1, {}, false},
                        Case{{0, 0}, {5, 25}, 1, {-6, 0}, true}}) {
    EXPECT_EQ(Image.InRect(C.C1, C.C2, C.Mode, C.Offset), C.Expect)
        << C.C1.X << "," << C.C1.Y << " " << C.C2.X << "," << C.C2.Y << " mode " << int(C.Mode);
  }
  const std::vector<TFPoint> Around = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
  const std::vector<TFPoint> AroundFirst = {{0, 30}, {20, 30}, {20, 50}, {0, 50}};
  const std::vector<TFPoint> Away = {{100, 100}, {110, 100}, {110, 110}};
  // Around holds both corners, AroundFirst only (10, 40), and Away neither, which gives inside,
  // crossing and outside.
  EXPECT_EQ(Image.PolygonRelation(Around), prInside);
  EXPECT_EQ(Image.PolygonRelation(AroundFirst), prCrossing);
  EXPECT_EQ(Image.PolygonRelation(Away), prOutside);
}

// ---------------------------------------------------------------- copies

TEST_F(MvkImageRotation, CloneAndAssignCopyEverythingButTheScreenState) {
  const QImage Source = PatternPicture(40, 30);
  TMvkImage Image({10, 50}, 90, Save(Source, "c.png"), 0, 3, 4);
  Image.SetEndPos({40, 10});
  ASSERT_TRUE(Image.CreateControl(QPoint(7, 8), 1));
  Image.PictureFlag = 0;
  Image.Color = 5;
  Image.DataTag = 12;
  Image.SubKind = skShape;
  Image.Control.Visible = true;
  // Also sets State to stSelected, which is the value the copy is expected to carry although its
  // own grips stay hidden.
  Image.ShowGrips(true);
  int Presses = 0;
  Image.OnMouseDown = [&](TMvkData*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++Presses; };

  std::unique_ptr<TMvkData> Copy = Image.Clone();
  // C only borrows the object; Copy owns it and has to outlive each use of C.
  auto* C = dynamic_cast<TMvkImage*>(Copy.get());
  ASSERT_NE(C, nullptr);
  ExpectCorners(*C, {10, 50}, {40, 10});
  EXPECT_EQ(C->FileName, Image.FileName);
  EXPECT_EQ(C->Rotation, 90.0f);
  EXPECT_EQ(C->PictureFlag, 0);
  EXPECT_EQ(C->Picture(), TurnPictureQuarter(Source, 1));
  EXPECT_EQ(C->State, stSelected);
  EXPECT_EQ(C->Layer, 3);
  EXPECT_EQ(C->LayerGroup, 4);
  EXPECT_EQ(C->Color, 5);
  EXPECT_EQ(C->DataTag, 12);
  EXPECT_EQ(C->SubKind, skShape);
  EXPECT_EQ(C->Control.Bounds(), Image.Control.Bounds());
  // Visibility, grips and handlers belong to the element on the screen. A copy that took the
  // handler would answer presses meant for the original.
  EXPECT_FALSE(C->Control.Visible);
  EXPECT_FALSE(C->Control.GripsVisible);
  EXPECT_FALSE(C->OnMouseDown);

  // The original changes; the copy keeps its state (an undo snapshot).
  Image.Move({100, 100});
  Image.RotateQuarter(1, false);
  ExpectCorners(*C, {10, 50}, {40, 10});
  EXPECT_EQ(C->Rotation, 90.0f);
  EXPECT_EQ(C->Picture(), TurnPictureQuarter(Source, 1));

  // Restoring from the snapshot keeps the live picture's handler and frame.
  Image.Assign(*C);
  ExpectCorners(Image, {10, 50}, {40, 10});
  EXPECT_EQ(Image.Rotation, 90.0f);
  EXPECT_EQ(Image.Picture(), C->Picture());
  EXPECT_TRUE(Image.Control.Visible);
  Image.ControlMouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
  EXPECT_EQ(Presses, 1);
}

TEST(MvkImage, CloneOfAScaledPictureHoldsScaledCornersAndFactorOne) {
  TMvkImage Image({10, 40}, 0, "a.bmp", 0, 0, 0);
  Image.SetEndPos({30, 20});
  Image.SetScaleFactor(0.5f);
  const auto Copy = Image.Clone();
  auto* C = dynamic_cast<TMvkImage*>(Copy.get());
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->ScaleFactor, 1.0f);
  // The factor is worked into the corners, 10 x 0.5 = 5 and 40 x 0.5 = 20, and then reset to 1.
  // Keeping 0.5 as well would scale the copy twice.
  ExpectCorners(*C, {5, 20}, {15, 10});
}

// ---------------------------------------------------------------- frame and grips

TEST(MvkImage, GripsSitAroundTheFrame) {
  TMvkImage Image({0, 0}, 0, "", 5, 0, 0);
  Image.SetBounds(100, 50, 41, 31);
  EXPECT_EQ(Image.GetLeft(), 100);
  EXPECT_EQ(Image.GetTop(), 50);
  EXPECT_EQ(Image.GetWidth(), 41);
  EXPECT_EQ(Image.GetHeight(), 31);
  // a = 96, b = 46; half of 41 rounds to 20 and half of 31 to 16 (halves to even).
  const QPoint Expect[8] = {{96, 77}, {116, 77}, {137, 77}, {137, 62},
                            {137, 46}, {116, 46}, {96, 46}, {96, 62}};
  // Grips are numbered from the bottom left along the bottom, up the right side, back along the
  // top and down the left side. Each is 8 x 8 and centred on the frame's edge: 100 - 4 = 96, 96 +
  // 41 = 137, 46 + 31 = 77.
  for (int I = 0; I < 8; ++I) EXPECT_EQ(Image.GripRect(I), QRect(Expect[I], QSize(8, 8))) << I;
  EXPECT_EQ(TMvkImage::GripCursor(0), Qt::SizeBDiagCursor);
  EXPECT_EQ(TMvkImage::GripCursor(5), Qt::SizeVerCursor);
  EXPECT_EQ(TMvkImage::GripCursor(6), Qt::SizeFDiagCursor);
  EXPECT_EQ(TMvkImage::GripCursor(3), Qt::SizeHorCursor);

  EXPECT_EQ(Image.GripAt({140, 80}), -1);  // hidden grips are not hit
  Image.ShowGrips(true);
  EXPECT_EQ(Image.State, stSelected);
  EXPECT_TRUE(Image.Control.DragAutomatic);
  EXPECT_EQ(Image.Control.Cursor, CommonDragCursor);
  // Grip 2 covers 137 to 144 across and 77 to 84 down, so the same point that missed while the
  // grips were hidden now hits.
  EXPECT_EQ(Image.GripAt({140, 80}), 2);
  EXPECT_EQ(Image.GripAt({120, 60}), -1);
  Image.State = stGrey;
  Image.ShowGrips(false);
  // Hiding the grips sets the state to normal whatever it was before, here grey.
  EXPECT_EQ(Image.State, stNormal);
  EXPECT_FALSE(Image.Control.GripsVisible);
  EXPECT_EQ(Image.Control.Cursor, DefaultCursorNumber);
}

TEST(MvkImage, PressesAndGripDragsAreForwarded) {
  auto Image = std::make_unique<TMvkImage>(TFPoint{0, 0}, 0.0f, "", 0, 0, 0);
  TMvkData* Sender = nullptr;
  // 99 is a value the handler is not expected to see, so a handler that never ran cannot pass for
  // stNormal.
  uint8_t StateDuringPress = 99;
  Image->OnMouseDown = [&](TMvkData* S, Qt::MouseButton B, Qt::KeyboardModifiers M, int X, int Y) {
    Sender = S;
    StateDuringPress = S->State;
    EXPECT_EQ(B, Qt::RightButton);
    EXPECT_EQ(M, Qt::ControlModifier);
    EXPECT_EQ(X, 3);
    EXPECT_EQ(Y, 4);
  };
  Image->ControlMouseDown(Qt::RightButton, Qt::ControlModifier, 3, 4);
  EXPECT_EQ(Sender, Image.get());
  EXPECT_EQ(StateDuringPress, stNormal);  // grips come after the handler
  EXPECT_EQ(Image->State, stSelected);

  std::vector<int> Grips;
  Image->OnGripDrag = [&](TMvkData* S, int I) {
    EXPECT_EQ(S, Image.get());
    Grips.push_back(I);
  };
  // Only 0 to 7 name a grip; 8 and -1, the value GripAt returns for a miss, must not reach the
  // handler.
  for (int I : {0, 7, 8, -1}) Image->GripDragStarted(I);
  EXPECT_EQ(Grips, (std::vector<int>{0, 7}));

  // A handler that frees the picture (a delete item) leaves nothing to touch.
  Image->OnMouseDown = [&](TMvkData*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { Image.reset(); };
  Image->ControlMouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
  EXPECT_EQ(Image.get(), nullptr);
}
