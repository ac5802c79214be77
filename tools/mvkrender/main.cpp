// mvkrender FILE OUT.png [WIDTH HEIGHT]
// Reads a drawing of any format the file component reads and draws its
// fitted sheet through the canvas renderers into a PNG of WIDTH x HEIGHT
// pixels (1024 x 724 when not given): pictures and OLE objects first, then
// paints, the paper frame, every entity on a shown layer, and the survey
// points and parcels. Exit code 0 on success, 1 when the read or the image
// fails (the reason on standard error), 2 for a wrong command line. Nothing
// is ever asked.

#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "core/MvkCanvasModel.h"
#include "core/MvkImage.h"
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

// A layer is drawn when its group and the layer itself are shown.
bool Shown(const TMvkWorkData& Doc, const TMvkData& D) {
  const int G = std::min<int>(D.LayerGroup, 15);
  const int L = std::min<int>(D.Layer, 15);
  return Doc.GroupStates[G] != 0 && Doc.LayerStates[G][L] != 0 && D.State != stDeleted;
}

void DrawList(TMvkCanvasModel& Canvas, const TMvkWorkData& Doc, int Kind) {
  const TMvkList& List = *Doc.Lists[static_cast<std::size_t>(Kind)];
  for (int i = 0; i < List.Count(); ++i) {
    TMvkData& D = *List.Item(i);
    if (Shown(Doc, D)) Canvas.DrawData(D, dmNormal);
  }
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

// The order the main window paints in: pictures and objects under
// everything, then paints, the frame, the line work and texts, survey last.
void DrawDocument(TMvkCanvasModel& Canvas, TMvkWorkData& Doc) {
  DrawList(Canvas, Doc, lkImages);
  DrawList(Canvas, Doc, lkObjects);
  DrawList(Canvas, Doc, lkPaints);
  DrawPaperFrame(Canvas);
  for (int Kind : {lkAuxPoints, lkDots, lkLines, lkCurves, lkArcs, lkTexts, lkSizes}) {
    DrawList(Canvas, Doc, Kind);
  }
  Canvas.DrawSurveyPoints();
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
  Canvas.AttachDocument(Doc);
  Canvas.FitPaper();
  // The text kinds' fonts follow the zoom: without them every text of a
  // kind would show as its box.
  Canvas.UpdateCharSets();
  Canvas.OnMvkPaint = [&](bool) { DrawDocument(Canvas, Doc); };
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
