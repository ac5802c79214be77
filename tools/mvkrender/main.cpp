// mvkrender FILE OUT.png [WIDTH HEIGHT]
// Reads a drawing of any format the file component reads and draws its
// fitted sheet into a PNG of WIDTH x HEIGHT pixels (1024 x 724 when not
// given) as the window shows it opened: through the one paint of every
// drawing (core/MvkDocumentPaint.h) with the drawing's own group and layer
// states and survey display, the paper frame under the entities. Exit code
// 0 on success, 1 when the read or the image fails (the reason on standard
// error), 2 for a wrong command line. Nothing is ever asked.

#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "core/MvkCanvasModel.h"
#include "core/MvkDocumentPaint.h"
#include "core/MvkWorkData.h"
#include "platform/RegularFile.h"
#include "tools/mvkdump/MvkDump.h"
#include "tools/mvkdump/StderrUi.h"
#include "tools/mvkdump/ToolFormats.h"

namespace {

constexpr int MaxSide = 16384;

void PrintError(const QString& Text) {
  std::fprintf(stderr, "mvkrender: %s\n", Text.toUtf8().constData());
}

int Usage() {
  std::fprintf(stderr, "usage: mvkrender FILE OUT.png [WIDTH HEIGHT]\n");
  return 2;
}

void DrawPaperFrame(TMvkCanvasModel& Canvas) {
  const float Long = static_cast<float>(Canvas.PaperLength);
  const QPoint A = Canvas.WorldToScreen(TFPoint{0.0f, 0.0f});
  const QPoint B = Canvas.WorldToScreen(TFPoint{Long, Long / 1.41421356f});
  Canvas.Canvas.Pen.Mode = pmCopy;
  Canvas.Canvas.Pen.Style = psSolid;
  Canvas.Canvas.Pen.Color = Canvas.Colors[8];
  Canvas.Canvas.Brush.Style = bsClear;
  Canvas.Canvas.Rectangle(std::min(A.x(), B.x()), std::min(A.y(), B.y()), std::max(A.x(), B.x()) + 1,
                          std::max(A.y(), B.y()) + 1);
  Canvas.Canvas.Brush.Style = bsSolid;
}

bool ParseSize(const QStringList& Args, int& W, int& H) {
  if (Args.size() == 2) return true;
  if (Args.size() != 4) return false;
  bool OkW = false, OkH = false;
  W = Args[2].toInt(&OkW);
  H = Args[3].toInt(&OkH);
  return OkW && OkH && W > 0 && H > 0 && W <= MaxSide && H <= MaxSide;
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application; no display is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  const QStringList Args = App.arguments().mid(1);
  int W = 1024, H = 724;
  if (Args.size() < 2 || !ParseSize(Args, W, H)) return Usage();

  mvk::TStderrUi Ui;
  mvk::TUiHandlerGuard UiGuard(Ui);
  // A name that cannot be written is told before the drawing is read and
  // drawn for nothing.
  QString Refused;
  if (!mvk::CheckWriteTarget(Args[1], Refused)) {
    PrintError(Args[1] + QStringLiteral(": ") + Refused);
    return 1;
  }
  RegisterToolFormats();
  const std::unique_ptr<TMvkWorkData> Read = ReadToolDrawing(Args[0], "mvkrender", QSize(W, H));
  if (!Read) return 1;
  TMvkWorkData& Doc = *Read;

  TMvkCanvasModel Canvas;
  Canvas.SetSize(W, H);
  Canvas.SetPaperSize(static_cast<TPaperSize>(std::min<int>(Doc.PaperSizeIndex, A5A)));
  Canvas.SetRefSize(Doc.RefSize);
  for (int k = 1; k <= 11; ++k) Canvas.CharSets[k] = Doc.CharSets[k];
  TakeSurveyDisplay(Canvas, Doc);
  Canvas.AttachDocument(Doc);
  // The fitted view as the window and the viewer take it, with the text
  // kinds' fonts and the point size that follow the zoom.
  Canvas.ResetView(0, 0);
  TDocumentPaintView View = OpenedDrawingView(Doc);
  View.UnderEntities = [&Canvas] { DrawPaperFrame(Canvas); };
  Canvas.OnMvkPaint = [&](bool) { PaintDocument(Canvas, View); };
  Canvas.Paint();
  Canvas.OnMvkPaint = nullptr;
  Canvas.DetachDocument();

  // Saved whole or not at all, through the write check.
  QString Reason;
  if (!mvk::SaveImageFile(Canvas.Screen, Args[1], "PNG", Reason)) {
    PrintError(Args[1] + QStringLiteral(": ") + Reason);
    return 1;
  }
  return 0;
}
