// The operations' file doors (the copy data file written and pasted, the
// coordinate table read) under every condition of the door table
// (tests/support/DoorTable.h): each answers at once with the reason and
// keeps the file that was there.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/MvkCanvasModel.h"
#include "core/MvkLine.h"
#include "operations/CoordTableRows.h"
#include "operations/CopyDataFile.h"
#include "tests/support/DoorTable.h"

namespace {

using mvk::TDoor;
using mvk::TDoorAnswer;

TEST(OperationDoors, EveryDoorAnswersEveryNameAtOnceWithItsReason) {
  QTemporaryDir Dir;
  mvk::TScopedDoorUi Door;
  TMvkCanvasModel Canvas;
  const auto Copied = [&Canvas, &Door](const QString& P) {
    Door.Clear();
    Canvas.CopyLists[lkLines]->InsertData(
        std::make_unique<TMvkLine>(TFPoint{0, 0}, 0, TFPoint{50, 0}, 1, 1, stSelected, 0, 0));
    return TDoorAnswer{!CopyToClipFile(Canvas, P, true, true), Door.Said()};
  };
  const auto Pasted = [&Canvas, &Door](const QString& P) {
    Door.Clear();
    return TDoorAnswer{!PasteFromClipFile(Canvas, P), Door.Said()};
  };
  const auto Coordinates = [](const QString& P) {
    std::vector<TTableRow> Rows;
    QString Error;
    const bool Read = ReadCoordinateFile(P, Rows, Error);
    return TDoorAnswer{!Read, Error};
  };
  const std::vector<TDoor> Doors = {
      {"the copy data file written", "MvkTemp.ctp", true, Copied},
      {"the copy data file pasted", "MvkTemp.ctp", false, Pasted},
      {"a shape file pasted", "door.mvz", false, Pasted},
      {"a coordinate table", "table.csv", false, Coordinates},
  };
  mvk::RunDoorTable(Doors, Dir.filePath(QStringLiteral("doors")));
}

}  // namespace
