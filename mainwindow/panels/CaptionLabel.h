#pragma once
// A caption on an opaque ground that keeps the images of the texts it has
// shown lately.
//
// Qt lays a label's text out again at every paint, and a Japanese caption
// through its font fallback costs several times what copying its pixels
// does. The menu bar shows the same few prompts and items again and again,
// a click in a command changing some of them: a caption shown before is
// set from its kept image. A caption not seen before is drawn by QLabel as
// usual, and its image is taken just after, outside the paint. A change of
// the font, the palette, the style, the direction or the enabled state lets
// the images go.

#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

class TCaptionLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Whether the image of what it shows now is kept.
  bool HasKeptImage() const { return Find() != nullptr; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  // What the pixels depend on beside the font, the palette and the style.
  struct TLook {
    QString Text;
    QSize Size;
    qreal Ratio = 1;
    std::array<int, 6> Shape{};  // alignment, margin, indent, frame, text format, wrap
    bool operator==(const TLook&) const = default;
  };
  struct TKept {
    TLook Look;
    QPixmap Image;
  };
  static constexpr std::size_t kKept = 8;

  // False when the label's pixels are not its text's on its own ground
  // alone (a ground that lets its parent show through, a picture).
  bool Opaque() const;
  TLook Look() const;
  const TKept* Find() const;
  void KeepImage();

  std::vector<TKept> Kept;  // the latest last
  bool Drawing = false;     // a paint into the kept image
  bool Keeping = false;     // an image to be taken after this paint
};
