// Every kind of thing the DXF reader does not keep as drawn is named in its
// message, once: the kinds come from the reader's own list, and a kind
// without a file here that shows it fails, as does a file whose loss goes
// unnamed or is named twice.
#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <string>

#include "DxfTestSupport.h"
#include "platform/Cp932.h"

namespace {

// Builds one small DXF file per kind of loss, reads it and counts the message lines that fit that
// kind's text. LossFiles keys the files by the kind's own text, so the loop over DxfReadLossTexts
// can look a file up by kind and fail when there is none. ReadLines runs the reader and splits its
// message, and NamesKind compares a line with a text whose number is still the placeholder %1. A
// plain text read first shows that a file without losses gives no lines.
const TDxfPairs OneLine = {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}};

std::string Entities(const TDxfPairs& E) { return DxfFile({}, Join({OneLine, E})); }

TDxfPairs TextOf(const std::string& Cp932, TDxfPairs More = {}) {
  TDxfPairs T = {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, Cp932}};
  T.insert(T.end(), More.begin(), More.end());
  return T;
}

// A file showing each kind of loss, by the kind's line.
std::map<std::string, std::string> LossFiles() {
  TDxfPairs Deep;
  // A chain of forty blocks: N0 holds a line and inserts N1, N1 inserts N2, and so on to N39. The
  // file inserts N0, so following it through means going forty levels down.
  for (int i = 0; i < 40; ++i) {
    const TDxfPairs B = DxfBlock("N" + std::to_string(i), Join({OneLine, {{0, "INSERT"}, {8, "0"}, {2, "N" + std::to_string(i + 1)}}}));
    Deep.insert(Deep.end(), B.begin(), B.end());
  }
  std::string Long;
  // Each of the 300 characters takes two bytes in CP932, so the text is 600 bytes long.
  for (int i = 0; i < 300; ++i) Long += mvk::Utf8ToCp932("あ");
  std::string Salvaged = Entities({});
  // The five characters of "LINE" and its line break are stepped over, so the new pair starts
  // where the next group code belongs. Its code is a 2 and the letter O, which is not a number.
  Salvaged.insert(Salvaged.find("LINE\n") + 5, "2O\n1.5\n");
  return {
      {DxfSalvagedLineText, Salvaged},
      {DxfExpansionLimitText, DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "B"}, {70, "32767"}, {71, "32767"}, {44, "1"}, {45, "1"}},
                                      {}, DxfBlock("B", OneLine))},
      {DxfMissingBlocksText, Entities({{0, "INSERT"}, {8, "0"}, {2, "NOWHERE"}})},
      {DxfSelfInsertsText, DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "SELF"}}, {},
                                   DxfBlock("SELF", Join({OneLine, {{0, "INSERT"}, {8, "0"}, {2, "SELF"}}})))},
      {DxfDeepInsertsText, DxfFile({}, {{0, "INSERT"}, {8, "0"}, {2, "N0"}}, {}, Deep)},
      {DxfSkippedKindsText, Entities({{0, "SOMETHINGELSE"}, {8, "0"}})},
      {DxfPaperSpaceText, Entities({{0, "LINE"}, {8, "0"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}})},
      {DxfWidePolylinesText,
       Entities({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {43, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"}})},
      {DxfTrueColoursText, Entities({{0, "LINE"}, {8, "0"}, {420, "1193046"}, {10, "0"}, {20, "1"}, {11, "1"}, {21, "1"}})},
      {DxfLineWeightsText, Entities({{0, "LINE"}, {8, "0"}, {370, "50"}, {10, "0"}, {20, "1"}, {11, "1"}, {21, "1"}})},
      {DxfObliqueTextsText, Entities(TextOf("slanted", {{51, "15"}}))},
      {DxfMirroredTextsText, Entities(TextOf("backward", {{71, "2"}}))},
      {DxfLostTextLooksText, Entities(TextOf("%%oover"))},
      {DxfUnknownCodesText, Entities(TextOf("%%999"))},
      {DxfLongTextsText, Entities(TextOf(Long))},
      {DxfLostTextLayoutsText, Entities({{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, "\\T2;spread"}})},
      {DxfUnitsText, DxfFile({{9, "$INSUNITS"}, {70, "25"}}, OneLine)},
      {DxfMissingCharactersText, DxfFile({{9, "$ACADVER"}, {1, "AC1021"}}, Join({OneLine, TextOf("\xF0\x9F\x98\x80")}))},
  };
}

QStringList ReadLines(const std::string& File, int& Result) {
  auto Doc = DxfTestDoc(1);
  TDxfReadContext Ctx;
  Ctx.Quiet = true;
  Ctx.FitToSheet = false;
  Ctx.MaxExpandedEntities = 2000;  // the bound is reached in moments
  Result = ReadDxfText(File, *Doc, Ctx);
  // Splitting an empty string would give a list of one empty line, and the check that a whole file
  // says nothing would then fail.
  return Ctx.Message.isEmpty() ? QStringList{} : Ctx.Message.split(QLatin1Char('\n'));
}

// The text is cut at its first %1, and the line must start with what stands before it and end with
// what stands after it, whatever number was filled in. A text without %1 has an empty second half,
// so the start alone decides.
bool NamesKind(const QString& Line, const char* Template) {
  const QString T = QString::fromUtf8(Template);
  const QString Before = T.section(QStringLiteral("%1"), 0, 0), After = T.section(QStringLiteral("%1"), 1);
  return Line.startsWith(Before) && Line.endsWith(After);
}

TEST(DxfReadLossCensus, EveryKindOfLossIsNamedOnce) {
  const auto Files = LossFiles();
  int Result = 0;
  ASSERT_TRUE(ReadLines(Entities(TextOf("plain")), Result).isEmpty()) << "a file read whole says nothing";
  for (const char* Kind : DxfReadLossTexts()) {
    SCOPED_TRACE(Kind);
    const auto File = Files.find(Kind);
    if (File == Files.end()) {
      ADD_FAILURE() << "no file shows this kind of loss";
      // The loop goes on after this failure, so one run lists every kind that lacks a file.
      continue;
    }
    const QStringList Lines = ReadLines(File->second, Result);
    EXPECT_EQ(Result, drOk);
    int Named = 0;
    for (const QString& Line : Lines) Named += NamesKind(Line, Kind) ? 1 : 0;
    // Lines for other kinds may stand beside it, since a file can lose more than one thing; just
    // the lines of this kind are counted.
    EXPECT_EQ(Named, 1) << Lines.join('\n').toStdString();
  }
}

}  // namespace
