// Every survey text that holds numbers (files, clipboard, cells, labels,
// reports, result and area tables), made and read under the C locale and
// under a decimal-comma locale: the same characters either way, each with
// a decimal point. And what a person types into a cell under each.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/MvkConstructions.h"
#include "core/MvkServey.h"
#include "survey/ApaFieldBook.h"
#include "survey/ParcelAreaTable.h"
#include "survey/RadialTraverse.h"
#include "survey/SimaFile.h"
#include "survey/SurveyCsv.h"
#include "survey/SurveyPlacement.h"
#include "survey/SurveyReport.h"
#include "survey/SurveyResultTables.h"
#include "survey/SurveySelection.h"
#include "tests/survey/NumberLocale.h"
#include "tests/survey/SurveyTestSupport.h"

using namespace survey;

namespace {

// Ends every cell with a bar, so padding blanks and empty cells still count when two tables are
// compared as one string. Row 0 is left out, since the points stand from row 1 on.
std::string RowsText(const TSurveyTable& T) {
  std::string Out;
  for (int Row = 1; Row < T.RowCount(); ++Row) {
    for (int Col = 0; Col < ColumnCount; ++Col) Out += T.Cell(Col, Row) + "|";
    Out += "\n";
  }
  return Out;
}

std::string Utf8(const QString& S) { return S.toStdString(); }

TSurveyTable PointTable() {
  TSurveyTable T;
  PutPoint(T, 1, "P1", 100.5, -20.25);
  T.SetCell(ColHeight, 1, "  12.345");
  T.SetCell(ColSize, 1, "2.5");
  // Two edge values in one row: -0.0004 rounds to zero at three decimals, where no sign may
  // remain, and 9999999.999 fills all eleven characters of %11.3f.
  PutPoint(T, 2, "P2", -0.0004, 9999999.999);
  // Number 5 leaves rows 3 and 4 without a point, so the writers and the slot list also meet a
  // gap.
  PutPoint(T, 5, "P5", 1234.5678, 0.001);
  return T;
}

void AddFormats(std::vector<std::string>& Out) {
  // 0.0005 and -0.0004 lie near the rounding limit of three decimals, and 1234567.891 is wider
  // than patterns such as %4.3f, which must then grow rather than cut digits.
  for (const double V : {100.5, -20.25, 0.0005, -0.0004, 1234567.891, 9999999.999, 0.05, 2.5}) {
    for (const char* P : {"%11.3f", "%8.3f", "%7.3f", "%5.3f", "%4.3f", "%3.1f", "%9.4f", "%.4f", "%.3f"}) {
      Out.push_back(Format(P, V));
    }
    Out.push_back(FormatExtended("%15.7Lf", V));
    // Sends the padded text back through ParseNumber. A reader that stopped at the point would
    // turn 100.500 into 100.0000 here instead of 100.5000.
    Out.push_back(Format("%.4f", *ParseNumber(Format("%11.3f", V))));
  }
}

// Keeps both the written texts and the rows read back from them, so a reader that goes wrong under
// one locale shows up even when the writer's text is the same.
void AddFiles(std::vector<std::string>& Out) {
  const TSurveyTable T = PointTable();
  QString Error;
  const std::string Sima = *WriteSimaText(T, T.NamedRows(false), QStringLiteral("site.mvk"), Error);
  const std::string Csv = *WriteSurveyCsvText(T, T.NamedRows(false), Error);
  const std::string Clip = *SurveyClipboardText(T, T.NamedRows(false), true, Error);
  Out.insert(Out.end(), {Sima, Csv, Clip});
  TSurveyTable FromSima, FromCsv, FromClip, FromOffice;
  EXPECT_TRUE(ReadSimaText(FromSima, Sima, TSimaReadMode::New).Ok);
  EXPECT_TRUE(ReadSurveyCsvText(FromCsv, Csv).Ok);
  EXPECT_TRUE(PasteSurveyText(FromClip, Clip).Ok);
  // Input in a form the writers above do not give: a heading line, fewer columns, an exponent
  // (1e2) and a fraction without a leading digit (.5).
  EXPECT_TRUE(ReadSurveyCsvText(FromOffice, "No,Name,X,Y,H\r\n1,A,100.5,-20.25,1.5\r\n2,B,1e2,.5,-0.25\r\n").Ok);
  Out.insert(Out.end(), {RowsText(FromSima), RowsText(FromCsv), RowsText(FromClip), RowsText(FromOffice)});
}

// Returns void because the ASSERT macros need it. A failed one leaves only this helper, and
// SurveyTexts goes on with fewer texts.
void AddTraverse(std::vector<std::string>& Out) {
  TSurveyTable In(TTableMode::Traverse);
  In.EnsureRow(2);
  for (int Row = 1; Row <= 2; ++Row) {
    In.SetCell(ColNumber, Row, FormatInt("%4lld", Row));
    In.SetCell(ColName, Row, "T" + std::to_string(Row));
    In.SetCell(ColX, Row, Row == 1 ? " 30.3000" : "123.4530");
    In.SetCell(ColY, Row, Row == 1 ? " 12.345" : "100.500");
    In.SetCell(ColHeight, Row, " 88.1200");
    In.SetCell(ColMemo, Row, "1.500");
    In.SetCell(ColDigits, Row, "2");
  }
  TTraverseOptions Options;
  Options.Direction = "45.3015";
  Options.InstrumentHeight = "1.456";
  const TTraverseResult R = ComputeRadialTraverse(In, TTraverseStation{1000.25, 2000.75, 12.5f}, Options);
  ASSERT_TRUE(R.Ok) << Utf8(R.Message);
  Out.push_back(RowsText(R.Results));
  TApaWriteInput Data;
  Data.DrawingFileName = QStringLiteral("site.mvk");
  Data.Date = "2026/01/02";
  Data.StationName = "K1";
  Data.BackSightName = "B1";
  Data.InstrumentHeight = "1.456";
  Data.FirstNumber = "20";
  Data.BackSightDistance = 123.4567;
  // The field book takes the rows computed above, so the traverse has to be computed before the
  // book is written.
  Data.ComputedRows = R.ComputedRows;
  QString Error;
  const auto Book = WriteApaText(In, Data, Error);
  ASSERT_TRUE(Book) << Utf8(Error);
  Out.push_back(*Book);
  TSurveyTable Back(TTableMode::Traverse);
  const TApaReadResult Read = ReadApaText(Back, *Book, "K1", "B1", nullptr);
  EXPECT_TRUE(Read.Ok) << Utf8(Read.Message);
  // The instrument height comes back in the read result and not in the table, so it is joined to
  // the rows to be compared too.
  Out.push_back(RowsText(Back) + Read.InstrumentHeight);
}

void AddDrawingTexts(std::vector<std::string>& Out) {
  TSurveySlots Points;
  std::array<TCharSet, 12> Kinds{};
  for (TCharSet& K : Kinds) {
    K.Height = 25;
    K.Width = 25;
  }
  TSurveyFrame Frame;
  // A scale of 1:100. The largest coordinate, 9999999.999 m, then lies about 100,000,000 mm out
  // and still makes a point; at 1:1 it would be a hundred times farther and be skipped, and the
  // count of 3 below would fail.
  Frame.InvScale = 0.01L;
  TSurveyPlacement Place{Points, Frame, TSurveyLabelStyle{{1, 1, 1, 1}, Kinds}, nullptr};
  EXPECT_EQ(ApplySurveyTable(Place, PointTable(), TTableApply{}), 3);
  for (const auto& Point : Points) {
    if (!Point) continue;
    // A missing label adds a dash, so the texts after it keep their places in the list.
    for (const auto& Label : Point->Labels) Out.push_back(Label ? Label->Text : std::string("-"));
    for (const std::string& Row : PointRows(*Point)) Out.push_back(Row);
  }
  TSurveyTable Loaded;
  Loaded.LoadPoints(Points);
  Out.push_back(RowsText(Loaded));
  for (int Digits = 0; Digits <= 3; ++Digits) Out.push_back(ElevationText(12.3456f, Digits));

  TMvkKakuti Parcel;
  // The corners are point numbers, and these are the three that PointTable fills.
  for (const int N : {1, 2, 5}) Parcel.AddPoint(N);
  Parcel.NameLabel = std::make_unique<TMvkText>(TFPoint{0, 0}, 0, 1, "590", 0.0f, TFPoint{1, 0}, 0, 0, 0);
  const TParcelAreaTable Area = BuildParcelAreaTable(Parcel, Points, {true, true, true, true, true, true});
  Out.push_back(Utf8(ParcelAreaTableText(Area)));
  Out.push_back(Utf8(ParcelAreaText(123.456)));
  for (const auto& Row : SurveyReportOf(PointTable(), false).Rows) {
    for (const QString& Cell : Row) Out.push_back(Utf8(Cell));
  }
}

void AddResultTables(std::vector<std::string>& Out) {
  TMeasureState M;
  for (const auto& [X, Y] : {std::pair<float, float>{0, 0}, {1234.5f, 0}, {1234.5f, 678.25f}}) {
    TSurveyValue V;
    V.Point = TFPoint{X, Y};
    V.Value1 = Y + 0.125L;
    // Dividing by 7 gives endless decimals (1234.5 / 7 = 176.357142...), so the table has to
    // round.
    V.Value2 = X / 7.0L;
    M.MeasureValues.push_back(V);
  }
  TTraverseRows Traverse;
  // Answers every point number with the same coordinates, so the traverse table needs no real
  // points.
  Traverse.PointXY = [](int) { return std::optional<std::pair<Extended, Extended>>({1000.125L, -2000.5L}); };
  for (const int Tag : {0, 1, 2, 3, 4}) {
    TResultTableSettings S;
    S.Unit = 2;
    S.Decimals = 3;
    S.Axis = Tag == 0 ? 0 : 1;
    const TResultTable T = BuildResultTable(Tag, M, S, 10.5L, -3.25L, &Traverse);
    for (const auto& Row : T.Rows) {
      for (const QString& Cell : Row) Out.push_back(Utf8(Cell));
    }
  }
}

// What every door writes and reads, in the current locale.
std::vector<std::string> SurveyTexts() {
  mvk::TScopedScriptedUi Ui;
  std::vector<std::string> Out;
  AddFormats(Out);
  AddFiles(Out);
  AddTraverse(Out);
  AddDrawingTexts(Out);
  AddResultTables(Out);
  return Out;
}

}  // namespace

