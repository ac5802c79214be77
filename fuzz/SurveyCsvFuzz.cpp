// libFuzzer target: any bytes as a survey CSV file and as clipboard text
// pasted into a table, with whatever is read written back as CSV and as
// clipboard text. Nothing may crash, leak, hang or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "survey/SurveyCsv.h"

namespace {

void WriteBack(const survey::TSurveyTable& Table) {
  QString Error;
  survey::WriteSurveyCsvText(Table, Table.NamedRows(false), Error);
  survey::SurveyClipboardText(Table, Table.NamedRows(false), true, Error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  survey::TSurveyTable FromFile;
  if (survey::ReadSurveyCsvText(FromFile, Text).Ok) WriteBack(FromFile);
  survey::TSurveyTable Pasted;
  if (survey::PasteSurveyText(Pasted, Text).Ok) WriteBack(Pasted);
  return 0;
}
