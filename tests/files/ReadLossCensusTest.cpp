// Every reader of drawings and survey data names, once, each kind of thing
// it does not keep as drawn. The kinds come from each reader's own table;
// a kind without a file here that shows it fails, as does a file whose loss
// goes unnamed or is named twice, and a file read whole that says anything.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "JwTestSupport.h"
#include "NativeTestDocs.h"
#include "SxfTestSupport.h"
#include "core/MvkArc.h"
#include "core/MvkDot.h"
#include "core/MvkServey.h"
#include "core/MvkText.h"
#include "files/MvkDxfFile.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileMerge.h"
#include "files/MvkJwcFile.h"
#include "files/MvkJwcReader.h"
#include "files/MvkNativeReader.h"
#include "files/MvkSxfReader.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "survey/ApaFieldBook.h"
#include "survey/SimaFile.h"
#include "survey/SurveyCsv.h"
#include "survey/SurveyTextRows.h"

namespace {
namespace read_loss_census {

// One format: its reader's kinds of loss, a file of each and a file read
// whole, and the lines the user is shown of a read.
struct TLossFormat {
  // Shown through SCOPED_TRACE, so a failure in the shared loop tells which format it came from.
  const char* Name;
  // Message templates, which may hold "%1" and "%2". Each serves both as the key into Files and as
  // the pattern a shown line has to match.
  std::vector<const char*> Kinds;
  // Guards against false alarms: reading these bytes must give an empty list, without even a blank
  // line.
  std::string Clean;
  std::map<std::string, std::string> Files;  // by the kind's line
  // Gives one entry per shown line and an empty list for silence, because the test compares with
  // QStringList{} and counts the matching entries.
  std::function<QStringList(const std::string& Bytes)> Read;
};

// Whether Line is Template with its "%1" (and "%2") filled in.
bool NamesKind(const QString& Line, const char* Template) {
  QString Pattern = QRegularExpression::escape(QString::fromUtf8(Template));
  for (const char* Slot : {"%1", "%2"}) {
    Pattern.replace(QRegularExpression::escape(QLatin1String(Slot)), QStringLiteral(".*"));
  }
  // The match covers the whole line, so a longer message that merely contains the template's words
  // does not count. The dot option lets a slot's text hold any character, line breaks included.
  const QRegularExpression Whole(QRegularExpression::anchoredPattern(Pattern),
                                 QRegularExpression::DotMatchesEverythingOption);
  return Whole.match(Line).hasMatch();
}

// The boxes shown while Read runs, each cut into its lines.
QStringList BoxLines(const std::function<void()>& Read) {
  QStringList Lines;
  // The handler writes into Lines by reference. One box can name several losses, one to a line, so
  // it is split. Splitting keeps empty parts, so even a blank box adds an entry and is noticed
  // when a clean file is read.
  mvk::TQuietUiHandler Quiet([&Lines](const QString& Box) { Lines << Box.split(QLatin1Char('\n')); });
  // The guard has to stand before Read runs, since the boxes are collected only through the
  // handler it installs.
  mvk::TUiHandlerGuard Guard(Quiet);
  Read();
  return Lines;
}

QString PutFile(const std::string& Bytes, const QString& Name) {
  // Static, so the folder outlives the call and the returned path stays usable. A later file of
  // the same name overwrites the earlier one, so a path holds its bytes only until the next call
  // with that name.
  static QTemporaryDir Dir;
  const QString Path = Dir.filePath(Name);
  QFile F(Path);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // F closes when it goes out of scope on return, which flushes the bytes before a reader opens
  // the path.
  F.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  return Path;
}

// What the file component shows of a read of Bytes as a file of Extension.
QStringList ReadAsFile(const std::string& Bytes, const char* Extension) {
  // The names differ only in their extension, by which the component finds the reader. The test
  // registers the DXF and Jw_cad formats before it gets here.
  const QString Path = PutFile(Bytes, QStringLiteral("census") + QLatin1String(Extension));
  return BoxLines([&Path] {
    TMvkFileCtrl Ctrl;
    TMvkWorkData Doc("", "");
    QString Folder;
    // A loss is no failure: the read must still succeed, and the boxes only report what was not
    // kept.
    EXPECT_TRUE(Ctrl.ReadFile(Path, rmOpen, Folder, Doc)) << Ctrl.LastError().toStdString();
  });
}

std::string AsString(const std::vector<uint8_t>& Bytes) { return std::string(Bytes.begin(), Bytes.end()); }

// Times counts characters, not bytes: "あ" takes two bytes in CP932, so 300 of them make a text of
// 600 bytes.
std::string Repeated(const char* Utf8, int Times) {
  std::string S;
  for (int i = 0; i < Times; ++i) S += mvk::Utf8ToCp932(Utf8);
  return S;
}

// ---------------------------------------------------------------- DXF

const TDxfPairs OneLine = {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}};

// OneLine goes in front, so the file holds a drawable entity even when E is empty or holds nothing
// the reader keeps.
std::string DxfEntities(const TDxfPairs& E) { return DxfFile({}, Join({OneLine, E})); }

// The text goes into group 1 as raw bytes, so the caller picks the encoding: the AC1021 case
// passes UTF-8 here despite the parameter's name. More follows the text's own groups.
TDxfPairs DxfText(const std::string& Cp932, TDxfPairs More = {}, const std::string& Height = "2.5") {
  TDxfPairs T = {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, Height}, {1, Cp932}};
  T.insert(T.end(), More.begin(), More.end());
  return T;
}

