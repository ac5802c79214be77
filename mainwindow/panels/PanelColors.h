#pragma once
// Colour values as the settings and the drawing keep them (0x00BBGGRR) and
// as Qt's widgets take them.

#include <QColor>

#include "platform/CanvasTypes.h"

inline QColor BgrToQColor(TColor C) { return QColor(ColorRed(C), ColorGreen(C), ColorBlue(C)); }
inline TColor BgrFromQColor(const QColor& C) {
  return static_cast<TColor>(C.red()) | static_cast<TColor>(C.green()) << 8 | static_cast<TColor>(C.blue()) << 16;
}
// The colour as a style-sheet value.
inline QString BgrName(TColor C) { return BgrToQColor(C).name(); }
