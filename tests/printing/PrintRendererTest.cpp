#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkCurve.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "core/OlePreview.h"
#include "platform/Cp932.h"
#include "tests/core/OleTestFiles.h"
#include "tests/printing/PrintTestSupport.h"

using namespace printtest;

namespace {

std::unique_ptr<TMvkLine> Line(TFPoint A, TFPoint B, uint8_t LineType = 1, uint8_t Colour = 1,
                               uint8_t Group = 0, uint8_t Layer = 0) {
  return std::make_unique<TMvkLine>(A, 0, B, LineType, Colour, stNormal, Layer, Group);
}

// The inked runs along row Y: (first column, length) of each.
std::vector<std::pair<int, int>> Runs(const QImage& Image, int Y) {
  std::vector<std::pair<int, int>> Out;
  for (int x = 0; x < Image.width(); ++x) {
    if (!IsInk(Image.pixel(x, Y))) continue;
    if (!Out.empty() && Out.back().first + Out.back().second == x) {
      ++Out.back().second;
    } else {
      Out.push_back({x, 1});
    }
  }
  return Out;
}

}  // namespace

TEST(PrintRenderer, SolidLineOfTenMillimetresIsOneHundredAndOnePixels) {
  TPrintFixture F;
  F.Add(lkLines, Line({10, 20}, {20, 20}));
  const QImage& Page = F.Print();
  const int Y = F.Job.PageHeight - 200;
  const auto R = Runs(Page, Y);
  ASSERT_EQ(R.size(), 1u);
  EXPECT_EQ(R[0], std::make_pair(100, 101));
  EXPECT_EQ(InkCount(Page), 101);

  // Coinciding ends print one pixel; a dashed line shorter than its first
  // dash is one stroke from end to end.
  TPrintFixture Dot, Short;
  Dot.Add(lkLines, Line({10, 20}, {10, 20}));
  EXPECT_EQ(InkCount(Dot.Print()), 1);
  Short.Add(lkLines, Line({10, 20}, {11, 20}, 3));
  EXPECT_EQ(Runs(Short.Print(), Short.Job.PageHeight - 200), (std::vector<std::pair<int, int>>{{100, 10}}));
}

TEST(PrintRenderer, DashesStartWithADashAndKeepTheirPitchAtAnyScale) {
  std::vector<std::pair<int, int>> AtScale[2];
  int Index = 0;
  for (float Scale : {100.0f, 200.0f}) {
    TPrintFixture F;
    F.Job.Scale = Scale;
    F.Add(lkLines, Line({5, 20}, {35, 20}, 3));  // dash 2 mm, gap 1 mm
    const QImage& Page = F.Print();
    const int Y = F.Job.PageHeight - static_cast<int>(200 * Scale / 100);
    AtScale[Index] = Runs(Page, Y);
    ASSERT_GE(AtScale[Index].size(), 5u);
    EXPECT_EQ(AtScale[Index][0].first, static_cast<int>(50 * Scale / 100)) << "starts with a dash";
    ++Index;
  }
  // The same dashes on paper; the longer line at 200 % only has more of them.
  for (std::size_t i = 1; i + 1 < AtScale[0].size(); ++i) {
    EXPECT_EQ(AtScale[0][i].second, AtScale[1][i].second) << i;
    EXPECT_EQ(AtScale[0][i].first - AtScale[0][i - 1].first, AtScale[1][i].first - AtScale[1][i - 1].first);
  }
  EXPECT_EQ(AtScale[0][1].first - AtScale[0][0].first, 29);
  EXPECT_EQ(AtScale[0][2].first - AtScale[0][1].first, 30);
}