// Entities each on its own layer, in its own colour or of its own height:
// N of them.
TDxfPairs DxfOfEach(int N, const std::function<TDxfPairs(int)>& Make) {
  TDxfPairs All;
  for (int i = 0; i < N; ++i) {
    // Kept in a variable because insert needs both iterators from the same object; calling Make
    // twice would mix two vectors.
    const TDxfPairs E = Make(i);
    All.insert(All.end(), E.begin(), E.end());
  }
  return All;
}

TLossFormat DxfFormat() {
  // A chain of forty blocks: N0 inserts N1, N1 inserts N2 and so on to N39, which names N40, a
  // block that is not defined. Each also holds a line. The test counts only the lines of the kind
  // it is looking at, so a further message about N40 would not disturb this case.
  TDxfPairs Deep;
  for (int i = 0; i < 40; ++i) {
    const TDxfPairs B = DxfBlock("N" + std::to_string(i), Join({OneLine, {{0, "INSERT"}, {8, "0"}, {2, "N" + std::to_string(i + 1)}}}));
    Deep.insert(Deep.end(), B.begin(), B.end());
  }
  std::string Salvaged = DxfEntities({});
  // Five characters past the start of "LINE\n" is just after the entity's name, where a group code
  // is expected. The code put there is a 2 and a capital letter O, not a zero, so it is no number,
  // and the pair after it has to be got over.
  Salvaged.insert(Salvaged.find("LINE\n") + 5, "2O\n1.5\n");
  auto LineOn = [](const std::string& Layer, const std::string& Colour) {
    return TDxfPairs{{0, "LINE"}, {8, Layer}, {62, Colour}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}};
  };
  TLossFormat F{"DXF", DxfReadLossTexts(), DxfEntities(DxfText("plain")), {}, nullptr};
  // Each file is built around one loss. The array insert asks for 32767 x 32767, about 1.07
  // billion copies, far past the bound of 2000 set in Read. Colour 1193046 is 0x123456, a 24-bit
  // colour. AC1021 marks a file whose texts are UTF-8, and the four bytes in its text are one
  // emoji that CP932 does not have. Seventeen layers are one more than the sixteen of a group, and
  // NINEBYTES is a name of nine bytes.
  F.Files = {
      {DxfSalvagedLineText, Salvaged},
      {DxfExpansionLimitText, DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "B"}, {70, "32767"}, {71, "32767"}, {44, "1"}, {45, "1"}},
                                      {}, DxfBlock("B", OneLine))},
      {DxfMissingBlocksText, DxfEntities({{0, "INSERT"}, {8, "0"}, {2, "NOWHERE"}})},
      {DxfSelfInsertsText, DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "SELF"}}, {},
                                   DxfBlock("SELF", Join({OneLine, {{0, "INSERT"}, {8, "0"}, {2, "SELF"}}})))},
      {DxfDeepInsertsText, DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "N0"}}, {}, Deep)},
      {SkippedKindsReadText, DxfEntities({{0, "SOMETHINGELSE"}, {8, "0"}})},
      {DxfPaperSpaceText, DxfEntities({{0, "LINE"}, {8, "0"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}})},
      {DxfWidePolylinesText,
       DxfEntities({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {43, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"}})},
      {DxfTrueColoursText, DxfEntities({{0, "LINE"}, {8, "0"}, {420, "1193046"}, {10, "0"}, {20, "1"}, {11, "1"}, {21, "1"}})},
      {DxfLineWeightsText, DxfEntities({{0, "LINE"}, {8, "0"}, {370, "50"}, {10, "0"}, {20, "1"}, {11, "1"}, {21, "1"}})},
      {DxfObliqueTextsText, DxfEntities(DxfText("slanted", {{51, "15"}}))},
      {DxfMirroredTextsText, DxfEntities(DxfText("backward", {{71, "2"}}))},
      {DxfLostTextLooksText, DxfEntities(DxfText("%%oover"))},
      {DxfUnknownCodesText, DxfEntities(DxfText("%%999"))},
      {LongTextsReadText, DxfEntities(DxfText(Repeated("あ", 300)))},
      {DxfLostTextLayoutsText, DxfEntities({{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, "\\T2;spread"}})},
      {DxfUnitsText, DxfFile({{9, "$INSUNITS"}, {70, "25"}}, OneLine)},
      {MissingCharactersReadText, DxfFile({{9, "$ACADVER"}, {1, "AC1021"}}, Join({OneLine, DxfText("\xF0\x9F\x98\x80")}))},
      {DxfMergedLayersText, DxfFile({}, DxfOfEach(17, [&](int i) { return LineOn("L" + std::to_string(i), "1"); }))},
      {DxfCutLayerNamesText, DxfFile({}, LineOn("NINEBYTES", "1"))},
      {DxfMergedColoursText, DxfFile({}, DxfOfEach(7, [&](int i) { return LineOn("0", std::to_string(i + 1)); }))},
      {DxfMergedHeightsText, DxfFile({}, DxfOfEach(10, [](int i) { return DxfText("h", {}, std::to_string(i + 1)); }))},
  };
  F.Read = [](const std::string& Bytes) {
    auto Doc = DxfTestDoc(1);
    TDxfReadContext Ctx;
    // This reader is called directly and its lines are taken from Ctx.Message, not from boxes.
    Ctx.Quiet = true;
    Ctx.FitToSheet = false;
    Ctx.MaxExpandedEntities = 2000;  // the bound is reached in moments
    EXPECT_EQ(ReadDxfText(Bytes, *Doc, Ctx), drOk);
    // Splitting an empty message would give a list of one empty string, which is not equal to
    // QStringList{}, so silence is turned into an empty list by hand.
    return Ctx.Message.isEmpty() ? QStringList{} : Ctx.Message.split(QLatin1Char('\n'));
  };
  return F;
}

// ---------------------------------------------------------------- SXF

const std::string SfcSheet = "#900 = drawing_sheet_feature(\\'S\\','3','1','420','297')";
// The first value is the layer and the second the colour, which the layer and colour cases below
// vary; the last four run from (0, 0) to (10, 0).
const std::string SfcLine = "#10 = line_feature('1','1','1','1','0','0','10','0')";

// A figure "f" of one line placed on the sheet at Ratio, with Also in the
// figure before its head.
std::string SfcPlaced(const std::string& Ratio, const std::vector<std::string>& Also = {}) {
  // Order matters here: a figure takes the features that stand before its sfig_org_feature, the
  // placement on the sheet follows, and the sheet feature comes last. Ratio is used for both
  // directions, so "0" makes a placement without size.
  std::vector<std::string> F{SfcLine};
  F.insert(F.end(), Also.begin(), Also.end());
  F.push_back("#20 = sfig_org_feature(\\'f\\','1')");
  F.push_back("#800 = sfig_locate_feature('1',\\'f\\','0','0','0','" + Ratio + "','" + Ratio + "')");
  F.push_back(SfcSheet);
  return SfcFile(F);
}

// The STEP form: a file of ours with its text "VERT" written as String.
std::string P21WithText(const std::string& String) {
  const QByteArray Written = SxfFixture("morvek-written.p21");
  std::string Bytes(Written.constData(), static_cast<std::size_t>(Written.size()));
  // The quotes are part of the search, so a longer string that contains VERT is not taken. That
  // makes six characters to replace, and the new string gets quotes of its own. String is written
  // as it stands, with its escapes already in STEP form.
  const std::size_t At = Bytes.find("'VERT'");
  EXPECT_NE(At, std::string::npos);
  return Bytes.replace(At, 6, "'" + String + "'");
}

TLossFormat SxfFormat() {
  // Seventeen layers, one more than a group has, each followed by a line drawn on it, and eight
  // lines in eight colours. The sheet feature is added to each list only when its file is built,
  // so that it stands last.
  std::vector<std::string> Layers, Colours;
  for (int i = 1; i <= 17; ++i) {
    Layers.push_back("#5 = layer_feature(\\'L" + std::to_string(i) + "\\','1')");
    Layers.push_back("#10 = line_feature('" + std::to_string(i) + "','1','1','1','0','0','1','1')");
  }
  for (int i = 1; i <= 8; ++i) {
    Colours.push_back("#10 = line_feature('1','" + std::to_string(i) + "','1','1','0','0','1','1')");
  }
  // Sixty lines against the bound of 50 that Read sets for this form.
  std::vector<std::string> Many(60, SfcLine);
  std::string LongText;
  for (int i = 0; i < 300; ++i) LongText += "3042";
  TLossFormat F{"SXF", SxfReadLossTexts(), SfcFile({SfcLine, SfcSheet}), {}, nullptr};
  // The broken line_feature('x') appears twice on purpose: before a sfig_org_feature it belongs to
  // a figure, before the sheet feature to the sheet, and each has a message of its own. In the
  // escapes, 12G4 fails on the G, which is no hexadecimal digit, while 0001F600 is well formed but
  // names an emoji that CP932 lacks.
  F.Files = {
      {SkippedKindsReadText, SfcFile({"#10 = clothoid_feature('1','1','1','1','0','0','1','1','0','0','1')", SfcSheet})},
      {SxfBudgetText, SfcFile([&] { Many.push_back(SfcSheet); return Many; }())},
      // The figure places itself: the nesting stops.
      {SxfDeepPlacementsText, SfcPlaced("1", {"#30 = sfig_locate_feature('1',\\'f\\','1','0','0','1','1')"})},
      {SxfSizelessPlacementsText, SfcPlaced("0")},
      {SxfBadFiguresText, SfcFile({"#10 = line_feature('x')", "#20 = sfig_org_feature(\\'f\\','1')", SfcSheet})},
      {SxfMergedLayersText, SfcFile([&] { Layers.push_back(SfcSheet); return Layers; }())},
      {SxfMergedColoursText, SfcFile([&] { Colours.push_back(SfcSheet); return Colours; }())},
      {SxfCutLayerNamesText, SfcFile({"#5 = layer_feature(\\'NINEBYTES\\','1')", SfcLine, SfcSheet})},
      {LongTextsReadText, P21WithText("\\X2\\" + LongText + "\\X0\\")},
      {SxfBadEscapeText, P21WithText("a\\X2\\12G4\\X0\\b")},
      {MissingCharactersReadText, P21WithText("x\\X4\\0001F600\\X0\\")},
      {SxfBadSheetFeaturesText, SfcFile({SfcLine, "#20 = line_feature('x')", SfcSheet})},
  };
  F.Read = [](const std::string& Bytes) {
    return BoxLines([&Bytes] {
      auto Doc = SxfTestDoc();
      const bool FeatureComments = Bytes.find("/*SXF") != std::string::npos;
      TSxfReadContext Ctx;
      // The bound is reached in moments by the small files; the file of ours
      // the STEP form's cases change is read whole.
      if (FeatureComments) Ctx.MaxEntities = 50;
      QString Error;
      uint16_t Lists = 0;
      EXPECT_TRUE(ReadSxfBytes(Bytes, FeatureComments, *Doc, Ctx, Error, Lists)) << Error.toStdString();
    });
  };
  return F;
}

// ---------------------------------------------------------------- Jw_cad

// A drawing of a line, an arc, a text "AB", a point and an auxiliary
// point, with the single at offset At (when given) made NaN.
std::string JwcDrawing(std::size_t At = 0) {
  using namespace jwtest;
  auto Doc = MakeDoc();
  AddTo(*Doc, lkLines, std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{10, 0}, 1, 1, 0, 0, 0));
  AddTo(*Doc, lkArcs, std::make_unique<TMvkArc>(TFPoint{5, 5}, 0, 0.0f, 1.0f, 0.0f, 1.0f, 3.0f, 1, 2, 0, 0, 0));
  AddTo(*Doc, lkTexts, std::make_unique<TMvkText>(TFPoint{1, 1}, 0, 2, "AB", 0.0f, TFPoint{5, 1}, 0, 0, 0));
  AddTo(*Doc, lkDots, std::make_unique<TMvkDot>(TFPoint{2, 3}, 0, 4, 0, 0, 0));
  AddTo(*Doc, lkAuxPoints, std::make_unique<TMvkDot>(TFPoint{4, 4}, 0, 9, 0, 0, 0));
  TBytes B = WriteJwc(*Doc);
  // Zero means no damage, so the first byte of the file cannot be chosen. Four bytes are
  // overwritten in place and the length stays the same, so the records after the damaged one keep
  // their offsets and remain readable.
  if (At > 0) {
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(B.data() + At, &NaN, 4);
  }
  return std::string(B.begin(), B.end());
}

TLossFormat JwcFormat() {
  // The drawing holds one record of each kind, so an offset is the sum of the sizes before it. The
  // order is head, line, arc, text, point; changing what JwcDrawing adds moves these offsets. The
  // auxiliary point is found through JwcAuxXAt and not through this sum.
  constexpr std::size_t LineAt = JwcHeadSize, ArcAt = LineAt + JwcLineSize, TextAt = ArcAt + JwcArcSize;
  constexpr std::size_t PointAt = TextAt + JwcTextSize + 3;  // after "AB\0"
  TLossFormat F{"Jw_cad", JwcReadLossTexts(), JwcDrawing(), {}, nullptr};
  F.Files = {
      {JwcMsgDamagedLines, JwcDrawing(LineAt + 8)},
      {JwcMsgDamagedArcs, JwcDrawing(ArcAt + 8)},
      {JwcMsgDamagedTexts, JwcDrawing(TextAt)},
      {JwcMsgDamagedPoints, JwcDrawing(PointAt)},
      {JwcMsgDamagedAuxPoints, JwcDrawing(JwcAuxXAt + 4)},
  };
  F.Read = [](const std::string& Bytes) { return ReadAsFile(Bytes, ".jwc"); };
  return F;
}

// ---------------------------------------------------------------- native

// A survey point labelled Number.
std::unique_ptr<TMvkServey> Point(const std::string& Number) {
  auto S = std::make_unique<TMvkServey>(TFPoint{10, 5}, "P", 2, 30, 4, 0.0f, 200.0, 100.0, stNormal, 0, 0);
  // Each label first gets a text of one space, so none is left unset when the point is written;
  // only the first then carries the number.
  for (auto& L : S->Labels) L = Label(" ");
  S->Labels[0] = Label(Number);
  return S;
}

// A drawing of a line and survey points 1 and 2, Change making its loss.
std::string NativeDrawing(const std::function<void(TMvkWorkData&)>& Change = {}) {
  auto Doc = NewDoc();
  Put(*Doc, lkLines, 0, 0, Line({0, 0}, {10, 0}));
  // Points stand at the index of their own number, so entry 0 stays empty and three entries hold
  // points 1 and 2.
  Doc->SurveyPoints.resize(3);
  Doc->SurveyPoints[1] = Point("1");
  Doc->SurveyPoints[2] = Point("2");
  // Runs last, so it can replace what was set up above. The check is needed because calling an
  // empty std::function throws.
  if (Change) Change(*Doc);
  return AsString(WriteBytes(*Doc));
}

// Ten registered layer states, and an eleventh added to the file.
std::string ElevenLayerPatterns() {
  // The document made by the lambda is a temporary that lives until WriteBytes has returned, and
  // the bytes are a copy of their own.
  std::vector<uint8_t> B = WriteBytes(*[] {
    auto Doc = NewDoc();
    for (auto& P : Doc->LayerPatterns) P.Caption = "P";
    return Doc;
  }());
  // Comes to 274 bytes. It holds only for captions of one byte, which is why each state above is
  // called "P".
  constexpr std::size_t Entry = 1 + 1 + 16 + 256;  // caption length, caption, group and layer states
  // Counts back from the end: ten entries take 2740 bytes and the count is the byte before them.
  // This needs the layer states to be the last thing in the file, and the check that the byte is
  // 10 catches a changed layout.
  const std::size_t CountAt = B.size() - 10 * Entry - 1;
  EXPECT_EQ(B.at(CountAt), 10);
  B[CountAt] = 11;
  // Copied out first, because inserting a vector's own range into itself is not allowed: growing
  // it would leave the iterators dangling.
  const std::vector<uint8_t> Last(B.end() - static_cast<long>(Entry), B.end());
  B.insert(B.end(), Last.begin(), Last.end());
  return AsString(B);
}

TLossFormat NativeFormat() {
  TLossFormat F{"native", NativeReadLossTexts(), NativeDrawing(), {}, nullptr};
  // The first case gives entry 2 the number 1, so two points carry the same number.
  F.Files = {
      {NativeReplacedSurveyPointsText, NativeDrawing([](TMvkWorkData& D) { D.SurveyPoints[2] = Point("1"); })},
      {NativeDroppedParcelsText, NativeDrawing([](TMvkWorkData& D) {
         auto K = std::make_unique<TMvkKakuti>();
         // Three corners, but point 1 is named twice, so only two differ and they enclose no area.
         K->Points = {1, 2, 1};
         K->NameLabel = Label("Lot");
         K->CategoryLabel = Label(" ");
         K->OwnerLabel = Label(" ");
         K->AreaLabel = Label(" ");
         D.Parcels.push_back(std::move(K));
       })},
      {NativeLayerPatternsOverText, ElevenLayerPatterns()},
  };
  F.Read = [](const std::string& Bytes) { return ReadAsFile(Bytes, ".mvk"); };
  return F;
}

// What the file component names of every format: a DXF line of no length.
TLossFormat CommitFormat() {
  // The kind is named here and not taken from a reader's table. The direct DXF read above does not
  // go through the file component, so this case writes a real file. Its second line runs from (5,
  // 5) to (5, 5), beside an ordinary one.
  TLossFormat F{"every drawing (the commit)", {ShapelessReadText}, DxfEntities({}), {}, nullptr};
  F.Files = {{ShapelessReadText, DxfEntities({{0, "LINE"}, {8, "0"}, {10, "5"}, {20, "5"}, {11, "5"}, {21, "5"}})}};
  F.Read = [](const std::string& Bytes) { return ReadAsFile(Bytes, ".dxf"); };
  return F;
}

// ---------------------------------------------------------------- survey files

// The boxes of a survey read: each warning, then the skipped lines.
QStringList SurveyLines(const survey::TReadResult& R) {
  EXPECT_TRUE(R.Ok) << R.Message.toStdString();
  QStringList Lines = R.Warnings;
  // Asked for only when lines were skipped, so that a clean read adds no entry.
  if (!R.SkippedLines.empty()) Lines << survey::SkippedLinesMessage(R);
  return Lines;
}


TLossFormat SimaFormat() {
  const std::string A1 = "A01,1,P1,100.000,200.000,1.000,\r\n";
  TLossFormat F{"SIMA", survey::SimaReadLossTexts(), "G00,01,x,\r\nA00,\r\n" + A1 + "A99,\r\n", {}, nullptr};
  // Each case adds one fault to a good row: number 0, the same number twice, an elevation that is
  // no number, a record of another type, a number the table already uses, and an emoji that CP932
  // lacks.
  F.Files = {
      {survey::SkippedNumbersText, A1 + "A01,0,P0,1,2,,\r\n"},
      {survey::DoubledNumbersText, A1 + A1},
      {survey::ZeroElevationsText, "A01,1,P1,100,200,abc,\r\n"},
      {survey::SimaOtherRecordsText, A1 + "D00,1,lot,\r\n"},
      {survey::SimaKeptRowsText, A1 + "A01,7,P7,1,2,,\r\n"},
      {survey::MissingCharactersText, "A01,1,P\xF0\x9F\x98\x80,1,2,,\r\n"},
  };
  // An add read into a table that names row 7.
  F.Read = [](const std::string& Bytes) {
    survey::TSurveyTable T;
    // The row must exist and carry a name before the read. In Add mode the file's row 7 then meets
    // one already in use, while the clean file touches only row 1.
    T.EnsureRow(7);
    T.SetCell(survey::ColName, 7, "K7");
    return SurveyLines(survey::ReadSimaFile(T, PutFile(Bytes, QStringLiteral("census.sim")), survey::TSimaReadMode::Add));
  };
  return F;
}

TLossFormat CsvFormat() {
  // Eleven values and a closing comma, so the twelfth field is empty. The extra-columns case puts
  // "more" there, and the defaulted case puts 99 into the sixth field, where this row has 3.
  const std::string Row = "1,P1,100.000,200.000,1.000,3,1.0,0,,,2,\r\n";
  TLossFormat F{"CSV", survey::SurveyCsvReadLossTexts(), Row, {}, nullptr};
  F.Files = {
      {survey::SkippedNumbersText, Row + "0,P0,1,2,\r\n"},
      {survey::DoubledNumbersText, Row + Row},
      {survey::ZeroElevationsText, "1,P1,100,200,abc,\r\n"},
      {survey::RowsWithoutNumberText, Row + ",P2,1,2,\r\n"},
      {survey::RowsDefaultedText, "1,P1,100,200,1,99,\r\n"},
      {survey::RowsExtraColumnsText, "1,P1,100,200,1,3,1.0,0,,,2,more\r\n"},
      {survey::MissingCharactersText, "1,P\xF0\x9F\x98\x80,1,2,\r\n"},
  };
  F.Read = [](const std::string& Bytes) {
    // A new table for each read, so a doubled number can come only from the file itself.
    survey::TSurveyTable T;
    return SurveyLines(survey::ReadSurveyCsvFile(T, PutFile(Bytes, QStringLiteral("census.csv"))));
  };
  return F;
}

TLossFormat ApaFormat() {
  // Only the name of the second F record varies, so a message can come from nothing else. K1 in
  // the D record and B1 in the first F record match the two names that Read passes to ReadApaFile.
  const auto Book = [](const std::string& Name) {
    return "A,01,\r\nD,K1,,1.500,0,9911001,,,\r\nF,B1,,1.000,r9001,0.0000,90.0000,10.000,,,,000,\r\nF," + Name +
           ",,1.500,r9002,10.0000,90.0000,5.000,,,,000,\r\nZ,\r\n";
  };
  TLossFormat F{"APA", survey::ApaReadLossTexts(), Book("P1"), {}, nullptr};
  F.Files = {{survey::MissingCharactersText, Book("P\xF0\x9F\x98\x80")}};
  F.Read = [](const std::string& Bytes) {
    survey::TSurveyTable T(survey::TTableMode::Traverse);
    return SurveyLines(survey::ReadApaFile(T, PutFile(Bytes, QStringLiteral("census.nst")), "K1", "B1", nullptr));
  };
  return F;
}

TEST(ReadLossCensus, EveryReaderNamesEveryKindOfLossOnce) {
  // Must come before the loop, because the Jw_cad and commit formats read through the file
  // component.
  RegisterDxfDrawingFormat();
  RegisterJwcDrawingFormat();
  for (const TLossFormat& Format :
       {DxfFormat(), SxfFormat(), JwcFormat(), NativeFormat(), CommitFormat(), SimaFormat(), CsvFormat(), ApaFormat()}) {
    SCOPED_TRACE(Format.Name);
    // Without this an empty table would run the inner loop zero times and pass.
    ASSERT_FALSE(Format.Kinds.empty());
    EXPECT_EQ(Format.Read(Format.Clean), QStringList{}) << "a file read whole says nothing";
    for (const char* Kind : Format.Kinds) {
      SCOPED_TRACE(Kind);
      // Kind is turned into a std::string for the search, so the text is compared and not the
      // pointer.
      const auto File = Format.Files.find(Kind);
      if (File == Format.Files.end()) {
        ADD_FAILURE() << "no file shows this kind of loss";
        // Goes on to the next kind, so one run lists each kind that lacks a file.
        continue;
      }
      const QStringList Lines = Format.Read(File->second);
      int Named = 0;
      for (const QString& Line : Lines) Named += NamesKind(Line, Kind) ? 1 : 0;
      // Zero means the loss went unnamed and two that it was named twice. Lines about other kinds
      // are not counted; on a failure the whole list is printed.
      EXPECT_EQ(Named, 1) << Lines.join('\n').toStdString();
    }
  }
}

}  // namespace read_loss_census
}  // namespace
