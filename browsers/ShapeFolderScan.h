#pragma once
// The search for shape folders of one kind under a folder, the cache of its
// result and the qualifying test, apart from the dialog (DirTreeDlg.h).
//
// Kinds: 0 a Jw_cad symbol folder (it has a subfolder "Zukei_1_"), 1 a
// folder holding shape files (*.mvz), 2 a folder holding line-symbol files
// (*.mvh). Paths end with '/'.
//
// The search walks the folder depth first in name order. It never follows a
// symbolic link, stays on the file system it started on (another mount point
// is not entered, so pseudo file systems and network mounts are skipped),
// goes at most MaxScanDepth levels down and asks Progress every 40 folders,
// which may stop it.

#include <QString>
#include <QStringList>
#include <functional>

inline constexpr int MaxScanDepth = 24;

// Whether Folder (with or without trailing '/') qualifies for Kind.
bool IsShapeFolder(int Kind, const QString& Folder);

// Called with the number of folders visited; false stops the search.
using TScanProgress = std::function<bool(int Visited)>;
struct TScanResult {
  QStringList Found;
  int Visited = 0;
  bool Cancelled = false;
};
TScanResult ScanShapeFolders(const QString& Root, int Kind, const TScanProgress& Progress = {});

// The cache file "Dirs" + Kind + ".tre" in Dir: one path per line, CP932,
// CR LF.
QString ShapeFolderCacheName(const QString& Dir, int Kind);
bool LoadShapeFolderCache(const QString& Dir, int Kind, QStringList& Found);
bool SaveShapeFolderCache(const QString& Dir, int Kind, const QStringList& Found);

// A path's components as the tree shows them: "/a/b/" -> "/", "a", "b".
QStringList SplitShapePath(const QString& Path);
// The path of the components, without trailing '/': {"/", "a", "b"} -> "/a/b".
QString JoinShapePath(const QStringList& Components);
