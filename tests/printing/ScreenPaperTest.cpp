// The screen and the page of the same drawing at the same scale show the
// same entities. A table over every entity kind, and over the states and
// layers that decide whether one shows: each case is a drawing of its own,
// drawn by the one paint of every drawing on the screen
// (core/MvkDocumentPaint.h, as the window shows it opened) and printed by
// the printer renderer as the window prints it opened, both at 3 pixels a
// millimetre with the sheet's lower-left corner on the same pixel. Where an
// entity shows on both, the two inks cover the same place. What the printing
// keeps off paper is listed as such with the reason.

#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkCurve.h"
#include "core/MvkDocumentPaint.h"
#include "core/MvkDot.h"
#include "core/MvkImage.h"
#include "core/MvkLine.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkObj.h"
#include "core/MvkPaint.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "platform/Cp932.h"
#include "printing/DocumentPrint.h"
#include "tests/core/OleTestFiles.h"

namespace {

constexpr double kPixelsPerMm = 3;
constexpr int kSheetLong = 297;  // A4
// 210.01 mm rather than the nominal 210. Screen and paper both take their height from this value,
// so the two images cover the same sheet: 297 x 3 = 891 pixels across and 210.01 x 3, rounded to
// 630, down.
const double kSheetShort = kSheetLong / 1.41421356237309504880;
// How far (pixels) the screen's and the paper's inks of one entity may lie
// apart: pens, point marks and glyphs are drawn by two renderers.
constexpr int kPlaceTolerance = 6;
// How many pixels more one of them may ink, besides a fifth of the larger
// count: a point's mark is a few pixels wider on paper.
constexpr int kInkTolerance = 12;

using TBuild = std::function<void(TMvkWorkData&, const QTemporaryDir&)>;

// The ink of an entity on one side: where it lies and how many pixels.
struct TInk {
  // The null QRect is the test's sign for "shows nothing", so an inked entity must give a
  // rectangle that is not null, even for a single pixel.
  QRect Bounds;  // empty when nothing shows
  int Pixels = 0;
};

struct TSeen {
  TInk Screen, Paper;
};

// A horizontal text whose end point starts out 30 mm to the right of P, before FitToString is
// called. The default colour is 1 because a text of colour 0 is expected to stay off paper; the
// case that checks this passes 0 itself.
std::unique_ptr<TMvkText> CaseText(const char* Utf8, TFPoint P, uint8_t Kind = 3, uint8_t Colour = 1) {
  auto T = std::make_unique<TMvkText>(P, 0, Kind, mvk::Utf8ToCp932(Utf8), 0.0f, TFPoint{P.X + 30, P.Y}, stNormal, 0, 0);
  T->Color = Colour;
  T->FitToString(50, 0);
  return T;
}

// The cases choose the line type here: 1 is solid, 3 dashed and 9 auxiliary. The last two
// arguments put the line in layer 0 of group 0, which the hidden and display-only cases rely on
// when they change the states at index 0.
std::unique_ptr<TMvkLine> CaseLine(TFPoint A, TFPoint B, uint8_t Type = 1, uint8_t Colour = 1) {
  return std::make_unique<TMvkLine>(A, 0, B, Type, Colour, stNormal, 0, 0);
}

template <class T>
T& CasePut(TMvkWorkData& Doc, int Kind, std::unique_ptr<T> E) {
  // The reference is taken before the move, because E is empty afterwards. Callers use it to go on
  // setting up the entity once it is in the list, such as its state, font style or end point.
  T& Ref = *E;
  Doc.Lists[static_cast<std::size_t>(Kind)]->InsertData(std::move(E));
  return Ref;
}

// A picture of Size pixels in the frame (60, 120)-(100, 90), its file in Dir.
void CasePicture(TMvkWorkData& Doc, const QTemporaryDir& Dir, QSize Size) {
  // A red and blue chequerboard: pixel (0, 0) is blue, (1, 0) and (0, 1) are red. Neither colour
  // is near white, so the whole picture counts as ink against an empty sheet, even when it is a
  // single pixel.
  QImage Pixels(Size, QImage::Format_RGB32);
  for (int y = 0; y < Size.height(); ++y)
    for (int x = 0; x < Size.width(); ++x) Pixels.setPixel(x, y, (x + y) % 2 ? qRgb(200, 0, 0) : qRgb(0, 0, 200));
  const QString File = Dir.filePath(QStringLiteral("p%1x%2.png").arg(Size.width()).arg(Size.height()));
  // A failed ASSERT leaves this helper alone, not the test that called it: the case then goes on
  // and is compared without its picture, so later failures of the same case may follow from this
  // one.
  ASSERT_TRUE(Pixels.save(File));
  auto& Image = CasePut(Doc, lkImages,
                    std::make_unique<TMvkImage>(TFPoint{60, 120}, 0.0f, mvk::QStringToCp932(File), stNormal, 0, 0));
  Image.SetEndPos({100, 90});
  ASSERT_TRUE(Image.LoadPicture());
}

std::unique_ptr<TMvkServey> CaseSurveyPoint(TFPoint P, uint8_t Kind = 1) {
  auto S = std::make_unique<TMvkServey>(P, "K1", Kind, 30, 6, 0.0f, 200.0, 100.0, stNormal, 0, 0);
  // The labels are made with text kind 3, while CaseDrawing sets the display's label kind to 5, so
  // the two sides agree in size only if both take the kind from the same place. The third label is
  // a blank.
  S->Labels[0] = CaseText("1", {P.X + 3, P.Y + 3});
  S->Labels[1] = CaseText("K1", {P.X + 3, P.Y - 6});
  S->Labels[2] = CaseText(" ", P);
  S->Labels[3] = CaseText("杭", P);
  return S;
}

// The sheet as the screen shows it: the drawing's own display, nothing of
// the window's around it (no paper frame, no grid).
QImage CaseOnScreen(TMvkWorkData& Doc) {
  TMvkCanvasModel C;
  // Rounded to whole pixels, 891 x 630, the size that the paper's image should have at the same
  // scale.
  C.SetSize(static_cast<int>(std::lround(kSheetLong * kPixelsPerMm)), static_cast<int>(std::lround(kSheetShort * kPixelsPerMm)));
  C.SetPaperSize(A4);
  C.SetRefSize(Doc.RefSize);
  // The text kinds run from 1 to 11; index 0 is not copied. Without this copy the texts on the
  // screen would be drawn with the model's own character sets instead of the drawing's, and could
  // differ from the paper in size.
  for (int k = 1; k <= 11; ++k) C.CharSets[static_cast<std::size_t>(k)] = Doc.CharSets[static_cast<std::size_t>(k)];
  TakeSurveyDisplay(C, Doc);
  C.AttachDocument(Doc);
  // Zoom and origin come before the updates of the view corners and character sets, and all of
  // them before Paint, so that the picture is taken at this scale with the sheet's corner at (0,
  // 0).
  C.View.Zoom = kPixelsPerMm;
  C.View.Origin = TFPoint{0, 0};
  C.UpdateViewCorners();
  C.UpdateCharSets();
  const TDocumentPaintView View = OpenedDrawingView(Doc);
  // The callback holds C and View by reference. It is cleared right after the paint, since View is
  // destroyed before C and the model would otherwise keep a callback to a view that is gone.
  C.OnMvkPaint = [&](bool) { PaintDocument(C, View); };
  C.Paint();
  C.OnMvkPaint = nullptr;
  // The drawing belongs to the caller, who prints it next, so the model lets go of it before it is
  // destroyed itself.
  C.DetachDocument();
  return C.Screen.copy();
}

QImage CaseOnPaper(TMvkWorkData& Doc) {
  // The target takes millimetres and the scale, not pixels. Origin and placement are those of the
  // new drawing, as no case changes them; they have to put the sheet's corner where the screen has
  // its origin, or all the places compared would be shifted.
  TImagePrintTarget Target(kPixelsPerMm, kSheetLong, kSheetShort);
  EXPECT_TRUE(PrintPlacedPage(Target, DocumentPrintJob(Doc), Doc.PrintFrameOrigin, Doc.PrintPlacement));
  return Target.Page;
}

// Where Image differs from Blank.
TInk CaseInkOver(const QImage& Image, const QImage& Blank) {
  // The bounds start inside out, so the first differing pixel sets all four sides. Right stays at
  // -1 when there is none, which is what the return line tests.
  int Left = INT_MAX, Right = -1, Top = INT_MAX, Bottom = -1, Pixels = 0;
  // Reads just the area both images have, so a difference in size cannot run past the end of a
  // row; anything outside that area is not counted.
  const int W = std::min(Image.width(), Blank.width()), H = std::min(Image.height(), Blank.height());
  for (int y = 0; y < H; ++y) {
    const auto* A = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    const auto* B = reinterpret_cast<const QRgb*>(Blank.constScanLine(y));
    for (int x = 0; x < W; ++x) {
      // The mask leaves out the alpha byte: 0xFFFFFFFF and 0x00FFFFFF are both white and count as
      // equal. The rows are read as QRgb, so both images must have 32 bits a pixel.
      if (((A[x] ^ B[x]) & 0xFFFFFF) == 0) continue;
      ++Pixels;
      Left = std::min(Left, x), Right = std::max(Right, x), Top = std::min(Top, y), Bottom = std::max(Bottom, y);
    }
  }
  // Both corners are inclusive: one differing pixel at (5, 7) gives a rectangle of 1 x 1 there,
  // which is not null.
  return TInk{Right < 0 ? QRect() : QRect(QPoint(Left, Top), QPoint(Right, Bottom)), Pixels};
}

// Common settings first, the case's own changes last, so that a case can override them, for
// instance by hiding survey points that are shown here. With an empty Build the result is the
// blank sheet the others are measured against.
std::unique_ptr<TMvkWorkData> CaseDrawing(const TBuild& Build, const QTemporaryDir& Dir) {
  std::unique_ptr<TMvkWorkData> Doc = NewDrawing("case.mvk", Dir.filePath(QStringLiteral("case.mvk")).toStdString());
  Doc->PaperSizeIndex = A4;
  Doc->PrintSetting.LineW.fill(4);
  Doc->PrintSetting.DotS.fill(3);
  Doc->PrintSetting.DashPich = {30, 10};
  Doc->SurveyKindShown.fill(1);
  Doc->SurveyLabelShown.fill(1);
  Doc->SurveyLabelKind.fill(5);  // not the labels' own: the display's kinds show
  Doc->ParcelLabelShown.fill(1);
  Doc->ParcelLabelKind.fill(4);
  if (Build) Build(*Doc, Dir);
  return Doc;
}

TSeen SeenOnBoth(const TBuild& Build, const QTemporaryDir& Dir) {
  // The blanks are made once and shared by the cases. They go through the same set-up and the same
  // two renderers, so whatever an empty sheet shows on one side drops out of that side's ink and
  // just the entity remains.
  static const auto BlankScreen = [] {
    QTemporaryDir None;
    return CaseOnScreen(*CaseDrawing(nullptr, None));
  }();
  static const auto BlankPaper = [] {
    QTemporaryDir None;
    return CaseOnPaper(*CaseDrawing(nullptr, None));
  }();
  std::unique_ptr<TMvkWorkData> Doc = CaseDrawing(Build, Dir);
  // One drawing serves both sides. Inside braces the values are evaluated from left to right, so
  // the screen is painted first and the paper printed after it.
  return TSeen{CaseInkOver(CaseOnScreen(*Doc), BlankScreen), CaseInkOver(CaseOnPaper(*Doc), BlankPaper)};
}

// The two fields after Build give three outcomes: by default both sides must show ink; with a
// reason in OffPaper the screen alone; with Shows false neither, whatever OffPaper says. The
// reason also appears in the failure message.
struct TCase {
  const char* Name;
  TBuild Build;
  // Empty when the entity shows on both; else why the Parts keep it off paper.
  const char* OffPaper = "";
  bool Shows = true;  // false: neither shows it
};

const std::vector<TCase>& ScreenPaperCases() {
  // Built on the first call and kept, so the reference returned stays valid. A case does not
  // depend on its place in the list, as each gets a drawing and a folder of its own.
  static const std::vector<TCase> List = {
      {"point", [](TMvkWorkData& D, auto&) { CasePut(D, lkDots, std::make_unique<TMvkDot>(TFPoint{50, 50}, 0, 1, stNormal, 0, 0)); }},
      {"arrow",
       [](TMvkWorkData& D, auto&) {
         CasePut(D, lkDots, std::make_unique<TMvkArrow>(TFPoint{50, 50}, 0.5f, 0.3f, 5.0f, 1, stNormal, 0, 0));
       }},
      {"auxiliary point",
       [](TMvkWorkData& D, auto&) { CasePut(D, lkAuxPoints, std::make_unique<TMvkDot>(TFPoint{50, 50}, 0, 9, stNormal, 0, 0)); },
       "auxiliary points never print (their list is not printed)"},
      {"solid line", [](TMvkWorkData& D, auto&) { CasePut(D, lkLines, CaseLine({20, 20}, {120, 80})); }},
      {"dashed line", [](TMvkWorkData& D, auto&) { CasePut(D, lkLines, CaseLine({20, 20}, {120, 80}, 3)); }},
      {"auxiliary line", [](TMvkWorkData& D, auto&) { CasePut(D, lkLines, CaseLine({20, 20}, {120, 80}, 9)); },
       "auxiliary lines (line type 9) never print"},
      {"sun-shadow line",
       [](TMvkWorkData& D, auto&) {
         CasePut(D, lkLines, std::make_unique<TMvkHLine>(TFPoint{20, 20}, TFPoint{120, 80}, 1, 1, stNormal, 0, 0));
       }},
      {"polyline",
       [](TMvkWorkData& D, auto&) {
         // The pieces meet at (60, 90) and the first begins at the curve's own start point, so the
         // line runs on without a gap.
         auto C = std::make_unique<TMvkCurve>(TFPoint{20, 20}, 0, 1, 1, stNormal, 0, 0);
         C->Add(CaseLine({20, 20}, {60, 90}));
         C->Add(CaseLine({60, 90}, {140, 40}));
         CasePut(D, lkCurves, std::move(C));
       }},
      {"circle",
       [](TMvkWorkData& D, auto&) {
         CasePut(D, lkArcs, std::make_unique<TMvkArc>(TFPoint{100, 100}, 0, 0.0f, 0.0f, 0.0f, 1.0f, 30.0f, 1, 1, stNormal, 0, 0));
       }},
      {"arc",
       [](TMvkWorkData& D, auto&) {
         CasePut(D, lkArcs, std::make_unique<TMvkArc>(TFPoint{100, 100}, 0, 0.0f, 2.5f, 0.3f, 1.0f, 30.0f, 1, 1, stNormal, 0, 0));
       }},
      {"ellipse",
       [](TMvkWorkData& D, auto&) {
         CasePut(D, lkArcs, std::make_unique<TMvkArc>(TFPoint{100, 100}, 0, 0.4f, 0.0f, 0.0f, 0.5f, 30.0f, 1, 1, stNormal, 0, 0));
       }},
      {"paint, solid and hatched",
       [](TMvkWorkData& D, auto&) {
         // The solid square spans 30 to 70 mm across and the hatched one 90 to 130. Were the
         // hatched one missing on one side, that side's right edge would move by 60 mm, 180
         // pixels, far beyond the tolerance of 6, so one case can check both styles.
         for (const uint8_t Style : {uint8_t{bsSolid}, uint8_t{bsBDiagonal}}) {
           const float X = Style == bsSolid ? 30.0f : 90.0f;
           auto P = std::make_unique<TMvkPaint>(TFPoint{X, 30}, 0, TFPoint{X + 40, 70}, Style, 0x0000C0u, stNormal, 0, 0);
           const TFPoint C[4] = {{X, 30}, {X + 40, 30}, {X + 40, 70}, {X, 70}};
           // The modulo closes the outline: for i = 3 the line runs from the last corner back to
           // C[0].
           for (int i = 0; i < 4; ++i) P->AppendBoundary(CaseLine(C[i], C[(i + 1) % 4]));
           CasePut(D, lkPaints, std::move(P));
         }
       }},
      {"text", [](TMvkWorkData& D, auto&) { CasePut(D, lkTexts, CaseText("平面図 1/100", {40, 100})); }},
      {"framed and filled text",
       [](TMvkWorkData& D, auto&) {
         auto& T = CasePut(D, lkTexts, CaseText("配置図", {40, 100}));
         T.FontStyle = 8;
         T.FillBack = 1;
       }},
      {"vertical text",
       [](TMvkWorkData& D, auto&) {
         // Built by hand because CaseText lays its text to the right at angle 0. Here the end lies
         // 30 mm below the start, and 4.71238898 is three quarters of a turn in radians.
         auto T = std::make_unique<TMvkText>(TFPoint{80, 150}, 0, 103, mvk::Utf8ToCp932("縦書き"), 4.71238898f,
                                             TFPoint{80, 120}, stNormal, 0, 0);
         T->Color = 1;
         CasePut(D, lkTexts, std::move(T));
       }},
      {"text of its own style",
       [](TMvkWorkData& D, auto&) {
         // Kind 0 lies outside the drawing's text kinds 1 to 11, so the text has to bring its own
         // attributes and font name.
         auto T = std::make_unique<TMvkText>(TFPoint{40, 100}, 0, 0, "Own style", 0.0f, TFPoint{90, 100}, stNormal, 0, 0);
         T->Color = 2;
         T->SetAttr(2, 60);
         T->SetAttr(3, 50);
         T->SetFontName(mvk::Utf8ToCp932("ＭＳ 明朝"));
         CasePut(D, lkTexts, std::move(T));
       }},
      {"elevation label",
       [](TMvkWorkData& D, auto&) {
         auto H = std::make_unique<TMvkHeight>(TFPoint{40, 100}, 3, "12.50", 0.0f, TFPoint{60, 100}, stNormal, 0, 0);
         H->Color = 1;
         CasePut(D, lkTexts, std::move(H));
       }},
      {"text of colour 0", [](TMvkWorkData& D, auto&) { CasePut(D, lkTexts, CaseText("補助", {40, 100}, 3, 0)); },
       "texts of colour 0 never print"},
      {"dimension",
       [](TMvkWorkData& D, auto&) {
         auto S = std::make_unique<TMvkSize>(TFPoint{30, 40}, 0, 1, 2, TFPoint{130, 40}, 7, stNormal, 0, 0);
         // The dimension is put together from its parts: extension lines from 40 up to 55, the
         // dimension line at 52, and the label starting just above it at 53. The two marks sit at
         // the ends of the dimension line and are turned by a quarter turn in opposite directions.
         S->ExtLine1 = CaseLine({30, 40}, {30, 55}, 1, 7);
         S->ExtLine2 = CaseLine({130, 40}, {130, 55}, 1, 7);
         S->DimLine1 = CaseLine({30, 52}, {130, 52}, 1, 7);
         S->Mark1 = std::make_unique<TMvkArrow>(TFPoint{30, 52}, 1.5708f, 0.26f, 3.0f, 7, stNormal, 0, 0);
         S->Mark2 = std::make_unique<TMvkArrow>(TFPoint{130, 52}, -1.5708f, 0.26f, 3.0f, 7, stNormal, 0, 0);
         S->Label = CaseText("1,000", {70, 53});
         CasePut(D, lkSizes, std::move(S));
       }},
      {"picture of 1 pixel", [](TMvkWorkData& D, const QTemporaryDir& Dir) { CasePicture(D, Dir, QSize(1, 1)); }},
      {"picture of 3 x 3 pixels", [](TMvkWorkData& D, const QTemporaryDir& Dir) { CasePicture(D, Dir, QSize(3, 3)); }},
      {"picture of 48 x 48 pixels", [](TMvkWorkData& D, const QTemporaryDir& Dir) { CasePicture(D, Dir, QSize(48, 48)); }},
      {"picture whose file is missing",
       [](TMvkWorkData& D, const QTemporaryDir& Dir) {
         // The file is never written and LoadPicture is not called, so the image has a place and a
         // name but no pixels. The case's folder is new, so no other case can have left a file of
         // this name.
         auto& Image = CasePut(D, lkImages, std::make_unique<TMvkImage>(
                                            TFPoint{60, 120}, 0.0f, mvk::QStringToCp932(Dir.filePath(QStringLiteral("gone.png"))),
                                            stNormal, 0, 0));
         Image.SetEndPos({100, 90});
       },
       "a picture without its pixels is a screen mark (the grey frame); paper prints a picture's bitmap"},
      {"OLE object with its content cached",
       [](TMvkWorkData& D, auto&) {
         // 8 x 6 pixels have the proportions of the frame, 40 x 30 mm. The plain green leaves
         // nothing near white, so the filled frame counts as ink.
         QImage Content(8, 6, QImage::Format_RGB32);
         Content.fill(qRgb(0, 120, 0));
         auto& O = CasePut(D, lkObjects, std::make_unique<TMvkObj>(TFPoint{60, 120}, stNormal, 0, 0));
         O.SetEndPos({100, 90});
         O.SetObject(1, oletest::ObjectShowing(Content));
       }},
      {"OLE object without a cached content",
       [](TMvkWorkData& D, auto&) {
         auto& O = CasePut(D, lkObjects, std::make_unique<TMvkObj>(TFPoint{60, 120}, stNormal, 0, 0));
         O.SetEndPos({100, 90});
         // Four bytes that hold no picture. As the case gives no reason for staying off paper,
         // something must still show on both sides, in the same place and with about the same ink.
         O.SetObject(1, {1, 2, 3, 4});
       }},
      {"survey point with its labels",
       [](TMvkWorkData& D, auto&) {
         // Slot 0 is left alone: the cases number their survey points from 1, and parcels refer to
         // points by that index.
         D.SurveyPoints.resize(2);
         D.SurveyPoints[1] = CaseSurveyPoint({80, 80});
       }},
      {"parcel labels",
       [](TMvkWorkData& D, auto&) {
         D.SurveyPoints.resize(4);
         D.SurveyPoints[1] = CaseSurveyPoint({40, 40});
         D.SurveyPoints[2] = CaseSurveyPoint({140, 40});
         D.SurveyPoints[3] = CaseSurveyPoint({90, 150});
         D.SurveyKindShown.fill(0);  // the labels alone
         auto K = std::make_unique<TMvkKakuti>();
         // Indices into SurveyPoints, here a triangle around the starting points of the four
         // labels.
         K->Points = {1, 2, 3};
         K->NameLabel = CaseText("1-2", {80, 90});
         K->CategoryLabel = CaseText("宅地", {80, 80});
         K->OwnerLabel = CaseText("山田", {80, 70});
         K->AreaLabel = CaseText("5000.00", {80, 60});
         D.Parcels.push_back(std::move(K));
       }},
      {"parcel whose survey point is missing",
       [](TMvkWorkData& D, auto&) {
         D.SurveyPoints.resize(3);
         D.SurveyPoints[1] = CaseSurveyPoint({40, 40});
         D.SurveyPoints[2] = CaseSurveyPoint({140, 40});
         D.SurveyKindShown.fill(0);
         auto K = std::make_unique<TMvkKakuti>();
         // Point 7 is past the end of a list of 3. The survey points themselves are hidden, so any
         // ink would have to come from the parcel, which must show nothing on either side.
         K->Points = {1, 2, 7};
         K->NameLabel = CaseText("1-2", {80, 90});
         D.Parcels.push_back(std::move(K));
       },
       "", false},
      {"survey point of a kind not shown",
       [](TMvkWorkData& D, auto&) {
         D.SurveyPoints.resize(2);
         D.SurveyPoints[1] = CaseSurveyPoint({80, 80}, 4);
         // Switches off the one kind this point has, after CaseDrawing has turned all of them on.
         D.SurveyKindShown[4] = 0;
       },
       "", false},
      {"line in a hidden layer",
       [](TMvkWorkData& D, auto&) {
         CasePut(D, lkLines, CaseLine({20, 20}, {120, 80}));
         // Both indices are those of the line just added: 0 hides its layer, while 1, in the next
         // case, leaves it displayed.
         D.LayerStates[0][0] = 0;
       },
       "", false},
      {"line in a display-only layer (grey on the screen)",
       [](TMvkWorkData& D, auto&) {
         CasePut(D, lkLines, CaseLine({20, 20}, {120, 80}));
         D.LayerStates[0][0] = 1;
       }},
      {"line in a display-only group", [](TMvkWorkData& D, auto&) {
         CasePut(D, lkLines, CaseLine({20, 20}, {120, 80}));
         // The line's own group is the one set to 1, the value that means display only for the
         // layer in the case above.
         D.GroupStates[0] = 1;
         D.GroupStates[1] = 3;
       }},
      {"selected line (red on the screen)",
       [](TMvkWorkData& D, auto&) { CasePut(D, lkLines, CaseLine({20, 20}, {120, 80})).State = stSelected; }},
      {"deleted line", [](TMvkWorkData& D, auto&) { CasePut(D, lkLines, CaseLine({20, 20}, {120, 80})).State = stDeleted; },
       "", false},
  };
  return List;
}

TEST(ScreenAndPaper, ShowTheSameEntitiesAtTheSamePlace) {
  for (const TCase& Case : ScreenPaperCases()) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Dir;
    const TSeen S = SeenOnBoth(Case.Build, Dir);
    const bool OffPaper = *Case.OffPaper != '\0';
    // EXPECT rather than ASSERT, so a case that fails does not keep the rest of the table from
    // being checked.
    EXPECT_EQ(!S.Screen.Bounds.isNull(), Case.Shows) << "on the screen";
    EXPECT_EQ(!S.Paper.Bounds.isNull(), Case.Shows && !OffPaper) << "on paper" << (OffPaper ? ": " : "") << Case.OffPaper;
    // With one side empty there are no places to compare, and a side that is empty against
    // expectation has already been reported above.
    if (S.Screen.Bounds.isNull() || S.Paper.Bounds.isNull()) continue;
    // Place alone is not enough, hence the pixel count at the end. A filled frame of 40 x 30 mm is
    // 120 x 90 = 10800 pixels, its outline one pixel wide just 416, though the bounds are equal.
    // The allowance is 12 + 10800 / 5 = 2172, and the difference of 10384 fails.
    const QRect A = S.Screen.Bounds, B = S.Paper.Bounds;
    EXPECT_LE(std::abs(A.left() - B.left()), kPlaceTolerance) << "left";
    EXPECT_LE(std::abs(A.right() - B.right()), kPlaceTolerance) << "right";
    EXPECT_LE(std::abs(A.top() - B.top()), kPlaceTolerance) << "top";
    EXPECT_LE(std::abs(A.bottom() - B.bottom()), kPlaceTolerance) << "bottom";
    // The same look: a frame where the other shows a picture is no match.
    EXPECT_LE(std::abs(S.Screen.Pixels - S.Paper.Pixels), kInkTolerance + std::max(S.Screen.Pixels, S.Paper.Pixels) / 5)
        << "inked pixels, screen " << S.Screen.Pixels << ", paper " << S.Paper.Pixels;
  }
}

}  // namespace
