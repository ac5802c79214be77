// The browsers' file doors (symbol and shape previews, line-symbol files,
// shape group names and display orders, registered folders, the memos the
// file browser shows) under every condition of the door table
// (tests/support/DoorTable.h): each answers at once, with the reason where
// it says one, or with its default where it falls back silently; a list
// that could not be read is never written over.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "browsers/DrawingMemo.h"
#include "browsers/LineSymbolFile.h"
#include "browsers/RegisteredFolders.h"
#include "browsers/ZukeiDlg.h"
#include "core/MvkCanvasBase.h"
#include "files/MvkJwcFormat.h"
#include "files/MvkShapeFilePreview.h"
#include "tests/support/DoorTable.h"

namespace {

using mvk::TDoor;
using mvk::TDoorAnswer;

// The preview of the symbol or shape Path names, drawn as the shape
// browser draws it.
TDoorAnswer Previewed(const QString& Path) {
  const QFileInfo Info(Path);
  TMvkCanvasBase Canvas;
  Canvas.Caption = Info.completeBaseName();
  QString Drawn, Error;
  const TPreviewCharSets Kinds{};
  const int Result = Info.suffix() == QLatin1String("jwk")
                         ? DrawJwkSymbol(Canvas, Info.absolutePath(), Drawn, Kinds, &Error)
                         : DrawShapeFile(Canvas, Info.absolutePath(), Drawn, Kinds, &Error);
  return {Result != JwcReadOk, Error};
}

TEST(BrowserDoors, EveryDoorAnswersEveryNameAtOnceWithItsReason) {
  QTemporaryDir Dir;
  TDoor Registered{"the registered folders written", "UsesdPath1.dat", true, [](const QString& P) {
                     TRegisteredFolders Folders;
                     Folders.Add(QStringLiteral("現場"), QStringLiteral("/home/u/現場/"));
                     QString Error;
                     return TDoorAnswer{!Folders.Save(QFileInfo(P).absolutePath(), &Error), Error};
                   }};
  Registered.KeepsForm = true;
  std::vector<TDoor> Doors = {
      {"a symbol's preview", "door.jwk", false, Previewed},
      {"a shape's preview", "door.mvz", false, Previewed},
      {"a line-symbol file", "doors.mvh", false,
       [](const QString& P) {
         const TLineSymbolFile File = LoadLineSymbolFile(P);
         return TDoorAnswer{!File.Error.isEmpty() || File.Blocks.empty(), File.Error};
       }},
      Registered,
  };
  // Doors that fall back without a word: a group without its name file is
  // named by its number, a folder without its order lists its shapes by
  // name, a drawing whose head cannot be read shows no memo.
  const std::vector<TDoor> Silent = {
      {"a shape group's name", "Zu_name.dat", false,
       [](const QString& P) {
         return TDoorAnswer{ShapeGroupName(QFileInfo(P).absolutePath(), 3) == QStringLiteral("図形_3"), {}};
       }},
      {"the registered folders read", "UsesdPath1.dat", false,
       [](const QString& P) {
         TRegisteredFolders Folders;
         Folders.Load(QFileInfo(P).absolutePath());
         return TDoorAnswer{Folders.Count() == 0, {}};
       }},
      {"a drawing's memo", "plan.mvk", false,
       [](const QString& P) {
         QString Memo;
         ReadMvkFileMemo(P, Memo);
         return TDoorAnswer{Memo.isEmpty() || Memo == kBadMvkMemo, {}};
       }},
      {"a work group's memo", "site.mvg", false,
       [](const QString& P) {
         QString Memo;
         ReadWorkGroupMemo(P, Memo);
         return TDoorAnswer{Memo.isEmpty() || Memo == kBadMvkMemo, {}};
       }},
  };
  for (TDoor D : Silent) {
    D.Tells = false;
    Doors.push_back(D);
  }
  mvk::RunDoorTable(Doors, Dir.filePath(QStringLiteral("doors")));
}

}  // namespace
