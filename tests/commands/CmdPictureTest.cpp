// The picture items of the paint category on the engine with a fake window.
#include <QImage>
#include <QImageWriter>
#include <QPoint>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "commands/CmdPicture.h"
#include "core/MvkImage.h"
#include "tests/commands/EngineFixture.h"
#include "tests/support/Fixtures.h"

namespace {

class TFakePictureHost : public TPictureHost {
 public:
  QStringList ChoosePictureFiles() override { return Files; }
  int CanvasWidth() const override { return 400; }
  QStringList Files;
};

// Stands for the paint and hatch handler: counts what it is handed.
class TPaintProbe : public TCommandHandler {
 public:
  void ItemClick(TCommandContext&, const TItemClick& Click) override { Indices.push_back(Click.Index); }
  std::vector<int32_t> Indices;
};

class CmdPictureTest : public EngineTest {
 protected:
  CmdPictureTest() {
    auto Probe = std::make_unique<TPaintProbe>();
    Paint = Probe.get();
    Dispatcher.AddHandler(std::move(Probe), {TCmdPicture::Category});
    auto PictureHost = std::make_unique<TFakePictureHost>();
    Pictures = PictureHost.get();
    Dispatcher.AddHandler(std::make_unique<TCmdPicture>(Paint, std::move(PictureHost)), {TCmdPicture::Category});
    Choose(TCmdPicture::Category);
  }
  static QString Fixture(const char* Name) { return QString::fromStdString(FixturePath(std::string("pictures/") + Name)); }
  std::vector<QPoint> Corners() {
    std::vector<QPoint> Out;
    TMvkList& List = Host.Doc(lkImages);
    for (int i = List.Count() - 1; i >= 0; --i) Out.push_back(Host.Model.WorldToScreen(List.Item(i)->GetPos()));
    return Out;
  }

  TPaintProbe* Paint = nullptr;
  TFakePictureHost* Pictures = nullptr;
};

TEST_F(CmdPictureTest, ThreePicturesLieFifteenPixelsApartInOneStepThatEscTakesBack) {
  Pictures->Files = {Fixture("red.bmp"), Fixture("green.bmp"), Fixture("blue.bmp")};
  Send(3);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆ピクチャ◆"));
  Send(32);
  EXPECT_EQ(Corners(), (std::vector<QPoint>{{100, 100}, {115, 115}, {130, 130}}));
  EXPECT_EQ(Host.Labels, (std::vector<QString>{QStringLiteral("画像読込")}));
  EXPECT_EQ(Host.Counters[lkImages], 3);
  // Each picture's second corner lies its shown size from the first.
  auto* Red = static_cast<TMvkImage*>(Host.Doc(lkImages).Item(2));
  TFPoint Second;
  Red->GetEndPos(Second);
  EXPECT_EQ(Host.Model.WorldToScreen(Second) - QPoint(100, 100), QPoint(Red->Control.Width, Red->Control.Height));
  Send(-3);
  EXPECT_EQ(Host.Doc(lkImages).Count(), 0);
  EXPECT_EQ(Host.Counters[lkImages], 0);
  Send(-3);
  EXPECT_TRUE(Paint->Indices.empty());
}

TEST_F(CmdPictureTest, AFileThatIsNoPictureIsReportedAndLeftOut) {
  Pictures->Files = {Fixture("red.bmp"), Fixture("../pictures/missing.bmp")};
  Ui.AnswerMessage(mvk::mrOk);
  Send(3);
  Send(32);
  EXPECT_EQ(Host.Doc(lkImages).Count(), 1);
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QStringLiteral("画像を読み込めません")));
}

TEST_F(CmdPictureTest, TinyPicturesGetAFrameThatCanBePicked) {
  // At a zoom of 180 / 400 a 1 x 1 picture would round to no pixel at all.
  Pictures->Files = {Fixture("dot.png"), Fixture("odd.png"), Fixture("red.bmp")};
  Send(3);
  Send(32);
  TMvkList& List = Host.Doc(lkImages);
  ASSERT_EQ(List.Count(), 3);
  std::vector<QSize> Frames;
  for (int i = List.Count() - 1; i >= 0; --i) {
    const auto& Picture = static_cast<const TMvkImage&>(*List.Item(i));
    Frames.push_back(QSize(Picture.Control.Width, Picture.Control.Height));
    TFPoint Second;
    Picture.GetEndPos(Second);
    EXPECT_EQ(Host.Model.WorldToScreen(Second) - Host.Model.WorldToScreen(Picture.GetPos()),
              QPoint(Picture.Control.Width, Picture.Control.Height));
  }
  EXPECT_EQ(Frames[0], QSize(TMvkImage::MinFrameSize, TMvkImage::MinFrameSize));
  // A 3 x 7 picture keeps its proportions: 4 pixels across, 9 high.
  EXPECT_EQ(Frames[1], QSize(TMvkImage::MinFrameSize, 9));
  EXPECT_GT(Frames[2].width(), TMvkImage::MinFrameSize);
}

