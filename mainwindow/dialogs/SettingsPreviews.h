#pragma once
// The samples and previews of the settings dialog's pages: the grid line,
// the text leader, the dimension and the print pitches. Each is a pure
// drawing over a painter from the values it shows, so the dialog's boxes
// and the tests draw the same picture.

#include <QList>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "core/MvkWorkData.h"
#include "platform/CanvasTypes.h"

class QPainter;

namespace settingspreviews {

// Labels over a background: white on a dark one, black otherwise. The
// background counts as dark below the colour value 0x808081 (0x00BBGGRR).
QColor LabelColor(TColor Back);

// A horizontal line in the grid colour across the background.
void DrawGridSample(QPainter& P, const QRect& Box, TColor Back, TColor Grid);

struct TLeaderPreview {
  TColor Back = 0;
  TColor ArrowColor = 0;  // the leader line and its arrow
  TColor DotColor = 0;
  int EndType = 0;  // 0 arrow, 1 dot
  // Tenths of a mm, 0..40.
  int Horizontal = 0;
  int Vertical = 0;
  int ArrowLength = 0;
};
void DrawLeaderPreview(QPainter& P, const QRect& Box, const TLeaderPreview& L);

// The sample value 1234.56 as the dimension options write it: the decimal
// places (0..3), thousands separators, the unit.
QString DimensionSample(const TDimensionSettings& S);

struct TDimensionPreview {
  TColor Back = 0;
  TColor LineColor = 0;  // dimension line, extension lines, ends, value
  TDimensionSettings Settings;
};
// Where the dimension line of the preview ends, left and right: the ends
// are drawn there (arrow tips or dot centres).
std::pair<QPoint, QPoint> DimensionLineEnds(const QRect& Box);
void DrawDimensionPreview(QPainter& P, const QRect& Box, const TDimensionPreview& D);

// The dash pattern (mm) of a patterned line type from its pitches: Row 0..6
// are the dotted line, dashes 1 and 2, one-dot chains 1 and 2, two-dot
// chains 1 and 2; Pitches are line, gap and (for the chains) short line.
QList<double> LineTypePattern(int Row, const QList<double>& Pitches);
// A line across Box in a dash pattern of lengths in mm (line, gap, short
// line, gap ...); an empty pattern is a solid line.
void DrawLineTypeSample(QPainter& P, const QRect& Box, const QList<double>& PatternMm, const QColor& Color);

}  // namespace settingspreviews

// An up-down (0..Max) without a text of its own: it steps the number edit
// beside it.
class QSpinBox;
QSpinBox* NewUpDown(const QString& Name, int Max);

// A box whose whole face is drawn by a function; update() redraws it.
class TPreviewBox : public QWidget {
 public:
  using TDraw = std::function<void(QPainter& P, const QRect& Box)>;
  TPreviewBox(const QString& Name, QSize Size, QWidget* Parent = nullptr);
  TDraw Draw;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

// The pitch grid's line-type column: the name and, after it, a sample line
// in the pattern of the row's pitch cells (line, gap, short line in mm).
class TLineTypeSampleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
};
