#pragma once
// The drawing formats the viewer shows and how a read drawing is made
// ready for the screen.

#include <QString>

class TMvkWorkData;

// Adds the Jw_cad, DXF and SXF readers to the file component's table
// (the native format is always there); safe to call more than once.
void RegisterViewerFormats();

// Whether the viewer reads files of Path's extension (case ignored):
// ".mvk", ".$vk", ".jwc", ".dxf", ".p21" and ".sfc".
bool IsViewerFormat(const QString& Path);

// A drawing read without group and layer states (DXF, SXF) gets the states
// the program gives it on opening: every group and layer shown and
// pickable, group 0 and its layer 0 the write group and layer.
void GiveStatesToStatelessDrawing(TMvkWorkData& Doc);
