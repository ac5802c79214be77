// What SXF files used to lose: the sheet's own features after a placement,
// our layer names and groups over round trips, colours, definition points
// of dimensions without extension lines, float noise in the numbers, and
// the names of the features passed over.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "SxfTestSupport.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkServey.h"
#include "core/MvkSize.h"
#include "core/MvkText.h"
#include "files/MvkSxfLosses.h"
#include "files/MvkSxfReader.h"
#include "files/MvkSxfWriter.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"
#include "platform/Cp932.h"
#include "tests/support/ScriptedUi.h"

namespace {

template <class T>
std::vector<const T*> EntitiesIn(const TMvkWorkData& D, int Kind) {
  std::vector<const T*> Out;
  for (int i = 0; i < D.Lists[Kind]->Count(); ++i) {
    if (auto* E = dynamic_cast<const T*>(D.Lists[Kind]->Item(i))) Out.push_back(E);
  }
  return Out;
}

std::unique_ptr<TMvkWorkData> ReadTitledFile(TSxfReadContext& Ctx) {
  const QByteArray Bytes = SxfFixture("D0LS004Z.SFC");
  auto Doc = SxfTestDoc();
  ReadSxfDrawing(ParseSfc(std::string(Bytes.constData(), static_cast<std::size_t>(Bytes.size()))),
                 *Doc, Ctx);
  return Doc;
}

TEST(SxfLosses, TitleBlockAfterThePlacementsKeepsItsPlaceAndSize) {
  mvk::TScopedScriptedUi Ui;
  Ui.AnswerMessage(mvk::mrOk);
  TSxfReadContext Ctx;
  const auto Doc = ReadTitledFile(Ctx);
  bool Line = false;
  for (const TMvkLine* L : EntitiesIn<TMvkLine>(*Doc, lkLines)) {
    const TFPoint A = L->GetPos(), B = L->GetEndPos();
    Line |= L->LayerGroup == 0 && std::fabs(std::fmin(A.X, B.X) - 721) < 1e-3 &&
            std::fabs(std::fmax(A.X, B.X) - 821) < 1e-3 && std::fabs(A.Y - 70) < 1e-3 &&
            std::fabs(B.Y - 70) < 1e-3;
  }
  EXPECT_TRUE(Line) << "the title block's line (721,70)-(821,70)";
  const TMvkText* Caption = nullptr;
  for (const TMvkText* T : EntitiesIn<TMvkText>(*Doc, lkTexts)) {
    if (T->Text == mvk::Utf8ToCp932("側溝 U4 B500 H431～906")) Caption = T;
  }
  ASSERT_TRUE(Caption);
  EXPECT_EQ(Caption->LayerGroup, 0);
  // The file places it by the middle of its baseline.
  TFPoint End;
  Caption->GetEndPos(End);
  EXPECT_NEAR((Caption->GetPos().X + End.X) / 2, 154.6, 0.1);
  EXPECT_NEAR(Caption->GetPos().Y, 546.7, 0.1);
  EXPECT_EQ(Caption->CharHeight, 70);
  // The drawing attribute and the externally defined hatch are named, and
  // the layer names the drawing keeps only the first 8 bytes of.
  EXPECT_EQ(Ctx.Message.toStdString(),
            "読み込めなかった図形: drawing_attribute 1, externally_defined_hatch 1\n"
            "8バイトを超えるレイヤ名 D-STR-HTXT, D-MTR-FRAM, D-STR-TXT, D-MTR-TXT, D-STR-DIM, D-TTL-TXT, "
            "D-TTL-LINE, D-TTL-FRAM を8バイトまでにしました");
}

TEST(SxfLosses, ForeignPredefinedColoursComeInThePensOfTheirColour) {
  mvk::TScopedScriptedUi Ui;
  TSxfReadContext Ctx;
  Ctx.Quiet = true;
  const auto Doc = ReadTitledFile(Ctx);
  // The file's texts, all white, are in pen 2 (white), never in cyan pen 1.
  int White = 0, Others = 0;
  for (const TMvkText* T : EntitiesIn<TMvkText>(*Doc, lkTexts)) (T->Color == 2 ? White : Others)++;
  EXPECT_GT(White, 0);
  EXPECT_EQ(Others, 0);
}

TEST(SxfLosses, DimensionsWithoutExtensionLinesKeepWhatTheyMeasure) {
  // The STEP form holds no definition point without an extension line:
  // the dimension line's ends stand for it, never the origin.
  for (const char* Name : {"D0LS004Z.SFC", "D0LS004Z.P21"}) {
    SCOPED_TRACE(Name);
    const QByteArray Bytes = SxfFixture(Name);
    sxf::TDrawing D;
    QString Error;
    const std::string_view Data(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
    ASSERT_TRUE(std::string(Name).ends_with("SFC") ? sxf::ReadFeatureCommentFile(Data, D, Error)
                                                   : sxf::ReadAp202File(Data, D, Error));
    auto Doc = SxfTestDoc();
    TSxfReadContext Ctx;
    Ctx.Quiet = true;
    ReadSxfDrawing(D, *Doc, Ctx);
    const auto Dims = EntitiesIn<TMvkSize>(*Doc, lkSizes);
    ASSERT_EQ(Dims.size(), 126u);
    int Collapsed = 0;
    for (const TMvkSize* S : Dims) Collapsed += S->GetPos() == S->GetEndPos();
    EXPECT_EQ(Collapsed, 0);
  }
}

// A drawing of six pens, three groups at their own scales, named layers
// and a dimension without extension lines.
std::unique_ptr<TMvkWorkData> TripDrawing() {
  auto Doc = SxfTestDoc();
  TMvkWorkData& D = *Doc;
  D.GroupScales[1] = 200;
  D.GroupScales[2] = 5000;
  D.LayerNames[0][3] = "D-STR-HT";
  D.LayerNames[1][0] = mvk::Utf8ToCp932("基礎");
  D.LayerNames[2][15] = "ABCDEFGH";
  for (uint8_t Pen = 1; Pen <= 6; ++Pen) {
    const uint8_t Group = Pen % 3, Layer = Group == 0 ? 3 : (Group == 1 ? 0 : 15);
    D.Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{10.0f * Pen, 132.69323f}, 0,
                                                            TFPoint{10.0f * Pen + 5, 140.1f}, 1,
                                                            Pen, 0, Layer, Group));
  }
  auto Dim = std::make_unique<TMvkSize>(TFPoint{0, 205}, 0, 0, 0, TFPoint{50, 205}, 7, 0, 3, 0);
  Dim->DimLine1 = std::make_unique<TMvkLine>(TFPoint{0, 205}, 0, TFPoint{50, 205}, 1, 7, 0, 3, 0);
  Dim->Mark1 = std::make_unique<TMvkArrow>(TFPoint{0, 205}, 1.5708f, 0.3f, 2.0f, 7, 0, 3, 0);
  Dim->Mark2 = std::make_unique<TMvkArrow>(TFPoint{50, 205}, 4.7124f, 0.3f, 2.0f, 7, 0, 3, 0);
  Dim->Label = std::make_unique<TMvkText>(TFPoint{20, 206}, 0, 0, "50", 0.0f, TFPoint{25, 206}, 0,
                                          3, 0);
  Dim->Label->SetAttr(2, 25);
  D.Lists[lkSizes]->InsertData(std::move(Dim));
  return Doc;
}