TEST(SurveyNumbersInLocales, EveryReaderAndWriterGivesTheSameTextUnderADecimalComma) {
  std::vector<std::string> UnderPoint;
  {
    // Each locale object lives in its own block, so this one is gone before the comma locale is
    // set.
    const TNumberLocale Point = TNumberLocale::Point();
    UnderPoint = SurveyTexts();
  }
  std::vector<std::string> UnderComma;
  {
    const TNumberLocale Comma = TNumberLocale::Comma();
    if (!Comma.Active()) GTEST_SKIP() << "no decimal-comma locale is installed (scripts/setup.sh installs de_DE.UTF-8)";
    // Checks the simplest number first and stops here if it fails, before hundreds of texts differ
    // for the same reason.
    ASSERT_EQ(Format("%.1f", 0.5), "0.5");
    UnderComma = SurveyTexts();
  }
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(UnderPoint.size(), UnderComma.size());
  for (std::size_t i = 0; i < UnderPoint.size(); ++i) EXPECT_EQ(UnderPoint[i], UnderComma[i]) << "text " << i;
  // The texts hold their numbers with a decimal point.
  const auto Sima = std::find_if(UnderComma.begin(), UnderComma.end(),
                                 [](const std::string& T) { return T.starts_with("G00, 01,"); });
  ASSERT_NE(Sima, UnderComma.end());
  // Equal texts could still be wrong alike, so one record is checked in full: 100.5 stands as four
  // blanks and 100.500, eleven characters in all.
  EXPECT_NE(Sima->find("A01,   1,P1,    100.500,    -20.250,  12.345,\r\n"), std::string::npos) << *Sima;
}

