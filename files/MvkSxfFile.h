#pragma once
// SXF files as the file component (TMvkFileCtrl) takes them: once
// RegisterSxfDrawingFormats has run, ReadFile reads ".sfc" (feature
// comments) and ".p21" (STEP AP202) files through the SXF reader
// (MvkSxfReader.h), and WriteFile writes them with display colours and the
// auxiliary lines. The export with a choice of options (the utility
// dialog's) is WriteSxfFile.
//
// The SXF reader takes no reader mode: every mode adds the drawing.

#include <QString>
#include <array>

#include "files/MvkFileFormats.h"
#include "platform/CanvasTypes.h"

class TMvkFileCtrl;
class TMvkWorkData;

inline constexpr const char* SxfMsgCannotSave = "SXFファイルを保存できませんでした。";
inline constexpr const char* SxfMsgCannotRead = "SXFファイルを読み込めませんでした。";

TDrawingFormat SxfFeatureCommentFormat();  // ".sfc"
TDrawingFormat SxfAp202Format();           // ".p21"
// Adds both to the file component's table (idempotent).
void RegisterSxfDrawingFormats();

// Writes Doc as an SXF file, the form chosen by the extension (".sfc"
// feature comments, anything else STEP AP202; features the AP202 form
// cannot hold, such as the placement of a figure that is not there, are
// left out and counted in an information box).
// ColourMode 0 writes the
// display colours Colors, 1 the print colours of Doc; AuxLines writes the
// auxiliary lines (display colours only). The file is written beside the
// target and replaces it only when complete; on failure the old file stays,
// the error box "SXFファイルを保存できませんでした。" names the file and the
// reason, Ctrl's OnMvkSaveError is raised and the result is false.
bool WriteSxfFile(TMvkFileCtrl& Ctrl, const QString& FileName, int ColourMode, bool AuxLines,
                  const TMvkWorkData& Doc, const std::array<TColor, 11>& Colors);
