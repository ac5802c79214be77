// A drawing written as SXF and read back: the same geometry, line types,
// colours and texts; the writer's layers, colours and placements.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "SxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkPaint.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkSxfFile.h"
#include "files/MvkSxfReader.h"
#include "files/MvkSxfWriter.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"
#include "tests/support/SmallDisk.h"
#include "files/sxf/SxfNames.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

// Builds one drawing in memory with known values, sends it through the SXF writer and reader, and
// compares what comes back with those values. PutEntity hands an entity to its list and returns a
// reference, so that Drawing can go on changing it. BuildSxfDrawing turns the result into an
// sxf::TDrawing, which is checked directly, or written as feature comments or as AP202 text and
// read into a second drawing. The later tests work on files on disk instead; those that read
// through TMvkFileCtrl call RegisterSxfDrawingFormats first.
template <class T>
T& PutEntity(TMvkWorkData& D, int List, std::unique_ptr<T> E) {
  // The reference is taken before the move, since E is null afterwards. The entity itself stays at
  // its address; only its ownership passes to the list.
  T& Ref = *E;
  D.Lists[List]->InsertData(std::move(E));
  return Ref;
}

// Lines of every line type and pen in group 0 (1:1) and group 2 (1:2),
// a polyline, circle, arc, ellipse, texts, a dimension and a paint.
std::unique_ptr<TMvkWorkData> Drawing() {
  auto Doc = SxfTestDoc();
  TMvkWorkData& D = *Doc;
  // Scales are held times 100, so 200 is 1:2 and 50000 would be 1:500.
  D.GroupScales[2] = 200;
  D.LayerNames[0][3] = mvk::Utf8ToCp932("基礎");
  // The start X of 10 * T differs for each line, which lets LineFrom find it again whatever the
  // list order. The pen is T % 6 + 1: type 1 has pen 2, type 6 has pen 1 and type 9 has pen 4.
  for (uint8_t T = 1; T <= 9; ++T) {
    PutEntity(D, lkLines, std::make_unique<TMvkLine>(TFPoint{10.0f * T, 100.25f}, 0,
                                               TFPoint{10.0f * T + 5, 133.5f}, T,
                                               static_cast<uint8_t>(T % 6 + 1), 0, 3, 0));
  }
  // The last two arguments are the layer and then the group: layer 1 of group 2, the layer the
  // writer names "2-1".
  PutEntity(D, lkLines, std::make_unique<TMvkLine>(TFPoint{1, 2}, 0, TFPoint{3, 4}, 3, 5, 0, 1, 2));
  PutEntity(D, lkDots, std::make_unique<TMvkDot>(TFPoint{7, 8}, 0, 1, 0, 0, 0));
  auto Curve = std::make_unique<TMvkCurve>(TFPoint{}, 0, 4, 2, 0, 0, 0);
  // The segments join end to end, (0,0) to (20,0) to (20,30) to (5,40), and have the line type and
  // pen of the curve, so that they can be written as one polyline.
  Curve->Add(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{20, 0}, 4, 2, 0, 0, 0));
  Curve->Add(std::make_unique<TMvkLine>(TFPoint{20, 0}, 0, TFPoint{20, 30}, 4, 2, 0, 0, 0));
  Curve->Add(std::make_unique<TMvkLine>(TFPoint{20, 30}, 0, TFPoint{5, 40}, 4, 2, 0, 0, 0));
  PutEntity(D, lkCurves, std::move(Curve));
  // Whole circles and ellipses as the tools make them: a full turn from 0.
  PutEntity(D, lkArcs, std::make_unique<TMvkArc>(TFPoint{50, 60}, 0, 0.0f, 6.2831855f, 0.0f, 1.0f, 12.5f, 1,
                                            3, 0, 0, 0));
  // The angles come as tilt, end, start: this arc runs from 0.5 to 2.0 with no tilt. The ellipse
  // after it has tilt 0.25 and flatness 0.5.
  PutEntity(D, lkArcs, std::make_unique<TMvkArc>(TFPoint{70, 60}, 0, 0.0f, 2.0f, 0.5f, 1.0f, 8.0f, 6,
                                            4, 0, 0, 0));
  PutEntity(D, lkArcs, std::make_unique<TMvkArc>(TFPoint{90, 60}, 0, 0.25f, 6.2831855f, 0.0f, 0.5f, 10.0f, 1,
                                            6, 0, 0, 0));
  // The text is hard to write on purpose. The apostrophe ends a string in a STEP file, the
  // backslash starts an escape there, and the second byte of 表 in code page 932 is itself a
  // backslash. Code that goes through the text byte by byte would break the character.
  auto& Text = PutEntity(D, lkTexts, std::make_unique<TMvkText>(TFPoint{30, 40}, 0, 0,
                                                         mvk::Utf8ToCp932("コンクリート'表\\"),
                                                         0.0f, TFPoint{}, 0, 0, 0));
  Text.SetAttr(2, 35);
  Text.SetAttr(3, 35);
  Text.FitToString(35, 0);
  Text.Color = 2;
  auto& Kind = PutEntity(D, lkTexts, std::make_unique<TMvkText>(TFPoint{30, 80}, 0, 3, "ABC", 0.0f,
                                                         TFPoint{}, 0, 1, 2));
  Kind.FitToString(35, 0);
  Kind.Color = 1;
  // The fourth argument is the dimension kind. The three dimensions have kinds 0, 4 and 6, one of
  // each, and the reading test finds them by that number. Their parts are owned by the dimension
  // and stand in no list of the drawing.
  auto Dim = std::make_unique<TMvkSize>(TFPoint{0, 200}, 0, 0, 0, TFPoint{50, 200}, 7, 0, 2, 0);
  Dim->DimLine1 = std::make_unique<TMvkLine>(TFPoint{0, 205}, 0, TFPoint{50, 205}, 1, 7, 0, 2, 0);
  Dim->Mark1 = std::make_unique<TMvkArrow>(TFPoint{0, 205}, 1.5708f, 0.3f, 2.0f, 7, 0, 2, 0);
  // One end has an arrow and the other a dot, so both sorts of mark go through the file in a
  // single dimension.
  Dim->Mark2 = std::make_unique<TMvkDot>(TFPoint{50, 205}, 0, 7, 0, 2, 0);
  Dim->Label = std::make_unique<TMvkText>(TFPoint{20, 206}, 0, 0, "50", 0.0f, TFPoint{25, 206}, 0,
                                          2, 0);
  Dim->Label->SetAttr(2, 25);
  PutEntity(D, lkSizes, std::move(Dim));
  auto Radius = std::make_unique<TMvkSize>(TFPoint{100, 0}, 0, 0, 4, TFPoint{105, 0}, 7, 0, 2, 0);
  Radius->DimLine1 = std::make_unique<TMvkLine>(TFPoint{100, 0}, 0, TFPoint{105, 0}, 1, 7, 0, 2, 0);
  Radius->Mark2 = std::make_unique<TMvkArrow>(TFPoint{105, 0}, 1.5708f, 0.3f, 2.0f, 7, 0, 2, 0);
  Radius->Label = std::make_unique<TMvkText>(TFPoint{101, 1}, 0, 0, "R5", 0.0f, TFPoint{103, 1}, 0, 2, 0);
  PutEntity(D, lkSizes, std::move(Radius));
  auto Angle = std::make_unique<TMvkSize>(TFPoint{150, 0}, 0, 0, 6, TFPoint{150, 0}, 7, 0, 2, 0);
  // DimLine1 takes an arc as well as a line: an angle dimension runs along a circle, here of
  // radius 20 from 0.25 to 1.5.
  Angle->DimLine1 = std::make_unique<TMvkArc>(TFPoint{150, 0}, 0, 0.0f, 1.5f, 0.25f, 1.0f, 20.0f, 1, 7,
                                              0, 2, 0);
  Angle->ExtLine1 = std::make_unique<TMvkLine>(TFPoint{150, 0}, 0, TFPoint{170, 5}, 1, 7, 0, 2, 0);
  Angle->Mark1 = std::make_unique<TMvkArrow>(TFPoint{169, 5}, 0.0f, 0.3f, 2.0f, 7, 0, 2, 0);
  Angle->Mark2 = std::make_unique<TMvkArrow>(TFPoint{151, 20}, 1.5f, 0.3f, 2.0f, 7, 0, 2, 0);
  Angle->Label = std::make_unique<TMvkText>(TFPoint{160, 15}, 0, 0, "70", 0.0f, TFPoint{162, 15}, 0, 2, 0);
  PutEntity(D, lkSizes, std::move(Angle));
  // The low byte of the colour is red: 0x00336699 has red 0x99, green 0x66 and blue 0x33.
  auto Paint = std::make_unique<TMvkPaint>(TFPoint{}, 0, TFPoint{}, 0, 0x00336699, 0, 4, 0);
  // The boundary is a closed triangle in two parts, a line from (0,0) to (10,0) and a polyline
  // that goes by (10,10) back to (0,0).
  Paint->AppendBoundary(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{10, 0}, 1, 1, 0, 0, 0));
  auto Side = std::make_unique<TMvkCurve>(TFPoint{}, 0, 1, 1, 0, 0, 0);
  Side->Add(std::make_unique<TMvkLine>(TFPoint{10, 0}, 0, TFPoint{10, 10}, 1, 1, 0, 0, 0));
  Side->Add(std::make_unique<TMvkLine>(TFPoint{10, 10}, 0, TFPoint{0, 0}, 1, 1, 0, 0, 0));
  Paint->AppendBoundary(std::move(Side));
  PutEntity(D, lkPaints, std::move(Paint));
  return Doc;
}

