// The city list's doors ("CtyIdo.dat" read when the dialog opens, written
// on OK) under every condition of the door table
// (tests/support/DoorTable.h): each answers at once with the reason, and a
// list that could not be read is never written over.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "shadow/HikageIdoDlg.h"
#include "tests/support/DoorTable.h"

namespace {

using mvk::TDoor;
using mvk::TDoorAnswer;

TEST(ShadowDoors, TheCityListAnswersEveryNameAtOnceWithItsReason) {
  QTemporaryDir Dir;
  const auto Loaded = [](const QString& P) {
    QString Error;
    LoadCityList(P, &Error);
    return TDoorAnswer{!Error.isEmpty(), Error};
  };
  const auto Saved = [](const QString& P) {
    QString Error;
    const bool Ok = SaveCityList(P, {QStringLiteral("東京=35\uFF9F41'00\"")}, &Error);
    return TDoorAnswer{!Ok, Error};
  };
  TDoor Save{"the city list written", "CtyIdo.dat", true, Saved};
  Save.KeepsForm = true;
  const std::vector<TDoor> Doors = {{"the city list read", "CtyIdo.dat", false, Loaded}, Save};
  mvk::RunDoorTable(Doors, Dir.filePath(QStringLiteral("doors")));
}

}  // namespace
