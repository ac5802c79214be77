// The digitizer's definition file under every condition of the door table
// (tests/support/DoorTable.h): it answers at once with the reason.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "digitizer/DigitizerDef.h"
#include "tests/support/DoorTable.h"

namespace {

using mvk::TDoor;
using mvk::TDoorAnswer;

TEST(DigitizerDoors, TheDefinitionFileAnswersEveryNameAtOnceWithItsReason) {
  QTemporaryDir Dir;
  const std::vector<TDoor> Doors = {
      {"a device definition", "kd4620.mvd", false,
       [](const QString& P) {
         TDefinitionFile File;
         QString Error;
         return TDoorAnswer{!ReadDefinitionFile(P, File, Error), Error};
       }},
  };
  mvk::RunDoorTable(Doors, Dir.filePath(QStringLiteral("doors")));
}

}  // namespace
