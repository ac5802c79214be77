#pragma once
// A benchmark drawing written as a drawing file (native, or DXF by the
// name's extension) on an A1 sheet, for the benchmarks that open it in the
// real window; 0 when written.

#include <QFile>
#include <QString>

#include "bench/BenchDrawings.h"
#include "core/MvkCanvasModel.h"
#include "files/MvkDxfWriter.h"
#include "files/MvkNativeWriter.h"

namespace bench {

inline int WriteDocumentFile(TMvkWorkData& Doc, const QString& Path) {
  Doc.PaperSizeIndex = 1;  // A1
  QFile Out(Path);
  if (!Out.open(QIODevice::WriteOnly)) return 1;
  const bool Written = Path.endsWith(QLatin1String(".dxf")) ? WriteDxfDrawing(Out, Doc, TDxfWriteOptions{})
                                                             : WriteNativeDrawing(Out, Doc);
  return Written ? 0 : 1;
}

inline int WriteDrawingFile(TDrawingKind Kind, const QString& Path) {
  TMvkCanvasModel Canvas;
  const auto Doc = MakeDocument(Kind, A1, Canvas.CharSets);
  return WriteDocumentFile(*Doc, Path);
}

}  // namespace bench
