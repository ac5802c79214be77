#pragma once
// Whether a widget shows its whole caption: the captions of labels and
// buttons, measured in their own fonts, fit the room their frames leave.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace mvk::test {

// The shown labels and buttons under TOP whose single-line caption is cut,
// each as "caption (needs N, has M)".
inline QStringList CutCaptions(const QWidget& Top) {
  QStringList Cut;
  const auto Check = [&Cut](const QString& Text, int Needs, int Has) {
    if (Needs > Has) Cut << QStringLiteral("%1 (needs %2, has %3)").arg(Text).arg(Needs).arg(Has);
  };
  for (const QLabel* L : Top.findChildren<QLabel*>()) {
    if (!L->isVisibleTo(&Top) || L->text().isEmpty() || L->wordWrap() || L->textFormat() == Qt::RichText) continue;
    const QRect Room = L->contentsRect().adjusted(L->margin(), L->margin(), -L->margin(), -L->margin());
    Check(L->text(), L->fontMetrics().horizontalAdvance(L->text()), Room.width());
  }
  for (const QAbstractButton* B : Top.findChildren<QAbstractButton*>()) {
    if (!B->isVisibleTo(&Top) || B->text().isEmpty()) continue;
    QString Text = B->text();
    Text.remove(QLatin1Char('&'));
    const int Needs = B->fontMetrics().horizontalAdvance(Text);
    if (qobject_cast<const QCheckBox*>(B) || qobject_cast<const QRadioButton*>(B)) {
      QStyleOptionButton Option;
      Option.initFrom(B);
      Option.text = Text;
      const bool Radio = qobject_cast<const QRadioButton*>(B) != nullptr;
      const QRect Contents =
          B->style()->subElementRect(Radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &Option, B);
      Check(Text, Needs, Contents.intersected(B->rect()).width());
    } else {
      Check(Text, Needs, B->width() - 2 * B->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, B));
    }
  }
  return Cut;
}

}  // namespace mvk::test
