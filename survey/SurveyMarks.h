#pragma once
// The thirteen survey point marks as the table and the survey dialogs show
// them in a cell or a list item (marks 0 to 12, shown to the user as 1 to
// 13): a small dot, then the mark's outline in the painter's pen.

#include <QRect>

class QIcon;
class QPainter;
class QStyleOptionViewItem;

namespace survey {

// Draws MARK into RECT, whose top-left corner the offsets count from. The
// dot is filled with the painter's brush; the outlines are not filled. Any
// other value draws the dot only.
void DrawServeyMark(QPainter& Painter, const QRect& Rect, int Mark);
// Where a cell draws a mark (or a name) after its number: the rectangle the
// offsets count from, CELL itself unless the number shown in SHOWN (an
// option the delegate filled for the cell) reaches the mark's first column,
// else moved right to begin just after the number.
QRect MarkRectAfterText(const QStyleOptionViewItem& Shown);
// The cell width that shows the number and its mark whole.
int MarkCellWidth(const QStyleOptionViewItem& Shown);
// The mark in black on white, as the mark lists show it beside its number.
QIcon SurveyMarkIcon(int Mark);

}  // namespace survey
