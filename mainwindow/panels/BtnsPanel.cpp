/*
 * Holds the current pen colour and line type and shows them as pressed buttons. ColorIndex and
 * LTypeValue are the state; the check marks are set by hand along with them, since the buttons
 * belong to no exclusive group. News of a change goes to the owner through OnColorBtnClick or
 * OnStyleBtnClick, with emClick for a user's action and emProgram for a call from code, while
 * ShowPen changes both values and raises neither. Colour and line type numbers start at 1 and
 * index the button arrays directly.
 */
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/PanelColors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kColorCount = 6;
constexpr int kLineTypeCount = 9;
constexpr TColor kDesignColors[kColorCount] = {clAqua, clWhite, clLime, clYellow, clFuchsia, clBlue};

// The line-type glyph: the type's dash pattern across the button.
QPixmap LineTypeGlyph(int Type) {
  // Lengths count in pen widths, dash and gap in turn; type 1 has no pattern and stays solid. Type
  // 9 has a pen of 2, so its {2, 4} stands for 4 and 8 pixels. Type must be 1 to 9, as it indexes
  // the table unchecked.
  static const QList<qreal> kPatterns[kLineTypeCount] = {
      {}, {1, 2}, {6, 3}, {10, 4}, {8, 2, 1, 2}, {12, 3, 2, 3}, {8, 2, 1, 2, 1, 2}, {12, 3, 2, 3, 2, 3}, {2, 4}};
  QPixmap Glyph(38, 9);
  Glyph.fill(Qt::transparent);
  QPainter P(&Glyph);
  QPen Pen(Qt::black, Type == kLineTypeCount ? 2 : 1);
  if (!kPatterns[Type - 1].isEmpty()) Pen.setDashPattern(kPatterns[Type - 1]);
  P.setPen(Pen);
  P.drawLine(1, 4, 37, 4);
  return Glyph;
}

QToolButton* PenButton(QWidget* Parent, QRect Geometry, int Tag) {
  auto* B = new QToolButton(Parent);
  B->setGeometry(Geometry);
  B->setCheckable(true);
  B->setAutoRaise(false);
  B->setProperty("Tag", Tag);
  return B;
}

}  // namespace

TBtnsPanel::TBtnsPanel(QWidget* Parent) : QFrame(Parent) {
  setObjectName(QStringLiteral("PenBtnsP"));
  resize(132, 45);
  for (int k = 1; k <= kColorCount; ++k) {
    QToolButton* B = PenButton(this, QRect(2 + 22 * (k - 1), 1, 19, 17), k);
    B->setText(QStringLiteral("■"));
    B->setAccessibleName(QStringLiteral("線色") + QString::number(k));
    QFont F = B->font();
    F.setPixelSize(14);
    B->setFont(F);
    FontColors[static_cast<std::size_t>(k)] = kDesignColors[k - 1];
    ColorButtons[static_cast<std::size_t>(k)] = B;
    connect(B, &QToolButton::clicked, this, [this, k] { ColorBtnClick(k); });
  }
  QToolButton* Temp = PenButton(this, QRect(12, 26, 105, 20), kTempPointColor);
  Temp->setText(QStringLiteral("仮点"));
  Temp->hide();
  ColorButtons[kTempPointIndex] = Temp;
  connect(Temp, &QToolButton::clicked, this, [this] { ColorBtnClick(kTempPointColor); });
  for (int t = 1; t <= kLineTypeCount; ++t) {
    const int Row = (t - 1) / 3;
    QToolButton* B = PenButton(this, QRect(1 + 44 * ((t - 1) % 3), 22 + 14 * Row, 42, 13), t);
    B->setIcon(QIcon(LineTypeGlyph(t)));
    B->setAccessibleName(QStringLiteral("線種") + QString::number(t));
    B->setIconSize(QSize(38, 9));
    // The filter acts on the mouse press itself, so a line type changes when the button goes down,
    // while a colour waits for clicked on release.
    B->installEventFilter(this);
    LineTypeButtons[static_cast<std::size_t>(t)] = B;
  }
  SetButtonColors(0, kDesignColors, kColorCount);
  PressColorButton();
  LineTypeButtons[1]->setChecked(true);
}

