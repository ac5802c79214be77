#pragma once
// Whether an event changes how a widget's texts measure: a change of its
// font or its style, or of the application's font. What a widget keeps of
// its texts' sizes or images goes with it.

#include <QEvent>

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
