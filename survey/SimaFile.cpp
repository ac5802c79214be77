#include "survey/SimaFile.h"

#include <QStringList>
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/Cp932.h"
#include "survey/SurveyText.h"

namespace survey {

const char* const SimaOtherRecordsText = "座標（A01）以外の記録は読み込んでいません：%1";
const char* const SimaKeptRowsText = "表に名前のある測点の行は読み込んでいません（追加読込）：%1行目";

std::vector<const char*> SimaReadLossTexts() {
  return {SkippedNumbersText, DoubledNumbersText, ZeroElevationsText, SimaOtherRecordsText, SimaKeptRowsText,
          MissingCharactersText};
}

namespace {

constexpr std::size_t SimaFields = 7;

thread_local int TableGrowths = 0;

// One A01 record as read, checked before anything goes into the table.
struct TSimaRecord {
  int32_t Number = 0;
  std::string Name;
  double X = 0, Y = 0, Height = 0;
};

void WriteRecord(TSurveyTable& Table, const TSimaRecord& R, TSimaReadMode Mode) {
  const int32_t N = R.Number;
  if (Mode == TSimaReadMode::Add && Table.HasName(N)) return;
  Table.SetCell(ColName, N, R.Name.empty() ? "Pt-" + std::to_string(N) : R.Name);
  Table.SetCell(ColX, N, Format("%11.3f", R.X));
  Table.SetCell(ColY, N, Format("%11.3f", R.Y));
  Table.SetCell(ColHeight, N, Format("%8.3f", R.Height));
  Table.SetCell(ColMark, N, "3");
  Table.SetCell(ColSize, N, Format("%3.1f", 1.0));
  Table.SetCell(ColKind, N, "0");
  Table.SetCell(ColDigits, N, "2");
}

// The records a read leaves out, by kind. The table takes only the
// coordinate records; the file's frame (its header "G00", the coordinate
// part's "Z00" and "A00" and the end "A99") holds no data, while every
// other record (the parcels' "D00", "D01", "B01" and the like) is data the
// read does not take, and the user is told how much of which.
class TLeftRecords {
 public:
  void Note(const std::string& Kind) {
    if (Kind.empty() || Kind == "G00" || Kind == "Z00" || Kind == "A00" || Kind == "A99") return;
    const bool Record = Kind.size() <= 4 && std::all_of(Kind.begin(), Kind.end(), [](char C) {
                          return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
                        });
    const std::string Name = Record ? Kind : std::string();
    auto It = std::find_if(Counts.begin(), Counts.end(), [&Name](const auto& E) { return E.first == Name; });
    if (It == Counts.end()) It = Counts.insert(Counts.end(), {Name, 0});
    ++It->second;
  }

  void Warn(TReadResult& Result) const {
    if (Counts.empty()) return;
    QStringList Entries;
    for (const auto& [Kind, Count] : Counts) {
      Entries << (Kind.empty() ? QStringLiteral("記録でない行 %1行").arg(Count)
                               : QStringLiteral("%1 %2行").arg(QString::fromLatin1(Kind.c_str())).arg(Count));
    }
    Result.Warnings << QString::fromUtf8(SimaOtherRecordsText).arg(Entries.join(QStringLiteral("、")));
  }