TEST(PrintRenderer, RotationNinetyTurnsTheDrawingClockwise) {
  TPrintFixture F;
  F.Job.Rotation = 90;
  // A frame that sees the turned sheet: x from 0 to 70, y from 0.7 to 70.7.
  F.Job.PaperFrame = F.Job.AreaFrame = TPrintJob::TFrame{TFPoint{0, 70}, TFPoint{70, 0}};
  for (TFPoint P : {TFPoint{30, 20}, TFPoint{60, 10}}) {
    F.Add(lkDots, std::make_unique<TMvkDot>(P, 0, 1, stNormal, 0, 0));
  }
  TPrintRenderer Renderer(F.Job, F.Target.PageCanvas(), F.Target.Metrics().PageWidth);
  F.Target.BeginPage(QString());
  Renderer.PrintPage();
  const float S = static_cast<float>(kPaperLength / 1.41421356);
  for (TFPoint P : {TFPoint{30, 20}, TFPoint{60, 10}}) {
    const TFPoint Turned = RotatedForPrint(P, 90, kPaperLength);
    EXPECT_FLOAT_EQ(Turned.X, P.Y);
    EXPECT_FLOAT_EQ(Turned.Y, S - P.X);
    const QPoint Q = Renderer.PrinterPoint(Turned);
    EXPECT_TRUE(IsInk(F.Target.Page.pixel(Q))) << P.X << "," << P.Y;
  }
  const QPoint Unturned = Renderer.PrinterPoint(TFPoint{30, 20});
  EXPECT_FALSE(IsInk(F.Target.Page.pixel(Unturned)));
}

TEST(PrintRenderer, HiddenAndAuxiliaryAndDeletedEntitiesPrintNothing) {
  struct TCase {
    const char* Name;
    std::function<void(TPrintFixture&)> Setup;
  };
  const std::vector<TCase> Cases = {
    {"hidden group", [](TPrintFixture& F) { F.Add(lkLines, Line({10, 10}, {40, 10}, 1, 1, 3)); F.Job.GroupShown[3] = false; }},
    {"invisible layer", [](TPrintFixture& F) { F.Add(lkLines, Line({10, 10}, {40, 10}, 1, 1, 0, 5)); F.Job.LayerVisible[0][5] = false; }},
    {"auxiliary line", [](TPrintFixture& F) { F.Add(lkLines, Line({10, 10}, {40, 10}, 9)); }},
    {"auxiliary point", [](TPrintFixture& F) { F.Add(lkAuxPoints, std::make_unique<TMvkDot>(TFPoint{10, 10}, 0, 9, stNormal, 0, 0)); }},
    {"deleted line", [](TPrintFixture& F) { F.Add(lkLines, Line({10, 10}, {40, 10})).State = stDeleted; }},
    {"hidden text", [](TPrintFixture& F) {
       F.Add(lkTexts, std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 1, "ABC", 0.0f, TFPoint{30, 10}, stNormal, 2, 4)).Color = 1;
       F.Job.GroupShown[4] = false; }},
    {"text of colour 0", [](TPrintFixture& F) { F.Add(lkTexts, std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 1, "ABC", 0.0f, TFPoint{30, 10}, stNormal, 0, 0)).Color = 0; }},
  };
  for (const TCase& C : Cases) {
    TPrintFixture F;
    C.Setup(F);
    EXPECT_EQ(InkCount(F.Print()), 0) << C.Name;
  }
}

// Colour numbers outside the pen tables (0, 7..10) and a group beyond 15
// read no other entry: they print black with the seventh pen's width.
TEST(PrintRenderer, ColoursBeyondThePenTablesStayInTheirBounds) {
  TPrintFixture F;
  F.Job.Setting.LColor.fill(clRed);
  F.Job.Setting.LineW = {2, 2, 2, 2, 2, 2, 7};  // dots of 600 dpi: 0.08 mm and 0.3 mm
  F.Job.Setting.DotS = {2, 2, 2, 2, 2, 2, 5};
  TPrintRenderer R(F.Job, F.Target.PageCanvas(), 1000);
  for (int Colour : {0, 7, 8, 9, 10, 11, 255}) EXPECT_EQ(R.PrintColor(Colour, 0), clBlack) << Colour;
  EXPECT_EQ(R.PrintColor(6, 15), clRed);
  EXPECT_EQ(R.PrintColor(1, 200), clRed);
  for (int Colour : {7, 8, 9, 10}) {
    EXPECT_EQ(R.PrintLineWidth(Colour), 7) << Colour;
    EXPECT_EQ(R.PrintPenWidth(Colour), 3) << Colour;  // 0.3 mm at 10 pixels a millimetre
    EXPECT_EQ(R.PrintDotSize(Colour), 5) << Colour;
  }
  EXPECT_EQ(R.PrintLineWidth(0), 2);
  EXPECT_EQ(R.PrintLineWidth(200), 2);

  F.Add(lkLines, Line({10, 20}, {30, 20}, 1, 8));
  const QImage& Page = F.Print();
  const QRgb Mid = Page.pixel(200, F.Job.PageHeight - 200);
  EXPECT_EQ(Mid, qRgb(0, 0, 0));
  int Rows = 0;
  for (int y = F.Job.PageHeight - 205; y < F.Job.PageHeight - 195; ++y) Rows += IsInk(Page.pixel(200, y));
  EXPECT_EQ(Rows, 3);  // the seventh pen's width
}

