#include "survey/SurveyTextRows.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "platform/Cp932.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

bool IsFieldBlank(char C) { return static_cast<unsigned char>(C) <= 0x20; }

// The most columns a row reads: a numbered row's.
constexpr std::size_t kReadFields = 11;

// The field that starts at I (blanks before it skipped); I ends on the
// separator after it or at the end.
std::string NextField(std::string_view Line, char Separator, std::size_t& I) {
  while (I < Line.size() && Line[I] != Separator && IsFieldBlank(Line[I])) ++I;
  std::string Text;
  if (I < Line.size() && Line[I] == '"') {
    for (++I; I < Line.size(); ++I) {
      if (Line[I] != '"') {
        Text += Line[I];
      } else if (I + 1 < Line.size() && Line[I + 1] == '"') {
        Text += '"';
        ++I;
      } else {
        ++I;
        break;
      }
    }
  }
  // Whatever follows up to the separator (all of an unquoted field).
  const std::size_t End = std::min(Line.find(Separator, I), Line.size());
  Text.append(Line.substr(I, End - I));
  I = End;
  return Trim(Text);
}

}  // namespace

const char* const RowsWithoutNumberText = "測点番号のない行は読み込んでいません：%1行目";
const char* const RowsDefaultedText = "使えない値は既定値にしました：%1";
const char* const RowsExtraColumnsText = "%1列目より後ろの値は読み込んでいません：%2行目";

// Separators and quotes are single-byte characters that never stand as the
// second byte of a CP932 character, so the bytes are scanned as they are.
// Past the columns a row reads, a field matters only as something there (a
// value beyond the read columns, a line that is no heading): the first field
// with anything in it and the first number are kept, so a line of millions
// of separators costs no memory.
std::vector<std::string> SurveyLineFields(std::string_view Line) {
  const char Separator = Line.find('\t') != std::string_view::npos ? '\t' : ',';
  std::vector<std::string> Fields;
  bool KeptFilled = false;
  bool KeptNumber = false;
  const auto Keep = [&](std::string Field) {
    if (Fields.size() < kReadFields) {
      Fields.push_back(std::move(Field));
      return;
    }
    const bool Number = ParseNumber(Field).has_value();
    if ((!Field.empty() && !KeptFilled) || (Number && !KeptNumber)) {
      KeptFilled = KeptFilled || !Field.empty();
      KeptNumber = KeptNumber || Number;
      Fields.push_back(std::move(Field));
    }
  };
  std::size_t I = 0;
  for (;;) {
    Keep(NextField(Line, Separator, I));
    if (I >= Line.size()) break;
    ++I;  // the separator; one at the very end ends with an empty field
    if (I == Line.size()) {
      Keep(std::string());
      break;
    }
  }
  return Fields;
}

namespace {

enum class TLayout { Numbered, Named };

// The table column each field of a line goes to.
constexpr std::array<int, 11> kNumberedColumns{ColNumber, ColName, ColX,    ColY,    ColHeight, ColMark,
                                               ColSize,   ColKind, ColSign, ColMemo, ColDigits};
constexpr std::array<int, 4> kNamedColumns{ColName, ColX, ColY, ColHeight};
static_assert(kNumberedColumns.size() == kReadFields && kNamedColumns.size() <= kReadFields);

std::span<const int> ColumnsOf(TLayout Layout) {
  if (Layout == TLayout::Named) return kNamedColumns;
  return kNumberedColumns;
}

const char* RowColumnName(int Col) {
  static constexpr std::array<const char*, ColDigits + 1> Names{
      "測点番号", "測点名", "Ｘ座標", "Ｙ座標", "標高", "マーク", "サイズ", "測点種別", "標識", "備考", "標高桁"};
  return Names[static_cast<std::size_t>(Col)];
}

struct TDataLine {
  int Line = 0;
  std::vector<std::string> Fields;
};

// One line's fields by table column, with the column of the text each came
// from (from 1; 0 where the layout has none).
struct TLineCells {
  std::array<std::string, ColumnCount> Text;
  std::array<int, ColumnCount> Column{};
};

TLineCells CellsOf(const TDataLine& Line, TLayout Layout) {
  TLineCells Cells;
  const std::span<const int> Columns = ColumnsOf(Layout);
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    const auto Col = static_cast<std::size_t>(Columns[i]);
    Cells.Column[Col] = static_cast<int>(i) + 1;
    if (i < Line.Fields.size()) Cells.Text[Col] = Line.Fields[i];
  }
  return Cells;
}

