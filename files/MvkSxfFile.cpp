#include "files/MvkSxfFile.h"

#include <QDateTime>
#include <QFileDevice>
#include <QFileInfo>
#include <limits>
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "files/MvkSxfLosses.h"
#include "files/MvkSxfReader.h"
#include "files/MvkSxfWriter.h"
#include "files/sxf/Step21Ap202.h"
#include "files/sxf/SxfFeatureComment.h"
#include "files/sxf/SxfFormOfBytes.h"
#include "platform/BoundedRead.h"
#include "platform/Cp932.h"
#include "platform/MappedFile.h"
#include "platform/SafeSaveFile.h"
#include "platform/UiServices.h"

namespace {

// The largest SXF file read: far beyond a drawing kept by hand, while what
// its entities take still fits an ordinary machine.
constexpr qint64 SxfMaxFileBytes = qint64{1} << 30;

bool IsFeatureComment(const QString& FileName) { return SxfFormOf(FileName) == TSxfForm::FeatureComment; }

// Hands Use the file's bytes: straight from the mapped file where it can be
// mapped, so that no copy of the whole file is held beside what is read. A
// file too large to read is refused before a byte of it is looked at, and
// one that changed while it was read is refused, whatever Use made of it.
template <class TFn>
bool WithFileBytes(QIODevice& Device, QString& Error, TFn&& Use) {
  const mvk::TFileBytes File(Device, SxfMaxFileBytes);
  if (!File.Ok()) {
    Error = File.Refusal();
    return false;
  }
  const auto Bytes = File.Bytes();
  const bool Ok = Use(std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
  if (!File.Unchanged()) {
    Error = QString::fromUtf8(mvk::FileChangedWhileReadText);
    return false;
  }
  return Ok;
}

bool ReadSxf(QIODevice& File, TDrawingReadJob& Job) {
  TMvkFileCtrl& Ctrl = Job.Ctrl;
  TSxfReadContext Ctx;
  Ctx.OnGaugeMaxValKnow = [&Ctrl](int32_t V) { Ctrl.GaugeMaxValKnow(V); };
  Ctx.OnGaugeProgress = [&Ctrl](int32_t V) { Ctrl.GaugeProgress(V); };
  Ctx.OnStatus = [&Ctrl](const QString& Text) { Ctrl.StatusBarMessage(Text); };
  Ctx.Quiet = Job.Mode == rmPreview;
  QString Error;
  uint16_t Lists = 0;
  const bool Ok = WithFileBytes(File, Error, [&](std::string_view Data) {
    return ReadSxfBytes(Data, sxf::IsFeatureCommentForm(Data, IsFeatureComment(Job.FileName)), Job.Scratch, Ctx, Error, Lists);
  });
  if (!Ok) {
    Job.ErrorText = Job.FileName + QStringLiteral(": ") + Error;
    if (Job.Mode != rmPreview) {
      mvk::ShowError(QString::fromUtf8(SxfMsgCannotRead) + QLatin1Char('\n') + Job.FileName +
                     QLatin1Char('\n') + Error);
    }
    return false;
  }
  // Every entity goes first in its bucket.
  Job.FrontInsertedLists = Lists;
  return true;
}

TSxfWriteOptions OptionsFor(TMvkFileCtrl& Ctrl, int ColourMode, bool AuxLines,
                            const std::array<TColor, 11>& Colors) {
  TSxfWriteOptions O;
  O.ColourMode = ColourMode == 1 ? 1 : 0;
  O.AuxLines = AuxLines;
  O.Colors = Colors;
  O.OnGaugeMaxValKnow = [&Ctrl](int32_t V) { Ctrl.GaugeMaxValKnow(V); };
  O.OnGaugeProgress = [&Ctrl](int32_t V) { Ctrl.GaugeProgress(V); };
  return O;
}

// Writes the file in the form its extension names into File; Dropped
// counts the features that form cannot hold. The STEP form goes out as it
// is made, a piece at a time: a drawing of millions of lines is never held
// whole as text. False when a write failed.
bool WriteSxfText(QIODevice& File, const QString& FileName, const TMvkWorkData& Doc, TSxfWriteOptions O,
                  int32_t& Dropped) {
  O.Form = SxfFormOf(FileName);
  const sxf::TDrawing Drawing = BuildSxfDrawing(Doc, O);
  const std::string Name = mvk::QStringToCp932(QFileInfo(FileName).fileName());
  const std::string Stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-M-dTHH:mm:ss")).toStdString();
  Dropped = 0;
  const auto Put = [&File](std::string_view Piece) {
    return File.write(Piece.data(), static_cast<qint64>(Piece.size())) == static_cast<qint64>(Piece.size());
  };
  if (!IsFeatureComment(FileName)) return sxf::WriteAp202File(Drawing, Name, Stamp, Put, &Dropped);
  return Put(sxf::WriteFeatureCommentFile(Drawing, Name, Stamp));
}

bool WriteSxf(QIODevice& File, TDrawingWriteJob& Job) {
  // Without a window the display colours are the canvas's defaults.
  static const std::array<TColor, 11> Colors{clBlack, clAqua,  clWhite, clLime, clYellow, clFuchsia,
                                             clBlue,  clWhite, clGray,  clWhite, clOlive};
  int32_t Dropped = 0;
  return WriteSxfText(File, Job.FileName, Job.Doc, OptionsFor(Job.Ctrl, 0, true, Colors), Dropped);
}

bool FailSave(TMvkFileCtrl& Ctrl, const QString& FileName, const QString& Reason, int32_t Code) {
  mvk::ShowError(QString::fromUtf8(SxfMsgCannotSave) + QLatin1Char('\n') + FileName +
                 QLatin1Char('\n') + Reason);
  if (Ctrl.OnMvkSaveError) Ctrl.OnMvkSaveError(&Ctrl, Code);
  return false;
}

TDrawingFormat SxfFormat(const QString& Extension) {
  TDrawingFormat Format;
  Format.Extension = Extension;
  Format.Read = ReadSxf;
  Format.Write = WriteSxf;
  const TSxfForm Form = SxfFormOf(Extension);
  Format.Losses = [Form](const TMvkWorkData& Doc) { return SxfSaveLossLines(Doc, Form); };
  return Format;
}

}  // namespace

TDrawingFormat SxfFeatureCommentFormat() { return SxfFormat(QStringLiteral(".sfc")); }
TDrawingFormat SxfAp202Format() { return SxfFormat(QStringLiteral(".p21")); }

void RegisterSxfDrawingFormats() {
  RegisterDrawingFormat(SxfFeatureCommentFormat());
  RegisterDrawingFormat(SxfAp202Format());
}

bool WriteSxfFile(TMvkFileCtrl& Ctrl, const QString& FileName, int ColourMode, bool AuxLines,
                  const TMvkWorkData& Doc, const std::array<TColor, 11>& Colors) {
  mvk::TSafeSaveFile File(FileName);
  if (!File.Open()) return FailSave(Ctrl, FileName, File.ErrorString(), seCannotCreate);
  int32_t Dropped = 0;
  if (!WriteSxfText(File.Device(), FileName, Doc, OptionsFor(Ctrl, ColourMode, AuxLines, Colors), Dropped)) {
    return FailSave(Ctrl, FileName, File.WriteError(), seWriteFailed);
  }
  if (!File.Commit()) return FailSave(Ctrl, FileName, File.ErrorString(), seWriteFailed);
  if (Dropped > 0) {
    mvk::ShowInformation(QStringLiteral("STEP/AP202 形式で書けない図形 %1 個を省きました。").arg(Dropped));
  }
  return true;
}