TEST(PrintRenderer, DateFieldsPrintFromTheClockAndLeaveTheTextAsStored) {
  TPrintFixture F;
  F.Job.Clock = [] { return QDateTime(QDate(2026, 12, 5), QTime(9, 7, 3)); };
  TMvkText& Text = F.Add(lkTexts, std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 1, "%d", 0.0f, TFPoint{20, 10},
                                                             stNormal, 0, 0));
  Text.Color = 1;
  const int Ink = InkCount(F.Print());
  EXPECT_GT(Ink, 0);
  EXPECT_EQ(Text.Text, "%d");

  // The same page as a text that holds "05".
  TPrintFixture G;
  G.Add(lkTexts, std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 1, "05", 0.0f, TFPoint{20, 10}, stNormal, 0, 0))
      .Color = 1;
  EXPECT_EQ(G.Print(), F.Target.Page);
}

// "5%d" is five percent and a "d", as on screen: never "5" and the day.
TEST(PrintRenderer, APercentAfterADigitPrintsAsItIs) {
  const auto PageOf = [](const char* Stored) {
    TPrintFixture F;
    F.Job.Clock = [] { return QDateTime(QDate(2026, 12, 5), QTime(9, 7, 3)); };
    F.Add(lkTexts, std::make_unique<TMvkText>(TFPoint{10, 10}, 0, 1, Stored, 0.0f, TFPoint{20, 10}, stNormal, 0, 0))
        .Color = 1;
    return F.Print();
  };
  EXPECT_NE(PageOf("5%d"), PageOf("505"));
  EXPECT_EQ(PageOf("A%d"), PageOf("A05"));
}

TEST(PrintRenderer, JapaneseTextPrintsGlyphs) {
  TPrintFixture F;
  F.Add(lkTexts, std::make_unique<TMvkText>(TFPoint{10, 30}, 0, 1, mvk::Utf8ToCp932("平面図"), 0.0f,
                                            TFPoint{40, 30}, stNormal, 0, 0))
      .Color = 1;
  EXPECT_GT(InkCount(F.Print()), 200);
}

// An OLE object prints what the screen shows of it: the content its
// compound file caches, else its frame with the diagonals.
TEST(PrintRenderer, OleObjectPrintsItsCachedContentElseItsFrame) {
  QImage Content(4, 2, QImage::Format_RGB32);
  Content.fill(qRgb(0, 128, 0));
  for (const bool Cached : {false, true}) {
    SCOPED_TRACE(Cached ? "cached content" : "no content");
    TPrintFixture F;
    auto Obj = std::make_unique<TMvkObj>(TFPoint{10, 40}, stNormal, 0, 0);
    Obj->EndPos = TFPoint{30, 20};
    Obj->SetObject(1, Cached ? oletest::ObjectShowing(Content) : std::vector<uint8_t>{1, 2, 3});
    F.Add(lkObjects, std::move(Obj));
    const QImage& Page = F.Print();
    const int Mid = F.Job.PageHeight - 300;
    const QRgb Frame = qRgb(0x80, 0x80, 0x80), Green = qRgb(0, 128, 0);
    EXPECT_EQ(Page.pixel(200, Mid), Cached ? Green : Frame) << "the middle, where the diagonals cross";
    EXPECT_EQ(Page.pixel(100, Mid), Cached ? Green : Frame) << "the left edge";
    EXPECT_EQ(Page.pixel(250, Mid), Cached ? Green : qRgb(255, 255, 255)) << "beside the diagonals";
    EXPECT_EQ(Page.pixel(95, Mid), qRgb(255, 255, 255)) << "outside";
  }
}