const std::string& FieldAt(const std::vector<std::string>& Fields, std::size_t I) {
  static const std::string None;
  return I < Fields.size() ? Fields[I] : None;
}

bool AllEmpty(const std::vector<std::string>& Fields) {
  return std::all_of(Fields.begin(), Fields.end(), [](const std::string& F) { return F.empty(); });
}

bool HoldsNumber(const std::vector<std::string>& Fields) {
  return std::any_of(Fields.begin(), Fields.end(), [](const std::string& F) { return ParseNumber(F).has_value(); });
}

bool FitsNumbered(const TDataLine& L) {
  const std::string& Number = FieldAt(L.Fields, 0);
  return Number.empty() ||
         (ParseInt(Number) && ParseNumber(FieldAt(L.Fields, 2)) && ParseNumber(FieldAt(L.Fields, 3)));
}

bool FitsNamed(const TDataLine& L) {
  return ParseNumber(FieldAt(L.Fields, 1)).has_value() && ParseNumber(FieldAt(L.Fields, 2)).has_value();
}

// The first row decides: numbered when it fits, named when only that fits;
// a first row that fits neither is read as numbered, whose refusal then
// says what is wrong. A later row that does not fit is refused in the
// layout chosen.
TLayout ChooseLayout(const std::vector<TDataLine>& Lines) {
  if (Lines.empty() || FitsNumbered(Lines.front())) return TLayout::Numbered;
  return FitsNamed(Lines.front()) ? TLayout::Named : TLayout::Numbered;
}

// What a read notes on its way, for the warnings.
struct TNotes {
  std::vector<int> NoNumber;        // lines without a point number
  std::vector<int> ZeroElevations;  // lines whose elevation is no number
  QStringList Defaulted;            // places whose value took the default
  std::vector<int> Extra;           // lines with values in columns nothing reads
};

std::string AttributeOr(const std::string& Text, int High, const char* Default, const TLineCells& C, int Col, int Line,
                  TNotes& Notes) {
  const auto V = ParseInt(Text);
  if (V && *V >= 0 && *V <= High) return std::to_string(*V);
  if (!Text.empty()) Notes.Defaulted << CellPlace(Line, C.Column[static_cast<std::size_t>(Col)], RowColumnName(Col));
  return Default;
}

std::string SizeAttributeOr(const std::string& Text, const TLineCells& C, int Line, TNotes& Notes) {
  const auto Size = ParseNumber(Text);
  const auto Checked = Size ? CheckMarkSize(*Size) : std::nullopt;
  if (!Checked && !Text.empty()) Notes.Defaulted << CellPlace(Line, C.Column[ColSize], RowColumnName(ColSize));
  return Format("%3.1f", Checked.value_or(1.0));
}

// The checks of one line, worded for its door.
class TLineReader {
 public:
  TLineReader(TRowsDoor Door, int KindCount, TNotes& Notes) : Door(Door), KindCount(KindCount), Notes(Notes) {}