// Random pictures at random zooms: a frame is never smaller than one that
// can be picked nor longer than the widest; one the zoom makes large enough
// and no longer than the widest is the picture at the zoom; a smaller one is
// enlarged whole and keeps the picture's proportions as far as whole pixels
// allow, unless its longer side would leave the widest frame; a larger one
// is shrunk whole to the widest.
TEST(PictureFrame, SmallPicturesAreEnlargedWholeKeepingTheirProportions) {
  std::mt19937 Random(86);
  constexpr int Min = TMvkImage::MinFrameSize;
  constexpr int Widest = 400;
  for (int I = 0; I < 20000; ++I) {
    const QSize Picture(1 + static_cast<int>(Random() % (I % 2 == 0 ? 12 : 5000)),
                        1 + static_cast<int>(Random() % (I % 3 == 0 ? 12 : 5000)));
    const Extended Zoom = std::ldexp(1.0L + Random() % 1000 / 1000.0L, -static_cast<int>(Random() % 8));
    SCOPED_TRACE(testing::Message() << Picture.width() << " x " << Picture.height() << " at " << double(Zoom));
    const QSize Frame = NewPictureFrame(Picture, Zoom, Widest);
    ASSERT_GE(std::min(Frame.width(), Frame.height()), Min);
    ASSERT_LE(std::max(Frame.width(), Frame.height()), Widest);
    const int Short = std::min(Picture.width(), Picture.height());
    const int Long = std::max(Picture.width(), Picture.height());
    if (Short * Zoom >= Min && Long * Zoom <= Widest) {
      ASSERT_EQ(Frame, QSize(RoundHalfEven(Picture.width() * Zoom), RoundHalfEven(Picture.height() * Zoom)));
    } else if (Short * Zoom < Min && Long * Min <= Extended(Widest) * Short) {
      ASSERT_EQ(std::min(Frame.width(), Frame.height()), Min);
      // Each side is the picture's times Min / Short, rounded.
      ASSERT_LE(std::fabs(Frame.width() - Picture.width() * Extended(Min) / Short), 0.5L + 1e-9L);
      ASSERT_LE(std::fabs(Frame.height() - Picture.height() * Extended(Min) / Short), 0.5L + 1e-9L);
    } else {
      // Shrunk whole to the widest: the longer side is the widest.
      ASSERT_EQ(std::max(Frame.width(), Frame.height()), Widest);
    }
  }
}

// A picture between Qt's own limit for a decoded picture (128 MB, 33.5
// million pixels in 32 bits) and the program's (64 million pixels), a
// camera photo's size, is taken, with a frame of its proportions within the
// widest frame the canvas shows.
TEST_F(CmdPictureTest, APictureUpToTheProgramsOwnLimitIsTaken) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QSize Size(7000, 5000);
  const QString Path = Dir.filePath(QStringLiteral("photo.png"));
  {
    QImage Picture(Size, QImage::Format_RGB32);
    ASSERT_FALSE(Picture.isNull());
    Picture.fill(Qt::darkCyan);
    QImageWriter Writer(Path, "png");
    Writer.setQuality(80);  // the fastest compression
    ASSERT_TRUE(Writer.write(Picture));
  }
  Pictures->Files = {Path};
  Send(3);
  Send(32);
  ASSERT_TRUE(Ui.Messages().isEmpty()) << Ui.Messages().join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(Host.Doc(lkImages).Count(), 1);
  const auto& Picture = static_cast<const TMvkImage&>(*Host.Doc(lkImages).Item(0));
  EXPECT_EQ(Picture.PictureSize(), Size);
  // 3150 x 2250 at 180 / 400, shrunk whole to the canvas's 400 across.
  EXPECT_EQ(QSize(Picture.Control.Width, Picture.Control.Height), QSize(400, 286));
}

TEST_F(CmdPictureTest, AHugePictureIsRefusedForItsSizeUndecoded) {
  Pictures->Files = {Fixture("huge.png"), Fixture("../pictures/missing.bmp"), Fixture("red.bmp")};
  Ui.AnswerMessage(mvk::mrOk);
  Send(3);
  Send(32);
  EXPECT_EQ(Host.Doc(lkImages).Count(), 1);
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_EQ(Ui.Messages()[0], QStringLiteral("画像を読み込めません\n") + Fixture("../pictures/missing.bmp") +
                                  QStringLiteral("：ファイルが見つかりません。") +
                                  QStringLiteral("\n画像が大きすぎるため読み込めません\n") + Fixture("huge.png") +
                                  QStringLiteral("（12000×12000）"));
}

TEST_F(CmdPictureTest, PaintAndHatchStepsGoToTheirHandler) {
  for (const int32_t Index : {1, 11, -1, 2, 22, 231}) Send(Index);
  EXPECT_EQ(Paint->Indices, (std::vector<int32_t>{1, 11, -1, 2, 22, 231}));
  Send(4);
  EXPECT_EQ(MenuP.Prompt(), QStringLiteral("◆オブジェクトモード◆"));
  Ui.AnswerMessage(mvk::mrOk);
  Send(43);
  EXPECT_EQ(Ui.Messages(), QStringList{QStringLiteral("このシステムではOLEオブジェクトの挿入・編集はできません")});
  EXPECT_EQ(Paint->Indices.size(), 6u);
}

}  // namespace
