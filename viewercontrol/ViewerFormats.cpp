#include "viewercontrol/ViewerFormats.h"

#include <algorithm>
#include <array>

#include "core/MvkWorkData.h"
#include "files/MvkDxfFile.h"
#include "files/MvkJwcFile.h"
#include "files/MvkSxfFile.h"

void RegisterViewerFormats() {
  static const bool Registered = [] {
    RegisterJwcDrawingFormat();
    RegisterDxfDrawingFormat();
    RegisterSxfDrawingFormats();
    return true;
  }();
  (void)Registered;
}

bool IsViewerFormat(const QString& Path) {
  static const std::array<QString, 6> Extensions{
      QStringLiteral(".mvk"), QStringLiteral(".$vk"), QStringLiteral(".jwc"),
      QStringLiteral(".dxf"), QStringLiteral(".p21"), QStringLiteral(".sfc")};
  return std::any_of(Extensions.begin(), Extensions.end(),
                     [&](const QString& E) { return Path.endsWith(E, Qt::CaseInsensitive); });
}

void GiveStatesToStatelessDrawing(TMvkWorkData& Doc) {
  if (std::any_of(Doc.GroupStates.begin(), Doc.GroupStates.end(), [](uint8_t S) { return S != 0; })) return;
  Doc.GroupStates.fill(2);
  Doc.GroupStates[0] = 3;
  for (auto& Row : Doc.LayerStates) Row.fill(2);
  Doc.LayerStates[0][0] = 3;
}
