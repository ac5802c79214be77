// The renderers of pictures, OLE objects, paints, survey points, parcels and
// dimensions called directly, as the paint passes call them.
#include <QTemporaryDir>
#include <memory>

#include "RenderFixture.h"
#include "tests/core/OleTestFiles.h"

namespace {

// A 40 x 30 picture: red left half, blue right half.
QImage TwoHalves() {
  QImage P(40, 30, QImage::Format_RGB32);
  P.fill(Qt::red);
  for (int y = 0; y < 30; ++y) {
    for (int x = 20; x < 40; ++x) P.setPixel(x, y, qRgb(0, 0, 255));
  }
  return P;
}

}  // namespace

class RenderFramed : public RenderCanvas {
 protected:
  QTemporaryDir Dir;

  // A loaded picture on world (10, 30)-(30, 15): pixels (80, 60)-(240, 180),
  // four times its own size.
  std::unique_ptr<TMvkImage> Picture(const std::string& File) {
    auto I = std::make_unique<TMvkImage>(TFPoint{10, 30}, 0.0f, File, stNormal, 0, 0);
    I->SetEndPos({30, 15});
    I->CreateControl(QPoint(0, 0), 1);
    I->SetEndPos({30, 15});
    return I;
  }
  std::string PictureFile() {
    const QString P = Dir.filePath("two.png");
    EXPECT_TRUE(TwoHalves().save(P));
    return P.toStdString();
  }
};

TEST_F(RenderFramed, PicturesDrawTheirPixelsAndEraseToTheBackground) {
  auto I = Picture(PictureFile());
  ASSERT_TRUE(I->HasPicture());
  EXPECT_TRUE(C.DrawImage(*I, dmNormal));
  EXPECT_TRUE(I->Control.Visible);
  EXPECT_EQ(I->Control.Bounds(), QRect(80, 60, 160, 120));
  EXPECT_EQ(C.Screen.pixel(100, 100) & 0xFFFFFF, 0xFF0000u);  // red half
  EXPECT_EQ(C.Screen.pixel(220, 100) & 0xFFFFFF, 0x0000FFu);  // blue half
  EXPECT_EQ(Ink(), QRect(80, 60, 160, 120));
  C.DrawImage(*I, dmErase);
  EXPECT_FALSE(Ink().isValid());
  EXPECT_FALSE(I->Control.Visible);

  // Selected: the grips around it in the background's complement.
  I->State = stSelected;
  C.DrawImage(*I, dmNormal);
  EXPECT_TRUE(I->Control.GripsVisible);
  EXPECT_EQ(C.Screen.pixel(78, 58) & 0xFFFFFF, 0xFFFFFFu);
  C.DrawImage(*I, dmErase);
  EXPECT_FALSE(Ink().isValid());
  EXPECT_EQ(I->State, stSelected);
}

TEST_F(RenderFramed, PicturesFallBackToTheirGreyFrame) {
  struct Case {
    const char* Name;
    bool Loaded;
    Extended Zoom;
    TFPoint Origin;
    int Mode;
    bool Result;
  };
  const Case Cases[] = {
      // 20 mm at 10^8 pixels a millimetre: a frame no pixel coordinate holds.
      {"beyond any frame", true, 1e8L, {20, 20}, dmNormal, false},
      {"beyond any frame, placeholder mode", true, 1e8L, {20, 20}, dmPlaceholder, true},
      {"placeholder mode", true, Zoom, {9, 14}, dmPlaceholder, true},
      {"no pixels", false, Zoom, {9, 14}, dmNormal, true},
  };
  const std::string File = PictureFile();
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    SetView(K.Zoom, K.Origin);
    auto I = Picture(K.Loaded ? File : Dir.filePath("missing.wmf").toStdString());
    Clear();
    EXPECT_EQ(C.DrawImage(*I, K.Mode), K.Result);
    EXPECT_FALSE(I->Control.Visible);
    EXPECT_EQ(Count(0xFF0000) + Count(0x0000FF), 0);  // no pixels of the picture
    if (K.Zoom != Zoom) continue;  // the frame's edges lie far off the screen
    EXPECT_GT(Count(clGray), 0);
    EXPECT_EQ(Count(clGray), Count(clGray, Ink()));
    // The frame only: the middle stays empty.
    EXPECT_EQ(C.Screen.pixel(Ink().center()) & 0xFFFFFF, 0u);
  }
}

