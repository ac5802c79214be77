#pragma once
// The drawing formats the tools read and write besides the native one,
// which the file component always knows. A new format of the component is
// added here to reach mvkdump, mvkrender and the fuzz seeds.

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TMvkWorkData;

void RegisterToolFormats();

// Reads a drawing of any registered format for a tool named Tool, loads its
// pictures and gives a stateless drawing the states it gets on opening.
// Errors go to stderr after the tool's name; null when the file is not read.
std::unique_ptr<TMvkWorkData> ReadToolDrawing(const QString& File, const char* Tool,
                                              std::optional<QSize> OleParent = std::nullopt);

