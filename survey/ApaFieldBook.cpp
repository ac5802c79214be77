/*
 * Reads one station's observations from a comma-separated field book into the survey table, and
 * writes the table back in the same record layout. Reading first scans for stations, lets the
 * caller choose one, then feeds the lines from that station on through TApaReader, which fills a
 * scratch copy. The input table is replaced only when the whole text has been read without error.
 * Writing checks names and rows for commas, then builds the whole text before a file is touched.
 * The first F record of a station is its back sight, the later ones are observations.
 */
#include "survey/ApaFieldBook.h"

#include "platform/Cp932.h"
#include "survey/SimaFile.h"
#include "survey/SurveyText.h"

namespace survey {

namespace {

// Fields up to index 7 are read without a length check, so the code relies on SplitFields giving
// at least this many for short records too.
constexpr std::size_t ApaFields = 13;

bool StartsWith(const std::string& Line, char Letter) { return !Line.empty() && Line[0] == Letter; }

// A line that trims to nothing keeps its place, so the index ScanApaStations stores in LineIndex
// means the same line when ReadApaText splits the text again.
std::vector<std::string> TrimmedLines(std::string_view Text) {
  std::vector<std::string> Lines = SplitLines(Text);
  for (std::string& Line : Lines) Line = Trim(Line);
  return Lines;
}

QString NameWarning(const char* Utf8Kind, const std::string& Name) {
  const QString Kind = QString::fromUtf8(Utf8Kind);
  return QStringLiteral("ファイル中の") + Kind + QStringLiteral("名「") + mvk::Cp932ToQString(Name) +
         QStringLiteral("」と指示された") + Kind + QStringLiteral("名が違います。\r") +
         QStringLiteral("ファイル中の") + Kind + QStringLiteral("名は無視して処理を続行します");
}

// Heights left empty are common in real field books: no height is 0.
std::optional<double> HeightValue(const std::string& Text) {
  return Text.empty() ? std::optional<double>(0.0) : ParseNumber(Text);
}

// The observations of the station read from line From: its records up to
// the next station, the back sight not counted. The table grows to them
// once rather than a row at a time.
int ObservationCount(const std::vector<std::string>& Lines, std::size_t From) {
  // A station with records D, F, F, F gives 3 - 1 = 2; one without any F gives 0 rather than -1.
  int Records = 0;
  bool SeenStation = false;
  for (std::size_t I = From; I < Lines.size(); ++I) {
    if (Lines[I].empty()) continue;
    const std::string Kind = SplitFields(Lines[I], ',', ApaFields)[0];
    if (Kind == "D") {
      if (SeenStation) break;
      SeenStation = true;
    }
    if (Kind == "F") ++Records;
  }
  return std::max(0, Records - 1);
}

// The index of the line whose station is read; empty when cancelled.
std::optional<int> ChooseStation(std::string_view Text, const TApaStationChooser& Choose) {
  const std::vector<TApaStation> Stations = ScanApaStations(Text);
  // Without a D record the reading starts at the first line, and its F records are still taken.
  if (Stations.empty()) return 0;
  // The chooser is asked only when there is a real choice; with no chooser the first station is
  // taken.
  if (Stations.size() == 1 || !Choose) return Stations.front().LineIndex;
  const auto Chosen = Choose(Stations);
  // An index outside the list counts as a cancel.
  if (!Chosen || *Chosen >= Stations.size()) return std::nullopt;
  return Stations[*Chosen].LineIndex;
}

// Reads one station record by record, in the order D, back sight, observations; the flags hold how
// far it has come. Table, names and result are references and must outlive the reader. Row is the
// last table row filled, so the first observation goes to row 1.
struct TApaReader {
  TSurveyTable& Table;
  const std::string& StationName;
  const std::string& BackSightName;
  TApaReadResult& Result;
  bool SeenStation = false;
  bool SeenBackSight = false;
  bool Done = false;
  Extended BackSight = 0;
  int Row = 0;

