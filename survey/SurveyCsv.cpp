#include "survey/SurveyCsv.h"

#include <algorithm>
#include <utility>

#include "platform/Cp932.h"
#include "survey/SimaFile.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

std::string JoinRow(const TSurveyTable& Table, int Row, char Separator) {
  std::string Line;
  for (int Col = ColNumber; Col <= ColDigits; ++Col) Line += Table.Cell(Col, Row) + Separator;
  return Line + "\r\n";
}

bool IsTitleOrBlank(const std::string& Field0) { return Field0.empty() || Field0 == "No."; }

std::string IntOr(const std::string& Text, int High, const char* Default) {
  const auto V = ParseInt(Text);
  return V && *V >= 0 && *V <= High ? std::to_string(*V) : std::string(Default);
}

std::string SizeText(std::optional<double> Size) {
  const auto Checked = Size ? CheckMarkSize(*Size) : std::nullopt;
  return Format("%3.1f", Checked.value_or(1.0));
}

// The attribute columns as read or pasted: values outside their lists take
// the defaults.
void SetAttributes(TRow& Row, const std::vector<std::string>& F, int KindCount, std::optional<double> Size) {
  Row[ColMark] = IntOr(F[5], 12, "3");
  Row[ColSize] = SizeText(Size);
  Row[ColKind] = IntOr(F[7], KindCount - 1, "0");
  Row[ColSign] = F[8];
  Row[ColMemo] = F[9];
  Row[ColDigits] = IntOr(F[10], 3, "2");
}

// A line read from a CSV file into the cells of row N; the reason (UTF-8)
// when X, Y or size is no number or a coordinate or the elevation lies out
// of range, else null. An elevation that is no number reads as 0, as in a
// SIMA file, with LINE noted in ZEROELEVATIONS.
const char* CsvRow(const std::vector<std::string>& F, int32_t N, int KindCount, int Line,
                   std::vector<int>& ZeroElevations, TRow& Row) {
  const auto X = ParseNumber(F[2]);
  const auto Y = ParseNumber(F[3]);
  const auto Size = ParseNumber(F[6]);
  if (!X || !Y || !Size) return "数値でない値があります";
  const double H = ElevationOrZero(F[4], Line, ZeroElevations);
  if (!CoordinateInRange(*X) || !CoordinateInRange(*Y) || !ElevationInRange(H)) return OutOfRangeMessage;
  Row[ColNumber] = FormatInt("%4lld", N);
  Row[ColName] = F[1].empty() ? "Pt-" + std::to_string(N) : F[1];
  Row[ColX] = Format("%11.3f", *X);
  Row[ColY] = Format("%11.3f", *Y);
  Row[ColHeight] = Format("%8.3f", H);
  SetAttributes(Row, F, KindCount, Size);
  return nullptr;
}

}  // namespace

std::optional<std::string> WriteSurveyCsvText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                              QString& Error) {
  if (const auto Refusal = SeparatorInRows(Table, Rows, ',')) {
    Error = *Refusal;
    return std::nullopt;
  }
  std::string Out;
  for (const int Row : Rows) Out += JoinRow(Table, Row, ',');
  return Out;
}

bool WriteSurveyCsvFile(const TSurveyTable& Table, const std::vector<int>& Rows, const QString& Path,
                        QString& Error) {
  const auto Text = WriteSurveyCsvText(Table, Rows, Error);
  return Text && WriteTextFile(Path, *Text, Error);
}

TReadResult ReadSurveyCsvText(TSurveyTable& Table, std::string_view Text) {
  TReadResult Result;
  std::vector<std::pair<int32_t, TRow>> Read;
  std::vector<TNumberAt> Numbers;
  std::vector<int> ZeroElevations;
  int32_t Highest = 0;
  const std::vector<std::string> Lines = SplitLines(Text);
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    const int LineNo = static_cast<int>(I) + 1;
    const std::vector<std::string> F = SplitFields(Trim(Lines[I]), ',', 12);
    if (IsTitleOrBlank(F[0])) continue;
    const auto N = ParseInt(F[0]);
    if (!N) return LineError(LineNo, "測点番号が数値ではありません");
    if (!AcceptPointNumber(*N, LineNo, Result)) continue;
    TRow Row{};
    if (const char* Refusal = CsvRow(F, *N, Table.KindCount, LineNo, ZeroElevations, Row)) {
      return LineError(LineNo, Refusal);
    }
    Read.emplace_back(*N, std::move(Row));
    Numbers.push_back({*N, LineNo});
    Highest = std::max(Highest, *N);
  }
  // Each line is written over the last of its number.
  WarnDoubledNumbers(Numbers, TKeptLine::Last, nullptr, Result);
  WarnZeroElevations(ZeroElevations, Result);
  TSurveyTable Scratch = Table;
  Scratch.ClearForNewRead();
  // The table grows once to the highest number, not once per row.
  detail::GrowSurveyTable(Scratch, Highest);
  for (const auto& [N, Row] : Read) Scratch.SetRowAt(N, Row);
  Scratch.NumberAllRows();
  Table = std::move(Scratch);
  return Result;
}

