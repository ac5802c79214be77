#include "survey/SimaFile.h"

#include "survey/SurveyText.h"

namespace survey {

namespace {

constexpr std::size_t SimaFields = 7;

// One A01 record into row N. False when X or Y is no number.
bool ReadRecord(TSurveyTable& Table, const std::vector<std::string>& Fields, int32_t N, TSimaReadMode Mode) {
  const auto X = ParseNumber(Fields[3]);
  const auto Y = ParseNumber(Fields[4]);
  if (!X || !Y) return false;
  if (Mode == TSimaReadMode::Add && N < Table.RowCount() && Table.HasName(N)) return true;
  Table.EnsureRow(N);
  Table.SetCell(ColName, N, Fields[2].empty() ? "Pt-" + std::to_string(N) : Fields[2]);
  Table.SetCell(ColX, N, Format("%11.3f", *X));
  Table.SetCell(ColY, N, Format("%11.3f", *Y));
  Table.SetCell(ColHeight, N, Format("%8.3f", ParseNumber(Fields[5]).value_or(0.0)));
  Table.SetCell(ColMark, N, "3");
  Table.SetCell(ColSize, N, Format("%3.1f", 1.0));
  Table.SetCell(ColKind, N, "0");
  Table.SetCell(ColDigits, N, "2");
  return true;
}

}  // namespace

TReadResult ReadSimaText(TSurveyTable& Table, std::string_view Text, TSimaReadMode Mode) {
  TSurveyTable Scratch = Table;
  if (Mode == TSimaReadMode::New) Scratch.ClearForNewRead();
  TReadResult Result;
  const std::vector<std::string> Lines = SplitLines(Text);
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    const int LineNo = static_cast<int>(I) + 1;
    const std::vector<std::string> Fields = SplitFields(Trim(Lines[I]), ',', SimaFields);
    if (Fields[0] != "A01") continue;
    const auto N = ParseInt(Fields[1]);
    if (!N) return LineError(LineNo, "測点番号が数値ではありません");
    if (!AcceptPointNumber(*N, LineNo, Result)) continue;
    if (!ReadRecord(Scratch, Fields, *N, Mode)) return LineError(LineNo, "座標値が数値ではありません");
  }
  Scratch.NumberAllRows();
  Table = std::move(Scratch);
  return Result;
}

TReadResult ReadSimaFile(TSurveyTable& Table, const QString& Path, TSimaReadMode Mode) {
  std::string Bytes;
  TReadResult Result;
  if (!ReadTextFile(Path, Bytes, Result.Message)) {
    Result.Ok = false;
    return Result;
  }
  return ReadSimaText(Table, Bytes, Mode);
}

std::optional<std::string> WriteSimaText(const TSurveyTable& Table, const std::vector<int>& Rows,
                                         const QString& DrawingFileName, QString& Error) {
  if (const auto Refusal = SeparatorInRows(Table, Rows, ',')) {
    Error = *Refusal;
    return std::nullopt;
  }
  std::string Out = "G00, 01," + DrawingNamePart(DrawingFileName) + ",\r\nA00,\r\n";
  for (const int Row : Rows) {
    Out += "A01,";
    for (int Col = ColNumber; Col <= ColHeight; ++Col) Out += Table.Cell(Col, Row) + ",";
    Out += "\r\n";
  }
  Out += "A99,\r\n";
  return Out;
}

bool WriteSimaFile(const TSurveyTable& Table, const std::vector<int>& Rows, const QString& DrawingFileName,
                   const QString& Path, QString& Error) {
  const auto Text = WriteSimaText(Table, Rows, DrawingFileName, Error);
  return Text && WriteTextFile(Path, *Text, Error);
}

}  // namespace survey
