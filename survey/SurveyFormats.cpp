#include "survey/SurveyFormats.h"

#include <QFile>
#include <QFileInfo>

#include "platform/Cp932.h"
#include "platform/SafeSaveFile.h"
#include "survey/SurveyText.h"
#include "platform/BoundedRead.h"
#include "platform/RegularFile.h"

namespace survey {

bool ReadTextFile(const QString& Path, std::string& Bytes, QString& Error) {
  QByteArray Data;
  QString Reason;
  if (!mvk::ReadBoundedFile(Path, MaxSurveyFileBytes, Data, Reason)) {
    Error = QStringLiteral("ファイルを読み込めません：%1\n%2").arg(Path, Reason);
    return false;
  }
  Bytes.assign(Data.constData(), static_cast<std::size_t>(Data.size()));
  return true;
}

bool WriteTextFile(const QString& Path, const std::string& Bytes, QString& Error) {
  QString Reason;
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

QString SkippedLinesMessage(const TReadResult& Result) {
  if (Result.SkippedLines.empty()) return QString();
  QStringList Lines;
  for (const int Line : Result.SkippedLines) {
    if (Lines.size() == 20) {
      Lines << QStringLiteral("…");
      break;
    }
    Lines << QString::number(Line);
  }
  return QStringLiteral("測点番号が範囲外（1～99999）の行を読み飛ばしました：") + Lines.join(QLatin1Char(','));
}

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
  Name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return mvk::QStringToCp932(QFileInfo(Name).fileName());
}

bool AcceptPointNumber(int32_t Number, int Line, TReadResult& Result) {
  if (Number >= MinPointNumber && Number <= MaxPointNumber) return true;
  Result.SkippedLines.push_back(Line);
  return false;
}

}  // namespace survey
