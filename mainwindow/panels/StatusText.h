#pragma once
// A panel of the status bar that shows its text whole: a message wider
// than the panel, on a narrow window, is drawn in a smaller font, down to
// a size still read; only beyond that is its end cut, marked with "…".

#include <QLabel>

class TStatusText : public QLabel {
 public:
  using QLabel::QLabel;
  // The font the text is drawn in at the panel's present width.
  QFont ShownFont() const;
  // Whether the text is shown whole.
  bool ShowsWhole() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  QSize minimumSizeHint() const override;
};