// Screen colours for the writer: eleven greys in steps of 20, from 0 at index 0 to 0xC8C8C8 at
// index 10. All of them differ, so no two pens fall together into one colour of the file.
TSxfWriteOptions Display(bool AuxLines = true) {
  TSxfWriteOptions O;
  O.AuxLines = AuxLines;
  for (int i = 0; i < 11; ++i) O.Colors[i] = 0x010101u * static_cast<TColor>(i * 20);
  return O;
}

// Works wholly in memory with the feature-comment form. The drawing read into is a fresh one, so
// nothing in the result can be left over from Doc. The file name and time are fixed words for the
// header.
std::unique_ptr<TMvkWorkData> RoundTrip(const TMvkWorkData& Doc, const TSxfWriteOptions& O,
                                        std::string* File = nullptr) {
  const std::string Text = sxf::WriteFeatureCommentFile(BuildSxfDrawing(Doc, O), "t.sfc", "now");
  if (File) *File = Text;
  auto Back = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(ParseSfc(Text), *Back, Ctx);
  return Back;
}

// Entities of list Kind by class, in list order.
template <class T>
std::vector<const T*> All(const TMvkWorkData& D, int Kind) {
  // The pointers are borrowed from D and are good only while D lives and keeps its entities. Items
  // of another class are passed over, so an index here need not be the index in the list.
  std::vector<const T*> Out;
  for (int i = 0; i < D.Lists[Kind]->Count(); ++i) {
    if (auto* E = dynamic_cast<const T*>(D.Lists[Kind]->Item(i))) Out.push_back(E);
  }
  return Out;
}

