// mvksurvey FILE [--write OUT]
// mvksurvey FILE --drawing OUT.mvk [--scale N]
// mvksurvey FILE --area N1,N2,... [--area N1,N2,...]... [--area-options FLAGS]
// mvksurvey FILE --report OUT.pdf
// Reads a SIMA (.sim), survey CSV (.csv) or APA field book (.nst, its
// first station) into the survey point table and prints the named rows,
// one per line, the twelve columns separated by "|" in UTF-8. With --write
// the rows are written through the writer of OUT's extension. With
// --drawing the rows become the survey points of a new drawing (the
// built-in environment, its survey group at 1:N, 1:100 without --scale),
// placed as the survey command places the rows of its table, and the
// drawing is saved as OUT. With --area the rows are placed so, the points
// numbered N1, N2, ... become one parcel and its area table ("求積表") is
// printed instead of the rows, one table row per line, the cells separated
// by "|"; each further --area is another parcel, its table printed after
// the one before; FLAGS are six 0/1 digits, the pattern dialog's check boxes in
// order (地目, 所有者, 坪数, 標識名, 計算部, 辺長), 001010 when not given.
// With --report the rows are printed as the point table prints them, into
// the PDF file OUT.
// Every named row must become a point for --drawing and --area: a row that
// would not (its point off the paper) fails the run and nothing is written.
// Numbers are read and written in one form, with a decimal point, in every
// locale. Exit code 0 on success, 1 when the read or the
// write fails (the reason on standard error), 2 for a wrong command line.
// Nothing is ever asked.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GroupScale.h"
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "core/MvkNewDrawing.h"
#include "platform/Cp932.h"
#include "core/MvkServey.h"
#include "survey/ApaFieldBook.h"
#include "survey/ParcelAreaTable.h"
#include "survey/SurveyReport.h"
#include "survey/SimaFile.h"
#include "survey/SurveyCsv.h"
#include "survey/SurveyPlacement.h"
#include "tools/mvkdump/StderrUi.h"

using namespace survey;