TReadResult ReadSurveyCsvFile(TSurveyTable& Table, const QString& Path) {
  std::string Text;
  TReadResult Result;
  if (!ReadSurveyFileText(Path, Text, Result)) return Result;
  TReadResult Read = ReadSurveyCsvText(Table, Text);
  Read.Warnings = Result.Warnings + Read.Warnings;
  return Read;
}

std::optional<std::string> SurveyClipboardText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                               bool WithTitle, QString& Error) {
  if (const auto Refusal = SeparatorInRows(Table, Rows, '\t')) {
    Error = *Refusal;
    return std::nullopt;
  }
  std::string Out = WithTitle ? JoinRow(Table, 0, '\t') : std::string();
  for (const int Row : Rows) Out += JoinRow(Table, Row, '\t');
  return Out;
}

namespace {

struct TPasteLine {
  int32_t Number = 0;
  TRow Cells;
};

// One clipboard line checked whole; empty with MESSAGE set when refused.
// An elevation that is no number reads as 0, LINENO noted in
// ZEROELEVATIONS.
std::optional<TPasteLine> CheckPasteLine(const std::vector<std::string>& F, int KindCount, int LineNo,
                                         std::vector<int>& ZeroElevations, QString& Message) {
  const auto N = ParseInt(F[0]);
  if (!N || *N < MinPointNumber || *N > MaxPointNumber) {
    Message = QStringLiteral("測点番号が異常です！貼り付けを中止します");
    return std::nullopt;
  }
  const auto X = ParseNumber(F[2]);
  const auto Y = ParseNumber(F[3]);
  const bool XGood = X && CoordinateInRange(*X);
  if (!XGood || !Y || !CoordinateInRange(*Y)) {
    Message = QStringLiteral("測点番号") + mvk::Cp932ToQString(F[0]) +
              (XGood ? QStringLiteral("のＹ座標が異常です！貼り付けを中止します")
                     : QStringLiteral("のＸ座標が異常です！貼り付けを中止します"));
    return std::nullopt;
  }
  // One out of range is no elevation the point can keep.
  const double Height = ElevationOrZero(F[4], LineNo, ZeroElevations);
  if (!ElevationInRange(Height)) {
    Message = QStringLiteral("測点番号") + mvk::Cp932ToQString(F[0]) + QStringLiteral("の標高が異常です！貼り付けを中止します");
    return std::nullopt;
  }
  TPasteLine Line;
  Line.Number = *N;
  TRow& Row = Line.Cells;
  Row[ColNumber] = FormatInt("%4lld", *N);
  Row[ColName] = F[1].empty() ? "Pt-" + std::to_string(*N) : F[1];
  Row[ColX] = Format("%11.3f", *X);
  Row[ColY] = Format("%11.3f", *Y);
  Row[ColHeight] = Format("%8.3f", Height);
  SetAttributes(Row, F, KindCount, ParseNumber(F[6]));
  return Line;
}

}  // namespace

TReadResult PasteSurveyText(TSurveyTable& Table, std::string_view Text) {
  TReadResult Result;
  if (Trim(Text).empty()) return Result;
  std::vector<TPasteLine> Lines;
  std::vector<TNumberAt> Numbers;
  std::vector<int> ZeroElevations;
  const std::vector<std::string> Texts = SplitLines(Text);
  for (std::size_t I = 0; I < Texts.size(); ++I) {
    const int LineNo = static_cast<int>(I) + 1;
    const std::vector<std::string> F = SplitFields(Texts[I], '\t', 11);
    if (IsTitleOrBlank(F[0])) continue;
    auto Checked = CheckPasteLine(F, Table.KindCount, LineNo, ZeroElevations, Result.Message);
    if (!Checked) {
      Result.Ok = false;
      return Result;
    }
    Numbers.push_back({Checked->Number, LineNo});
    Lines.push_back(std::move(*Checked));
  }
  WarnDoubledNumbers(Numbers, TKeptLine::Last, nullptr, Result);
  WarnZeroElevations(ZeroElevations, Result);
  // Pasting leaves the row marks as they are.
  for (TPasteLine& Line : Lines) {
    Table.EnsureRow(Line.Number);
    Line.Cells[ColRowMark] = Table.Cell(ColRowMark, Line.Number);
    Table.SetRowAt(Line.Number, Line.Cells);
  }
  return Result;
}

}  // namespace survey
