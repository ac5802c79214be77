/*
 * Gives the survey readers and writers their common file access, message texts and checks. Hard
 * failures come back as false or as a result with Ok cleared and a message, while lesser findings
 * are gathered in Warnings or SkippedLines and the read goes on. Findings on single lines are
 * collected first and turned into one message at the end, as ElevationOrZero and
 * WarnZeroElevations do together. Long lists pass through JoinNamed, which keeps a message box
 * readable.
 */
#include "survey/SurveyFormats.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <map>

#include "platform/Cp932.h"
#include "platform/SafeSaveFile.h"
#include "survey/SurveyText.h"
#include "platform/BoundedRead.h"
#include "platform/RegularFile.h"

namespace survey {

// These templates are UTF-8 bytes, so they go through QString::fromUtf8 before their "%1" is
// filled.
const char* const SkippedNumbersText = "測点番号が範囲外（1～99999）の行を読み飛ばしました：%1";
const char* const DoubledNumbersText =
    "同じ測点番号の行が複数あります。番号ごとに一つの行だけを読み込み、ほかは読み込んでいません：\n%1";
const char* const ZeroElevationsText = "標高が数値でない行は標高を 0.000 として読み込みました：%1行目";
const char* const MissingCharactersText = "Shift-JISにない文字は「?」で読み込みました: %1";

bool ReadTextFile(const QString& Path, std::string& Bytes, QString& Error) {
  QByteArray Data;
  QString Reason;
  // Files above MaxSurveyFileBytes (64 MiB) are not taken. On failure Bytes keeps what the caller
  // had in it.
  if (!mvk::ReadBoundedFile(Path, MaxSurveyFileBytes, Data, Reason)) {
    Error = QStringLiteral("ファイルを読み込めません：%1\n%2").arg(Path, Reason);
    return false;
  }
  Bytes.assign(Data.constData(), static_cast<std::size_t>(Data.size()));
  return true;
}

bool WriteTextFile(const QString& Path, const std::string& Bytes, QString& Error) {
  QString Reason;
  // The length is passed along with the pointer, so a zero byte in the text does not cut the file
  // short.
  if (!mvk::SaveFileContents(Path, QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())), &Reason)) {
    Error = QStringLiteral("ファイルに書き込めません：%1\n%2").arg(Path, Reason);
    return false;
  }
  return true;
}

TReadResult LineError(int Line, const char* Utf8Reason) {
  TReadResult R;
  R.Ok = false;
  R.Message = QStringLiteral("%1行目：").arg(Line) + QString::fromUtf8(Utf8Reason);
  return R;
}

QString CellPlace(int Line, int Column, const char* Utf8ColumnName) {
  return QStringLiteral("%1行目%2列目（%3）").arg(Line).arg(Column).arg(QString::fromUtf8(Utf8ColumnName));
}

TReadResult CellError(int Line, int Column, const char* Utf8ColumnName, const QString& Reason) {
  TReadResult R;
  R.Ok = false;
  R.Message = CellPlace(Line, Column, Utf8ColumnName) + QStringLiteral("：") + Reason;
  return R;
}

namespace {

// At most this many entries are named in one message; "…" stands for more.
constexpr int kNamedEntries = 20;

}  // namespace

// Twenty entries are joined in full; of twenty-one, the first twenty are named and "…" follows
// after one more separator.
QString JoinNamed(const QStringList& Entries, const QString& Separator) {
  if (Entries.size() <= kNamedEntries) return Entries.join(Separator);
  return Entries.mid(0, kNamedEntries).join(Separator) + Separator + QStringLiteral("…");
}

QString LineNumbers(const std::vector<int>& Lines) {
  QStringList Entries;
  for (const int Line : Lines) Entries << QString::number(Line);
  return JoinNamed(Entries, QStringLiteral(","));
}

QString SkippedLinesMessage(const TReadResult& Result) {
  if (Result.SkippedLines.empty()) return QString();
  return QString::fromUtf8(SkippedNumbersText).arg(LineNumbers(Result.SkippedLines));
}

void WarnDoubledNumbers(const std::vector<TNumberAt>& Read, TKeptLine Kept,
                        const std::function<bool(int32_t)>& TableKeeps, TReadResult& Result) {
  std::map<int32_t, std::vector<int>> LinesOf;
  for (const TNumberAt& At : Read) LinesOf[At.Number].push_back(At.Line);
  QStringList Entries;
  for (const auto& [Number, Lines] : LinesOf) {
    if (Lines.size() < 2) continue;
    QStringList Named;
    for (const int Line : Lines) Named << QStringLiteral("%1行目").arg(Line);
    // TableKeeps may be empty, as in the CSV reads, and calling an empty std::function throws, so
    // it is tested before the call.
    const QString KeptText = TableKeeps && TableKeeps(Number)
                                 ? QStringLiteral("表にあった測点を残しました")
                                 : QStringLiteral("%1行目を読み込みました")
                                       .arg(Kept == TKeptLine::First ? Lines.front() : Lines.back());
    Entries << QStringLiteral("測点番号 %1：%2 → %3").arg(Number).arg(Named.join(QStringLiteral("・")), KeptText);
  }
  if (Entries.isEmpty()) return;
  Result.Warnings << QString::fromUtf8(DoubledNumbersText).arg(JoinNamed(Entries, QStringLiteral("\n")));
}

// An empty field is a legitimate "no elevation" and is not recorded. A text that ParseNumber
// refuses gives the same 0.0 but leaves its line number, so the two cases can be told apart
// afterwards.
double ElevationOrZero(const std::string& Field, int Line, std::vector<int>& Lines) {
  if (Field.empty()) return 0.0;
  if (const auto Value = ParseNumber(Field)) return *Value;
  Lines.push_back(Line);
  return 0.0;
}

void WarnZeroElevations(const std::vector<int>& Lines, TReadResult& Result) {
  if (Lines.empty()) return;
  Result.Warnings << QString::fromUtf8(ZeroElevationsText).arg(LineNumbers(Lines));
}

// Only the free texts are searched: name, sign and memo. The search stops at the first hit, so the
// message names one row even if several hold the separator.
std::optional<QString> SeparatorInRows(const TSurveyTable& Table, const std::vector<int>& Rows,
                                       char Separator) {
  for (const int Row : Rows) {
    for (const int Col : {ColName, ColSign, ColMemo}) {
      if (Table.Cell(Col, Row).find(Separator) == std::string::npos) continue;
      const QString What = Separator == '\t' ? QStringLiteral("タブ") : QStringLiteral("「,」");
      return QStringLiteral("測点番号%1の測点名・標識・備考に%2が含まれているため書き出せません")
          .arg(Row)
          .arg(What);
    }
  }
  return std::nullopt;
}

std::string DrawingNamePart(const QString& DrawingFileName) {
  QString Name = DrawingFileName;
  // Backslashes are turned so that QFileInfo finds the last part of a Windows path on any
  // platform: "D:\plan\a.dat" gives "a.dat".
  Name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return mvk::QStringToCp932(QFileInfo(Name).fileName());
}

bool AcceptPointNumber(int32_t Number, int Line, TReadResult& Result) {
  // Both ends belong to the range: 1 and 99999 are accepted, 0 and 100000 go to the skipped lines.
  if (Number >= MinPointNumber && Number <= MaxPointNumber) return true;
  Result.SkippedLines.push_back(Line);
  return false;
}

}  // namespace survey
