/*
 * Fits the Jw_cad reader and writer into the file component's table of formats. JwcDrawingFormat
 * bundles the callbacks for reading, size, writing and losses, and registering hands that bundle
 * over. A read fills the job's scratch document and, when it succeeds, passes the group targets
 * and names back to the job.
 */
#include "files/MvkJwcFile.h"

#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkJwcLosses.h"
#include "files/MvkJwcReader.h"
#include "files/MvkJwcWriter.h"
#include "platform/UiServices.h"

namespace {

bool ReadJwc(QIODevice& File, TDrawingReadJob& Job) {
  TJwcReadContext Ctx;
  // The entities go into Job.Scratch, so the reader needs the target as well: free groups and the
  // active group are looked up there.
  Ctx.MergeTarget = &Job.Target;
  TMvkFileCtrl& Ctrl = Job.Ctrl;
  Ctx.OnGaugeMaxValKnow = [&Ctrl](int32_t V) { Ctrl.GaugeMaxValKnow(V); };
  Ctx.OnGaugeProgress = [&Ctrl](int32_t V) { Ctrl.GaugeProgress(V); };
  const int Result = ReadJwcDrawing(File, Job.Scratch, Job.Mode, Ctx);
  if (Result != JwcReadOk) {
    // A file that is no Jw_cad drawing (an empty one among them) is told
    // no one here, but whoever asks for the reason gets one.
    const QString Reason = !Ctx.ErrorText.isEmpty() ? Ctx.ErrorText
                           : Result == JwcReadNotJwc ? QString::fromUtf8(JwcMsgNotJwc)
                                                     : QString::fromUtf8(JwcMsgCannotRead);
    Job.ErrorText = Job.FileName + QStringLiteral(": ") + Reason;
    // Only a read that left a text in ErrorText opens the box; with an empty one Job.ErrorText
    // alone carries the reason.
    if (Job.Mode != rmPreview && !Ctx.ErrorText.isEmpty()) {
      mvk::ShowError(QString::fromUtf8(JwcMsgCannotRead) + QLatin1Char('\n') + Job.FileName +
                     QLatin1Char('\n') + Ctx.ErrorText);
    }
    return false;
  }
  Job.GroupTargets = Ctx.GroupTargets;
  Job.Names = Ctx.Names;
  return true;
}

bool WriteJwc(QIODevice& File, TDrawingWriteJob& Job) {
  TJwcWriteContext Ctx;
  TMvkFileCtrl& Ctrl = Job.Ctrl;
  Ctx.OnGaugeMaxValKnow = [&Ctrl](int32_t V) { Ctrl.GaugeMaxValKnow(V); };
  Ctx.OnGaugeProgress = [&Ctrl](int32_t V) { Ctrl.GaugeProgress(V); };
  return WriteJwcDrawing(File, Job.Doc, Ctx);
}

}  // namespace

TDrawingFormat JwcDrawingFormat() {
  TDrawingFormat Format;
  Format.Extension = QStringLiteral(".jwc");
  Format.Read = ReadJwc;
  Format.Size = [](TDrawingWriteJob& Job) { return EstimateJwcSize(Job.Doc); };
  Format.Write = WriteJwc;
  Format.Losses = [](const TMvkWorkData& Doc) {
    QStringList Lines;
    for (const TJwcLoss& Loss : ListJwcLosses(Doc)) Lines << JwcLossText(Loss);
    return Lines;
  };
  return Format;
}

void RegisterJwcDrawingFormat() { RegisterDrawingFormat(JwcDrawingFormat()); }
