// mvksurvey FILE [--write OUT]
// Reads a SIMA (.sim), survey CSV (.csv) or APA field book (.nst, its
// first station) into the survey point table and prints the named rows,
// one per line, the twelve columns separated by "|" in UTF-8. With --write
// the rows are written through the writer of OUT's extension. Exit code 0
// on success, 1 when the read or the write fails (the reader's message on
// standard error), 2 for a wrong command line. Nothing is ever asked.

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <string>

#include "platform/Cp932.h"
#include "survey/ApaFieldBook.h"
#include "survey/SimaFile.h"
#include "survey/SurveyCsv.h"
#include "tools/mvkdump/StderrUi.h"

using namespace survey;

namespace {

void PrintError(const QString& Text) { std::fprintf(stderr, "mvksurvey: %s\n", Text.toUtf8().constData()); }

int Usage() {
  std::fprintf(stderr, "usage: mvksurvey FILE [--write OUT]\n");
  return 2;
}

QString Extension(const QString& Path) { return QFileInfo(Path).suffix().toLower(); }

TReadResult Read(const QString& Path, TSurveyTable& Table) {
  const QString Ext = Extension(Path);
  if (Ext == QLatin1String("sim")) return ReadSimaFile(Table, Path, TSimaReadMode::New);
  if (Ext == QLatin1String("csv")) return ReadSurveyCsvFile(Table, Path);
  if (Ext == QLatin1String("nst")) {
    // The field book's own names are taken, so that nothing is reported as
    // differing; the first station is read.
    std::string Bytes;
    TReadResult Failed;
    if (!ReadTextFile(Path, Bytes, Failed.Message)) {
      Failed.Ok = false;
      return Failed;
    }
    const auto Stations = ScanApaStations(Bytes);
    const std::string Station = Stations.empty() ? std::string() : Stations.front().Name;
    const std::string BackSight = Stations.empty() ? std::string() : Stations.front().BackSight;
    return ReadApaText(Table, Bytes, Station, BackSight,
                       [](const std::vector<TApaStation>&) { return std::optional<std::size_t>(0); });
  }
  TReadResult Unknown;
  Unknown.Ok = false;
  Unknown.Message = QStringLiteral("読み込めないファイル形式です：") + Path;
  return Unknown;
}

bool Write(const QString& Path, const TSurveyTable& Table, const QString& Source, QString& Error) {
  const QString Ext = Extension(Path);
  const std::vector<int> Rows = Table.NamedRows(false);
  if (Ext == QLatin1String("sim")) return WriteSimaFile(Table, Rows, Source, Path, Error);
  if (Ext == QLatin1String("csv")) return WriteSurveyCsvFile(Table, Rows, Path, Error);
  if (Ext == QLatin1String("nst") && Table.Mode() == TTableMode::Traverse) {
    TApaWriteInput Data;
    Data.DrawingFileName = Source;
    Data.ComputedRows = Rows;
    return WriteApaFile(Table, Data, Path, Error);
  }
  Error = QStringLiteral("書き出せないファイル形式です：") + Path;
  return false;
}

void PrintRows(const TSurveyTable& Table) {
  for (const int Row : Table.NamedRows(false)) {
    std::string Line;
    for (int Col = 0; Col < ColumnCount; ++Col) {
      if (Col > 0) Line += '|';
      Line += mvk::Cp932ToUtf8(Table.Cell(Col, Row));
    }
    std::printf("%s\n", Line.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication App(argc, argv);
  const QStringList Args = App.arguments().mid(1);
  if (Args.size() != 1 && !(Args.size() == 3 && Args[1] == QLatin1String("--write"))) return Usage();
  mvk::TStderrUi Ui;
  mvk::TUiHandlerGuard UiGuard(Ui);

  const QString FileName = Args[0];
  TSurveyTable Table(Extension(FileName) == QLatin1String("nst") ? TTableMode::Traverse : TTableMode::List);
  const TReadResult Result = Read(FileName, Table);
  if (!Result.Ok) {
    PrintError(Result.Message);
    return 1;
  }
  for (const QString& Warning : Result.Warnings) PrintError(Warning);
  if (!Result.SkippedLines.empty()) PrintError(SkippedLinesMessage(Result));
  PrintRows(Table);

  QString Error;
  if (Args.size() == 3 && !Write(Args[2], Table, FileName, Error)) {
    PrintError(Error);
    return 1;
  }
  return 0;
}
