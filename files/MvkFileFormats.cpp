#include "files/MvkFileFormats.h"

#include <QFileInfo>
#include <algorithm>
#include <deque>

namespace {

// A deque, so that a format found stays where it is while others register.
std::deque<TDrawingFormat> MakeBuiltInFormats() {
  std::deque<TDrawingFormat> Formats;
  Formats.push_back(NativeDrawingFormat(QStringLiteral(".mvk")));
  // The auto-save backup is a native drawing under another extension.
  Formats.push_back(NativeDrawingFormat(QStringLiteral(".$vk")));
  return Formats;
}

// Built on first use, so that registering from another library's static
// initializer cannot run before the table exists.
std::deque<TDrawingFormat>& Formats() {
  static std::deque<TDrawingFormat> Table = MakeBuiltInFormats();
  return Table;
}

// The extension of FileName with its dot, lower case; empty when it has none.
QString ExtensionOf(const QString& FileName) {
  const QString Name = QFileInfo(FileName).fileName();
  const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
  return Dot < 0 ? QString() : Name.mid(Dot).toLower();
}

}  // namespace

void RegisterDrawingFormat(TDrawingFormat Format) {
  Format.Extension = Format.Extension.toLower();
  auto& Table = Formats();
  auto Same = std::find_if(Table.begin(), Table.end(), [&](const TDrawingFormat& F) {
    return F.Extension == Format.Extension;
  });
  if (Same != Table.end()) {
    *Same = std::move(Format);
  } else {
    Table.push_back(std::move(Format));
  }
}

const TDrawingFormat* FindDrawingFormat(const QString& FileName) {
  const QString Extension = ExtensionOf(FileName);
  if (Extension.isEmpty()) return nullptr;
  for (const TDrawingFormat& F : Formats()) {
    if (F.Extension == Extension) return &F;
  }
  return nullptr;
}

std::vector<QString> DrawingFormatExtensions() {
  std::vector<QString> Result;
  for (const TDrawingFormat& F : Formats()) Result.push_back(F.Extension);
  return Result;
}