// However far the view magnifies a picture, it shows the picture's pixels
// where they land: a picture of 40 x 30 pixels on 20 x 15 mm.
TEST_F(RenderFramed, PicturesShowTheirPixelsAtEveryMagnification) {
  const std::string File = PictureFile();
  struct Case {
    const char* Name;
    Extended Zoom;
    TFPoint Origin;
    int RedColumns;  // screen columns left of the halves' meeting (all: W)
  };
  const Case Cases[] = {
      {"30 pixels a millimetre, 15 to a pixel", 30, {15, 20}, 150},
      // One picture pixel is 50,000 screen pixels wide.
      {"100,000 pixels a millimetre", 1e5L, {19.998f, 20}, 200},
      {"inside the red half", 1e5L, {15, 20}, W},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    SetView(K.Zoom, K.Origin);
    auto I = Picture(File);
    Clear();
    EXPECT_TRUE(C.DrawImage(*I, dmNormal));
    EXPECT_TRUE(I->Control.Visible);
    const QRect Left(0, 0, K.RedColumns, H), Right(K.RedColumns, 0, W - K.RedColumns, H);
    // Within a column of the meeting, as the view rounds its origin.
    EXPECT_GE(Count(clRed, Left.adjusted(0, 0, -1, 0)), (K.RedColumns - 1) * H);
    if (K.RedColumns < W) {
      EXPECT_GE(Count(clBlue, Right.adjusted(1, 0, 0, 0)), (W - K.RedColumns - 1) * H);
    }
  }
}

TEST_F(RenderFramed, PicturesOutsideTheViewAreHidden) {
  auto I = Picture(PictureFile());
  C.DrawImage(*I, dmNormal);
  ASSERT_TRUE(I->Control.Visible);
  I->Move({200, 0});
  Clear();
  EXPECT_TRUE(C.DrawImage(*I, dmNormal));
  EXPECT_FALSE(I->Control.Visible);
  EXPECT_FALSE(Ink().isValid());
}

TEST_F(RenderFramed, OleObjectsShowAFramedPlaceholder) {
  TMvkObj O(TFPoint{10, 30}, stNormal, 0, 0);
  O.SetEndPos({30, 15});
  EXPECT_TRUE(C.DrawOleObject(O, dmNormal, false));
  EXPECT_FALSE(O.Control.Visible);
  // Frame and diagonals in the mark colour.
  EXPECT_EQ(Ink(), QRect(80, 60, 160, 120));
  EXPECT_GT(Count(clWhite), 2 * (160 + 120) + 150);
  C.DrawOleObject(O, dmErase, false);
  EXPECT_FALSE(Ink().isValid());

  O.State = stSelected;
  EXPECT_TRUE(C.DrawOleObject(O, dmNormal, true));
  EXPECT_TRUE(O.Control.Visible);
  EXPECT_EQ(O.Control.Bounds(), QRect(80, 60, 160, 120));
  EXPECT_GT(Count(clRed), 0);
  EXPECT_TRUE(O.Control.GripsVisible);
  Clear();
  EXPECT_TRUE(C.DrawOleObject(O, dmPlaceholder, true));
  EXPECT_FALSE(O.Control.Visible);
  EXPECT_GT(Count(clGray), 0);
  EXPECT_EQ(Count(clRed), 0);
}

// An object that caches its content shows it, as the paper prints it; the
// frame shows only when it is chosen.
TEST_F(RenderFramed, OleObjectsShowTheContentTheyCache) {
  TMvkObj O(TFPoint{10, 30}, stNormal, 0, 0);
  O.SetEndPos({30, 15});
  O.SetObject(1, oletest::ObjectShowing(TwoHalves()));
  EXPECT_TRUE(C.DrawOleObject(O, dmNormal, false));
  EXPECT_EQ(Ink(), QRect(80, 60, 160, 120));
  EXPECT_EQ(Count(clRed), 80 * 120);
  EXPECT_EQ(Count(clBlue), 80 * 120);
  O.State = stSelected;
  Clear();
  C.DrawOleObject(O, dmNormal, false);
  EXPECT_EQ(C.Screen.pixel(80, 100) & 0xFFFFFF, 0xFF0000u) << "the frame, red";
  EXPECT_EQ(C.Screen.pixel(230, 100) & 0xFFFFFF, 0x0000FFu) << "the content inside it";
}

using RenderPaints = RenderCanvas;

