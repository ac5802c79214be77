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