TSxfWriteOptions TripColours() {
  TSxfWriteOptions O;
  O.Colors = {clBlack, clAqua, clWhite, clLime, clYellow, clFuchsia,
              clBlue,  clWhite, clGray, clWhite, clOlive};
  return O;
}

std::string TripWrite(const TMvkWorkData& Doc, bool Step) {
  const sxf::TDrawing D = BuildSxfDrawing(Doc, TripColours());
  return Step ? sxf::WriteAp202File(D, "t.p21", "now") : sxf::WriteFeatureCommentFile(D, "t.sfc", "now");
}

std::unique_ptr<TMvkWorkData> TripRead(const std::string& Text, bool Step) {
  sxf::TDrawing D;
  QString Error;
  const bool Ok = Step ? sxf::ReadAp202File(Text, D, Error) : sxf::ReadFeatureCommentFile(Text, D, Error);
  EXPECT_TRUE(Ok) << Error.toStdString();
  auto Doc = SxfTestDoc();
  TSxfReadContext Ctx;
  ReadSxfDrawing(D, *Doc, Ctx);
  return Doc;
}

TEST(SxfLosses, ThreeRoundTripsKeepNamesGroupsColoursAndPoints) {
  for (bool Step : {false, true}) {
    SCOPED_TRACE(Step ? "p21" : "sfc");
    auto Doc = TripDrawing();
    for (int Trip = 0; Trip < 3; ++Trip) Doc = TripRead(TripWrite(*Doc, Step), Step);
    EXPECT_EQ(Doc->LayerNames[0][3], "D-STR-HT");
    EXPECT_EQ(Doc->LayerNames[1][0], mvk::Utf8ToCp932("基礎"));
    EXPECT_EQ(Doc->LayerNames[2][15], "ABCDEFGH");
    EXPECT_EQ(Doc->GroupScales[1], 200);
    EXPECT_EQ(Doc->GroupScales[2], 5000);
    const auto Lines = EntitiesIn<TMvkLine>(*Doc, lkLines);
    ASSERT_EQ(Lines.size(), 6u);
    for (const TMvkLine* L : Lines) {
      const int Pen = static_cast<int>(std::lround(L->GetPos().X / 10));
      EXPECT_EQ(L->Color, Pen);
      EXPECT_EQ(L->LayerGroup, Pen % 3) << Pen;
      EXPECT_EQ(L->GetPos().Y, 132.69323f) << Pen;
    }
    const auto Dims = EntitiesIn<TMvkSize>(*Doc, lkSizes);
    ASSERT_EQ(Dims.size(), 1u);
    EXPECT_EQ(Dims[0]->GetPos().X, 0.0f);
    EXPECT_EQ(Dims[0]->GetPos().Y, 205.0f);
    EXPECT_EQ(Dims[0]->GetEndPos().X, 50.0f);
    EXPECT_EQ(Dims[0]->GetEndPos().Y, 205.0f);
  }
}