TEST_F(RenderPaints, OutlinePointsFromLinesPolylinesAndArcs) {
  TMvkPaint P(TFPoint{}, 0, TFPoint{}, bsSolid, clLime, stNormal, 0, 0);
  P.AppendBoundary(Line({5, 5}, {30, 5}));  // its first point
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{30, 5}, 0, 1, 3, stNormal, 0, 0);
  Curve->Add(Line({30, 5}, {30, 25}));
  Curve->Add(Line({30, 25}, {20, 30}));
  P.AppendBoundary(std::move(Curve));  // the end of each segment
  // A half circle from 90 to 270 degrees about (20, 20), radius 10: 101
  // points (100 steps of a 199th of a turn and the exact end).
  P.AppendBoundary(std::make_unique<TMvkArc>(TFPoint{20, 20}, 0, 0.0f, 4.712389f, 1.5707964f, 1.0f,
                                             10.0f, 1, 3, stNormal, 0, 0));
  std::vector<QPoint> Points;
  ASSERT_EQ(C.PaintScreenPoints(P, Points, 10000), 1 + 2 + 101);
  EXPECT_EQ(Points[0], Px(5, 5));
  EXPECT_EQ(Points[1], Px(30, 25));
  EXPECT_EQ(Points[2], Px(20, 30));
  EXPECT_EQ(Points[3], Px(20, 30));
  EXPECT_EQ(Points.back(), Px(20, 10));
  // Walked backwards when the arc is reversed.
  static_cast<TMvkArc*>(P.GetItem(2))->Reversed = 1;
  C.PaintScreenPoints(P, Points, 10000);
  EXPECT_EQ(Points[3], Px(20, 10));
  EXPECT_EQ(Points.back(), Px(20, 30));
  // The count stops at the maximum.
  EXPECT_EQ(C.PaintScreenPoints(P, Points, 50), 50);
}

TEST_F(RenderPaints, BrushStylesBackgroundFillsAndCulling) {
  const auto Square = [](TFPoint Lo, TFPoint Hi, uint8_t Brush) {
    auto P = std::make_unique<TMvkPaint>(Lo, 0, Hi, Brush, clLime, stNormal, 0, 0);
    P->AppendBoundary(Line(Lo, {Hi.X, Lo.Y}));
    P->AppendBoundary(Line({Hi.X, Lo.Y}, Hi));
    P->AppendBoundary(Line(Hi, {Lo.X, Hi.Y}));
    P->AppendBoundary(Line({Lo.X, Hi.Y}, Lo));
    return P;
  };
  // Solid: the pixels of the square's region, 80 x 80.
  auto Solid = Square({5, 5}, {15, 15}, bsSolid);
  C.DrawPaint(*Solid, dmNormal);
  EXPECT_EQ(Count(clLime), 80 * 80);
  // Hatched: lines with gaps.
  Clear();
  auto Hatched = Square({5, 5}, {15, 15}, bsBDiagonal);
  C.DrawPaint(*Hatched, dmNormal);
  EXPECT_GT(Count(clLime), 80 * 2);
  EXPECT_LT(Count(clLime), 80 * 80 / 3);
  // Brush style 1: a fill in the background colour.
  C.Screen.fill(Qt::white);
  auto Back = Square({5, 5}, {15, 15}, bsClear);
  C.DrawPaint(*Back, dmNormal);
  EXPECT_EQ(Count(clBlack), 80 * 80);
  // Wholly off the screen: nothing.
  Clear();
  auto Left = Square({-30, 5}, {-20, 15}, bsSolid);
  C.DrawPaint(*Left, dmNormal);
  EXPECT_FALSE(Ink().isValid());
  // Fewer than three points: nothing.
  TMvkPaint Thin(TFPoint{}, 0, TFPoint{}, bsSolid, clLime, stNormal, 0, 0);
  Thin.AppendBoundary(Line({5, 5}, {15, 5}));
  Thin.AppendBoundary(Line({15, 5}, {5, 5}));
  C.DrawPaint(Thin, dmNormal);
  EXPECT_FALSE(Ink().isValid());
}

using RenderSurvey = RenderCanvas;

TEST_F(RenderSurvey, MarksBySymbolAroundThePoint) {
  // Size 40 at zoom 2: half-size Round(40 / 20 x 2) = 4 pixels.
  SetView(2, {0, 0});
  const QPoint P(50, H - 40);  // world (25, 20)
  struct Case {
    uint8_t Symbol;
    bool Mark;
  };
  for (const Case K : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, true},
                       Case{6, true}, Case{7, true}, Case{8, true}, Case{9, true}, Case{10, true},
                       Case{11, true}, Case{12, true}, Case{0, false}, Case{13, false}}) {
    SCOPED_TRACE(int(K.Symbol));
    TMvkServey Point(TFPoint{25, 20}, "1", 0, 40, K.Symbol, 0.0f, 0.0, 0.0, stNormal, 0, 0);
    Clear();
    C.DrawSurveyPoint(Point, dmNormal);
    if (K.Mark) {
      EXPECT_GT(Count(clAqua), 0);
      EXPECT_TRUE(QRect(P.x() - 5, P.y() - 5, 11, 11).contains(Ink()));
    } else {
      EXPECT_EQ(Count(clAqua), 0);
    }
    EXPECT_GT(Count(clWhite), 0);  // the centre dot
    if (K.Symbol == 10) {
      EXPECT_EQ(Ink(), QRect(P.x() - 4, P.y() - 4, 9, 9));
    }
    C.DrawSurveyPoint(Point, dmErase);
    EXPECT_FALSE(Ink().isValid());
  }
}

