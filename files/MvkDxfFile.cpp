/*
 * Connects DXF reading and writing to the file component through a format record holding a read, a
 * write and a loss callback. A load fills the job's scratch document and hands a failure back as
 * text in the job, while the direct export shows its own error box and raises the control's event.
 * Both writing paths take their options from one helper, so gauge events reach the control alike.
 */
#include "files/MvkDxfFile.h"


#include "core/MvkList.h"
#include "core/MvkWorkData.h"
#include "files/MvkDxfLosses.h"
#include "files/MvkDxfReader.h"
#include "files/MvkDxfWriter.h"
#include "files/MvkFileCtrl.h"
#include "platform/SafeSaveFile.h"
#include "platform/UiServices.h"

namespace {

// The lists the reader fills.
constexpr uint16_t ReadLists =
    (1u << lkDots) | (1u << lkLines) | (1u << lkCurves) | (1u << lkArcs) | (1u << lkTexts);

bool ReadDxf(QIODevice& File, TDrawingReadJob& Job) {
  TDxfReadContext Ctx;
  TMvkFileCtrl& Ctrl = Job.Ctrl;
  Ctx.OnGaugeMaxValKnow = [&Ctrl](int32_t V) { Ctrl.GaugeMaxValKnow(V); };
  Ctx.OnGaugeProgress = [&Ctrl](int32_t V) { Ctrl.GaugeProgress(V); };
  Ctx.Quiet = Job.Mode == rmPreview;
  // A negative result means failure, with the reason in Ctx.Message; the job's list mask and
  // left-out count are then not touched.
  if (ReadDxfDrawing(File, Job.Scratch, Ctx) < 0) {
    Job.ErrorText = Job.FileName + QStringLiteral(": ") + Ctx.Message;
    return false;
  }
  // A DXF drawing goes in front of what its buckets already hold.
  Job.FrontInsertedLists = ReadLists;
  Job.LeftOut += Ctx.UnheldBySingles;
  return true;
}

TDxfWriteOptions OptionsFor(TMvkFileCtrl& Ctrl, int Range, bool AuxLines) {
  TDxfWriteOptions Options;
  Options.Range = Range;
  Options.AuxLines = AuxLines;
  // The callbacks hold Ctrl by reference, so the options must not outlive it.
  Options.OnGaugeMaxValKnow = [&Ctrl](int32_t V) { Ctrl.GaugeMaxValKnow(V); };
  Options.OnGaugeProgress = [&Ctrl](int32_t V) { Ctrl.GaugeProgress(V); };
  return Options;
}

bool WriteDxf(QIODevice& File, TDrawingWriteJob& Job) {
  return WriteDxfDrawing(File, Job.Doc, OptionsFor(Job.Ctrl, dwAllData, true));
}

// Always returns false, so a caller can report and leave in one statement.
bool FailSave(TMvkFileCtrl& Ctrl, const QString& FileName, const QString& Reason, int32_t Code) {
  mvk::ShowError(QString::fromUtf8(DxfMsgCannotSave) + QLatin1Char('\n') + FileName +
                 QLatin1Char('\n') + Reason);
  if (Ctrl.OnMvkSaveError) Ctrl.OnMvkSaveError(&Ctrl, Code);
  return false;
}

}  // namespace

TDrawingFormat DxfDrawingFormat() {
  TDrawingFormat Format;
  Format.Extension = QStringLiteral(".dxf");
  Format.Read = ReadDxf;
  Format.Write = WriteDxf;
  // The lambda supplies the defaulted write options, which a bare function pointer would not
  // carry.
  Format.Losses = [](const TMvkWorkData& Doc) { return DxfLossLines(Doc); };
  return Format;
}

void RegisterDxfDrawingFormat() { RegisterDrawingFormat(DxfDrawingFormat()); }

bool WriteDxfFile(TMvkFileCtrl& Ctrl, const QString& FileName, int Range, const TMvkWorkData& Doc,
                  bool AuxLines) {
  mvk::TSafeSaveFile File(FileName);
  if (!File.Open()) return FailSave(Ctrl, FileName, File.ErrorString(), seCannotCreate);
  // Leaving here skips Commit, the step that replaces the target.
  if (!WriteDxfDrawing(File.Device(), Doc, OptionsFor(Ctrl, Range, AuxLines))) {
    return FailSave(Ctrl, FileName, File.WriteError(), seWriteFailed);
  }
  if (!File.Commit()) return FailSave(Ctrl, FileName, File.ErrorString(), seWriteFailed);
  return true;
}