// Gives the first line that starts within 0.001 of P on both axes, or null. Only the start is
// compared, so a line whose ends were exchanged is not found.
const TMvkLine* LineFrom(const TMvkWorkData& D, TFPoint P) {
  for (const TMvkLine* L : All<TMvkLine>(D, lkLines)) {
    if (std::fabs(L->GetPos().X - P.X) < 1e-3 && std::fabs(L->GetPos().Y - P.Y) < 1e-3) return L;
  }
  return nullptr;
}

TEST(SxfRoundTrip, GeometryLineTypesColoursAndTextsComeBack) {
  auto Doc = Drawing();
  auto Back = RoundTrip(*Doc, Display());
  // The places follow the list numbers. The ten lines are the nine types and the one in group 2;
  // the lines, marks and labels inside the three dimensions are not counted among lines, points or
  // texts.
  const std::array<int, 10> Counts{0, 1, 10, 1, 3, 1, 0, 2, 3, 0};
  EXPECT_EQ(SxfListCounts(*Back), Counts);
  for (uint8_t T = 1; T <= 9; ++T) {
    SCOPED_TRACE(int(T));
    const TMvkLine* L = LineFrom(*Back, {10.0f * T, 100.25f});
    ASSERT_TRUE(L);
    EXPECT_NEAR(L->GetEndPos().X, 10.0f * T + 5, 1e-4);
    EXPECT_NEAR(L->GetEndPos().Y, 133.5f, 1e-4);
    EXPECT_EQ(L->LineType, T);
    EXPECT_EQ(L->Color, T % 6 + 1);
    // Our own file: the layer and its name come back where they were.
    EXPECT_EQ(L->LayerGroup, 0);
    EXPECT_EQ(L->Layer, 3);
    EXPECT_EQ(mvk::Cp932ToUtf8(Back->LayerNames[0][3]), "基礎");
  }
  // Group 2 at 1:2 is written at full size and placed back at its scale.
  const TMvkLine* G2 = LineFrom(*Back, {1, 2});
  // The group is taken from the line that was found, so the check holds on the scale of whichever
  // group the reader put it in.
  ASSERT_TRUE(G2);
  EXPECT_NEAR(G2->GetEndPos().X, 3, 1e-4);
  EXPECT_EQ(Back->GroupScales[G2->LayerGroup], 200);

  EXPECT_EQ(Back->Lists[lkDots]->Item(0)->GetPos(), (TFPoint{7, 8}));

  const auto Curves = All<TMvkCurve>(*Back, lkCurves);
  ASSERT_EQ(Curves[0]->Count(), 3);
  EXPECT_EQ(Curves[0]->GetItem(2)->GetEndPos(), (TFPoint{5, 40}));
  EXPECT_EQ(Curves[0]->LineType, 4);

  const auto Arcs = All<TMvkArc>(*Back, lkArcs);
  ASSERT_EQ(Arcs.size(), 3u);
  // Each goes first in its bucket on reading: the order turns round.
  for (std::size_t i = 0; i < 3; ++i) {
    // All builds a new vector on each pass, but the pointer copied out of it stays good because
    // Doc owns the arc. At i = 0 the circle at (50, 60) is compared with Arcs[2].
    const auto* A = All<TMvkArc>(*Doc, lkArcs)[i];
    const auto* B = Arcs[2 - i];
    EXPECT_NEAR(B->GetPos().X, A->GetPos().X, 1e-4);
    EXPECT_NEAR(B->Radius, A->Radius, 1e-4);
    EXPECT_NEAR(B->Flatness, A->Flatness, 1e-6);
    EXPECT_NEAR(B->StartAngle, A->StartAngle, 1e-5);
    EXPECT_NEAR(B->EndAngle, A->EndAngle, 1e-5);
    EXPECT_NEAR(B->Tilt, A->Tilt, 1e-5);
    EXPECT_EQ(B->LineType, A->LineType);
    EXPECT_EQ(B->Color, A->Color);
  }

  const auto Texts = All<TMvkText>(*Back, lkTexts);
  ASSERT_EQ(Texts.size(), 2u);
  // The Japanese text is picked out by what the other one says, so the order of the two does not
  // matter.
  const TMvkText* J = Texts[0]->Text == "ABC" ? Texts[1] : Texts[0];
  EXPECT_EQ(J->Text, mvk::Utf8ToCp932("コンクリート'表\\"));
  EXPECT_EQ(J->CharHeight, 35);
  EXPECT_EQ(J->Color, 2);
  EXPECT_NEAR(J->GetPos().X, 30, 1e-4);
  EXPECT_NEAR(J->GetPos().Y, 40, 1e-4);

  const auto Paints = All<TMvkPaint>(*Back, lkPaints);
  ASSERT_EQ(Paints.size(), 1u);
  EXPECT_EQ(Paints[0]->FillColor, 0x00336699u);
  // The line and both segments of the polyline part.
  EXPECT_EQ(Paints[0]->Count(), 3);

  const auto Dims = All<TMvkSize>(*Back, lkSizes);
  ASSERT_EQ(Dims.size(), 3u);
  std::map<int, const TMvkSize*> ByKind;
  // A kind that came twice would overwrite its entry, so a size of 3 shows that the three kinds
  // are still different.
  for (const TMvkSize* D : Dims) ByKind[D->DimKind] = D;
  ASSERT_EQ(ByKind.size(), 3u);
  EXPECT_TRUE(dynamic_cast<const TMvkArrow*>(ByKind[0]->Mark1.get()));
  EXPECT_EQ(ByKind[0]->Label->Text, "50");
  EXPECT_NEAR(ByKind[0]->DimLine1->GetPos().Y, 205, 1e-4);
  EXPECT_EQ(ByKind[4]->Label->Text, "R5");
  // The cast gives null if the dimension line came back as a straight line, which the next check
  // catches before the arc is used.
  const auto* Arc = dynamic_cast<const TMvkArc*>(ByKind[6]->DimLine1.get());
  ASSERT_TRUE(Arc);
  EXPECT_NEAR(Arc->Radius, 20, 1e-4);
  EXPECT_NEAR(Arc->StartAngle, 0.25, 1e-5);
  EXPECT_NEAR(Arc->EndAngle, 1.5, 1e-5);
}

