// Every reader and writer of numbers in text, run under the C locale and
// under a decimal-comma one in the same process: the program's user may run
// it under either, and a file, label, exchange file or table written under
// one is read under the other, on another machine. Each row gives what its
// door writes, or what it reads from a fixed text, as one string; the two
// runs must give the same strings.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "NumberFormRows.h"
#include "browsers/SymbolRow.h"
#include "core/MvkArc.h"
#include "core/MvkCanvasModel.h"
#include "core/MvkDot.h"
#include "core/MvkLine.h"
#include "core/MvkList.h"
#include "core/MvkNewDrawing.h"
#include "core/MvkNumbers.h"
#include "core/MvkText.h"
#include "digitizer/DigitizerDef.h"
#include "digitizer/DigitizerInput.h"
#include "files/MvkFileCtrl.h"
#include "macros/ExchangeFile.h"
#include "macros/ExchangeParse.h"
#include "mainwindow/MvkEnvFile.h"
#include "operations/CoordTableRows.h"
#include "operations/DimensionValue.h"
#include "platform/Cp932.h"
#include "platform/NumberText.h"
#include "shadow/ShadowBuildings.h"
#include "shadow/ShadowTables.h"
#include "tests/files/ExchangeTrips.h"
#include "tests/support/NumberLocale.h"
#include "tests/support/ScriptedUi.h"
#include "tools/mvkdump/MvkDump.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {

// Twenty-one significant digits are more than a double holds, so a value that differs only in its
// last bits still gives a different string. Every number a row reads goes through here, so this
// must itself write the point in both locales.
std::string Num(long double V) { return mvk::FormatNumber("%.21Lg", V); }

std::string Joined(const QStringList& Lines) { return Lines.join(QLatin1Char('\n')).toStdString(); }

// core: typed lists and angles, the angle texts placed on the paper.
std::string CoreNumbers() {
  std::string Out;
  // Zeroed so that a slot the parser leaves alone prints the same in both runs.
  Extended Values[3] = {};
  Out += std::to_string(ParseFloatList(Values, "12.5, -0.25,1e3")) + " " + Num(Values[0]) + " " + Num(Values[1]) +
         " " + Num(Values[2]) + "\n";
  // The comma separates the list's items, so a parser that followed the locale could take this as
  // the one number 12.5. Only the returned count is recorded.
  Out += std::to_string(ParseFloatList(Values, "12,5")) + "\n";
  // The negative value has a zero whole part, so its sign has to survive without a digit of its
  // own before the point.
  for (const Extended A : {12.3060L, -0.3030L, 359.5959L}) {
    Extended X = A;
    Out += std::to_string(AngleInputToDegrees(2, X)) + " " + Num(X) + " " + Num(DegreesToAngleInput(2, X)) + "\n";
  }
  // 30.99999 degrees is 30 degrees 59 minutes 59.964 seconds, just below the carry to 31 degrees.
  for (const Extended A : {12.5L, -0.25L, 30.99999L}) {
    std::string S;
    AngleToDMSText(S, A);
    ToFullWidthAngle(S);
    Out += S + "\n";
  }
  return Out;
}

// shadow: the height labels written and read, the condition table.
std::string ShadowNumbers() {
  std::string Out;
  // -0.0 and -0.0004 both come to zero at three decimals, where a stray minus sign could remain,
  // and 0.1 + 0.2 is not exactly 0.3 in binary.
  for (const double H : {10.5, -0.0, -0.0004, 99.0, 0.1 + 0.2}) Out += HeightLabelText(H) + "\n";
  for (const char* L : {"H=10.500", "H=10,500", "H=-0.000", "H= 3"}) {
    const auto V = HeightOfLabel(L);
    // A label that gives no number is written as "none", so a refusal under one locale only shows
    // up as a difference too.
    Out += std::string(L) + " -> " + (V ? Num(*V) : "none") + "\n";
  }
  TShadowParams P;
  P.Latitude = 35.6583;
  P.Declination = -23.45;
  P.PlaneHeight = 1.5;
  for (const auto& Row : ShadowConditionRows(P)) Out += Joined(QStringList(Row.begin(), Row.end())) + "\n";
  return Out;
}

