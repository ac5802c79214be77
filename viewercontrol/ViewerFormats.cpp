/*
 * Registers the non-native drawing readers and tests paths by name alone; the two share no state,
 * so the test works before registration.
 */
#include "viewercontrol/ViewerFormats.h"

#include <algorithm>
#include <array>

#include "files/MvkDxfFile.h"
#include "files/MvkJwcFile.h"
#include "files/MvkSxfFile.h"

void RegisterViewerFormats() {
  // The static's initialiser runs only on the first call, even when threads race.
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
  // Compares only the ending: "A.B.DXF" passes, "a.dxf.bak" and an empty path fail.
  return std::any_of(Extensions.begin(), Extensions.end(),
                     [&](const QString& E) { return Path.endsWith(E, Qt::CaseInsensitive); });
}
