#pragma once
// What the user is told when rows or entities from outside were left out
// because their numbers make no shape (core/MvkShapeCheck.h): one box with
// the count, after the rest was made.

#include <QString>

QString SkippedRowsMessage(int Count);
QString SkippedShapesMessage(int Count);
// The box, when Count is above 0.
void ReportSkippedRows(int Count);
void ReportSkippedShapes(int Count);
// A move that would carry Count entities out of shape is refused with a box;
// true when it is (Count above 0).
QString RefusedMoveMessage(int Count);
bool RefuseMoveOutOfShape(int Count);