QToolButton* TBtnsPanel::ColorButton(int Index) const {
  return Index >= 1 && Index <= kTempPointIndex ? ColorButtons[static_cast<std::size_t>(Index)] : nullptr;
}

QToolButton* TBtnsPanel::LineTypeButton(int Type) const {
  return Type >= 1 && Type <= kLineTypeCount ? LineTypeButtons[static_cast<std::size_t>(Type)] : nullptr;
}

void TBtnsPanel::PressColorButton() {
  // The loop needs a button in every slot up to kTempPointIndex, so that index has to follow the
  // sixth colour directly.
  for (int k = 1; k <= kTempPointIndex; ++k) ColorButtons[static_cast<std::size_t>(k)]->setChecked(k == ColorIndex);
}

bool TBtnsPanel::SelectColor(int32_t Index) {
  // False means that nothing changed, the colour already chosen included; SetColorNo and
  // ColorBtnClick raise their event only on true.
  if (Index <= 0 || Index == ColorIndex) return false;
  if (Mode == bmLine && Index > kColorCount) return false;
  if (Index == kTempPointColor) Index = kTempPointIndex;
  if (Mode == bmDot && Index > kTempPointIndex) return false;
  ColorIndex = Index;
  PressColorButton();
  return true;
}

void TBtnsPanel::SetColorNo(int32_t Value) {
  if (SelectColor(Value)) RaiseColor(this, emProgram);
}

void TBtnsPanel::SetLType(int Value) {
  if (Value < 1 || Value > kLineTypeCount) return;
  for (int t = 1; t <= kLineTypeCount; ++t) LineTypeButtons[static_cast<std::size_t>(t)]->setChecked(t == Value);
  LTypeValue = static_cast<uint8_t>(Value);
  RaiseStyle(this, emProgram);
}

void TBtnsPanel::ShowModeButtons() {
  const QString Caption = Mode == bmDot ? QStringLiteral("●") : QStringLiteral("■");
  // The caption is only a mark: a screen reader says which colour it picks.
  const QString Name = Mode == bmDot ? QStringLiteral("点色") : QStringLiteral("線色");
  for (int k = 1; k <= kColorCount; ++k) {
    ColorButtons[static_cast<std::size_t>(k)]->setText(Caption);
    ColorButtons[static_cast<std::size_t>(k)]->setAccessibleName(Name + QString::number(k));
  }
  // The temporary point and the line types share the space under the colours, so at most one of
  // the two is visible, and neither with colours only.
  ColorButtons[kTempPointIndex]->setVisible(Mode == bmDot && !ColorOnlyValue);
  for (int t = 1; t <= kLineTypeCount; ++t) {
    LineTypeButtons[static_cast<std::size_t>(t)]->setVisible(Mode == bmLine && !ColorOnlyValue);
  }
}

void TBtnsPanel::SetBtnsMode(TBtnsMode Value) {
  if (Value == Mode) return;
  Mode = Value;
  ShowModeButtons();
  RaiseColor(this, emProgram);
}

void TBtnsPanel::SetColorOnly(bool Value) {
  ColorOnlyValue = Value;
  ShowModeButtons();
}

void TBtnsPanel::SetColorAndMode(TBtnsMode NewMode, int32_t Color) {
  // The range is checked against NewMode, not the present mode. The colour is set before
  // SetBtnsMode so that the event raised there finds both values new; with the mode unchanged no
  // event is raised.
  if (Color <= 0 || (NewMode == bmLine && Color > kColorCount)) return;
  if (Color == kTempPointColor) Color = kTempPointIndex;
  if (NewMode == bmDot && Color > kTempPointIndex) return;
  ColorIndex = Color;
  PressColorButton();
  SetBtnsMode(NewMode);
}