  // The row of LINE numbered N; empty with REFUSAL set when refused.
  std::optional<TRow> Read(const TDataLine& L, const TLineCells& C, int32_t N, QString& Refusal) {
    const std::string Number = Door == TRowsDoor::Paste && !C.Text[ColNumber].empty()
                                   ? C.Text[ColNumber]
                                   : std::to_string(N);
    for (const int Col : {ColName, ColSign, ColMemo}) {
      const std::string& Text = C.Text[static_cast<std::size_t>(Col)];
      if (HoldsControlByte(Text)) {
        Refusal = Door == TRowsDoor::Paste ? PasteRefusal(Number, "の測点名・標識・備考に制御文字があります！貼り付けを中止します")
                                           : Place(L, C, Col) + QStringLiteral("：") + QString::fromUtf8(ControlByteMessage);
        return std::nullopt;
      }
      if (Text.find_first_of(",\t") == std::string::npos) continue;
      Refusal = Place(L, C, Col) + QStringLiteral("：「,」とタブは使えません");
      return std::nullopt;
    }
    const auto X = Coordinate(L, C, ColX, Number, Refusal);
    if (!X) return std::nullopt;
    const auto Y = Coordinate(L, C, ColY, Number, Refusal);
    if (!Y) return std::nullopt;
    const double H = ElevationOrZero(C.Text[ColHeight], L.Line, Notes.ZeroElevations);
    if (!ElevationInRange(H)) {
      Refusal = Door == TRowsDoor::Paste ? PasteRefusal(Number, "の標高が異常です！貼り付けを中止します")
                                         : Place(L, C, ColHeight) + QStringLiteral("：") + QString::fromUtf8(OutOfRangeMessage);
      return std::nullopt;
    }
    TRow Row{};
    Row[ColNumber] = FormatInt("%4lld", N);
    Row[ColName] = C.Text[ColName].empty() ? "Pt-" + std::to_string(N) : C.Text[ColName];
    Row[ColX] = Format("%11.3f", *X);
    Row[ColY] = Format("%11.3f", *Y);
    Row[ColHeight] = Format("%8.3f", H);
    Row[ColMark] = AttributeOr(C.Text[ColMark], 12, "3", C, ColMark, L.Line, Notes);
    Row[ColSize] = SizeAttributeOr(C.Text[ColSize], C, L.Line, Notes);
    Row[ColKind] = AttributeOr(C.Text[ColKind], KindCount - 1, "0", C, ColKind, L.Line, Notes);
    Row[ColSign] = C.Text[ColSign];
    Row[ColMemo] = C.Text[ColMemo];
    Row[ColDigits] = AttributeOr(C.Text[ColDigits], 3, "2", C, ColDigits, L.Line, Notes);
    return Row;
  }

  QString NumberRefusal(const TDataLine& L, const TLineCells& C) const {
    if (Door == TRowsDoor::Paste) return QStringLiteral("測点番号が異常です！貼り付けを中止します");
    return Place(L, C, ColNumber) + QStringLiteral("：数値ではありません");
  }

 private:
  static QString Place(const TDataLine& L, const TLineCells& C, int Col) {
    return CellPlace(L.Line, C.Column[static_cast<std::size_t>(Col)], RowColumnName(Col));
  }

  static QString PasteRefusal(const std::string& Number, const char* Utf8What) {
    return QStringLiteral("測点番号") + mvk::Cp932ToQString(Number) + QString::fromUtf8(Utf8What);
  }

  std::optional<double> Coordinate(const TDataLine& L, const TLineCells& C, int Col, const std::string& Number,
                                   QString& Refusal) const {
    const std::string& Text = C.Text[static_cast<std::size_t>(Col)];
    const auto V = ParseNumber(Text);
    if (V && CoordinateInRange(*V)) return V;
    if (Door == TRowsDoor::Paste) {
      Refusal = PasteRefusal(Number, Col == ColX ? "のＸ座標が異常です！貼り付けを中止します"
                                                 : "のＹ座標が異常です！貼り付けを中止します");
    } else {
      const QString Why = Text.empty() ? QStringLiteral("値がありません")
                          : V          ? QString::fromUtf8(OutOfRangeMessage)
                                       : QStringLiteral("数値ではありません");
      Refusal = Place(L, C, Col) + QStringLiteral("：") + Why;
    }
    return std::nullopt;
  }

  TRowsDoor Door;
  int KindCount;
  TNotes& Notes;
};

// The lines that carry rows: empty lines, title rows and a heading left out
// (its line, when there was one, in HEADING).
std::vector<TDataLine> DataLines(std::string_view Text, int& HeadingLine) {
  std::vector<TDataLine> Data;
  HeadingLine = 0;
  bool Heading = true;  // the first line with anything in it may be a heading
  const std::vector<std::string> Lines = SplitLines(Text);
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    std::vector<std::string> Fields = SurveyLineFields(Lines[I]);
    if (AllEmpty(Fields)) continue;
    const bool IsHeading = Heading && Fields[0] != "No." && !HoldsNumber(Fields);
    if (IsHeading) HeadingLine = static_cast<int>(I) + 1;
    const bool Skip = Fields[0] == "No." || IsHeading;
    Heading = false;
    if (!Skip) Data.push_back({static_cast<int>(I) + 1, std::move(Fields)});
  }
  return Data;
}

