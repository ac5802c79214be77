// Entities anywhere within the paper's reach and of any size the shape check
// takes, drawn at every zoom from a fit of the whole reach to the deepest,
// still and floating, in every display state: each draw finishes (a walk or
// a fill over what lies out of view would not within the test's time), and
// meets no undefined behaviour (the sanitizers watch every pixel
// computation). What lies wholly outside the view sets no pixel.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>

#include "RenderFixture.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkGeometry.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkImage.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "platform/CanvasCounters.h"

namespace {

using mvk::Utf8ToCp932;

// Pixels per paper millimetre, from a fit of the whole reach into the
// control to the deepest zoom there is (the largest relative scale over a
// fit of the paper).
const Extended kZooms[] = {
    2e-7L, 1e-4L, 0.01L, 0.3L, 2.4L, 8, 80, 1000, 10000,
    TMvkCanvasBase::DefaultDispK * TMvkCanvasBase::MaxRelativeScale,
};

class TRandom {
 public:
  explicit TRandom(uint32_t Seed) : Engine(Seed) {}
  uint32_t Below(uint32_t N) { return Engine() % N; }
  double Unit() { return std::uniform_real_distribution<double>(-1, 1)(Engine); }
  // A coordinate: mostly small, often far out, sometimes at the reach.
  float Coordinate() {
    static const double kScales[] = {0, 1, 100, 1e4, 1e6, 1e8, 5e8, 1e9};
    const double Scale = kScales[Below(std::size(kScales))];
    if (Below(6) == 0) return static_cast<float>(Below(2) == 0 ? Scale : -Scale);
    return static_cast<float>(Unit() * Scale);
  }
  TFPoint Point() { return TFPoint{Coordinate(), Coordinate()}; }
  // A size from a hundredth of a millimetre to the reach.
  float Size() {
    return static_cast<float>(std::pow(10.0, -2 + 11 * std::fabs(Unit())));
  }
  float Angle() { return static_cast<float>(Unit() * 7); }
  uint8_t LineType() { return static_cast<uint8_t>(1 + Below(9)); }
  uint8_t Colour() { return static_cast<uint8_t>(1 + Below(9)); }
  uint8_t State() {
    static const uint8_t kStates[] = {stNormal,    stNormal,  stSelected,    stGrey,
                                      stDragStart, stDragEnd, stPartlyInside};
    return kStates[Below(std::size(kStates))];
  }

