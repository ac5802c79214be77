/*
 * Builds the message texts and shows them in a box. The Report functions stay silent for a count
 * of 0 or less, so callers can pass their tally unchecked. The Refuse functions only tell the
 * user; leaving the drawing unchanged is up to the caller.
 */
#include "mainwindow/SkippedShapes.h"

#include "platform/UiServices.h"

QString SkippedRowsMessage(int Count) { return QStringLiteral("図形にならない行を%1行飛ばしました").arg(Count); }

QString SkippedShapesMessage(int Count) {
  return QStringLiteral("図形にならないデータを%1個飛ばしました").arg(Count);
}

void ReportSkippedRows(int Count) {
  if (Count > 0) mvk::ShowMessage(SkippedRowsMessage(Count));
}

void ReportSkippedShapes(int Count) {
  if (Count > 0) mvk::ShowMessage(SkippedShapesMessage(Count));
}

QString RefusedOutOfShapeMessage(const QString& Action, int Count) {
  // Action fills both %1 places before Count fills %2: "移動" and 3 give
  // "移動先では図形にならないデータが3個あるため、移動しませんでした".
  return QStringLiteral("%1先では図形にならないデータが%2個あるため、%1しませんでした").arg(Action).arg(Count);
}

// Count has to be known before anything is changed, because true tells the caller to stop.
bool RefuseOutOfShape(const QString& Action, int Count) {
  if (Count <= 0) return false;
  mvk::ShowMessage(RefusedOutOfShapeMessage(Action, Count));
  return true;
}

QString RefusedMoveMessage(int Count) { return RefusedOutOfShapeMessage(QStringLiteral("移動"), Count); }

bool RefuseMoveOutOfShape(int Count) { return RefuseOutOfShape(QStringLiteral("移動"), Count); }

bool RefuseCopyOutOfShape(int Count) { return RefuseOutOfShape(QStringLiteral("複写"), Count); }

QString RefusedRescaleMessage(int Count) {
  return QStringLiteral("この縮尺では図形にならないデータが%1個あるため、縮尺を変更しませんでした").arg(Count);
}

QString ShapelessValueMessage() { return QStringLiteral("図面上で図形にならない数値です"); }

void RefuseShapelessValue() {
  mvk::Beep();
  mvk::ShowMessage(ShapelessValueMessage());
}

QString MotionlessValueMessage() { return QStringLiteral("図面上で位置の変わらない数値です"); }

void RefuseMotionlessValue() {
  mvk::Beep();
  mvk::ShowMessage(MotionlessValueMessage());
}