void TBtnsPanel::ShowPen(int32_t Color, int Type) {
  SelectColor(Color);
  if (Type < 1 || Type > kLineTypeCount) return;
  for (int t = 1; t <= kLineTypeCount; ++t) LineTypeButtons[static_cast<std::size_t>(t)]->setChecked(t == Type);
  LTypeValue = static_cast<uint8_t>(Type);
}

void TBtnsPanel::StepColor(bool Forward) {
  if (Mode == bmDot) return;
  // The temporary point is not part of the cycle; from it the cycle starts at 1.
  const int From = std::min(ColorIndex, kColorCount);
  // Both directions wrap within 1 to 6: forward from 6 gives 6 % 6 + 1 = 1, back from 1 gives 5 %
  // 6 + 1 = 6, and back from 3 gives 7 % 6 + 1 = 2.
  const int Next = Forward ? From % kColorCount + 1 : (From + kColorCount - 2) % kColorCount + 1;
  SelectColor(Next);
  RaiseColor(this, emClick);
}

void TBtnsPanel::StepLType() {
  if (Mode == bmDot) return;
  if (OnBeforeChangeLStyle) OnBeforeChangeLStyle(this);
  // Steps by one up to 3 and by two after it: from 1 the round is 2, 3, 5, 7, 9 and back to 1.
  // Started from 4 it goes 6, 8 and then 1.
  int Next = LTypeValue <= 2 ? LTypeValue + 1 : LTypeValue + 2;
  if (Next > kLineTypeCount) Next = 1;
  SetLType(Next);
  RaiseStyle(this, emClick);
}

void TBtnsPanel::SetButtonColors(int First, const TColor* Colors, int Count) {
  for (int k = 1; k <= kColorCount; ++k) {
    // First is the entry that button 1 reads. With First 2 and Count 6, buttons 1 to 4 take
    // entries 2 to 5, and buttons 5 and 6 keep their colours.
    const int From = First + k - 1;
    if (From < 0 || From >= Count) continue;
    FontColors[static_cast<std::size_t>(k)] = Colors[From];
    ColorButtons[static_cast<std::size_t>(k)]->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; }").arg(BgrName(Colors[From])));
  }
}

TColor TBtnsPanel::GetSelectedColor() const {
  return ColorIndex >= 1 && ColorIndex <= kColorCount ? FontColors[static_cast<std::size_t>(ColorIndex)] : clBlack;
}

void TBtnsPanel::ColorBtnClick(int Index) {
  QToolButton* Button = ColorButton(Index == kTempPointColor ? kTempPointIndex : Index);
  if (SelectColor(Index)) {
    RaiseColor(Button, emClick);
  } else {
    PressColorButton();  // a click on the pressed button leaves it down
  }
}

void TBtnsPanel::StyleBtnMouseDown(int Type) {
  QToolButton* Button = LineTypeButton(Type);
  if (Button == nullptr) return;
  for (int t = 1; t <= kLineTypeCount; ++t) LineTypeButtons[static_cast<std::size_t>(t)]->setChecked(t == Type);
  // Called before LTypeValue changes, so the old type is still stored while the handler runs,
  // although the buttons already show the new one.
  if (OnBeforeChangeLStyle) OnBeforeChangeLStyle(Button);
  LTypeValue = static_cast<uint8_t>(Type);
  RaiseStyle(Button, emClick);
}

bool TBtnsPanel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::MouseButtonPress && Event->type() != QEvent::MouseButtonDblClick) return false;
  const int Type = Watched->property("Tag").toInt();
  // A widget without a Tag gives 0, for which there is no button, so the event goes on untouched.
  if (LineTypeButton(Type) != Watched) return false;
  StyleBtnMouseDown(Type);
  // The button never sees the press and so cannot toggle its own check mark. The second press of a
  // double click is handled like the first.
  return true;
}

void TBtnsPanel::RaiseColor(QObject* Sender, TEventMaker Maker) {
  if (OnColorBtnClick) OnColorBtnClick(Sender, Maker);
}

void TBtnsPanel::RaiseStyle(QObject* Sender, TEventMaker Maker) {
  if (OnStyleBtnClick) OnStyleBtnClick(Sender, Maker);
}