// The real sheet read into a drawing without settings (as a tool reads
// it), written in each form and read back: every layer name, the empty
// ones too, and every group's scale come back.
TEST(SxfLosses, RealSheetKeepsEveryLayerNameAndGroupScale) {
  mvk::TScopedScriptedUi Ui;
  const QByteArray Bytes = SxfFixture("D0LS004Z.SFC");
  auto Read = [](const sxf::TDrawing& D) {
    auto Doc = std::make_unique<TMvkWorkData>("t.mvk", "/tmp/t.mvk");
    TSxfReadContext Ctx;
    Ctx.Quiet = true;
    ReadSxfDrawing(D, *Doc, Ctx);
    return Doc;
  };
  const auto First = Read(ParseSfc(std::string(Bytes.constData(), static_cast<std::size_t>(Bytes.size()))));
  ASSERT_EQ(First->LayerNames[0][1], "D-STR");
  ASSERT_EQ(First->Lists[lkTexts]->LayerCount(0, 1) + First->Lists[lkLines]->LayerCount(0, 1), 0);
  ASSERT_EQ(First->GroupScales[3], 100);
  for (const int32_t Scale : First->GroupScales) EXPECT_GT(Scale, 0);
  // Its aligned dimensions whose lines run level or plumb come back
  // horizontal or vertical, three definition points without extension
  // lines come back on the dimension lines in .p21, and its hatching
  // lines as plain lines: the box says so.
  const QStringList Box = SxfLossLines(*First, TSxfForm::Step21);
  for (const char* Line : {"寸法線が水平・垂直な寸法の種類（寸法線の向きで水平・垂直寸法になります）：28個",
                           "補助線の無い寸法の測った点（.p21では寸法線の端になります）：3個",
                           "図形の種別（ハッチング・図形・記号などの区別、普通の図形になります）：103個"}) {
    EXPECT_TRUE(Box.contains(QString::fromUtf8(Line))) << Line << "\n" << Box.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_FALSE(Box.join(QLatin1Char('\n')).contains(QStringLiteral("水平・垂直寸法の区別")));
  for (bool Step : {false, true}) {
    SCOPED_TRACE(Step ? "p21" : "sfc");
    const std::string Text = TripWrite(*First, Step);
    sxf::TDrawing D;
    QString Error;
    ASSERT_TRUE(Step ? sxf::ReadAp202File(Text, D, Error) : sxf::ReadFeatureCommentFile(Text, D, Error));
    const auto Back = Read(D);
    EXPECT_EQ(Back->LayerNames, First->LayerNames);
    EXPECT_EQ(Back->GroupScales, First->GroupScales);
  }
  // A group of scale 0 that holds data is written, and read, at 1:1; an
  // empty group keeps a scale other than 1:1.
  auto Zero = TripDrawing();
  Zero->GroupScales[1] = 0;
  Zero->GroupScales[7] = 500000;
  const auto Back = TripRead(TripWrite(*Zero, false), false);
  EXPECT_EQ(Back->GroupScales[1], 100);
  EXPECT_EQ(Back->GroupScales[7], 500000);
}

// Survey points go out as their figures on a free layer of their own:
// reading the file back names that layer and no layer of the drawing.
TEST(SxfLosses, SurveyPointsGoOnALayerOfTheirOwn) {
  for (bool Step : {false, true}) {
    SCOPED_TRACE(Step ? "p21" : "sfc");
    auto Doc = TripDrawing();
    Doc->LayerNames[0][1] = "KIJUN";  // named, empty
    Doc->LayerNames[0][2] = "ZUMEN";  // named, empty
    Doc->SurveyKindShown.fill(1);
    Doc->SurveyPoints.push_back(std::make_unique<TMvkServey>(TFPoint{50, 60}, "P1", 0, 10, 1, 0.0f, 1.0, 2.0, 0, 0, 0));
    const QStringList Lines = SxfLossLines(*Doc, SxfFormOf(Step ? "a.p21" : "a.sfc"));
    EXPECT_TRUE(Lines.contains(QStringLiteral("測量点（点・線・円・文字として「測点」レイヤに保存されます）：1個")))
        << Lines.join(QLatin1Char('\n')).toStdString();
    const auto Back = TripRead(TripWrite(*Doc, Step), Step);
    EXPECT_EQ(Back->LayerNames[0][1], "KIJUN");
    EXPECT_EQ(Back->LayerNames[0][2], "ZUMEN");
    EXPECT_EQ(Back->LayerNames[0][3], "D-STR-HT");
    // Layer 0 is the first free one of group 0: the point's marks are there.
    EXPECT_EQ(Back->LayerNames[0][0], mvk::Utf8ToCp932("測点"));
    EXPECT_GT(Back->Lists[lkDots]->LayerCount(0, 0), 0);
    EXPECT_EQ(Back->Lists[lkDots]->Count(), Back->Lists[lkDots]->LayerCount(0, 0));
  }
}

// Layer names that begin with a digit or a blank, or look like the
// "<group>-<layer>" this program puts before them, and group names come
// back on their own layers and groups.
TEST(SxfLosses, LayerAndGroupNamesOfAnyFormComeBackInTheirPlaces) {
  for (bool Step : {false, true}) {
    SCOPED_TRACE(Step ? "p21" : "sfc");
    auto Doc = TripDrawing();
    Doc->LayerNames[0][1] = mvk::Utf8ToCp932("1階");
    Doc->LayerNames[0][2] = "2F";
    Doc->LayerNames[0][4] = " 3F";
    Doc->LayerNames[0][15] = "5F ";
    for (int i = 0; i <= 9; ++i) Doc->LayerNames[1][i + 1] = mvk::Utf8ToCp932("0-" + std::to_string(i) + "層");
    Doc->LayerNames[1][12] = "12";
    Doc->GroupNames[1] = "1F";
    Doc->GroupNames[2] = mvk::Utf8ToCp932("ZU3:配置");
    Doc->GroupNames[9] = mvk::Utf8ToCp932("空き");  // nothing drawn
    const auto Names = Doc->LayerNames;
    const auto Groups = Doc->GroupNames;
    for (int Trip = 0; Trip < 2; ++Trip) Doc = TripRead(TripWrite(*Doc, Step), Step);
    EXPECT_EQ(Doc->LayerNames, Names);
    EXPECT_EQ(Doc->GroupNames, Groups);
    // The lines stay on their layers.
    EXPECT_EQ(Doc->Lists[lkLines]->LayerCount(0, 3), 2);
    EXPECT_EQ(Doc->Lists[lkLines]->LayerCount(2, 15), 2);
  }
}

// A text's sizes and a point's pen come back unchanged however often the
// drawing goes through a file: spaced double-byte texts, vertical ones.
TEST(SxfLosses, TextSizesAndPointPensHoldOverManyTrips) {
  for (bool Step : {false, true}) {
    SCOPED_TRACE(Step ? "p21" : "sfc");
    auto Doc = SxfTestDoc();
    Doc->GroupScales[1] = 50000;
    for (const auto& [Kind, Width, Spacing] : {std::tuple{3, 33, 4}, std::tuple{4, 36, 5}}) {
      Doc->CharSets[Kind].Height = 40;
      Doc->CharSets[Kind].Width = static_cast<int16_t>(Width);
      Doc->CharSets[Kind].Spacing = static_cast<int16_t>(Spacing);
    }
    struct TCase {
      const char* Text;
      uint8_t Kind, Group;
      bool Vertical;
    };
    const TCase Cases[] = {{"文字列", 3, 0, false}, {"縦書き", 4, 0, true}, {"AB文字", 3, 1, false},
                           {"ｶﾅ12", 4, 1, true}};
    for (const TCase& C : Cases) {
      auto T = std::make_unique<TMvkText>(TFPoint{20, 50}, 0, C.Kind, mvk::Utf8ToCp932(C.Text), 0.0f,
                                          TFPoint{20, 50}, 0, 2, C.Group);
      T->SetVertical(C.Vertical);
      const TCharSet& K = Doc->CharSets[C.Kind];
      T->FitToString(K.Width, K.Spacing);
      Doc->Lists[lkTexts]->InsertData(std::move(T));
    }
    Doc->Lists[lkDots]->InsertData(std::make_unique<TMvkDot>(TFPoint{5, 5}, 0, 5, 0, 1, 0));
    const auto Kinds = Doc->CharSets;
    for (int Trip = 1; Trip <= 5; ++Trip) {
      Doc = TripRead(TripWrite(*Doc, Step), Step);
      SCOPED_TRACE(Trip);
      for (const TMvkText* T : EntitiesIn<TMvkText>(*Doc, lkTexts)) {
        const TCharSet& K = Kinds[T->IsVertical() ? 4 : 3];
        EXPECT_EQ(T->CharHeight, K.Height) << T->Text;
        EXPECT_EQ(T->CharWidth, K.Width) << T->Text;
        EXPECT_EQ(T->CharSpacing, K.Spacing) << T->Text;
      }
      const auto Dots = EntitiesIn<TMvkDot>(*Doc, lkDots);
      ASSERT_EQ(Dots.size(), 1u);
      EXPECT_EQ(Dots[0]->Color, 5);
    }
  }
}

// The survey points' layer stays in the survey group while it has room,
// else goes to a group at its scale; the save box names where it goes
// when it cannot stay, and at which scale.
TEST(SxfLosses, SurveyLayerStaysAtTheSurveyGroupsScale) {
  auto Doc = SxfTestDoc();
  Doc->SurveyGroup = 2;  // group 1
  Doc->GroupScales[1] = 10000;
  Doc->GroupScales[3] = 50000;
  Doc->GroupScales[5] = 10000;
  Doc->SurveyKindShown.fill(1);
  Doc->SurveyPoints.push_back(std::make_unique<TMvkServey>(TFPoint{50, 60}, "P1", 0, 10, 1, 0.0f, 1.0, 2.0, 0, 0, 0));
  for (uint8_t l = 0; l < 16; ++l) {
    Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{1, 1}, 1, 1, 0, l, 1));
  }
  EXPECT_EQ(SxfSurveyLayer(*Doc).Group, 5);
  const QString Box = SxfLossLines(*Doc, TSxfForm::Step21).join(QLatin1Char('\n'));
  EXPECT_TRUE(Box.contains(QStringLiteral("測量点の「測点」レイヤ（グループ1の16レイヤがすべて使われているため、グループ5に入ります）")))
      << Box.toStdString();
  const auto Back = TripRead(TripWrite(*Doc, false), false);
  EXPECT_EQ(Back->LayerNames[5][0], mvk::Utf8ToCp932("測点"));
  EXPECT_EQ(Back->GroupScales[5], 10000);
  // No group at its scale: the box says which scale the points take.
  Doc->GroupScales[5] = 100;
  EXPECT_EQ(SxfSurveyLayer(*Doc).Group, 2);
  EXPECT_TRUE(SxfLossLines(*Doc, TSxfForm::Step21).join(QLatin1Char('\n')).contains(QStringLiteral("グループ2（縮尺 1/1）に入ります")));
}