TEST_F(RenderSurvey, HiddenKindsAndPlainLabels) {
  TMvkServey Point(TFPoint{25, 20}, "1", 1, 40, 10, 0.0f, 0.0, 0.0, stNormal, 0, 0);
  Point.Labels[1] = std::make_unique<TMvkText>(TFPoint{27, 21}, 0, 1, "12", 0.0f, TFPoint{29, 21},
                                               stNormal, 0, 0);
  // Kind 1 is hidden at creation.
  C.DrawSurveyPoint(Point, dmNormal);
  EXPECT_FALSE(Ink().isValid());
  C.SurveyKindShown[1] = 1;
  C.SurveyPlainLabels = 1;
  C.CharSets[1].Color = 5;
  C.DrawSurveyPoint(Point, dmNormal);
  // Half-size 16 px is kept to 6 with plain labels; the caption stands
  // right of the mark in the label kind's colour.
  const QPoint P = Px(25, 20);
  EXPECT_EQ(Count(clAqua), Count(clAqua, QRect(P.x() - 6, P.y() - 6, 13, 13)));
  const QRect Caption(P.x() + 8, P.y() - 14, 40, 20);
  EXPECT_GT(Count(clFuchsia, Caption), 0);
  EXPECT_EQ(Count(clFuchsia), Count(clFuchsia, Caption));
}

TEST_F(RenderSurvey, ParcelsOutlineSelectAndFailOnMissingPoints) {
  auto& Points = *C.SurveyPoints;
  Points.resize(4);
  const TFPoint At[4] = {{}, {5, 5}, {40, 5}, {20, 30}};
  for (int i = 1; i < 4; ++i) {
    Points[i] = std::make_unique<TMvkServey>(At[i], "", 0, 0, 0, 0.0f, 0.0, 0.0, stNormal, 0, 0);
  }
  TMvkKakuti Parcel;
  Parcel.Points = {1, 2, 3};
  std::vector<QPoint> Pixels;
  EXPECT_EQ(C.ParcelScreenPoints(Parcel, Pixels, 10000), 3);
  EXPECT_EQ(Pixels, (std::vector<QPoint>{Px(5, 5), Px(40, 5), Px(20, 30)}));

  EXPECT_TRUE(C.DrawParcel(Parcel, true, dmNormal));
  EXPECT_GT(Count(clAqua), 100);
  EXPECT_EQ(C.Screen.pixel(Px(20, 12)) & 0xFFFFFF, 0u);  // outline only
  C.DrawParcel(Parcel, true, dmErase);
  EXPECT_FALSE(Ink().isValid());
  // Not outlined: nothing but its labels.
  EXPECT_TRUE(C.DrawParcel(Parcel, false, dmNormal));
  EXPECT_FALSE(Ink().isValid());

  Parcel.State = 1;
  EXPECT_TRUE(C.DrawParcel(Parcel, false, dmNormal));
  const int Red = Count(clRed);
  EXPECT_GT(Red, 200);
  EXPECT_LT(Red, 140 * 200 / 2 / 2);  // hatched, not solid

  for (const std::vector<int32_t>& Bad : {std::vector<int32_t>{1, 2, 0}, {1, 2, 7}, {1, -1, 3}}) {
    Parcel.Points = Bad;
    Clear();
    EXPECT_EQ(C.ParcelScreenPoints(Parcel, Pixels, 10000), -1);
    EXPECT_FALSE(C.DrawParcel(Parcel, true, dmNormal));
    EXPECT_FALSE(C.DrawParcelPolygon(Parcel, bsSolid));
    EXPECT_FALSE(Ink().isValid());
  }
}

using RenderDimension = RenderCanvas;

TEST_F(RenderDimension, DraggedDimensionsMarkTheDraggedPoint) {
  TMvkSize D(TFPoint{5, 5}, 0, 0, 0, TFPoint{40, 5}, 3, stDragEnd, 0, 0);
  D.DimLine1 = Line({5, 18}, {40, 18});
  C.DrawDimension(D, dmNormal);
  // A red dot on the second point; the line in the dimension colour.
  EXPECT_EQ(C.Screen.pixel(Px(40, 5)) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(C.Screen.pixel(Px(5, 5)) & 0xFFFFFF, 0u);
  EXPECT_GT(Count(clOlive), 200);
  C.DrawDimension(D, dmErase);
  EXPECT_FALSE(Ink().isValid());
}