  // False with the result's message set when a value is no number.
  bool Record(const std::vector<std::string>& F, int LineNo) {
    if (F[0] == "D") return Station(F, LineNo);
    // Other record kinds are passed over, and so is everything after the chosen station, without
    // being an error.
    if (F[0] != "F" || Done) return true;
    if (!SeenBackSight) return BackSightRecord(F, LineNo);
    return Observation(F, LineNo);
  }

  bool Fail(int LineNo, const char* Utf8Reason) {
    // Assigns just the TReadResult part of the result. The false lets a caller return Fail(...)
    // directly to stop the reading.
    static_cast<TReadResult&>(Result) = LineError(LineNo, Utf8Reason);
    return false;
  }

  bool Station(const std::vector<std::string>& F, int LineNo) {
    if (SeenStation) {
      // The second D record starts the next station; from here on F records are ignored.
      Done = true;
      return true;
    }
    SeenStation = true;
    // A differing name is only a warning: the reading goes on and the name given by the caller
    // stays in force.
    if (F[1] != StationName) Result.Warnings << NameWarning("器械点", F[1]);
    const auto Height = HeightValue(F[3]);
    if (!Height) return Fail(LineNo, "器械高が数値ではありません");
    Result.InstrumentHeight = Format("%4.3f", *Height);
    return true;
  }

  bool BackSightRecord(const std::vector<std::string>& F, int LineNo) {
    // Set before the checks, so that this F record alone is the back sight and the next one is an
    // observation.
    SeenBackSight = true;
    if (F[1] != BackSightName) Result.Warnings << NameWarning("後視点", F[1]);
    const auto Reading = ParseNumber(F[5]);
    const auto Degrees = Reading ? DmsToDegrees(*Reading) : std::nullopt;
    if (!Degrees) return Fail(LineNo, "後視点の水平角が不正です");
    BackSight = *Degrees;
    return true;
  }

  bool Observation(const std::vector<std::string>& F, int LineNo) {
    if (++Row > MaxPointNumber) return Fail(LineNo, "観測点が多すぎます");
    Table.EnsureRow(Row);
    Table.SetCell(ColName, Row, F[1]);
    // With a zero back sight no angle needs turning, and the text is copied as written instead of
    // passing through a conversion that could change its last digit.
    if (BackSight == 0) {
      Table.SetCell(ColX, Row, PadLeft(F[5], 9));
    } else {
      const auto Reading = ParseNumber(F[5]);
      const auto Degrees = Reading ? DmsToDegrees(*Reading) : std::nullopt;
      if (!Degrees) return Fail(LineNo, "水平角が不正です");
      // Subtracted in decimal degrees, since minutes and seconds do not borrow like decimals. A
      // back sight of 350 and a reading of 20 give -330, and adding 360 makes it 30.
      Extended Angle = *Degrees - BackSight;
      if (Angle < 0) Angle += 360;
      Table.SetCell(ColX, Row, Format("%9.4f", static_cast<double>(DegreesToDms(Angle))));
    }
    // Field 7, the distance, goes to ColY and field 6, the vertical angle, to ColHeight;
    // WriteApaText takes them from the same columns.
    Table.SetCell(ColY, Row, PadLeft(F[7], 7));
    Table.SetCell(ColHeight, Row, PadLeft(F[6], 9));
    // An empty target height stays empty: the traverse takes it as 0, and
    // the field book written from the input keeps it empty.
    Table.SetCell(ColMemo, Row, F[3]);
    Table.SetCell(ColMark, Row, "3");
    Table.SetCell(ColSize, Row, "1.2");
    Table.SetCell(ColKind, Row, "0");
    Table.SetCell(ColSign, Row, "");
    return true;
  }
};

}  // namespace

std::vector<const char*> ApaReadLossTexts() { return {MissingCharactersText}; }

std::vector<TApaStation> ScanApaStations(std::string_view Text) {
  const std::vector<std::string> Lines = TrimmedLines(Text);
  std::vector<TApaStation> Stations;
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    if (!StartsWith(Lines[I], 'D')) continue;
    TApaStation Station;
    Station.LineIndex = static_cast<int>(I);
    Station.Name = SplitFields(Lines[I], ',', ApaFields)[1];
    // The back sight is the first observation; a station without any ends
    // the search at the next station, which is then listed too.
    for (std::size_t J = I + 1; J < Lines.size() && !StartsWith(Lines[J], 'D'); ++J) {
      if (!StartsWith(Lines[J], 'F')) continue;
      const std::vector<std::string> Fields = SplitFields(Lines[J], ',', ApaFields);
      Station.BackSight = Fields[1];
      // A distance that is no number is listed as 0 and does not stop the scan.
      Station.BackSightDistance = ParseNumber(Fields[7]).value_or(0.0);
      // The outer search resumes behind the back sight. The station's other F records do not start
      // with D and are passed over there.
      I = J;
      break;
    }
    Stations.push_back(std::move(Station));
  }
  return Stations;
}