TEST(SxfRoundTrip, WriterNumbersLayersColoursAndLineTypesItDefines) {
  auto Doc = Drawing();
  // Looks at the tables and features themselves, before any text is written, so a failure here
  // lies in BuildSxfDrawing and not in a writer or reader of files.
  const sxf::TDrawing D = BuildSxfDrawing(*Doc, Display());
  std::vector<std::string> Names;
  for (const auto& L : D.Tables.Layers) Names.push_back(mvk::Cp932ToUtf8(L.Name));
  // The survey layer comes last, points or none; without points its bare
  // name stands for no layer of the drawing.
  EXPECT_EQ(Names, (std::vector<std::string>{"0-0", "0-2", "0-3基礎", "0-4", "2-1", "測点"}));
  // Ten entity colours, then the paint's.
  ASSERT_EQ(D.Tables.UserColours.size(), 11u);
  // The greys have three equal bytes and could not show red and blue exchanged; the paint's colour
  // can.
  EXPECT_EQ(D.Tables.UserColours[10].R, 0x99);
  // Every line type a feature refers to is defined.
  std::set<int32_t> Defined;
  // Predefined and user-defined line types go into one set, because the style of a line refers to
  // either by a single number.
  for (const auto& N : D.Tables.PredefinedLineTypes) Defined.insert(sxf::PredefinedLineTypeNumber(N));
  for (std::size_t i = 0; i < D.Tables.UserLineTypes.size(); ++i) Defined.insert(16 + int32_t(i));
  for (const auto& F : D.Figures) {
    for (const auto& Feature : F.Features) {
      if (const auto* L = std::get_if<sxf::TLine>(&Feature)) {
        EXPECT_TRUE(Defined.count(L->Style.LineType)) << L->Style.LineType;
        // The writer's own colours are numbered from 17. The ten entity colours are 17 to 26, and
        // the paint's would be 27, which no line may have.
        EXPECT_GE(L->Style.Colour, 17);
        EXPECT_LE(L->Style.Colour, 16 + 10);
      }
    }
  }
  // Placements: the fills, group 0 at 1:1 and group 2 at 1:2.
  ASSERT_EQ(D.Sheets.size(), 1u);
  EXPECT_EQ(D.Sheets[0].Name, "A3");
  EXPECT_EQ(D.Sheets[0].Height, 297);
  ASSERT_EQ(D.Sheets[0].Features.size(), 3u);
  // The ratio is the scale as a fraction: 1:2 gives 0.5.
  EXPECT_EQ(std::get<sxf::TLocate>(D.Sheets[0].Features[2]).RatioX, 0.5);
}