// macros: the exchange file an outside program reads, and its result read.
std::string ExchangeNumbers() {
  TMvkCanvasModel Canvas;
  Canvas.DocLists[lkLines]->InsertData(
      std::make_unique<TMvkLine>(TFPoint{10.25f, -3.5f}, 0, TFPoint{1000, 2e-3f}, 1, 1, stSelected, 0, 0));
  Canvas.DocLists[lkArcs]->InsertData(
      std::make_unique<TMvkArc>(TFPoint{50, 60}, 0, 0.5f, 1.25f, 0.25f, 0.5f, 12.5f, 1, 1, stSelected, 0, 0));
  Canvas.DocLists[lkDots]->InsertData(std::make_unique<TMvkDot>(TFPoint{-0.0f, 7.75f}, 0, 1, stSelected, 0, 0));
  Canvas.DocLists[lkTexts]->InsertData(
      std::make_unique<TMvkText>(TFPoint{1.5f, 2.5f}, 0, 3, "A1", 0.0f, TFPoint{6.5f, 2.5f}, stSelected, 0, 0));
  TExchangeSettings Settings;
  // A third has no finite decimal or binary form, so the full length of the written digits is put
  // to use.
  Settings.InvScale = 1.0L / 3;
  // TextsOtherProgramsReadKeepThePoint looks for this angle as "hk 1.2345000E+001"; change the two
  // together.
  Settings.AxisAngle = 12.345;
  Settings.GroupScales.fill(12345);
  std::string Out = ExchangeFileText(Canvas, Settings, {0.5f, 0.25f}, {{{3.5f, 4.75f}, 0}}).toStdString();
  TExchangeResult Result;
  QString Error;
  // The text mixes the forms a number may take: a three-digit exponent, a bare ".5", whole numbers
  // and a line with a leading space. The second line's values come first in Result.Numbers, as 1.5
  // -2.25 1000 0.5, which the second test looks for.
  const bool Read = ParseExchangeResult(
      "hk 1.2500000E+001\r\n 1.5 -2.25E+000 1.0000000E+003 .5\r\nci 10 20 2.5 0 90 0.5 0.25\r\npt 7.75 -8\r\n"
      "ch 1 2 3.5 0 \"x\r\n",
      TExchangeContext{}, Result, Error);
  // With no error this gives "read 1 " and the line end, space included, and the second test
  // matches exactly that.
  Out += "read " + std::to_string(Read) + " " + Error.toStdString() + "\n";
  for (const double V : Result.Numbers) Out += Num(V) + " ";
  return Out + "\n";
}

// files: the bytes of every drawing format written, and the drawing read
// back from each, as mvkdump shows it.
std::string FileNumbers(const QTemporaryDir& Dir) {
  RegisterToolFormats();
  const mvk::TScopedScriptedUi Ui;
  std::string Out;
  for (const char* Ext : {"mvk", "dxf", "sfc", "p21", "jwc"}) {
    // Built anew for each format, so nothing one writer does to the drawing can reach the next.
    const auto Doc = ExchangeTripDrawing();
    // Both runs use the same path, so a name taken from it into the file or the dump cannot make
    // them differ.
    const QString Path = Dir.filePath(QStringLiteral("numbers.") + QLatin1String(Ext));
    TMvkFileCtrl Ctrl;
    QFile F(Path);
    // The file is opened only after WriteFile has succeeded, since the operands run from left to
    // right.
    if (!Ctrl.WriteFile(Path, true, *Doc) || !F.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "not written: " << Ext;
      // The empty string also fails the row's own check for emptiness in the locale test.
      return {};
    }
    QByteArray Bytes = F.readAll();
    // An SXF file names the second it was written in; the two runs may fall
    // in different seconds.
    static const QRegularExpression StampPattern(QStringLiteral("'\\d{4}-\\d{1,2}-\\d{1,2}T\\d\\d:\\d\\d:\\d\\d'"));
    // Latin-1 gives one character for each byte, so the captured text turns back into the very
    // bytes to be replaced.
    const QRegularExpressionMatch Stamp = StampPattern.match(QString::fromLatin1(Bytes));
    // Formats without a stamp pass through unchanged. The first stamp found is replaced wherever
    // the same text occurs.
    if (Stamp.hasMatch()) Bytes.replace(Stamp.captured().toLatin1(), "'written'");
    // The digest stands for the whole file, so one changed byte shows without binary data in the
    // failure message. The dump added below covers the reading side.
    Out += std::string(Ext) + " " + QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex().toStdString() +
           "\n";
    auto Back = NewDrawing("numbers", Path.toStdString());
    QString Folder;
    if (!Ctrl.ReadFile(Path, rmOpen, Folder, *Back)) {
      ADD_FAILURE() << "not read: " << Ext;
      return {};
    }
    Out += DumpDocument(*Back);
  }
  return Out;
}

