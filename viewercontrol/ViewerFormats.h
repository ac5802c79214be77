#pragma once
// The drawing formats the viewer shows. A read drawing without states is
// made ready for the screen as everywhere (GiveStatesToStatelessDrawing).

#include <QString>

// Adds the Jw_cad, DXF and SXF readers to the file component's table
// (the native format is always there); safe to call more than once.
void RegisterViewerFormats();

// Whether the viewer reads files of Path's extension (case ignored):
// ".mvk", ".$vk", ".jwc", ".dxf", ".p21" and ".sfc".
bool IsViewerFormat(const QString& Path);

