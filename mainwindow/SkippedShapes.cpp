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

QString RefusedMoveMessage(int Count) {
  return QStringLiteral("移動先では図形にならないデータが%1個あるため、移動しませんでした").arg(Count);
}

bool RefuseMoveOutOfShape(int Count) {
  if (Count <= 0) return false;
  mvk::ShowMessage(RefusedMoveMessage(Count));
  return true;
}