// With all 256 layers in use the box says where the survey points' figures
// go, and that is where they come back: layer 0 of group 0, whose name and
// whose layers' names stay the drawing's, both forms, empty named layers
// among the layers in use.
TEST(SxfLosses, SurveyPointsWithEveryLayerTakenGoWhereTheBoxSays) {
  mvk::TScopedScriptedUi Ui;
  auto Doc = SxfTestDoc();
  Doc->SurveyKindShown.fill(1);
  Doc->SurveyPoints.push_back(std::make_unique<TMvkServey>(TFPoint{50, 60}, "P1", 0, 10, 1, 0.0f, 1.0, 2.0, 0, 0, 0));
  for (uint8_t g = 0; g < 16; ++g) {
    for (uint8_t l = 0; l < 16; ++l) {
      if ((g + l) % 3 == 0) {
        Doc->LayerNames[g][l] = "N" + std::to_string(g) + "-" + std::to_string(l);
      } else {
        Doc->Lists[lkLines]->InsertData(std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{1, 1}, 1, 1, 0, l, g));
      }
    }
  }
  EXPECT_EQ(SxfSurveyLayer(*Doc).Group, -1);
  const QString Box = SxfLossLines(*Doc, TSxfForm::Step21).join(QLatin1Char('\n'));
  EXPECT_TRUE(Box.contains(QStringLiteral("測量点の「測点」レイヤ（256レイヤがすべて使われているため、読み込むとグループ0のレイヤ0に入ります）")))
      << Box.toStdString();
  for (bool Step : {false, true}) {
    SCOPED_TRACE(Step ? "p21" : "sfc");
    Ui.AnswerMessage(mvk::mrOk);
    const auto Back = TripRead(TripWrite(*Doc, Step), Step);
    EXPECT_EQ(Ui.Messages().back(), QStringLiteral("グループ0の17番目以降のレイヤ 測点 をレイヤ 0 にまとめました"));
    EXPECT_EQ(Back->LayerNames, Doc->LayerNames);
    const int Marks = Back->Lists[lkDots]->Count();
    EXPECT_GT(Marks, 0);
    EXPECT_EQ(Back->Lists[lkDots]->LayerCount(0, 0), Marks);
  }
}

TEST(SxfLosses, PensOfStandardColoursAreWrittenAsPredefinedColoursInShortDecimals) {
  const std::string Text = TripWrite(*TripDrawing(), false);
  // Pen 2 (white) of group 2 at 1:50 is written with colour 8 (white),
  // its y of 132.69323 mm as 6634.662 rather than as 6634.66149902...
  EXPECT_NE(Text.find("line_feature('3','8','1','1','1000.0','6634.662','1250.0','7005.0')"),
            std::string::npos)
      << Text;
  EXPECT_NE(Text.find("pre_defined_colour_feature(\\'white\\')"), std::string::npos);
}

}  // namespace