 private:
  std::vector<std::pair<std::string, int>> Counts;  // in the order first met
};

bool IsUtf8(std::string_view S, bool& NonAscii) {
  NonAscii = false;
  for (std::size_t i = 0; i < S.size();) {
    const auto C = static_cast<unsigned char>(S[i]);
    if (C < 0x80) {
      ++i;
      continue;
    }
    NonAscii = true;
    const std::size_t Len = C >= 0xF0 && C <= 0xF4 ? 4 : C >= 0xE0 ? 3 : C >= 0xC2 && C < 0xE0 ? 2 : 0;
    if (Len == 0 || (Len == 3 && C > 0xEF) || i + Len > S.size()) return false;
    for (std::size_t k = 1; k < Len; ++k) {
      if ((static_cast<unsigned char>(S[i + k]) & 0xC0) != 0x80) return false;
    }
    i += Len;
  }
  return true;
}

// The characters of UTF8 that CP932 lacks (the turning made them "?"),
// each once and at most twenty; empty when it has them all. Each
// character is looked up once, so a long text costs a pass.
QString CharactersCp932Lacks(const std::string& Utf8, const std::string& Cp932) {
  if (std::count(Cp932.begin(), Cp932.end(), '?') == std::count(Utf8.begin(), Utf8.end(), '?')) return {};
  std::unordered_map<char32_t, bool> Lacks;
  QStringList Named;
  for (const char32_t C : QString::fromUtf8(Utf8).toUcs4()) {
    auto [It, New] = Lacks.try_emplace(C, false);
    if (!New || C == U'?') continue;
    const QString One = QString::fromUcs4(&C, 1);
    It->second = mvk::QStringToCp932(One) == "?";
    if (It->second) Named << One;
  }
  return JoinNamed(Named, QStringLiteral(" "));
}

// The add read keeps the rows the table names: the lines it leaves for them
// are named, those of numbers the file holds more than once with the
// doubled numbers.
void WarnKeptRows(const TSurveyTable& Table, const std::vector<TNumberAt>& Read, TReadResult& Result) {
  std::unordered_map<int32_t, int> Lines;
  for (const TNumberAt& At : Read) ++Lines[At.Number];
  std::vector<int> Kept;
  for (const TNumberAt& At : Read) {
    if (Lines[At.Number] == 1 && Table.HasName(At.Number)) Kept.push_back(At.Line);
  }
  if (!Kept.empty()) Result.Warnings << QString::fromUtf8(SimaKeptRowsText).arg(LineNumbers(Kept));
}

}  // namespace

int SurveyReadGrowths() { return TableGrowths; }

void detail::GrowSurveyTable(TSurveyTable& Table, int32_t Highest) {
  if (Highest < Table.RowCount()) return;
  ++TableGrowths;
  Table.EnsureRow(Highest);
}

std::optional<std::string> SurveyFileText(std::string_view Bytes, QStringList& Warnings, QString& Message) {
  if (Bytes.substr(0, 2) == "\xFF\xFE" || Bytes.substr(0, 2) == "\xFE\xFF") {
    Message = QStringLiteral("UTF-16 のファイルは読めません。Shift-JIS か UTF-8 で保存してください");
    return std::nullopt;
  }
  const bool Bom = Bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (Bom) Bytes.remove_prefix(3);
  bool NonAscii = false;
  // Shift-JIS text with kana or kanji is almost never valid UTF-8: only a
  // byte order mark or a valid UTF-8 text with such characters is taken as UTF-8.
  if (!IsUtf8(Bytes, NonAscii) || !NonAscii) return std::string(Bytes);
  Warnings << QStringLiteral("UTF-8 のファイルを Shift-JIS に変換して読み込みました");
  const std::string Utf8(Bytes);
  std::string Cp932 = mvk::Utf8ToCp932(Utf8);
  if (const QString Lacking = CharactersCp932Lacks(Utf8, Cp932); !Lacking.isEmpty()) {
    Warnings << QString::fromUtf8(MissingCharactersText).arg(Lacking);
  }
  return Cp932;
}

TReadResult ReadSimaText(TSurveyTable& Table, std::string_view Text, TSimaReadMode Mode) {
  TReadResult Result;
  std::vector<TSimaRecord> Records;
  std::vector<TNumberAt> Read;
  std::vector<int> ZeroElevations;
  TLeftRecords Left;
  int32_t Highest = 0;
  const std::vector<std::string> Lines = SplitLines(Text);
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    const int LineNo = static_cast<int>(I) + 1;
    const std::vector<std::string> Fields = SplitFields(Trim(Lines[I]), ',', SimaFields);
    if (Fields[0] != "A01") {
      Left.Note(Fields[0]);
      continue;
    }
    const auto N = ParseInt(Fields[1]);
    if (!N) return CellError(LineNo, 2, "測点番号", QStringLiteral("測点番号が数値ではありません"));
    if (!AcceptPointNumber(*N, LineNo, Result)) continue;
    const auto X = ParseNumber(Fields[3]);
    const auto Y = ParseNumber(Fields[4]);
    if (!X) return CellError(LineNo, 4, "Ｘ座標", QStringLiteral("座標値が数値ではありません"));
    if (!Y) return CellError(LineNo, 5, "Ｙ座標", QStringLiteral("座標値が数値ではありません"));
    const double Height = ElevationOrZero(Fields[5], LineNo, ZeroElevations);
    if (!CoordinateInRange(*X)) return CellError(LineNo, 4, "Ｘ座標", QString::fromUtf8(OutOfRangeMessage));
    if (!CoordinateInRange(*Y)) return CellError(LineNo, 5, "Ｙ座標", QString::fromUtf8(OutOfRangeMessage));
    if (!ElevationInRange(Height)) return CellError(LineNo, 6, "標高", QString::fromUtf8(OutOfRangeMessage));
    if (HoldsControlByte(Fields[2])) return CellError(LineNo, 3, "測点名", QString::fromUtf8(ControlByteMessage));
    Records.push_back({*N, Fields[2], *X, *Y, Height});
    Read.push_back({*N, LineNo});
    Highest = std::max(Highest, *N);
  }
  TSurveyTable Scratch = Table;
  if (Mode == TSimaReadMode::New) Scratch.ClearForNewRead();
  // The add read keeps the rows that have a name, so of a number read twice
  // the first line stays; the other reads write each line over the last.
  const bool Adding = Mode == TSimaReadMode::Add;
  WarnDoubledNumbers(Read, Adding ? TKeptLine::First : TKeptLine::Last,
                     [&Scratch, Adding](int32_t N) { return Adding && Scratch.HasName(N); }, Result);
  WarnZeroElevations(ZeroElevations, Result);
  Left.Warn(Result);
  if (Adding) WarnKeptRows(Scratch, Read, Result);
  // The table grows once to the highest number, not once per row.
  detail::GrowSurveyTable(Scratch, Highest);
  for (const TSimaRecord& R : Records) WriteRecord(Scratch, R, Mode);
  Scratch.NumberAllRows();
  Table = std::move(Scratch);
  return Result;
}

bool ReadSurveyFileText(const QString& Path, std::string& Text, TReadResult& Result) {
  std::string Bytes;
  if (!ReadTextFile(Path, Bytes, Result.Message)) {
    Result.Ok = false;
    return false;
  }
  auto Turned = SurveyFileText(Bytes, Result.Warnings, Result.Message);
  if (!Turned) {
    Result.Ok = false;
    return false;
  }
  Text = std::move(*Turned);
  return true;
}

TReadResult ReadSimaFile(TSurveyTable& Table, const QString& Path, TSimaReadMode Mode) {
  std::string Text;
  TReadResult Result;
  if (!ReadSurveyFileText(Path, Text, Result)) return Result;
  TReadResult Read = ReadSimaText(Table, Text, Mode);
  Read.Warnings = Result.Warnings + Read.Warnings;
  return Read;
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
