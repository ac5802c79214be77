#pragma once
// DXF files as the file component (TMvkFileCtrl) takes them: once
// RegisterDxfDrawingFormat has run, ReadFile reads ".dxf" files through the
// DXF reader (MvkDxfReader.h) and WriteFile writes them with all data and
// the auxiliary lines. The export with a choice of data (the utility
// dialog's) is WriteDxfFile.
//
// The DXF reader takes no reader mode: every mode reads the same. Group 0's
// layer names and scale and the text kinds that the file defines are
// settings of the document, which the component hands on only in the open
// modes (below 0).

#include <QString>

#include "files/MvkFileFormats.h"

class TMvkFileCtrl;
class TMvkWorkData;

inline constexpr const char* DxfMsgCannotSave = "DXFファイルを保存できませんでした。";

// The format of ".dxf" files.
TDrawingFormat DxfDrawingFormat();
// Adds it to the file component's table (idempotent).
void RegisterDxfDrawingFormat();

// Writes Doc as a DXF file: Range 0 all data, 1 the active group's, 2 what
// is shown; AuxLines: write lines, polylines and arcs of line type 9. The
// gauge events go through Ctrl. The file is written beside the target and
// replaces it only when complete; on failure the old file stays, the error
// box "DXFファイルを保存できませんでした。" names the file and the reason,
// Ctrl's OnMvkSaveError is raised and the result is false.
bool WriteDxfFile(TMvkFileCtrl& Ctrl, const QString& FileName, int Range, const TMvkWorkData& Doc,
                  bool AuxLines);