TEST(SxfRoundTrip, PrintColoursLeaveOutAuxiliaryLinesAndUncolouredTexts) {
  auto Doc = Drawing();
  // With all print colours black but one, pen 3 of group 0 is the only pen of that group that can
  // give another colour.
  Doc->PrintSetting.LColor.fill(0);
  Doc->PrintSetting.LColor[2] = 0x123456;  // group 0, pen 3
  static_cast<TMvkText*>(Doc->Lists[lkTexts]->Item(1))->Color = 0;
  // AuxLines is on, yet the count below is one line short: with print colours the auxiliary line
  // is left out whatever this option says.
  auto O = Display(true);
  O.ColourMode = 1;
  const sxf::TDrawing D = BuildSxfDrawing(*Doc, O);
  int Lines = 0, Texts = 0;
  for (const auto& F : D.Figures) {
    for (const auto& Feature : F.Features) {
      if (const auto* L = std::get_if<sxf::TLine>(&Feature)) {
        ++Lines;
        EXPECT_EQ(L->Style.Colour, L->Style.Layer == 4 && L->Style.LineType == 3 ? 17 : L->Style.Colour);
      }
      // Adds 1 for a text feature and 0 for another kind. The labels of the dimensions are part of
      // their dimension features and do not count here.
      Texts += std::holds_alternative<sxf::TText>(Feature);
    }
  }
  EXPECT_EQ(Lines, 9);  // ten lines less the auxiliary one
  EXPECT_EQ(Texts, 1);
  EXPECT_TRUE(D.Tables.UserLineTypes.empty());
}

