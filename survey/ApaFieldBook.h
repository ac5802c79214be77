#pragma once
// APA field books (".nst"): the observations of one instrument station read
// into the radial traverse's input rows, and the traverse input written
// back as a field book. A field book may hold several stations; the caller
// chooses one. CP932 text, one record per line, field 0 the record letter.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "survey/SurveyFormats.h"

namespace survey {

// A station record ("D") of a field book: its line index (from 0), its name
// and the name of the first observation after it (the back sight), with
// that observation's distance (0 when it has none).
struct TApaStation {
  int LineIndex = 0;
  std::string Name;
  std::string BackSight;
  double BackSightDistance = 0;
};

std::vector<TApaStation> ScanApaStations(std::string_view Text);

// Chooses among several stations: the index into the list, or empty to
// cancel the read.
using TApaStationChooser = std::function<std::optional<std::size_t>(const std::vector<TApaStation>&)>;

struct TApaReadResult : TReadResult {
  bool Cancelled = false;
  std::string InstrumentHeight;            // "%4.3f"
  std::optional<std::string> FirstNumber;  // "%4d", from a closing "#" record that has one
};

// What a field book read does not take as the file holds it, each kind
// once: the characters of a UTF-8 file CP932 lacks (SurveyFormats.h).
std::vector<const char*> ApaReadLossTexts();
// Reads the chosen station's observations into the traverse input table
// (emptied first). STATIONNAME and BACKSIGHTNAME are the traverse's own;
// a file naming others is reported in the warnings and read all the same.
// A failed or cancelled read leaves the table as it was.
TApaReadResult ReadApaText(TSurveyTable& Input, std::string_view Text, const std::string& StationName,
                           const std::string& BackSightName, const TApaStationChooser& Choose);
TApaReadResult ReadApaFile(TSurveyTable& Input, const QString& Path, const std::string& StationName,
                           const std::string& BackSightName, const TApaStationChooser& Choose);

struct TApaWriteInput {
  QString DrawingFileName;
  std::string Date;  // the system's short date
  std::string StationName, BackSightName;
  std::string InstrumentHeight, FirstNumber;
  double BackSightDistance = 0;
  std::vector<int> ComputedRows;  // the input rows the last computation used
};

// The field book of the computed input rows; empty with ERROR set when a
// name holds a comma or a vertical angle is no angle.
std::optional<std::string> WriteApaText(const TSurveyTable& Input, const TApaWriteInput& Data, QString& Error);
bool WriteApaFile(const TSurveyTable& Input, const TApaWriteInput& Data, const QString& Path, QString& Error);

}  // namespace survey
