#pragma once
// A caption on an opaque ground that keeps the image of each text it has
// shown.
//
// Qt lays a label's text out again at every paint, and a Japanese caption
// through its font fallback costs several times what copying its pixels
// does. The menu bar shows the same few prompts and items again and again,
// a click in a command changing some of them: a caption shown before is
// set from its kept image. A caption not seen before is drawn by QLabel as
// usual, and its image is taken just after, outside the paint.

#include <QLabel>
#include <QString>

class TCaptionLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Whether the image of what it shows now is kept.
  bool HasKeptImage() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  // Everything the label's pixels depend on, or empty when they are not
  // its own alone (a ground that lets its parent show through).
  QString ImageKey() const;
  void KeepImage(const QString& Key);

  bool Drawing = false;  // a paint into the kept image
  bool Keeping = false;  // an image to be taken after this paint
};
