// libFuzzer target: any bytes as an APA field book, its last station read
// into a traverse input table, computed, and the field book written back.
// Nothing may crash, leak, hang or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "survey/ApaFieldBook.h"
#include "survey/RadialTraverse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  survey::TSurveyTable Input(survey::TTableMode::Traverse);
  const auto Last = [](const std::vector<survey::TApaStation>& Stations) {
    return std::optional<std::size_t>(Stations.size() - 1);
  };
  const survey::TApaReadResult Read = survey::ReadApaText(Input, Text, "T1", "T2", Last);
  if (!Read.Ok) return 0;
  survey::TTraverseOptions Options;
  Options.InstrumentHeight = Read.InstrumentHeight;
  Options.FirstNumber = Read.FirstNumber.value_or("1");
  const survey::TTraverseResult Result = survey::ComputeRadialTraverse(Input, {}, Options);
  survey::TApaWriteInput Book;
  Book.ComputedRows = Result.ComputedRows;
  QString Error;
  survey::WriteApaText(Input, Book, Error);
  return 0;
}
