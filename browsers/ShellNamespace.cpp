/*
 * Presents the file system as a tree of plain path strings below one virtual computer folder, and
 * carries out the browsers' actions on its items. The computer folder is a marker string and no
 * directory, so functions that could hand it to QDir or QFile test for it first. ResolveShellPath
 * turns typed text or a special name into a path, ListShellFolder lists it, and ShellParent
 * defines the way up, on which ShellAncestors and ShellDepth are built. There is no shared state:
 * each call asks the file system anew. Failures come back as false, an empty result or an error
 * text for the caller to show.
 */
#include "browsers/ShellNamespace.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <algorithm>

namespace {

struct TSpecialFolder {
  const char* Name;
  QStandardPaths::StandardLocation Location;
};

// Several names may share one location, as the three desktop names do. The names are compared
// exactly, case included.
const TSpecialFolder kSpecialFolders[] = {
    {"rfDesktop", QStandardPaths::DesktopLocation},
    {"rfDesktopDirectory", QStandardPaths::DesktopLocation},
    {"rfCommonDesktopDirectory", QStandardPaths::DesktopLocation},
    {"rfPersonal", QStandardPaths::DocumentsLocation},
    {"rfAppData", QStandardPaths::AppDataLocation},
    {"rfFonts", QStandardPaths::FontsLocation},
    {"rfPrograms", QStandardPaths::ApplicationsLocation},
    {"rfCommonPrograms", QStandardPaths::ApplicationsLocation},
    {"rfTemplates", QStandardPaths::TemplatesLocation},
};

// File systems that hold no user files and may be endless or slow to list.
bool IsPseudoFileSystem(const QByteArray& Type) {
  static const char* const Pseudo[] = {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2",
                                       "securityfs", "debugfs", "tracefs", "pstore", "bpf",
                                       "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs",
                                       "binfmt_misc", "efivarfs", "nsfs", "overlay", "squashfs"};
  return std::any_of(std::begin(Pseudo), std::end(Pseudo), [&](const char* P) { return Type == P; });
}

// Gives the mounted volumes as folder items, sorted by path because the order in which the system
// reports them is not one to rely on. Size and Modified keep their defaults.
std::vector<TShellItem> ListVolumes() {
  std::vector<TShellItem> Items;
  for (const QStorageInfo& V : QStorageInfo::mountedVolumes()) {
    if (!V.isValid() || !V.isReady() || IsPseudoFileSystem(V.fileSystemType())) continue;
    TShellItem Item;
    Item.Path = V.rootPath();
    Item.Name = V.rootPath();
    Item.IsFolder = true;
    Items.push_back(Item);
  }
  std::sort(Items.begin(), Items.end(), [](const TShellItem& A, const TShellItem& B) { return A.Path < B.Path; });
  return Items;
}

// Held in lower case and without the dot, as QFileInfo::suffix gives it; the caller's comparison
// ignores case.
const QStringList& RunnableSuffixes() {
  static const QStringList Suffixes{
      QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("com"), QStringLiteral("exe"),
      QStringLiteral("msi"), QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("vbs"),
      QStringLiteral("js"), QStringLiteral("wsf"), QStringLiteral("ps1"), QStringLiteral("sh"),
      QStringLiteral("bash"), QStringLiteral("csh"), QStringLiteral("zsh"), QStringLiteral("py"),
      QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("jar"), QStringLiteral("desktop"),
      QStringLiteral("run"), QStringLiteral("appimage"), QStringLiteral("bin"), QStringLiteral("lnk")};
  return Suffixes;
}

}  // namespace

QString SpecialFolderPath(const QString& Root) {
  if (Root == QLatin1String("rfMyComputer") || Root == kComputerFolder) return kComputerFolder;
  for (const TSpecialFolder& F : kSpecialFolders) {
    if (Root != QLatin1String(F.Name)) continue;
    const QString Path = QStandardPaths::writableLocation(F.Location);
    // A location may be unknown to the system or name a folder that was not created, so both are
    // tested before the home folder takes its place. This holds for each name in the table, not
    // just for the desktop names.
    if (!Path.isEmpty() && QFileInfo(Path).isDir()) return QDir::cleanPath(Path);
    return QDir::homePath();
  }
  // A relative Root is completed from the process's current directory.
  return QDir::cleanPath(QDir(Root).absolutePath());
}