// mainwindow: the environment file written and read back.
std::string EnvironmentNumbers() {
  const auto Doc = NewDrawing("env", "");
  // A value with a fraction, so that the gap needs a decimal separator if it is written as text.
  Doc->DimensionSettings.TextGap = 1.25f;
  const std::vector<uint8_t> Bytes = EnvironmentFileBytes(*Doc);
  auto Back = NewDrawing("back", "");
  const TEnvReadResult R = ReadEnvironmentBytes(Bytes, *Back, TEnvReadMode::StartUp, QStringLiteral("n.mvi"));
  // The file's bytes go in whole, followed by what was read back, so writer and reader are both
  // compared.
  return std::string(Bytes.begin(), Bytes.end()) + "\nversion " + std::to_string(R.Version) + " gap " +
         Num(Back->DimensionSettings.TextGap);
}

// operations: dimension values on the paper, coordinate tables read and
// written (files and the clipboard).
std::string OperationNumbers() {
  std::string Out;
  TDimensionSettings S;
  for (const uint8_t Decimals : {0, 2, 3}) {
    S.Decimals = Decimals;
    // This comma groups the thousands and may rightly appear in the text, unlike a decimal comma.
    S.ThousandsComma = 1;
    // Unit is 1 for two decimals and 0 for none or three, so both settings are run.
    S.Unit = Decimals == 2 ? 1 : 0;
    Out += FormatDimensionLength({1234.5678L, 2000}, 1.0L / 3, S) + "\n";
  }
  for (const char* F : {"12.5", "12,5", "-1e-3", " 7 "}) {
    const auto V = TableNumber(QString::fromLatin1(F));
    Out += std::string(F) + " -> " + (V ? Num(*V) : "none") + "\n";
  }
  const std::vector<TTableRow> Rows{{QStringLiteral("100.5"), QStringLiteral("200.25"), QString()},
                                    {QStringLiteral("-0.125"), QStringLiteral("3e2"), QString()}};
  Out += Joined(PolygonRows(Rows, false)) + "\n";
  int Skipped = 0;
  // The reader gets the same lines the writer gave above, so this is a round trip at a scale of a
  // third.
  for (const TTableSegment& Seg : TableSegments(PolygonRows(Rows, false), 1.0L / 3, 0, 0, 0, Skipped))
    Out += Num(Seg.From.X) + "," + Num(Seg.From.Y) + " ";
  return Out;
}

// browsers: the rows of the symbol library.
std::string SymbolNumbers() {
  std::string Out;
  // In the second row the comma within "10,5" is a field separator like the others, so the count
  // shows whether the locale changed how the row is split.
  for (const char* Row : {"2, 10.5, -3.25, 1e2", "2, 10,5"}) {
    double V[kSymbolRowValues] = {};
    const TSymbolRow R = ReadSymbolRow(QString::fromLatin1(Row), V);
    Out += std::to_string(R.Count) + ":";
    // Relies on Count staying within kSymbolRowValues, the size of V.
    for (int i = 0; i < R.Count; ++i) Out += " " + Num(V[i]);
    Out += "\n";
  }
  return Out;
}

// digitizer: the device definition and the readings it sends.
class TReadings : public TDigitizerSink, public TByteSource {
 public:
  // One object serves as both ends: the input pulls its bytes through Next and reports through the
  // sink methods, which add to Out in the order the events come.
  explicit TReadings(std::string Bytes) : Text(std::move(Bytes)) {}
  std::string Out;
  void Send(const std::string&) override {}
  // Refusals are kept as well, so a reading refused under only one locale makes the strings
  // differ.
  void RecordRefused(const std::string& R) override { Out += "refused " + R + "\n"; }
  void OriginRead() override { Out += "origin\n"; }
  void AxisRead() override { Out += "axis\n"; }
  void PointRead(TDPoint P) override { Out += Num(P.X) + "," + Num(P.Y) + "\n"; }
  void PenUp() override {}
  // At moves on across calls, so each Receive goes on where the one before stopped. At the end B
  // is left untouched.
  bool Next(uint8_t& B) override {
    if (At >= Text.size()) return false;
    B = static_cast<uint8_t>(Text[At++]);
    return true;
  }

 private:
  std::string Text;
  std::size_t At = 0;
};

std::string DigitizerNumbers() {
  TDigitizerDef Def;
  std::vector<std::string> Inits;
  QString Error;
  const bool Loaded = LoadDefinition({"MODE=1", "DAMY=0", "ECOD=,", "TERM=(0D)h", "UNIT=0.025"}, Def, Inits, Error);
  std::string Out = "loaded " + std::to_string(Loaded) + " " + Error.toStdString() + " unit " + Num(Def.Unit) + "\n";
  // Def and Error are used again here, which is why the first load's results were put into Out
  // beforehand.
  Out += "comma unit " + std::to_string(LoadDefinition({"UNIT=0,025"}, Def, Inits, Error)) + "\n";
  // Four readings, each ended by a carriage return. The last has decimal commas where the comma is
  // also the separator, so it splits into three fields instead of two.
  TReadings R("1000.5,1000\r2000,1000\r1500.25,1250.75\r1500,25,1250\r");
  TDigitizerInput Input(R);
  // Set field by field and not taken from Def above, so the readings do not depend on how the
  // definition loaded.
  Input.Def.Mode = 1;
  Input.Def.Damy = 1;
  Input.Def.Ecod = ",";
  Input.Def.Term = "\r";
  Input.Def.Unit = 0.025;
  for (int i = 0; i < 4; ++i) Input.Receive(R);
  return Out + R.Out;
}