namespace {

void PrintError(const QString& Text) { std::fprintf(stderr, "mvksurvey: %s\n", Text.toUtf8().constData()); }

int Usage() {
  std::fprintf(stderr,
               "usage: mvksurvey FILE [--write OUT]\n       mvksurvey FILE --drawing OUT.mvk [--scale N]\n"
               "       mvksurvey FILE --area N1,N2,... [--area N1,N2,...]... [--area-options FLAGS]\n"
               "       mvksurvey FILE --report OUT.pdf\n");
  return 2;
}

struct TOptions {
  QString File, WriteTo, DrawingTo, ReportTo;
  int32_t Scale = 10000;  // kept hundredths, 1:100
  std::vector<std::vector<int32_t>> AreaPoints;  // one list per parcel
  TParcelAreaOptions AreaOptions{false, false, true, false, true, false};
  bool AreaOptionsGiven = false;
};

// "1,2,3": the point numbers of a parcel; false when any is not a number.
bool ParseNumbers(const QString& Text, std::vector<int32_t>& Numbers) {
  for (const QString& Item : Text.split(QLatin1Char(','))) {
    bool Ok = false;
    const int Number = Item.trimmed().toInt(&Ok);
    if (!Ok || Number <= 0) return false;
    Numbers.push_back(Number);
  }
  return !Numbers.empty();
}

bool ParseAreaOptions(const QString& Text, TParcelAreaOptions& Options) {
  if (Text.size() != static_cast<int>(Options.size())) return false;
  for (int i = 0; i < Text.size(); ++i) {
    if (Text[i] != QLatin1Char('0') && Text[i] != QLatin1Char('1')) return false;
    Options[static_cast<std::size_t>(i)] = Text[i] == QLatin1Char('1');
  }
  return true;
}

std::optional<TOptions> ParseOptions(const QStringList& Args) {
  if (Args.isEmpty()) return std::nullopt;
  TOptions O;
  O.File = Args[0];
  bool ScaleGiven = false;
  for (int i = 1; i < Args.size(); i += 2) {
    if (i + 1 >= Args.size()) return std::nullopt;
    const QString& Value = Args[i + 1];
    if (Args[i] == QLatin1String("--write") && O.WriteTo.isEmpty()) {
      O.WriteTo = Value;
    } else if (Args[i] == QLatin1String("--drawing") && O.DrawingTo.isEmpty()) {
      O.DrawingTo = Value;
    } else if (Args[i] == QLatin1String("--scale") && !ScaleGiven) {
      // Cut to the hundredth as the window's scale doors cut it.
      const std::optional<int32_t> Scale = TypedGroupScale(Value);
      if (!Scale) return std::nullopt;
      O.Scale = *Scale;
      ScaleGiven = true;
    } else if (Args[i] == QLatin1String("--report") && O.ReportTo.isEmpty()) {
      O.ReportTo = Value;
    } else if (Args[i] == QLatin1String("--area")) {
      if (!ParseNumbers(Value, O.AreaPoints.emplace_back())) return std::nullopt;
    } else if (Args[i] == QLatin1String("--area-options") && !O.AreaOptionsGiven) {
      if (!ParseAreaOptions(Value, O.AreaOptions)) return std::nullopt;
      O.AreaOptionsGiven = true;
    } else {
      return std::nullopt;
    }
  }
  // One output, and a scale only for a drawing.
  if (!O.WriteTo.isEmpty() && !O.DrawingTo.isEmpty()) return std::nullopt;
  if (ScaleGiven && O.DrawingTo.isEmpty()) return std::nullopt;
  if (!O.AreaPoints.empty() && (!O.WriteTo.isEmpty() || !O.DrawingTo.isEmpty())) return std::nullopt;
  if (O.AreaOptionsGiven && O.AreaPoints.empty()) return std::nullopt;
  const int Outputs = !O.WriteTo.isEmpty() + !O.DrawingTo.isEmpty() + !O.AreaPoints.empty() + !O.ReportTo.isEmpty();
  if (Outputs > 1) return std::nullopt;
  return O;
}

// The rows placed as the survey points of Doc, as the survey command places
// them; every named row becomes a point, or nothing is made and Error says
// how many would not.
bool PlaceRows(TMvkWorkData& Doc, const TSurveyTable& Table, int32_t Scale, QString& Error) {
  if (Table.Mode() != TTableMode::List) {
    Error = QStringLiteral("座標のないファイルからは図面を作れません");
    return false;
  }
  Doc.GroupScales[Doc.SurveyGroup == 0 ? 0 : (Doc.SurveyGroup - 1) & 15] = Scale;
  TSurveyFrame Frame;
  Frame.OriginPoint = Doc.SurveyOriginPoint;
  Frame.OriginX = Doc.SurveyOriginX;
  Frame.OriginY = Doc.SurveyOriginY;
  Frame.AxisAngle = Doc.SurveyAxisAngle;
  Frame.InvScale = SurveyGroupInvScale(Doc.GroupScales, Doc.SurveyGroup);
  TSurveyPlacement Place{Doc.SurveyPoints, Frame, TSurveyLabelStyle{Doc.SurveyLabelKind, Doc.CharSets}, nullptr};
  const int Rows = static_cast<int>(Table.NamedRows(false).size());
  const int Made = ApplySurveyTable(Place, Table, TTableApply{});
  if (Made != Rows) {
    Error = QStringLiteral("測点にならない行が%1行あります").arg(Rows - Made);
    return false;
  }
  return true;
}

// The rows as the survey points of a new drawing, saved as Path.
bool WriteDrawing(const QString& Path, const TSurveyTable& Table, int32_t Scale, QString& Error) {
  const QFileInfo Info(Path);
  const auto New = NewDrawing(Info.fileName().toStdString(), Info.absoluteFilePath().toStdString());
  TMvkWorkData& Doc = *New;
  if (!PlaceRows(Doc, Table, Scale, Error)) return false;
  TMvkFileCtrl Ctrl;
  if (!Ctrl.WriteFile(Path, true, Doc)) {
    Error = Ctrl.LastError();
    return false;
  }
  return true;
}

// The area tables of the parcels through Options.AreaPoints, printed row by
// row; nothing is printed when a point is missing.
bool PrintAreaTables(const TOptions& Options, const TSurveyTable& Table, QString& Error) {
  const auto New = NewDrawing("area", "area");
  TMvkWorkData& Doc = *New;
  if (!PlaceRows(Doc, Table, Options.Scale, Error)) return false;
  std::vector<TMvkKakuti> Parcels(Options.AreaPoints.size());
  for (std::size_t i = 0; i < Parcels.size(); ++i) {
    for (const int32_t Number : Options.AreaPoints[i]) {
      const bool Exists = static_cast<std::size_t>(Number) < Doc.SurveyPoints.size() &&
                          Doc.SurveyPoints[static_cast<std::size_t>(Number)] != nullptr;
      if (!Exists) {
        Error = QStringLiteral("測点がありません：") + QString::number(Number);
        return false;
      }
      Parcels[i].AddPoint(Number);
    }
  }
  for (const TMvkKakuti& Parcel : Parcels) {
    const TParcelAreaTable Area = BuildParcelAreaTable(Parcel, Doc.SurveyPoints, Options.AreaOptions);
    std::printf("%s", ParcelAreaTableText(Area).toUtf8().constData());
  }
  std::fflush(stdout);
  return true;
}

QString Extension(const QString& Path) { return QFileInfo(Path).suffix().toLower(); }

// What a field book read gives beyond its rows, so that the field book
// written from them reads back the same.
struct TFieldBookHead {
  std::string Station, BackSight, InstrumentHeight, FirstNumber;
  double BackSightDistance = 0;
};

TReadResult Read(const QString& Path, TSurveyTable& Table, TFieldBookHead& Head) {
  const QString Ext = Extension(Path);
  if (Ext == QLatin1String("sim")) return ReadSimaFile(Table, Path, TSimaReadMode::New);
  if (Ext == QLatin1String("csv")) return ReadSurveyCsvFile(Table, Path);
  if (Ext == QLatin1String("nst")) {
    // The field book's own names are taken, so that nothing is reported as
    // differing; the first station is read.
    std::string Bytes;
    TReadResult Failed;
    if (!ReadSurveyFileText(Path, Bytes, Failed)) return Failed;
    const auto Stations = ScanApaStations(Bytes);
    if (!Stations.empty()) {
      Head.Station = Stations.front().Name;
      Head.BackSight = Stations.front().BackSight;
      Head.BackSightDistance = Stations.front().BackSightDistance;
    }
    TApaReadResult Result = ReadApaText(Table, Bytes, Head.Station, Head.BackSight,
                                        [](const std::vector<TApaStation>&) { return std::optional<std::size_t>(0); });
    Result.Warnings = Failed.Warnings + Result.Warnings;
    Head.InstrumentHeight = Result.InstrumentHeight;
    Head.FirstNumber = Result.FirstNumber.value_or(std::string());
    return Result;
  }
  TReadResult Unknown;
  Unknown.Ok = false;
  Unknown.Message = QStringLiteral("読み込めないファイル形式です：") + Path;
  return Unknown;
}

bool Write(const QString& Path, const TSurveyTable& Table, const QString& Source, const TFieldBookHead& Head,
           QString& Error) {
  const QString Ext = Extension(Path);
  const std::vector<int> Rows = Table.NamedRows(false);
  if (Ext == QLatin1String("sim")) return WriteSimaFile(Table, Rows, Source, Path, Error);
  if (Ext == QLatin1String("csv")) return WriteSurveyCsvFile(Table, Rows, Path, Error);
  if (Ext == QLatin1String("nst") && Table.Mode() == TTableMode::Traverse) {
    TApaWriteInput Data;
    Data.DrawingFileName = Source;
    Data.StationName = Head.Station;
    Data.BackSightName = Head.BackSight;
    Data.InstrumentHeight = Head.InstrumentHeight;
    Data.FirstNumber = Head.FirstNumber;
    Data.BackSightDistance = Head.BackSightDistance;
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

// The report needs fonts, so a report run is a (window-less) GUI program.
bool WantsReport(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--report") == 0) return true;
  }
  return false;
}

int main(int argc, char** argv) {
  const bool Report = WantsReport(argc, argv);
  if (Report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<QCoreApplication> AppHolder(Report ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
  QCoreApplication& App = *AppHolder;
  const auto Options = ParseOptions(App.arguments().mid(1));
  if (!Options) return Usage();
  mvk::TStderrUi Ui;
  mvk::TUiHandlerGuard UiGuard(Ui);

  const QString FileName = Options->File;
  TSurveyTable Table(Extension(FileName) == QLatin1String("nst") ? TTableMode::Traverse : TTableMode::List);
  TFieldBookHead Head;
  const TReadResult Result = Read(FileName, Table, Head);
  if (!Result.Ok) {
    PrintError(Result.Message);
    return 1;
  }
  for (const QString& Warning : Result.Warnings) PrintError(Warning);
  if (!Result.SkippedLines.empty()) PrintError(SkippedLinesMessage(Result));
  QString Error;
  if (!Options->AreaPoints.empty()) {
    if (PrintAreaTables(*Options, Table, Error)) return 0;
    PrintError(Error);
    return 1;
  }
  if (!Options->ReportTo.isEmpty()) {
    if (WriteSurveyReportPdf(Options->ReportTo, SurveyReportOf(Table, false), Error)) return 0;
    PrintError(Error);
    return 1;
  }
  PrintRows(Table);

  if (!Options->WriteTo.isEmpty() && !Write(Options->WriteTo, Table, FileName, Head, Error)) {
    PrintError(Error);
    return 1;
  }
  if (!Options->DrawingTo.isEmpty() && !WriteDrawing(Options->DrawingTo, Table, Options->Scale, Error)) {
    PrintError(Error);
    return 1;
  }
  return 0;
}
