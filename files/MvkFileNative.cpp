// The native format (.mvk, .$vk) as the file component drives it: the
// codec's events become the component's, its refusals become the read-error
// codes, and missing pictures go through the component's dialog protocol.

#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkFileFormats.h"
#include "files/MvkNativeFormat.h"
#include "files/MvkNativeReader.h"
#include "files/MvkNativeWriter.h"
#include "platform/MappedFile.h"
#include "platform/UiServices.h"

namespace {

// The message of the OLE container for a stream that is not an OLE object.
const char* const BadOleStreamText = "不正なストリーム フォーマット";
const char* const UnreadDrawingText = "図面ファイルを読み込めませんでした。";
const char* const DamagedDrawingText = "図面ファイルが壊れているか途中で切れているため読み込めませんでした。";

QString ReadFailureText(int Result, const QString& FileName, const QString& Said) {
  const QString Head = FileName + QStringLiteral(": ");
  if (Result == NativeReadRefused) return Head + Said;
  if (Result == NativeReadNotNative) return Head + QStringLiteral("MORVEKの図面ファイルではありません");
  if (Result > NativeReadNewerBase) {
    return Head + QStringLiteral("新しい版（%1）で保存された図面ファイルです")
                      .arg((Result - NativeReadNewerBase) / 100.0, 0, 'f', 2);
  }
  if (Result == NativeReadOleRefused) return Head + QString::fromUtf8(BadOleStreamText);
  if (Result == NativeReadChanged) return Head + QString::fromUtf8(mvk::FileChangedWhileReadText);
  return Head + QString::fromUtf8(DamagedDrawingText);
}

bool ReadNative(QIODevice& File, TDrawingReadJob& Job) {
  TMvkFileCtrl& Ctrl = Job.Ctrl;
  TNativeReadContext Ctx;
  Ctx.MergeTarget = &Job.Target;
  Ctx.DrawingFolder = Job.Folder;
  Ctx.ResolvePicture = [&Ctrl](std::string& Path) { return Ctrl.ResolvePicture(Path); };
  Ctx.KeepOleObjects = Ctrl.OleParent.has_value();
  if (Ctrl.OleParent) {
    Ctx.OlePanelWidth = Ctrl.OleParent->width();
    Ctx.OlePanelHeight = Ctrl.OleParent->height();
  }
  Ctx.OnGaugeMaxValKnow = [&Ctrl](int32_t V) { Ctrl.GaugeMaxValKnow(V); };
  Ctx.OnGaugeProgress = [&Ctrl](int32_t V) { Ctrl.GaugeProgress(V); };

  const int Result = ReadNativeDrawing(File, Job.Scratch, Job.Mode, Ctx);
  Job.GroupTargets = Ctx.GroupTargets;
  Job.Names = std::move(Ctx.Names);
  // Paints are stored last to first and put first in their buckets.
  Job.FrontInsertedLists = static_cast<uint16_t>(1u << lkPaints);
  if (Result == NativeReadOk) {
    if (const QStringList Notes = NativeReadNotes(Ctx); !Notes.isEmpty() && Job.Mode != rmPreview) {
      mvk::ShowMessage(Notes.join(QLatin1Char('\n')));
    }
    return true;
  }

  Job.ErrorText = ReadFailureText(Result, Job.FileName, Ctx.ErrorText);
  if (Result == NativeReadNotNative || Result > NativeReadNewerBase) Job.ReadError = Result;
  if (Result == NativeReadOleRefused) {
    mvk::ShowError(Ctx.ErrorText.isEmpty() ? QString::fromUtf8(BadOleStreamText) : Ctx.ErrorText);
  } else if (Result == NativeReadChanged && Job.Mode != rmPreview) {
    mvk::ShowError(Ctx.ErrorText + QLatin1Char('\n') + Job.FileName);
  } else if (Result == NativeReadRefused && Job.Mode != rmPreview) {
    mvk::ShowError(QString::fromUtf8(UnreadDrawingText) + QLatin1Char('\n') + Job.FileName + QLatin1Char('\n') +
                   Ctx.ErrorText);
  } else if (Result == NativeReadDamaged && Job.Mode != rmPreview) {
    // The refusals by magic and version have their own messages (the read
    // error event); a damaged file must not fail without a word either.
    mvk::ShowError(QString::fromUtf8(DamagedDrawingText) + QLatin1Char('\n') + Job.FileName);
  }
  return false;
}

TNativeWriteOptions WriteOptions(TDrawingWriteJob& Job, bool WithProgress) {
  TNativeWriteOptions Options;
  Options.DrawingFolder = Job.Folder;
  if (WithProgress) {
    TMvkFileCtrl& Ctrl = Job.Ctrl;
    Options.OnGaugeMaxValKnow = [&Ctrl](int32_t V) { Ctrl.GaugeMaxValKnow(V); };
    Options.OnGaugeProgress = [&Ctrl](int32_t V) { Ctrl.GaugeProgress(V); };
  }
  return Options;
}

}  // namespace

TDrawingFormat NativeDrawingFormat(const QString& Extension) {
  TDrawingFormat Format;
  Format.Extension = Extension;
  Format.Read = ReadNative;
  Format.Size = [](TDrawingWriteJob& Job) {
    return NativeDrawingSize(Job.Doc, WriteOptions(Job, false), &Job.ErrorText);
  };
  Format.Write = [](QIODevice& File, TDrawingWriteJob& Job) {
    return WriteNativeDrawing(File, Job.Doc, WriteOptions(Job, true), &Job.ErrorText);
  };
  Format.Losses = NativeLossLines;
  return Format;
}