 private:
  std::mt19937 Engine;
};

std::unique_ptr<TMvkLine> RandomLine(TRandom& R, TFPoint From) {
  const TFPoint To = R.Below(2) == 0
                         ? R.Point()
                         : TFPoint{From.X + static_cast<float>(R.Unit()) * R.Size(),
                                   From.Y + static_cast<float>(R.Unit()) * R.Size()};
  if (R.Below(4) == 0) {
    return std::make_unique<TMvkHLine>(From, To, R.LineType(), R.Colour(), R.State(), 0, 0);
  }
  return std::make_unique<TMvkLine>(From, 0, To, R.LineType(), R.Colour(), R.State(), 0, 0);
}

std::unique_ptr<TMvkArc> RandomArc(TRandom& R) {
  const float Radius = R.Size();
  // Flat ellipses as far as the other semi-axis stays a size.
  const float Flatness =
      R.Below(2) == 0 ? 1.0f : static_cast<float>(std::pow(10.0, 3 * R.Unit()));
  const bool Circle = R.Below(3) == 0;
  return std::make_unique<TMvkArc>(R.Point(), 0, Circle ? 0.0f : R.Angle(),
                                   Circle ? 0.0f : R.Angle(), Circle ? 0.0f : R.Angle(),
                                   Flatness, Radius, R.LineType(), R.Colour(), R.State(), 0, 0);
}

std::unique_ptr<TMvkText> RandomText(TRandom& R) {
  static const char* const kStrings[] = {"W", "AB日本", "$Y年%M月", "縦書き", "ｱｲ  x",
                                         "0123456789012345678901234567890123456789"};
  const TFPoint P1 = R.Point();
  const float Length = R.Size();
  // Any finite angle, many turns too.
  static const float kManyTurns[] = {1e7f, -3e9f, 1e20f, -FLT_MAX};
  const float Angle = R.Below(3) == 0   ? 0.0f
                      : R.Below(6) == 0 ? kManyTurns[R.Below(std::size(kManyTurns))]
                                        : R.Angle();
  const TFPoint P2 =
      R.Below(4) == 0 ? R.Point()
                      : TFPoint{P1.X + Length * std::cos(Angle), P1.Y + Length * std::sin(Angle)};
  uint8_t Kind = static_cast<uint8_t>(R.Below(12));
  if (R.Below(4) == 0) Kind = static_cast<uint8_t>(Kind + TMvkText::VerticalFlag);
  auto T = std::make_unique<TMvkText>(P1, 0, Kind, Utf8ToCp932(kStrings[R.Below(std::size(kStrings))]),
                                      Angle, P2, R.State(), 0, 0);
  T->CharHeight = static_cast<int32_t>(1 + R.Below(TMvkText::MaxCharTenths));
  T->CharWidth = static_cast<int32_t>(1 + R.Below(TMvkText::MaxCharTenths));
  if (R.Below(2) == 0) T->CharHeight = static_cast<int32_t>(1 + R.Below(100));
  T->CharSpacing = static_cast<int32_t>(R.Below(3) == 0 ? R.Below(TMvkText::MaxCharTenths) : 0);
  T->FontStyle = static_cast<uint8_t>(R.Below(64));
  T->FillBack = static_cast<uint8_t>(R.Below(2));
  T->Color = R.Colour();
  return T;
}

std::unique_ptr<TMvkDot> RandomMark(TRandom& R, TFPoint P) {
  if (R.Below(2) == 0) return std::make_unique<TMvkDot>(P, 0, R.Colour(), stNormal, 0, 0);
  return std::make_unique<TMvkArrow>(P, R.Angle(), 0.3f, R.Size(), R.Colour(), stNormal, 0, 0);
}

std::unique_ptr<TMvkSize> RandomDimension(TRandom& R) {
  const TFPoint A = R.Point(), B = R.Point();
  auto D = std::make_unique<TMvkSize>(A, 0, 0, 0, B, 3, R.State(), 0, 0);
  const TFPoint Up{0, R.Size()};
  D->ExtLine1 = std::make_unique<TMvkLine>(A, 0, FPointPlus(A, Up), 1, 3, stNormal, 0, 0);
  D->ExtLine2 = std::make_unique<TMvkLine>(B, 0, FPointPlus(B, Up), 1, 3, stNormal, 0, 0);
  D->DimLine1 = std::make_unique<TMvkLine>(FPointPlus(A, Up), 0, FPointPlus(B, Up), R.LineType(), 3,
                                           stNormal, 0, 0);
  D->Mark1 = RandomMark(R, FPointPlus(A, Up));
  D->Mark2 = RandomMark(R, FPointPlus(B, Up));
  D->Label = RandomText(R);
  D->Label->SetTextKind(static_cast<uint8_t>(1 + R.Below(11)));
  return D;
}

std::unique_ptr<TMvkCurve> RandomCurve(TRandom& R) {
  TFPoint At = R.Point();
  auto C = std::make_unique<TMvkCurve>(At, 0, R.LineType(), R.Colour(), R.State(), 0, 0);
  const int Count = 1 + static_cast<int>(R.Below(5));
  for (int i = 0; i < Count; ++i) {
    auto Segment = RandomLine(R, At);
    Segment->LineType = C->LineType;
    At = Segment->GetEndPos();
    C->Add(std::move(Segment));
  }
  return C;
}

std::unique_ptr<TMvkPaint> RandomPaint(TRandom& R) {
  const TFPoint First = R.Point();
  auto P = std::make_unique<TMvkPaint>(First, 0, R.Point(), static_cast<uint8_t>(R.Below(8)),
                                       clLime, R.State(), 0, 0);
  TFPoint At = First;
  const int Corners = 2 + static_cast<int>(R.Below(4));
  for (int i = 0; i < Corners; ++i) {
    const TFPoint Next = R.Point();
    P->AppendBoundary(std::make_unique<TMvkLine>(At, 0, Next, 1, 3, stNormal, 0, 0));
    At = Next;
  }
  if (R.Below(3) == 0) P->AppendBoundary(RandomArc(R));
  P->AppendBoundary(std::make_unique<TMvkLine>(At, 0, First, 1, 3, stNormal, 0, 0));
  return P;
}

std::unique_ptr<TMvkServey> RandomSurveyPoint(TRandom& R) {
  auto P = std::make_unique<TMvkServey>(R.Point(), "1", static_cast<uint8_t>(R.Below(10)),
                                        static_cast<uint8_t>(R.Below(256)),
                                        static_cast<uint8_t>(R.Below(14)), 0.0f, 0.0, 0.0,
                                        stNormal, 0, 0);
  for (auto& Label : P->Labels) {
    if (R.Below(2) == 0) Label = RandomText(R);
  }
  P->SetState(R.State());
  return P;
}

std::unique_ptr<TMvkImage> RandomPicture(TRandom& R, const std::string& File) {
  auto I = std::make_unique<TMvkImage>(R.Point(), 0.0f, File, R.State(), 0, 0);
  I->Rotation = R.Below(2) == 0 ? 0.0f : NormalizePictureRotation(R.Angle() * 57.3f);
  I->CreateControl(QPoint(0, 0), 1);
  I->SetEndPos(R.Point());
  return I;
}

// A point of the entity the view is put on: its first or second point, or
// one of its box, so that most entities cross the view somewhere.
TFPoint PointOn(TRandom& R, const TMvkData& Data) {
  TFPoint End;
  Data.GetEndPos(End);
  const TFPoint Start = Data.GetPos();
  switch (R.Below(4)) {
    case 0: return Start;
    case 1: return End;
    case 2: {
      const double T = (R.Unit() + 1) / 2;
      return TFPoint{static_cast<float>(Start.X + (double(End.X) - Start.X) * T),
                     static_cast<float>(Start.Y + (double(End.Y) - Start.Y) * T)};
    }
    default: {
      TFRect Box;
      Data.GetExtent(Box);
      const double T = (R.Unit() + 1) / 2, U = (R.Unit() + 1) / 2;
      return TFPoint{static_cast<float>(Box.x1 + (double(Box.x2) - Box.x1) * T),
                     static_cast<float>(Box.y1 + (double(Box.y2) - Box.y1) * U)};
    }
  }
}

class RenderFarOut : public RenderCanvas {
 protected:
  void SetUp() override {
    RenderCanvas::SetUp();
    // A fit of an A3 sheet, so that the relative scale (pen widths, point
    // marks) follows the zoom as on the screen.
    C.FitZoom = W / 420.0L;
    C.FitRelScale = C.FitZoom / C.DispK;
    C.PrintWidths.fill(3);
    C.SurveyKindShown.fill(1);
    C.SurveyLabelShown.fill(1);
    C.ParcelLabelShown.fill(1);
    ASSERT_TRUE(Dir.isValid());
    PictureFile = Dir.filePath("four.png").toStdString();
    QImage Picture(4, 4, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    ASSERT_TRUE(Picture.save(QString::fromStdString(PictureFile)));
  }

  std::unique_ptr<TMvkData> RandomEntity(TRandom& R) {
    switch (R.Below(10)) {
      case 0: return RandomMark(R, R.Point());
      case 9: return RandomSurveyPoint(R);
      case 1:
      case 2: return RandomLine(R, R.Point());
      case 3: return RandomArc(R);
      case 4: return RandomText(R);
      case 5: return RandomDimension(R);
      case 6: return RandomCurve(R);
      case 7: return RandomPaint(R);
      default: return RandomPicture(R, PictureFile);
    }
  }

  // The view at Zoom with world point Centre in the middle of the control.
  void LookAt(Extended Zoom, TFPoint Centre, uint8_t Divisor) {
    SetView(Zoom, TFPoint{static_cast<float>(Centre.X - W / 2 / Zoom),
                          static_cast<float>(Centre.Y - H / 2 / Zoom)});
    C.PrintWidthDivisor = Divisor;
    // The pen widths and point marks of the new zoom, on a cleared screen.
    C.Paint();
  }

  // Whether the entity's box (with the drag offset) lies more than a
  // thousand pixels, more than any pen or mark reaches, off the screen;
  // only for the kinds whose box holds all they draw.
  bool FarFromView(const TMvkData& Data) const {
    if (dynamic_cast<const TMvkText*>(&Data) != nullptr ||
        dynamic_cast<const TMvkSize*>(&Data) != nullptr ||
        dynamic_cast<const TMvkImage*>(&Data) != nullptr ||
        dynamic_cast<const TMvkServey*>(&Data) != nullptr) {
      return false;
    }
    TFRect Box;
    Data.GetExtent(Box);
    Extended X1, Y1, X2, Y2;
    C.WorldToScreenExact(TFPoint{Box.x1, Box.y1}, X1, Y1);
    C.WorldToScreenExact(TFPoint{Box.x2, Box.y2}, X2, Y2);
    constexpr Extended Margin = 1000;
    return std::max(X1, X2) < -Margin || std::min(X1, X2) > W + Margin ||
           std::max(Y1, Y2) < -Margin || std::min(Y1, Y2) > H + Margin;
  }

  QTemporaryDir Dir;
  std::string PictureFile;
};

TEST_F(RenderFarOut, EveryKindAnywhereWithinTheReachDrawsAtEveryZoom) {
  TRandom R(8602);
  int Drawn = 0;
  for (int Case = 0; Case < 3000; ++Case) {
    auto Data = RandomEntity(R);
    if (!MakesShape(*Data)) continue;
    ++Drawn;
    const Extended Zoom = kZooms[R.Below(std::size(kZooms))];
    const TFPoint Centre = R.Below(5) == 0 ? R.Point() : PointOn(R, *Data);
    LookAt(Zoom, Centre, static_cast<uint8_t>(R.Below(3) == 0 ? 1 + R.Below(10) : 1));
    C.DetailText = static_cast<uint8_t>(R.Below(4) == 0 ? 0 : 1);
    // A floating copy, moved as far as the reach.
    C.DragOffset = R.Below(4) == 0 ? R.Point() : TFPoint{};
    SCOPED_TRACE(testing::Message() << "case " << Case << " zoom " << double(Zoom) << " at "
                                    << Centre.X << "," << Centre.Y);
    const uint32_t How = R.Below(3);
    switch (How) {
      case 0:
        C.DrawData(*Data, dmNormal);
        break;
      case 1:
        // Drawn twice in XOR: the screen is as it was.
        C.DrawData(*Data, dmXorPreview);
        C.DrawData(*Data, dmXorPreview);
        break;
      default:
        // As a paint draws it, with the band workers.
        C.OnMvkPaint = [&](bool) { C.DrawData(*Data, dmNormal); };
        C.Paint();
        C.OnMvkPaint = nullptr;
        break;
    }
    // A dragged end may leave the other where it was: only still entities.
    if (How != 1 && C.DragOffset == TFPoint{} && FarFromView(*Data)) {
      EXPECT_FALSE(Ink().isValid()) << typeid(*Data).name();
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(Drawn, 1500);
}

TEST_F(RenderFarOut, ParcelsAnywhereWithinTheReachDrawAtEveryZoom) {
  TRandom R(8603);
  auto& Points = *C.SurveyPoints;
  for (int Case = 0; Case < 400; ++Case) {
    Points.clear();
    TMvkKakuti Parcel;
    const int Corners = 3 + static_cast<int>(R.Below(5));
    for (int i = 0; i < Corners; ++i) {
      Points.push_back(RandomSurveyPoint(R));
      Parcel.Points.push_back(i);
    }
    Parcel.State = static_cast<uint8_t>(R.Below(2));
    Parcel.NameLabel = RandomText(R);
    const Extended Zoom = kZooms[R.Below(std::size(kZooms))];
    const TFPoint Centre = R.Below(3) == 0 ? R.Point() : Points[R.Below(Corners)]->GetPos();
    LookAt(Zoom, Centre, 1);
    SCOPED_TRACE(testing::Message() << "case " << Case << " zoom " << double(Zoom));
    const int Mode = R.Below(2) == 0 ? dmNormal : dmXorPreview;
    EXPECT_TRUE(C.DrawParcel(Parcel, R.Below(2) == 0, Mode));
    C.DrawSurveyPoints();
    if (HasFailure()) return;
  }
}

TEST_F(RenderFarOut, ArcsWithAnglesFarBeyondATurnDrawAtEveryZoom) {
  // Angles a damaged file or a placement far off may leave: more than a turn
  // apart, of either sign, up to the largest single. Each draw finishes, by
  // the outline of small arcs and the refinement of large ones alike.
  const float kAngles[] = {0.0f, 7.0f, -7.0f, 1e3f, -1e3f, 1e10f, -1e10f, 1e20f, -1e20f, FLT_MAX, -FLT_MAX};
  for (const float Radius : {0.5f, 100.0f, 1e6f}) {
    for (const float Start : kAngles) {
      for (const float End : kAngles) {
        TMvkArc Arc(TFPoint{10, 10}, 0, 0.0f, End, Start, 1.0f, Radius, 1, 1, stNormal, 0, 0);
        for (const Extended Zoom : kZooms) {
          SCOPED_TRACE(testing::Message() << "start " << Start << " end " << End << " radius " << Radius
                                          << " zoom " << double(Zoom));
          LookAt(Zoom, TFPoint{10 + Radius, 10}, 1);
          C.DrawData(Arc, dmNormal);
        }
      }
    }
  }
}

}  // namespace