// A person's typed number: the program's own form, a decimal point, in
// every locale, as every field of the program reads one; a comma is no
// decimal point anywhere. The cell then holds the program's form.
TEST(SurveyNumbersInLocales, ATypedCellTakesThePointInEveryLocale) {
  struct TCase {
    const char* Typed;
    const char* Taken;  // the cell after it is left; "" refused
  } Cases[] = {
      {"100.5", "    100.500"}, {"100,5", ""}, {"-20,25", ""}, {"1,234.5", ""},
      {"1.234,5", ""},          {"1,2,3", ""}, {"1e3", "   1000.000"},
  };
  // The C locale comes first, so its cases have run even where the comma locale is missing and the
  // test is skipped.
  for (const bool Comma : {false, true}) {
    const TNumberLocale Locale = Comma ? TNumberLocale::Comma() : TNumberLocale::Point();
    if (!Locale.Active()) GTEST_SKIP() << "no decimal-comma locale is installed (scripts/setup.sh installs de_DE.UTF-8)";
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Typed) + (Comma ? " under a decimal comma" : " under C"));
      mvk::TScopedScriptedUi Ui;
      TSurveyTable T;
      T.EditChanged(ColName, 1, "A", "");
      T.EditChanged(ColX, 1, C.Typed, "");
      const std::string Expected = C.Taken;
      // The answer has to be queued before CheckCell, which shows its message during the call. An
      // accepted value queues none, as no message is expected.
      if (Expected.empty()) Ui.AnswerMessage(mvk::mrOk);
      EXPECT_EQ(T.CheckCell(ColX, 1, true), !Expected.empty());
      EXPECT_EQ(Ui.Messages(), Expected.empty() ? QStringList({"入力値が不正です"}) : QStringList());
      // A refused cell keeps what was typed, so 100,5 stays as it is, while 1e3 becomes 1000.000
      // padded to eleven characters.
      EXPECT_EQ(T.Cell(ColX, 1), Expected.empty() ? std::string(C.Typed) : Expected);
    }
  }
}
