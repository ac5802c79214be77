// The external transform's doors (its batch file, the exchange file's
// result) under every condition of the door table
// (tests/support/DoorTable.h): each answers at once with the reason.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "macros/BatchFile.h"
#include "macros/ExchangeFile.h"
#include "tests/support/DoorTable.h"

namespace {

using mvk::TDoor;
using mvk::TDoorAnswer;

TEST(MacroDoors, EveryDoorAnswersEveryNameAtOnceWithItsReason) {
  QTemporaryDir Dir;
  const std::vector<TDoor> Doors = {
      {"a batch file", "kaku.sh", false,
       [](const QString& P) {
         TBatchDefinition Def;
         QString Error;
         return TDoorAnswer{!LoadBatchFile(P, Def, Error), Error};
       }},
      {"the exchange file's result", "Jwc_TEMP.txt", false,
       [](const QString& P) {
         QByteArray Bytes;
         QString Error;
         return TDoorAnswer{!ReadExchangeResult(P, Bytes, Error), Error};
       }},
  };
  mvk::RunDoorTable(Doors, Dir.filePath(QStringLiteral("doors")));
}

}  // namespace