TEST(SxfRoundTrip, Ap202FormGivesWhatTheFeatureCommentFormGives) {
  auto Doc = Drawing();
  const sxf::TDrawing D = BuildSxfDrawing(*Doc, Display());
  // Counts what the AP202 writer could not put into the file. It has to be 0, or the two forms
  // could not be expected to agree.
  int32_t Dropped = 0;
  const std::string Text = sxf::WriteAp202File(D, "t.p21", "now", &Dropped);
  EXPECT_EQ(Dropped, 0);
  sxf::TDrawing P;
  QString Error;
  ASSERT_TRUE(sxf::ReadAp202File(Text, P, Error)) << Error.toStdString();
  auto FromP21 = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(P, *FromP21, Ctx);
  // The other form starts from the same drawing and options, so a difference below comes from the
  // form and not from the source.
  auto FromSfc = RoundTrip(*Doc, Display());
  EXPECT_EQ(SxfListCounts(*FromP21), SxfListCounts(*FromSfc));
  EXPECT_EQ(FromP21->Lists[lkDots]->Item(0)->GetPos(), (TFPoint{7, 8}));
  for (uint8_t T = 1; T <= 9; ++T) {
    const TMvkLine* A = LineFrom(*FromSfc, {10.0f * T, 100.25f});
    const TMvkLine* B = LineFrom(*FromP21, {10.0f * T, 100.25f});
    ASSERT_TRUE(A && B);
    // Compared exactly, with no tolerance: both forms must carry the coordinates with the same
    // precision.
    EXPECT_EQ(B->GetEndPos(), A->GetEndPos());
    EXPECT_EQ(B->LineType, A->LineType);
    EXPECT_EQ(B->Color, A->Color);
  }
  const auto Texts = All<TMvkText>(*FromP21, lkTexts);
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_TRUE(Texts[0]->Text == mvk::Utf8ToCp932("コンクリート'表\\") ||
              Texts[1]->Text == mvk::Utf8ToCp932("コンクリート'表\\"));
}

TEST(SxfRoundTrip, FileComponentWritesAndReadsBothWays) {
  RegisterSxfDrawingFormats();
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("図面.sfc");
  auto Doc = Drawing();
  // Takes the place of the real message boxes for the length of the test and keeps what they said.
  mvk::TScopedScriptedUi Ui;
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(WriteSxfFile(Ctrl, Path, 0, true, *Doc, Display().Colors));
  TMvkWorkData Back("", "");
  QString Folder;
  ASSERT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, Back));
  EXPECT_EQ(Back.Lists[lkLines]->Count(), 10);
  // The STEP form, by its extension in either case.
  const QString Step = Dir.filePath("図面.P21");
  ASSERT_TRUE(WriteSxfFile(Ctrl, Step, 0, true, *Doc, Display().Colors));
  TMvkWorkData FromStep("", "");
  ASSERT_TRUE(Ctrl.ReadFile(Step, rmOpen, Folder, FromStep));
  EXPECT_EQ(SxfListCounts(FromStep), SxfListCounts(Back));
  // Four good writes and reads have shown no box, so the message counted at the end can only be
  // the one for the bad file.
  EXPECT_TRUE(Ui.Messages().isEmpty());
  // A file that is no SXF file: the box, nothing read.
  QFile Bad(Dir.filePath("bad.sfc"));
  ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
  Bad.write("not sxf");
  // Closing writes out what QFile still holds in its buffer; the reader then finds the seven bytes
  // on disk.
  Bad.close();
  // The answer is given before the read, because the box opens and is answered inside ReadFile.
  Ui.AnswerMessage(mvk::mrOk);
  TMvkWorkData Other("", "");
  EXPECT_FALSE(Ctrl.ReadFile(Bad.fileName(), rmOpen, Folder, Other));
  EXPECT_TRUE(Folder.isEmpty());
  ASSERT_EQ(Ui.Messages().size(), 1);
  EXPECT_TRUE(Ui.Messages()[0].startsWith(QStringLiteral("SXFファイルを読み込めませんでした。")));
}

