#pragma once
// Enter in a table the user fills cell after cell goes on to the next cell,
// as it does from field to field in a dialog: pressed on a cell, or as it
// ends the entry typed into the cell's editor. An entry the table refused
// keeps the cell, ready to be typed again.

#include <QModelIndex>
#include <functional>

class QAbstractItemView;

namespace mvk {

// Next gives the cell after Current (an invalid index: the cell stays);
// Refused, when given, says whether the entry just ended was refused.
void MoveOnWithEnter(QAbstractItemView& View, std::function<QModelIndex(const QModelIndex& Current)> Next,
                     std::function<bool()> Refused = {});

}  // namespace mvk
