/*
 * Loads a symbol or shape file named after a preview canvas and shows it there. DrawPreviewFile
 * builds the file name, reads the bytes through the reader it is given into a separate
 * TShapePreview, and moves the entities to the canvas only once reading has succeeded. The two
 * public draw functions differ just in extension and reader.
 */
#include "files/MvkShapeFilePreview.h"

#include <QByteArray>
#include <QFile>
#include <functional>
#include <span>

#include "core/MvkCanvasBase.h"
#include "core/MvkDot.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkJwkReader.h"
#include "files/MvkMvzReader.h"
#include "platform/BoundedRead.h"
#include "platform/MappedFile.h"
#include "platform/RegularFile.h"

namespace {

using TPreviewReader = int (*)(std::span<const uint8_t>, const TPreviewCharSets&, TShapePreview&,
                               QString&);

int DrawPreviewFile(TMvkCanvasBase& Canvas, const QString& Folder, QString& Path,
                    const TPreviewCharSets& CharSets, QString* Error, const QString& Extension,
                    TPreviewReader Read) {
  QString Reason;
  // Shared exit for failures: Reason must be set beforehand, and a reader that leaves it empty
  // gives the caller an empty Error.
  const auto Fail = [&](int Code) {
    Path.clear();
    if (Error) *Error = Reason;
    return Code;
  };
  ClearPreviewCanvas(Canvas);
  QString Name;
  if (!SymbolFileName(Folder, Canvas.Caption, Extension, Name)) {
    Reason = QString::fromUtf8(JwcMsgBadCaption);
    return Fail(JwcReadBadName);
  }
  QFile File;
  if (!mvk::OpenRegularFile(Name, File, Reason)) return Fail(JwcReadNoFile);
  const mvk::TFileBytes Bytes(File, JwcMaxFileBytes);
  if (!Bytes.Ok()) {
    Reason = Bytes.Refusal();
    return Fail(JwcReadRefused);
  }
  TShapePreview Preview;
  const int Result = Read(Bytes.Bytes(), CharSets, Preview, Reason);
  // Tested before Result, because a file that changed during reading makes even a successful
  // result meaningless.
  if (!Bytes.Unchanged()) {
    Reason = QString::fromUtf8(mvk::FileChangedWhileReadText);
    return Fail(JwcReadRefused);
  }
  if (Result != JwcReadOk) return Fail(Result);
  ShowPreview(Preview, Canvas);
  Path = Name;
  if (Error) Error->clear();
  return JwcReadOk;
}

}  // namespace

TShapePreview::TShapePreview() {
  // The lists start as null pointers, and Insert and AddBasePoint use them without a test, so they
  // are created here with their index as kind.
  for (std::size_t i = 0; i < Lists.size(); ++i) {
    Lists[i] = std::make_unique<TMvkList>(static_cast<uint8_t>(i));
  }
}

void TShapePreview::Insert(uint8_t Kind, std::unique_ptr<TMvkData> Data, float ScaleFactor) {
  if (!Data || Kind >= Lists.size()) return;
  Data->SetScaleFactor(ScaleFactor);
  Data->SetSubKind(skShape);
  // Read out before the call because the order of evaluating arguments is not fixed, and the move
  // could empty Data first.
  const uint8_t Group = Data->LayerGroup;
  const uint8_t Layer = Data->Layer;
  Lists[Kind]->InsertInLayer(Group, Layer, std::move(Data));
}

void TShapePreview::AddBasePoint() {
  // Bypasses Insert, so the dot gets neither the file's scale factor nor the shape sub-kind.
  Lists[lkDots]->InsertInLayer(1, 1, std::make_unique<TMvkDot>(TFPoint{0.0f, 0.0f}, 0, 1, 0, 1, 1));
}

bool SymbolFileName(const QString& Folder, const QString& Caption, const QString& Extension,
                    QString& Name) {
  Name.clear();
  if (Caption.contains(QLatin1Char('/')) || Caption.contains(QLatin1Char('\\')) ||
      Caption.contains(QStringLiteral(".."))) {
    return false;
  }
  Name = Folder;
  // "shapes" and "shapes/" both give "shapes/door.mvz" for the caption "door". An empty folder
  // gets no separator, which would turn the name into a path from the root.
  if (!Name.isEmpty() && !Name.endsWith(QLatin1Char('/')) && !Name.endsWith(QLatin1Char('\\'))) {
    Name += QLatin1Char('/');
  }
  Name += Caption + Extension;
  return true;
}

void ClearPreviewCanvas(TMvkCanvasBase& Canvas) {
  for (TMvkList* List : Canvas.DocLists) {
    if (List) List->FreeAll();
  }
}

void ShowPreview(TShapePreview& Preview, TMvkCanvasBase& Canvas) {
  ClearPreviewCanvas(Canvas);
  for (std::size_t i = 0; i < Preview.Lists.size(); ++i) {
    TMvkList* To = Canvas.DocLists[i];
    // Entities of a kind the canvas has no list for stay in Preview and are not shown.
    if (!To) continue;
    for (auto& D : Preview.Lists[i]->Reset()) {
      const uint8_t Group = D->LayerGroup;
      const uint8_t Layer = D->Layer;
      To->AppendInLayer(Group, Layer, std::move(D));
    }
  }
  Canvas.SetViewOrigin(Preview.ViewOrigin.X, Preview.ViewOrigin.Y, 0);
  // A symbol carries no scale, so the canvas keeps the one it had.
  if (Preview.DrawScale) Canvas.DrawScale = *Preview.DrawScale;
}

int DrawJwkSymbol(TMvkCanvasBase& Canvas, const QString& Folder, QString& Path,
                  const TPreviewCharSets& CharSets, QString* Error) {
  return DrawPreviewFile(Canvas, Folder, Path, CharSets, Error, QStringLiteral(".jwk"),
                         ReadJwkPreview);
}

int DrawShapeFile(TMvkCanvasBase& Canvas, const QString& Folder, QString& Path,
                  const TPreviewCharSets& CharSets, QString* Error) {
  return DrawPreviewFile(Canvas, Folder, Path, CharSets, Error, QStringLiteral(".mvz"),
                         ReadMvzPreview);
}