// The header says which form a file is in: a file named with the other
// form's extension is read as what it is, whichever form it is in.
TEST(SxfRoundTrip, EachFormIsReadAsItsHeaderSaysWhateverItsName) {
  RegisterSxfDrawingFormats();
  QTemporaryDir Dir;
  auto Doc = Drawing();
  mvk::TScopedScriptedUi Ui;
  TMvkFileCtrl Ctrl;
  QString Folder;
  const QString Sfc = Dir.filePath("genba.sfc"), P21 = Dir.filePath("genba.p21");
  // Writing goes by the extension, which gives one file in each form to copy from.
  ASSERT_TRUE(WriteSxfFile(Ctrl, Sfc, 0, true, *Doc, Display().Colors));
  ASSERT_TRUE(WriteSxfFile(Ctrl, P21, 0, true, *Doc, Display().Colors));
  TMvkWorkData Expected("", "");
  ASSERT_TRUE(Ctrl.ReadFile(Sfc, rmOpen, Folder, Expected));
  ASSERT_EQ(Expected.Lists[lkLines]->Count(), 10);
  const QString Swapped[][2] = {{Sfc, "comments.p21"}, {P21, "step.sfc"}, {Sfc, "comments.SFC"}};
  for (const auto& [From, Name] : Swapped) {
    SCOPED_TRACE(Name.toStdString());
    const QString Path = Dir.filePath(Name);
    // QFile::copy does not overwrite and fails if the target is there.
    QFile::remove(Path);
    ASSERT_TRUE(QFile::copy(From, Path));
    TMvkWorkData Back("", "");
    ASSERT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, Back));
    EXPECT_EQ(SxfListCounts(Back), SxfListCounts(Expected));
  }
  EXPECT_TRUE(Ui.Messages().isEmpty());
}

// A group that holds nothing comes back at its scale and with its name,
// whatever scale the drawing read into gives its groups.
TEST(SxfRoundTrip, EmptyGroupsKeepTheirScalesAndNames) {
  auto Doc = Drawing();
  Doc->GroupScales[3] = 100;
  Doc->GroupScales[5] = 50000;
  Doc->GroupScales[7] = 100;
  Doc->GroupNames[7] = "empty";
  for (const bool P21 : {false, true}) {
    const sxf::TDrawing D = BuildSxfDrawing(*Doc, Display());
    sxf::TDrawing Read = ParseSfc(sxf::WriteFeatureCommentFile(D, "t.sfc", "now"));
    if (P21) {
      QString Error;
      // Read already holds the drawing from the feature comments. It is emptied so that nothing of
      // it can stand in for something the AP202 file lacks.
      Read = sxf::TDrawing();
      ASSERT_TRUE(sxf::ReadAp202File(sxf::WriteAp202File(D, "t.p21", "now"), Read, Error)) << Error.toStdString();
    }
    auto Back = SxfTestDoc();
    // The source has none of its groups at this scale, so a group whose scale is not read keeps
    // 10000 and shows up in the comparison of the whole array.
    Back->GroupScales.fill(10000);  // a new drawing at 1:100
    TSxfReadContext Ctx;
    ReadSxfDrawing(Read, *Back, Ctx);
    EXPECT_EQ(Back->GroupScales, Doc->GroupScales) << (P21 ? "p21" : "sfc");
    EXPECT_EQ(Back->GroupNames[7], "empty");
  }
}

// A full disk fails the save and leaves the earlier file whole.
TEST(SxfRoundTrip, AFullDiskKeepsTheEarlierFile) {
  TSmallDisk Disk(64);
  if (!Disk.Mounted()) GTEST_SKIP() << "no right to mount a small disk";
  const QString Path = Disk.Path(QStringLiteral("plan.sfc"));
  auto Doc = Drawing();
  mvk::TScopedScriptedUi Ui;
  TMvkFileCtrl Ctrl;
  ASSERT_TRUE(WriteSxfFile(Ctrl, Path, 0, true, *Doc, Display().Colors));
  QFile Old(Path);
  ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
  // The bytes of the first save are kept in memory as the measure for the file after the failed
  // one.
  const QByteArray Before = Old.readAll();
  Old.close();
  // The disk is filled only now, after the first save: that one needs the room, and the second
  // must run out of it.
  Disk.FillLeaving(256);
  Ui.AnswerMessage(mvk::mrOk);
  EXPECT_FALSE(WriteSxfFile(Ctrl, Path, 0, true, *Doc, Display().Colors));
  ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
  EXPECT_EQ(Old.readAll(), Before);
}

}  // namespace