using TRow = TNumberFormRow;

// The files row holds Dir by reference, so Dir must outlive the returned rows.
std::vector<TRow> Rows(const QTemporaryDir& Dir) {
  std::vector<TRow> Out{
      {"core: typed lists, angles, angle texts", CoreNumbers},
      {"shadow: height labels, condition table", ShadowNumbers},
      {"macros: external transform exchange file and result", ExchangeNumbers},
      {"files: .mvk, DXF, .sfc, .p21, .jwc written and read", [&Dir] { return FileNumbers(Dir); }},
      {"mainwindow: environment file", EnvironmentNumbers},
      {"operations: dimension values, coordinate tables", OperationNumbers},
      {"browsers: symbol rows", SymbolNumbers},
      {"digitizer: definition and readings", DigitizerNumbers},
  };
  for (TRow& R : SurveyNumberFormRows()) Out.push_back(std::move(R));
  return Out;
}

// The results keep the order of All, so the same index means the same door in both runs.
std::vector<std::string> RunAll(const std::vector<TRow>& All) {
  std::vector<std::string> Out;
  for (const TRow& R : All) Out.push_back(R.Run());
  return Out;
}

TEST(NumberForms, EveryDoorWritesAndReadsAlikeInEveryLocale) {
  const std::string Comma = mvk_test::DecimalCommaLocale();
  ASSERT_FALSE(Comma.empty()) << "no decimal-comma locale is installed (scripts/setup.sh makes de_DE.UTF-8)";
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const std::vector<TRow> All = Rows(Dir);
  std::vector<std::string> InC, InComma;
  {
    // Each run has its own block, so the first guard is gone before the second locale is set.
    const mvk_test::TScopedNumberLocale C("C");
    ASSERT_TRUE(C.Ok());
    InC = RunAll(All);
  }
  {
    const mvk_test::TScopedNumberLocale Locale(Comma);
    ASSERT_TRUE(Locale.Ok());
    InComma = RunAll(All);
  }
  for (std::size_t i = 0; i < All.size(); ++i) {
    // Two empty strings would compare equal, so a row that broke off in both runs must be caught
    // here.
    EXPECT_FALSE(InC[i].empty()) << All[i].Door;
    EXPECT_EQ(InComma[i], InC[i]) << All[i].Door << " under " << Comma;
  }
}

// The texts other programs read keep the point: a few samples of the rows
// above, so that two locales agreeing on a comma would not pass.
TEST(NumberForms, TextsOtherProgramsReadKeepThePoint) {
  const mvk_test::TScopedNumberLocale Locale(mvk_test::DecimalCommaLocale());
  ASSERT_TRUE(Locale.Ok());
  EXPECT_EQ(HeightLabelText(10.5), "H=10.500");
  // The value rounds to zero at three decimals, and the label must then drop the minus sign.
  EXPECT_EQ(HeightLabelText(-0.0001), "H=0.000");
  EXPECT_EQ(ExchangeNumber(1000), QStringLiteral("1.0000000E+003"));
  EXPECT_EQ(ExchangeNumber(-0.0), QStringLiteral("0.0000000E+000"));
  const std::string Exchange = ExchangeNumbers();
  EXPECT_NE(Exchange.find("hk 1.2345000E+001\r\n"), std::string::npos) << Exchange;
  EXPECT_NE(Exchange.find("hcw   "), std::string::npos) << Exchange;
  // With a decimal comma, 1000 would be written "1,0000000E+003", which contains this text.
  EXPECT_EQ(Exchange.find(",0000"), std::string::npos) << Exchange;
  EXPECT_NE(Exchange.find("read 1 \n1.5 -2.25 1000 0.5 "), std::string::npos) << Exchange;
  const std::string Digitizer = DigitizerNumbers();
  // The two spaces stand around an empty error text, so this also checks that loading reported
  // nothing.
  EXPECT_NE(Digitizer.find("loaded 1  unit 0.025"), std::string::npos) << Digitizer;
  EXPECT_NE(Digitizer.find("comma unit 0"), std::string::npos) << Digitizer;
}

}  // namespace
