#pragma once
// What the user is told when rows or entities from outside were left out
// because their numbers make no shape (core/MvkShapeCheck.h): one box with
// the count, after the rest was made. And the one box of an operation
// refused whole because what it would make is no shape on the paper.

#include <QString>

QString SkippedRowsMessage(int Count);
QString SkippedShapesMessage(int Count);
// The box, when Count is above 0.
void ReportSkippedRows(int Count);
void ReportSkippedShapes(int Count);
// An operation that would carry Count entities out of shape is refused
// whole with a box naming it (Action: "移動", "複写", "配置"); true when
// it is (Count above 0).
QString RefusedOutOfShapeMessage(const QString& Action, int Count);
bool RefuseOutOfShape(const QString& Action, int Count);
QString RefusedMoveMessage(int Count);
bool RefuseMoveOutOfShape(int Count);
bool RefuseCopyOutOfShape(int Count);
// A new drawing scale that would rescale Count entities out of shape.
QString RefusedRescaleMessage(int Count);
// A typed value that passes its field but, once converted to the paper
// (scale, factor, unit), would make no shape: the box, and nothing made.
QString ShapelessValueMessage();
void RefuseShapelessValue();
// A typed displacement or distance that, on the paper, would leave what it
// moves or copies where it is (a copy on top of its original).
QString MotionlessValueMessage();
void RefuseMotionlessValue();
