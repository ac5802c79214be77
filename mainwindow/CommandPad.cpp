#include "mainwindow/CommandPad.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Three double-byte or six single-byte characters each; the blanks are the
// double-byte blank so the captions line up in the button font.
const std::array<const char*, TMvkMenuBtn::ButtonCount> kCategoryCaptions = {
    "移　動", "複　写", "変　形", "　┼　", "ハッチ", "　／　", "測　量", "　□　", "中心線", "複　線",
    "分　割", "├──", "点操作", "　＜　", "曲　線", "面　取", "線変更", "２　線", "消　去", "線　消",
    "円接線", "　○　", "図　形", "　（　", "文編集", "文　字", "ｵﾌﾟｼｮﾝ", "寸　法", "入出力", "測　定"};

}  // namespace

TMvkMenuBtn::TMvkMenuBtn(QWidget* Parent) : QWidget(Parent) {
  // Qt does not erase the background first, so paintEvent must fill the whole pad; the rectangles
  // of ButtonRect leave no gap.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(QFont(QStringLiteral("ＭＳ 明朝")));
  resize(168, 360);
}

QString TMvkMenuBtn::CategoryCaption(int Index) {
  if (Index < 0 || Index >= ButtonCount) return {};
  return QString::fromUtf8(kCategoryCaptions[static_cast<std::size_t>(Index)]);
}

// Unlike a press on the pad, setting the value already selected raises nothing, so its shortcut
// key does not restart the category.
void TMvkMenuBtn::SetSelection(int32_t Value) {
  if (Value == SelectionValue || Value < 0 || Value >= ButtonCount) return;
  SelectionValue = Value;
  update();
  if (OnBtnClick) OnBtnClick();
}

void TMvkMenuBtn::SetGridType(TGridType Value) {
  if (Value == GridTypeValue) return;
  GridTypeValue = Value;
  update();
}

void TMvkMenuBtn::SelectQuietly(int32_t Value) {
  if (Value == SelectionValue || Value < 0 || Value >= ButtonCount) return;
  SelectionValue = Value;
  update();
}

int TMvkMenuBtn::HotKeyIndex(const QString& Key) const {
  // A blank is an empty cell of the shortcut table: it keeps the later
  // keys in their places but is no key itself.
  if (Key.isEmpty() || Key == QLatin1String(" ")) return -1;
  // The search is case-sensitive: with the default keys "c" gives 0 and "C" gives 1. A miss stays
  // -1, and a match past the last button counts as none.
  const int I = static_cast<int>(KeyChars.indexOf(Key));
  return I < ButtonCount ? I : -1;
}

int TMvkMenuBtn::SelectByHotKey(const QString& Key) {
  const int I = HotKeyIndex(Key);
  if (I >= 0) SetSelection(I);
  return I + 1;
}

QString TMvkMenuBtn::ButtonCaption(int I) const {
  QString Caption = CategoryCaption(I) + QLatin1Char(' ');
  if (I >= 0 && I < KeyChars.size() && KeyChars.at(I) != QLatin1Char(' ')) Caption += KeyChars.at(I);
  return Caption;
}

// Rows share the height; the first Height mod Rows rows take one pixel more.
int TMvkMenuBtn::RowHeight(int Row) const {
  // At height 367 with 15 rows, H is 24 and R is 7: rows 0 to 6 get 25 pixels and the other eight
  // 24, which adds up to 367.
  const int H = height() / Rows();
  const int R = height() - Rows() * H;
  return Row < R ? H + 1 : H;
}

int TMvkMenuBtn::RowTop(int Row) const {
  int Top = 0;
  for (int k = 0; k < Row; ++k) Top += RowHeight(k);
  return Top;
}

QRect TMvkMenuBtn::ButtonRect(int I) const {
  const int Row = I / Columns();
  const int Top = RowTop(Row);
  const int H = RowHeight(Row);
  if (Columns() == 1) return {0, Top, width(), H};
  const int W = width() / 2;
  // The right column takes what the halving leaves: a pad 169 wide gives 84 and 85.
  return I % 2 == 0 ? QRect(0, Top, W, H) : QRect(W, Top, width() - W, H);
}

int TMvkMenuBtn::ButtonAt(int X, int Y) const {
  int Row = 0;
  for (int k = 0; k < Rows(); ++k) {
    const int Top = RowTop(k);
    if (Top <= Y && Y <= Top + RowHeight(k)) {
      Row = k;
      break;
    }
  }
  int Button = Row * Columns();
  if (Columns() == 2 && X >= width() / 2) ++Button;
  return Button;
}

void TMvkMenuBtn::paintEvent(QPaintEvent*) {
  QPainter P(this);
  const QPalette& Pal = palette();
  for (int I = 0; I < ButtonCount; ++I) {
    const QRect R = ButtonRect(I);
    const bool Selected = I == SelectionValue;
    P.fillRect(R, Selected ? Pal.highlight() : Pal.button());
    // A 2-pixel frame: sunken for the selected button, raised for the others.
    const QColor TopLeft = Selected ? Pal.color(QPalette::Shadow) : Pal.color(QPalette::Light);
    const QColor BottomRight = Selected ? Pal.color(QPalette::Light) : Pal.color(QPalette::Shadow);
    for (int k = 0; k < 2; ++k) {
      const QRect F = R.adjusted(k, k, -k - 1, -k - 1);
      P.setPen(TopLeft);
      P.drawLine(F.topLeft(), F.topRight());
      P.drawLine(F.topLeft(), F.bottomLeft());
      P.setPen(BottomRight);
      P.drawLine(F.bottomLeft(), F.bottomRight());
      P.drawLine(F.topRight(), F.bottomRight());
    }
    QFont Font = font();
    // At 168 x 360 a two-column button is 84 x 24 and its width gives 17 pixels; in one column it
    // is 168 x 12 and its height limits the font to 8. The lower bound keeps the size positive, as
    // setPixelSize requires.
    Font.setPixelSize(std::max(1, std::min(static_cast<int>(std::lround(R.width() / 5.0)), R.height() - 4)));
    P.setFont(Font);
    P.setPen(Selected ? Pal.color(QPalette::HighlightedText) : Pal.color(QPalette::ButtonText));
    const int TextHeight = P.fontMetrics().height();
    P.drawText(R.x() + 3, R.y() + static_cast<int>(std::lround((R.height() - TextHeight) / 2.0)) +
                              P.fontMetrics().ascent(),
               ButtonCaption(I));
  }
}

void TMvkMenuBtn::mousePressEvent(QMouseEvent* Event) {
  const QPoint Pos = Event->position().toPoint();
  // The handler gets every press, also those of buttons the pad itself then ignores.
  if (OnPadMouseDown) OnPadMouseDown(Event->button(), Event->modifiers(), Pos.x(), Pos.y());
  if (Event->button() == Qt::RightButton) return;
  if (Event->button() != Qt::LeftButton && Event->button() != Qt::MiddleButton) return;
  // Choosing the selected button again raises the event too: it restarts
  // the category.
  const int Button = ButtonAt(Pos.x(), Pos.y());
  if (Button != SelectionValue) {
    SelectionValue = Button;
    update();
  }
  if (OnBtnClick) OnBtnClick();
}