bool ValuesBeyond(const std::vector<std::string>& Fields, std::size_t Read) {
  return Fields.size() > Read && !AllEmpty(std::vector<std::string>(Fields.begin() + static_cast<long>(Read), Fields.end()));
}

void WarnRowNotes(TReadResult& Result, const TNotes& Notes, TLayout Layout, int32_t FirstFree, std::size_t Read) {
  if (Layout == TLayout::Named && Read > 0) {
    Result.Warnings << QStringLiteral("測点番号のない形式のため、測点番号を%1から順に付けました").arg(FirstFree);
  }
  if (!Notes.NoNumber.empty()) {
    Result.Warnings << QString::fromUtf8(RowsWithoutNumberText).arg(LineNumbers(Notes.NoNumber));
  }
  WarnZeroElevations(Notes.ZeroElevations, Result);
  if (!Notes.Defaulted.isEmpty()) {
    Result.Warnings << QString::fromUtf8(RowsDefaultedText).arg(JoinNamed(Notes.Defaulted, QStringLiteral("、")));
  }
  if (!Notes.Extra.empty()) {
    Result.Warnings << QString::fromUtf8(RowsExtraColumnsText).arg(ColumnsOf(Layout).size()).arg(LineNumbers(Notes.Extra));
  }
}

}  // namespace

TTextRows ReadSurveyTextRows(std::string_view Text, TRowsDoor Door, int KindCount, int32_t FirstFree) {
  TTextRows Out;
  int HeadingLine = 0;
  const std::vector<TDataLine> Data = DataLines(Text, HeadingLine);
  const TLayout Layout = ChooseLayout(Data);
  TNotes Notes;
  TLineReader Reader(Door, KindCount, Notes);
  int32_t NextNamed = std::max<int32_t>(FirstFree, MinPointNumber);
  for (const TDataLine& L : Data) {
    const TLineCells C = CellsOf(L, Layout);
    int32_t N = 0;
    if (Layout == TLayout::Named) {
      N = NextNamed++;
    } else if (C.Text[ColNumber].empty()) {
      Notes.NoNumber.push_back(L.Line);
      continue;
    } else if (const auto Number = ParseInt(C.Text[ColNumber])) {
      N = *Number;
    } else {
      Out.Result.Ok = false;
      Out.Result.Message = Reader.NumberRefusal(L, C);
      return Out;
    }
    if (N < MinPointNumber || N > MaxPointNumber) {
      if (Door == TRowsDoor::Paste) {
        Out.Result.Ok = false;
        Out.Result.Message = QStringLiteral("測点番号が異常です！貼り付けを中止します");
        return Out;
      }
      Out.Result.SkippedLines.push_back(L.Line);
      continue;
    }
    QString Refusal;
    const auto Row = Reader.Read(L, C, N, Refusal);
    if (!Row) {
      Out.Result.Ok = false;
      Out.Result.Message = Refusal;
      return Out;
    }
    if (ValuesBeyond(L.Fields, ColumnsOf(Layout).size())) Notes.Extra.push_back(L.Line);
    Out.Rows.push_back({N, L.Line, *Row});
  }
  WarnRowNotes(Out.Result, Notes, Layout, FirstFree, Out.Rows.size());
  // A file of no rows would leave an empty table: refused, saying why.
  if (Door == TRowsDoor::File && Out.Rows.empty()) {
    Out.Result.Ok = false;
    if (Data.empty() && HeadingLine == 0) {
      Out.Result.Message = QStringLiteral("ファイルに測点の行がありません");
    } else if (Data.empty()) {
      Out.Result.Message = QStringLiteral("読み込める測点の行がありません：%1行目は数値を含まないため見出しとみなしました"
                                          "（項目の区切りは「,」かタブです）")
                               .arg(HeadingLine);
    } else {
      Out.Result.Message = (QStringList{QStringLiteral("読み込める測点の行がありません")} + Out.Result.Warnings)
                               .join(QLatin1Char('\n'));
    }
  }
  return Out;
}

}  // namespace survey
