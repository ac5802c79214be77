#pragma once
// The shell namespace as the browsers see it, made of plain paths: an
// absolute path names an item (where the shell would use an item-ID list),
// special folders come from QStandardPaths, and "マイ コンピュータ" is a
// virtual folder listing the mounted file systems. Listing reads the folder
// synchronously through QDir, so the order is the same on every run: folders
// first, then by name without regard to case.
//
// Opening goes through QDesktopServices and never starts a program or a
// script; renaming is QFile::rename, deleting moves the item to the trash,
// and copy and paste carry the paths as text/uri-list.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QMimeData;

// The virtual root of the file systems; it is no directory, so a dialog
// confirmed there says that it is a virtual folder.
inline const QString kComputerFolder = QStringLiteral("マイ コンピュータ");

// Object types of a listing (otFolders, otNonFolders, otHidden).
enum : uint8_t { otFolders = 1, otNonFolders = 2, otHidden = 4 };

struct TShellItem {
  QString Path;  // absolute, '/' separated; a volume's root for the computer's items
  QString Name;  // shown name
  bool IsFolder = false;
  qint64 Size = 0;
  QDateTime Modified;
};

// The special folder named by Root ("rfDesktop", "rfPersonal",
// "rfMyComputer", ...), or Root itself made absolute when it names no
// special folder. The desktop falls back to the home folder on systems
// without one.
QString SpecialFolderPath(const QString& Root);

// Parses Text as a folder path (special folder names included). False with
// Error = the path error text when it names no existing folder.
bool ResolveShellPath(const QString& Text, QString& Path, QString& Error);
// "パス設定エラー : " and the path in double quotes.
QString InvalidPathText(const QString& Text);

// The items of Folder of the given object types, folders first, then by
// name without regard to case. An unreadable folder lists nothing.
std::vector<TShellItem> ListShellFolder(const QString& Folder, uint8_t ObjectTypes);
// The shown name of a folder or file path.
QString ShellDisplayName(const QString& Path);
// Whether Path is a folder the user can list (the computer is one).
bool IsShellFolder(const QString& Path);
// The parent of Path; the computer for a volume's root, empty for the computer.
QString ShellParent(const QString& Path);
// The ancestors of Path from the computer down to its parent.
QStringList ShellAncestors(const QString& Path);
// Depth of Path below the computer (a volume's root is 1).
int ShellDepth(const QString& Path);

// Type-ahead: the first of Names from Start on that begins with Text
// (case ignored); past the last name the search goes on at 0 when Wrap.
// Each name is tried once; -1 when none matches.
int FindNamePrefix(const QStringList& Names, const QString& Text, int Start, bool Wrap);

// Renames the item; NewPath receives its new path. False with Error =
// "<name> への名称変更に失敗" when the name is unusable or the rename fails.
bool RenameShellItem(const QString& Path, const QString& NewName, QString& NewPath, QString& Error);
// Moves the item to the trash.
bool DeleteShellItem(const QString& Path);
// Whether opening Path could start a program (executables and scripts).
bool IsRunnableFile(const QString& Path);
// Opens a document with its associated application; refuses folders,
// programs and scripts (false).
bool OpenShellItem(const QString& Path);
// The paths as a text/uri-list clipboard payload.
QMimeData* ShellItemsMimeData(const QStringList& Paths);
// Copies the local files of a text/uri-list payload into Folder, never over
// an existing file; the number of files copied.
int PasteShellItems(const QMimeData& Data, const QString& Folder);
