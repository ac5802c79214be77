#pragma once
// Whether an event changes how a widget's texts measure: a change of its
// font or its style, or of the application's font. What a widget keeps of
// its texts' sizes or images goes with it.

#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>

inline bool ChangesTextMeasures(const QEvent& Event) {
  switch (Event.type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ApplicationFontChange:
      return true;
    default:
      return false;
  }
}

// The pixel size of Font at which Text is at most Room pixels wide: the
// font's own, or smaller down to Smallest (where it may still be wider).
inline int FittedPixelSize(QFont Font, const QString& Text, int Room, int Smallest) {
  int Pixels = QFontInfo(Font).pixelSize();
  while (QFontMetrics(Font).horizontalAdvance(Text) > Room && Pixels > Smallest) Font.setPixelSize(--Pixels);
  return Pixels;
}