TApaReadResult ReadApaText(TSurveyTable& Input, std::string_view Text, const std::string& StationName,
                           const std::string& BackSightName, const TApaStationChooser& Choose) {
  TApaReadResult Result;
  const auto Chosen = ChooseStation(Text, Choose);
  if (!Chosen) {
    Result.Ok = false;
    Result.Cancelled = true;
    return Result;
  }
  // Working on a copy means a bad value halfway through, which returns early below, leaves Input
  // as it was.
  TSurveyTable Scratch = Input;
  Scratch.ClearAll();
  TApaReader Reader{Scratch, StationName, BackSightName, Result};
  const std::vector<std::string> Lines = TrimmedLines(Text);
  // Capped at MaxPointNumber, because a longer book is refused by Observation anyway and needs no
  // room.
  detail::GrowSurveyTable(Scratch, std::min(ObservationCount(Lines, static_cast<std::size_t>(*Chosen)), MaxPointNumber));
  std::vector<std::string> Last;
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    if (Lines[I].empty()) continue;
    const std::vector<std::string> F = SplitFields(Lines[I], ',', ApaFields);
    // Kept for every non-empty line, including those of other stations, so that after the loop it
    // holds the closing record of the book.
    Last = F;
    const int LineNo = static_cast<int>(I) + 1;
    if (LineNo > *Chosen && !Reader.Record(F, LineNo)) return Result;
  }
  // A closing "#" record without a number gives no first number; the one
  // shown stays.
  if (!Last.empty() && Last[0] == "#" && !Last[1].empty()) {
    const auto First = ParseInt(Last[1]);
    if (!First) {
      TApaReadResult Failed;
      static_cast<TReadResult&>(Failed) = LineError(static_cast<int>(Lines.size()), "開始番号が数値ではありません");
      return Failed;
    }
    Result.FirstNumber = FormatInt("%4lld", *First);
  }
  // Row 0 is left out, and each named row is numbered with its own index.
  for (int Row = 1; Row < Scratch.RowCount(); ++Row) {
    if (Scratch.HasName(Row)) Scratch.SetCell(ColNumber, Row, FormatInt("%4lld", Row));
  }
  Input = std::move(Scratch);
  return Result;
}

TApaReadResult ReadApaFile(TSurveyTable& Input, const QString& Path, const std::string& StationName,
                           const std::string& BackSightName, const TApaStationChooser& Choose) {
  std::string Text;
  TApaReadResult Result;
  if (!ReadSurveyFileText(Path, Text, Result)) return Result;
  TApaReadResult Read = ReadApaText(Input, Text, StationName, BackSightName, Choose);
  // The warnings from reading the file are put before those from reading its records.
  Read.Warnings = Result.Warnings + Read.Warnings;
  return Read;
}