QString InvalidPathText(const QString& Text) {
  return QStringLiteral("パス設定エラー : \"") + Text + QLatin1Char('"');
}

// Path is written only on success and Error only on failure, so the caller's old path survives a
// bad entry.
bool ResolveShellPath(const QString& Text, QString& Path, QString& Error) {
  // Text beginning with "rf" goes through SpecialFolderPath, which makes an unknown name absolute.
  // Other text is only cleaned, so a relative one such as "a/../b" becomes "b" and is refused
  // below for not being absolute.
  const QString Candidate = Text.startsWith(QLatin1String("rf")) || Text == kComputerFolder
                                ? SpecialFolderPath(Text)
                                : QDir::cleanPath(QDir::fromNativeSeparators(Text));
  if (Candidate == kComputerFolder || (QDir::isAbsolutePath(Candidate) && QFileInfo(Candidate).isDir())) {
    Path = Candidate;
    return true;
  }
  Error = InvalidPathText(Text);
  return false;
}

std::vector<TShellItem> ListShellFolder(const QString& Folder, uint8_t ObjectTypes) {
  if (Folder == kComputerFolder) {
    // The computer holds nothing but folders, so a listing without otFolders is empty there.
    return (ObjectTypes & otFolders) ? ListVolumes() : std::vector<TShellItem>{};
  }
  QDir::Filters Filters = QDir::NoDotAndDotDot | QDir::System;
  if (ObjectTypes & otFolders) Filters |= QDir::Dirs;
  if (ObjectTypes & otNonFolders) Filters |= QDir::Files;
  if (ObjectTypes & otHidden) Filters |= QDir::Hidden;
  const QFileInfoList Infos =
      QDir(Folder).entryInfoList(Filters, QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
  std::vector<TShellItem> Items;
  Items.reserve(static_cast<std::size_t>(Infos.size()));
  for (const QFileInfo& Info : Infos) {
    TShellItem Item;
    Item.Path = Info.absoluteFilePath();
    Item.Name = Info.fileName();
    Item.IsFolder = Info.isDir();
    // A directory has a size of its own on disk, which says nothing about its contents, so folders
    // report 0.
    Item.Size = Item.IsFolder ? 0 : Info.size();
    Item.Modified = Info.lastModified();
    Items.push_back(Item);
  }
  return Items;
}

QString ShellDisplayName(const QString& Path) {
  if (Path == kComputerFolder) return kComputerFolder;
  const QString Name = QFileInfo(Path).fileName();
  // fileName() is empty for "/" and for a path ending in a slash; the path itself is shown then.
  return Name.isEmpty() ? Path : Name;
}

bool IsShellFolder(const QString& Path) { return Path == kComputerFolder || QFileInfo(Path).isDir(); }

// Climbs one level per call and ends in an empty string: "/home/u" gives "/home", then "/", then
// the computer, then nothing. ShellAncestors loops until that empty string.
QString ShellParent(const QString& Path) {
  if (Path == kComputerFolder || Path.isEmpty()) return QString();
  if (QDir(Path).isRoot()) return kComputerFolder;
  const QString Parent = QFileInfo(QDir::cleanPath(Path)).absolutePath();
  // A path that is its own parent is sent to the computer, since returning it unchanged would keep
  // ShellAncestors looping.
  return Parent == QDir::cleanPath(Path) ? kComputerFolder : Parent;
}

QStringList ShellAncestors(const QString& Path) {
  QStringList Chain;
  // Prepending turns the climb into top-down order: for "/home/u" the chain is the computer, "/",
  // "/home", which makes ShellDepth 3.
  for (QString P = ShellParent(Path); !P.isEmpty(); P = ShellParent(P)) Chain.prepend(P);
  return Chain;
}

int ShellDepth(const QString& Path) { return static_cast<int>(ShellAncestors(Path).size()); }

int FindNamePrefix(const QStringList& Names, const QString& Text, int Start, bool Wrap) {
  const int Count = static_cast<int>(Names.size());
  if (Count == 0 || Text.isEmpty()) return -1;
  // Start may lie outside the list, for instance after it became shorter: with three names a Start
  // of 5 begins at row 2 and a Start of -1 at row 0.
  int Row = std::clamp(Start, 0, Count - 1);
  // Counting the tries ends a wrapping search after one full round. With "a", "b", "ab", Start 1
  // and the text "a", row 1 fails and row 2 is returned.
  for (int Tried = 0; Tried < Count; ++Tried) {
    if (Names[Row].startsWith(Text, Qt::CaseInsensitive)) return Row;
    if (++Row == Count) {
      if (!Wrap) return -1;
      Row = 0;
    }
  }
  return -1;
}

bool RenameShellItem(const QString& Path, const QString& NewName, QString& NewPath, QString& Error) {
  // A slash would turn the rename into a move to another folder, and "." and ".." name folders
  // that exist already. NewPath is set only after the rename has worked.
  const bool Usable = !NewName.isEmpty() && !NewName.contains(QLatin1Char('/')) &&
                      NewName != QLatin1String(".") && NewName != QLatin1String("..");
  const QString Target = QFileInfo(Path).absolutePath() + QLatin1Char('/') + NewName;
  // QFile::rename refuses an existing target, so nothing is ever replaced.
  if (!Usable || !QFile::rename(Path, Target)) {
    Error = NewName + QStringLiteral(" への名称変更に失敗");
    return false;
  }
  NewPath = Target;
  return true;
}

bool DeleteShellItem(const QString& Path) {
  // Refused before the trash is asked: the computer is no path on disk, and a root is a whole file
  // system.
  if (Path == kComputerFolder || QDir(Path).isRoot()) return false;
  return QFile::moveToTrash(Path);
}

bool IsRunnableFile(const QString& Path) {
  const QFileInfo Info(Path);
  // Folders are sorted out first because on Unix their execute bit means that they may be entered,
  // not run.
  if (Info.isDir()) return false;
  // Either sign is enough. The suffix catches a script without the execute bit, and the bit
  // catches a program without a suffix; only the last suffix counts, so "a.txt.sh" is judged by
  // "sh".
  return Info.isExecutable() || RunnableSuffixes().contains(Info.suffix(), Qt::CaseInsensitive);
}

bool OpenShellItem(const QString& Path) {
  const QFileInfo Info(Path);
  // isFile() is false for folders and for paths that do not exist, so neither reaches the
  // desktop's opener.
  if (!Info.isFile() || IsRunnableFile(Path)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Info.absoluteFilePath()));
}

// The returned object has no parent: the caller owns it until it hands it on to a clipboard or
// drag.
QMimeData* ShellItemsMimeData(const QStringList& Paths) {
  auto* Data = new QMimeData;
  QList<QUrl> Urls;
  for (const QString& P : Paths) Urls << QUrl::fromLocalFile(P);
  Data->setUrls(Urls);
  return Data;
}

int PasteShellItems(const QMimeData& Data, const QString& Folder) {
  int Copied = 0;
  for (const QUrl& Url : Data.urls()) {
    if (!Url.isLocalFile()) continue;
    const QFileInfo Source(Url.toLocalFile());
    if (!Source.isFile()) continue;
    const QString Target = Folder + QLatin1Char('/') + Source.fileName();
    // Skipped and failed files are left out of the count, so the result may be smaller than the
    // number of URLs. Pasting into the folder the files came from copies nothing, as each target
    // exists there.
    if (!QFileInfo::exists(Target) && QFile::copy(Source.absoluteFilePath(), Target)) ++Copied;
  }
  return Copied;
}
