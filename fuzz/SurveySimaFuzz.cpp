// libFuzzer target: any bytes as a SIMA file, read in the three read modes
// into a table that already holds points, with whatever is read written
// back. Nothing may crash, leak, hang or allocate without bound. The
// fixtures in tests/fixtures/survey make a good seed corpus.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "survey/SimaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  for (const auto Mode : {survey::TSimaReadMode::New, survey::TSimaReadMode::Add, survey::TSimaReadMode::Overwrite}) {
    survey::TSurveyTable Table;
    Table.SetCell(survey::ColName, 3, "P3");
    if (!survey::ReadSimaText(Table, Text, Mode).Ok) continue;
    QString Error;
    survey::WriteSimaText(Table, Table.NamedRows(false), QStringLiteral("f.mvk"), Error);
  }
  return 0;
}