namespace {

// The zenith angle written for input row ROW; empty when its vertical
// angle is no angle.
std::optional<std::string> ZenithText(const TSurveyTable& Input, int Row) {
  const std::string Vertical = Trim(Input.Cell(ColHeight, Row));
  // Without slope distances the lengths are already horizontal, so the line of sight is written as
  // level.
  if (!Input.Traverse.SlopeDistance) return std::string("90.0000");
  // The vertical angles are already counted from the zenith and are passed on as typed.
  if (Input.Traverse.ZenithZero) return Vertical;
  const auto Value = ParseNumber(Vertical);
  const auto Degrees = Value ? DmsToDegrees(*Value) : std::nullopt;
  if (!Degrees) return std::nullopt;
  // An angle counted from the horizontal becomes its complement: 10 degrees up gives 80, 5 degrees
  // down gives 95.
  return Format("%.4f", static_cast<double>(DegreesToDms(90 - *Degrees)));
}

// A comma inside a name would shift the fields behind it when the record is split again. These two
// names are not in the table rows, so they need their own check.
std::optional<QString> CommaInNames(const TApaWriteInput& Data) {
  for (const std::string* Name : {&Data.StationName, &Data.BackSightName}) {
    if (Name->find(',') != std::string::npos) {
      return QStringLiteral("器械点名・後視点名に「,」が含まれているため書き出せません");
    }
  }
  return std::nullopt;
}

}  // namespace

// Gives the complete text, or nothing with the reason in Error. Only the rows listed in
// ComputedRows are written, in that order.
std::optional<std::string> WriteApaText(const TSurveyTable& Input, const TApaWriteInput& Data, QString& Error) {
  auto Refusal = SeparatorInRows(Input, Data.ComputedRows, ',');
  if (!Refusal) Refusal = CommaInNames(Data);
  if (Refusal) {
    Error = *Refusal;
    return std::nullopt;
  }
  // One more than the rows, for the back sight: four rows give 005.
  const std::string Count = FormatInt("%.3lld", static_cast<long long>(Data.ComputedRows.size()) + 1);
  std::string Out = "A,01,\r\n";
  Out += "B," + DrawingNamePart(Data.DrawingFileName) + ",,,," + Data.Date + ",,\r\n";
  Out += "C,1,1,25,760,0.0,0,\r\n";
  Out += "D," + Data.StationName + ",," + Trim(Data.InstrumentHeight) + ",0,9911" + Count + ",,,\r\n";
  Out += "E,0,\r\n";
  // The back sight is written with horizontal angle 0, which makes the angles in ColX relative to
  // it. Read back, they are therefore copied without being turned.
  Out += "F," + Data.BackSightName + ",,1.000,r9001,0.0000,90.0000," + Format("%.3f", Data.BackSightDistance) +
         ",,,,000,\r\n";
  for (const int Row : Data.ComputedRows) {
    const auto Zenith = ZenithText(Input, Row);
    if (!Zenith) {
      Error = QStringLiteral("%1行目の測定鉛直角が不正です").arg(Row);
      return std::nullopt;
    }
    // The back sight has r9001, so row 1 follows with r9002.
    Out += "F," + Input.Cell(ColName, Row) + ",," + Trim(Input.Cell(ColMemo, Row)) + ",r9" +
           FormatInt("%.3lld", Row + 1) + "," + Trim(Input.Cell(ColX, Row)) + "," + *Zenith + "," +
           Trim(Input.Cell(ColY, Row)) + ",,,,000,\r\n";
  }
  // The closing # record carries the first number, where ReadApaText looks for it; left empty, it
  // is accepted there as no number.
  Out += "Z,\r\n#," + Trim(Data.FirstNumber) + "\r\n";
  return Out;
}

bool WriteApaFile(const TSurveyTable& Input, const TApaWriteInput& Data, const QString& Path, QString& Error) {
  const auto Text = WriteApaText(Input, Data, Error);
  // The file is written only once the text is complete, so a refused row does not touch it.
  // Whichever step fails reports through Error.
  return Text && WriteTextFile(Path, *Text, Error);
}

}  // namespace survey
