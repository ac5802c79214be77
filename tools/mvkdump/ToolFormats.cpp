#include "tools/mvkdump/ToolFormats.h"

#include "files/MvkDxfFile.h"
#include "files/MvkJwcFile.h"

void RegisterToolFormats() {
  RegisterJwcDrawingFormat();
  RegisterDxfDrawingFormat();
}