// A picture prints the pixels of its file at every magnification, and
// only what lands on the page when it reaches far beyond it.
TEST(PrintRenderer, PicturesPrintTheirPixelsAtAnyMagnification) {
  QTemporaryDir Dir;
  QImage Pixels(2, 1, QImage::Format_RGB32);
  Pixels.setPixel(0, 0, qRgb(255, 0, 0));
  Pixels.setPixel(1, 0, qRgb(0, 0, 255));
  const QString File = Dir.filePath(QStringLiteral("two.png"));
  ASSERT_TRUE(Pixels.save(File));
  const struct {
    const char* Name;
    TFPoint A, B;  // the frame's corners (mm)
    QPoint Red, Blue;  // page pixels of each half
  } Cases[] = {
      {"on the page", {10, 40}, {30, 20}, {150, 700}, {250, 700}},
      // 20 m wide, its halves meeting 5 mm from the page's left edge.
      {"far beyond the page", {-10000, 60}, {10010, 10}, {20, 700}, {500, 700}},
      {"its right half on the page", {-9990, 60}, {10, 10}, {-1, -1}, {50, 700}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TPrintFixture F;
    auto Image = std::make_unique<TMvkImage>(Case.A, 0.0f, mvk::QStringToCp932(File), stNormal, 0, 0);
    Image->SetEndPos(Case.B);
    ASSERT_TRUE(Image->LoadPicture());
    F.Add(lkImages, std::move(Image));
    const QImage& Page = F.Print();
    if (Case.Red.x() >= 0) {
      EXPECT_EQ(Page.pixel(Case.Red), qRgb(255, 0, 0));
    }
    if (Case.Blue.x() >= 0) {
      EXPECT_EQ(Page.pixel(Case.Blue), qRgb(0, 0, 255));
    }
    EXPECT_EQ(Page.pixel(500, 300), qRgb(255, 255, 255)) << "above the picture";
  }
}

TEST(PrintRenderer, FullCircleIsClosed) {
  TPrintFixture F;
  F.Add(lkArcs, std::make_unique<TMvkArc>(TFPoint{50, 35}, 0, 0.0f, 0.0f, 0.0f, 1.0f, 10.0f, 1, 1, stNormal, 0, 0));
  const QImage& Page = F.Print();
  const int Cy = F.Job.PageHeight - 350;
  for (QPoint P : {QPoint(600, Cy), QPoint(400, Cy), QPoint(500, Cy - 100), QPoint(500, Cy + 100)}) {
    bool Near = false;
    for (int d = -1; d <= 1; ++d) Near |= IsInk(Page.pixel(P.x() + d, P.y())) || IsInk(Page.pixel(P.x(), P.y() + d));
    EXPECT_TRUE(Near) << P.x() << "," << P.y();
  }
}

TEST(PrintRenderer, DamagedCoordinatesNeitherHangNorCrash) {
  TPrintFixture F;
  F.Add(lkLines, Line({10, 10}, {3.0e30f, 10}, 3));
  F.Add(lkLines, Line({10, 10}, {std::numeric_limits<float>::quiet_NaN(), 10}));
  F.Add(lkArcs, std::make_unique<TMvkArc>(TFPoint{10, 10}, 0, 0.0f, 1.0f, 0.0f, 1.0f, 1.0e30f, 2, 1, stNormal, 0, 0));
  F.Print();
  SUCCEED();
}

namespace {

void Append32(std::vector<uint8_t>& B, uint32_t V) {
  for (int i = 0; i < 4; ++i) B.push_back(static_cast<uint8_t>(V >> (8 * i)));
}

// A device-independent bitmap's header (40 bytes) and then Pixels.
std::vector<uint8_t> Dib(int32_t Width, int32_t Height, uint16_t BitCount, uint32_t Compression,
                         const std::vector<uint8_t>& Pixels) {
  std::vector<uint8_t> B;
  for (uint32_t V : {40u, static_cast<uint32_t>(Width), static_cast<uint32_t>(Height)}) Append32(B, V);
  B.push_back(1), B.push_back(0), B.push_back(static_cast<uint8_t>(BitCount)), B.push_back(static_cast<uint8_t>(BitCount >> 8));
  Append32(B, Compression);
  for (int i = 0; i < 5; ++i) Append32(B, 0);
  B.insert(B.end(), Pixels.begin(), Pixels.end());
  return B;
}

// A presentation stream of Format holding Bitmap, by default a 2 x 1 24-bit
// bitmap (red, blue).
std::vector<uint8_t> Presentation(uint32_t Format, uint32_t DeclaredSize = 0,
                                  const std::vector<uint8_t>& Bitmap = {}) {
  // BGR, BGR, row padding
  const std::vector<uint8_t> Dib = Bitmap.empty() ? ::Dib(2, 1, 24, 0, {0, 0, 255, 255, 0, 0, 0, 0}) : Bitmap;
  std::vector<uint8_t> S;
  Append32(S, 0xFFFFFFFF);
  Append32(S, Format);
  Append32(S, 4);  // no target device
  for (uint32_t V : {1u, 0xFFFFFFFFu, 2u, 0u, 100u, 50u}) Append32(S, V);
  Append32(S, DeclaredSize ? DeclaredSize : static_cast<uint32_t>(Dib.size()));
  S.insert(S.end(), Dib.begin(), Dib.end());
  return S;
}

}  // namespace

TEST(OlePreview, ReadsTheStoredBitmapAndNothingElse) {
  const QImage Image = PresentationImage(Presentation(8));
  ASSERT_EQ(Image.size(), QSize(2, 1));
  EXPECT_EQ(Image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(Image.pixel(1, 0), qRgb(0, 0, 255));
  EXPECT_TRUE(PresentationImage(Presentation(3)).isNull()) << "a metafile";
  EXPECT_TRUE(PresentationImage(Presentation(8, 0x7FFFFFFF)).isNull()) << "longer than the stream";
  std::vector<uint8_t> Cut = Presentation(8);
  Cut.resize(30);
  EXPECT_TRUE(PresentationImage(Cut).isNull());
}

// The header's size is the file's word, the pixels what it holds: a bitmap
// is read only where its bytes hold every row, so that a few bytes never
// become an image of hundreds of megabytes (a preview is kept with its
// object for as long as the drawing is open).
TEST(OlePreview, ABitmapIsNoLargerThanItsBytesHold) {
  const std::vector<uint8_t> Row4(4, 0x40);  // one row of 4 bytes
  const struct {
    const char* Name;
    std::vector<uint8_t> Bitmap;
    QSize Size;  // (0, 0): no image
  } Cases[] = {
      {"whole, 24-bit", Dib(1, 2, 24, 0, {1, 2, 3, 0, 4, 5, 6, 0}), QSize(1, 2)},
      {"whole, top-down", Dib(1, -2, 24, 0, {1, 2, 3, 0, 4, 5, 6, 0}), QSize(1, 2)},
      {"whole, 32-bit", Dib(1, 1, 32, 0, Row4), QSize(1, 1)},
      {"a row short", Dib(1, 2, 24, 0, Row4), QSize(0, 0)},
      {"4000 x 4000 of 24 bits in 4 bytes", Dib(4000, 4000, 24, 0, Row4), QSize(0, 0)},
      {"4000 x 4000 of 32 bits, top-down, in 4 bytes", Dib(4000, -4000, 32, 0, Row4), QSize(0, 0)},
      {"8000 x 8000 of 8 bits in a palette and 4 bytes", Dib(8000, 8000, 8, 0, std::vector<uint8_t>(1028, 0)), QSize(0, 0)},
      {"a width past 32 bits of row", Dib(0x7FFFFFFF, 1, 32, 0, Row4), QSize(0, 0)},
      {"5000 x 5000 run-length coded, ended at once", Dib(5000, 5000, 8, 1, [] {
         std::vector<uint8_t> B(1024, 0);
         B.insert(B.end(), {0, 1});
         return B;
       }()), QSize(0, 0)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QImage Image = PresentationImage(Presentation(8, 0, Case.Bitmap));
    EXPECT_EQ(Image.size(), Case.Size);
  }
}

TEST(PrintRenderer, PaintsSurveyMarksAndModifiers) {
  // A paint fills its outline, only with the paint switch on.
  for (bool On : {false, true}) {
    TPrintFixture F;
    F.Job.PrintPaints = On;
    auto Paint = std::make_unique<TMvkPaint>(TFPoint{10, 10}, 0, TFPoint{}, bsSolid, clBlack, stNormal, 0, 0);
    const TFPoint C[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    for (int i = 0; i < 4; ++i) Paint->AppendBoundary(Line(C[i], C[(i + 1) % 4]));
    F.Add(lkPaints, std::move(Paint));
    const QImage& Page = F.Print();
    EXPECT_EQ(IsInk(Page.pixel(200, F.Job.PageHeight - 200)), On);
  }
  // A paint whose outline reaches 10000 points is skipped; 9999 fill.
  for (int Points : {9999, 10000}) {
    TPrintFixture F;
    F.Job.PrintPaints = true;
    auto Paint = std::make_unique<TMvkPaint>(TFPoint{10, 10}, 0, TFPoint{}, bsSolid, clBlack, stNormal, 0, 0);
    auto Curve = std::make_unique<TMvkCurve>(TFPoint{10, 10}, 0, 1, 1, stNormal, 0, 0);
    for (int i = 0; i < Points; ++i) {
      const float A = static_cast<float>(i * TwoPi / Points);
      const TFPoint P{50 + 20 * std::cos(A), 35 + 20 * std::sin(A)};
      const float B = static_cast<float>((i + 1) * TwoPi / Points);
      Curve->Add(Line(P, TFPoint{50 + 20 * std::cos(B), 35 + 20 * std::sin(B)}));
    }
    Paint->AppendBoundary(std::move(Curve));
    F.Add(lkPaints, std::move(Paint));
    EXPECT_EQ(IsInk(F.Print().pixel(500, F.Job.PageHeight - 350)), Points == 9999) << Points;
  }
  // Survey point: symbol 0 prints its centre dot only; symbol 3 a circle.
  for (uint8_t Symbol : {0, 3}) {
    TPrintFixture F;
    F.Doc.SurveyPoints.resize(2);
    F.Doc.SurveyPoints[1] = std::make_unique<TMvkServey>(TFPoint{50, 35}, "P1", 2, 40, Symbol, 0.0f, 0.0, 0.0,
                                                          stNormal, 0, 0);
    const QImage& Page = F.Print();
    EXPECT_TRUE(IsInk(Page.pixel(500, F.Job.PageHeight - 350)));
    EXPECT_EQ(IsInk(Page.pixel(480, F.Job.PageHeight - 350)), Symbol == 3) << int(Symbol);
  }
  // "^u" raises the next single-byte character and takes its room; a
  // trailing "・" is neither printed nor spread over.
  TPrintFixture Plain, Raised;
  for (auto [Fixture, String] : {std::pair{&Plain, "AB"}, std::pair{&Raised, "A^uB"}}) {
    Fixture->Add(lkTexts, std::make_unique<TMvkText>(TFPoint{10, 30}, 0, 1, String, 0.0f, TFPoint{40, 30}, stNormal, 0, 0))
        .Color = 1;
  }
  EXPECT_NE(Plain.Print(), Raised.Print());
  TPrintFixture Dotted;
  Dotted.Add(lkTexts, std::make_unique<TMvkText>(TFPoint{10, 30}, 0, 1, "AB" + mvk::Utf8ToCp932("・・"), 0.0f,
                                                 TFPoint{40, 30}, stNormal, 0, 0))
      .Color = 1;
  EXPECT_EQ(Dotted.Print(), Plain.Target.Page);
}
