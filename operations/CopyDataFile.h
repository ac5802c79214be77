#pragma once
// The floating copy kept in a file: the copy category writes the canvas's
// copy lists to the copy data file and pastes them back later, also after a
// restart or into another drawing; the shape registration writes the same
// layout as a shape file. The format is files/MvkCopyFile.h; here the
// canvas's lists, its drawing scale and the user's messages are added.

#include <QString>

#include "core/MvkCanvasModel.h"

// The copy data file ("MvkTemp.ctp") in Folder.
QString CopyDataFilePath(const QString& Folder);

// Writes copy lists 1 to 5, 7 and 8 of Canvas to FileName, creating or
// replacing it: the copy data magic when CopyMode, else the shape file's;
// the registration scale is the canvas's drawing scale when RealSize, else
// 0. A failure (the file cannot be written, a paint too large for the
// format) shows its reason in an error box and gives false; the old file
// is then kept as it was.
bool CopyToClipFile(TMvkCanvasModel& Canvas, const QString& FileName, bool CopyMode, bool RealSize);

// Empties the copy lists (ClearCopyLists from kind 1) and fills them from
// FileName, each entity selected in its own group and layer. A file that
// cannot be opened beeps and shows "データがありません"; a damaged file or one of
// another kind shows why; both leave the copy lists empty and give false.
// After a true result, CopyListsHavePaints (Canvas.CopyLists) tells whether
// the paint display should be switched on.
bool PasteFromClipFile(TMvkCanvasModel& Canvas, const QString& FileName);
