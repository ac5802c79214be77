#pragma once
// A number edit of the settings dialog: a click selects its whole text, so
// that the next digits typed replace the value rather than mend it. And the
// delegate of number cells whose editors the dialog watches.

#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

class TNumberEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override {
    // After the edit's own handling, which may drop a selection the press
    // landed in.
    QLineEdit::mouseReleaseEvent(Event);
    if (Event->button() == Qt::LeftButton) selectAll();
  }
};

// The editors it opens report their keys to Filter (Return moves on).
class TNumberCellDelegate : public QStyledItemDelegate {
 public:
  TNumberCellDelegate(QObject* Filter, QObject* Parent) : QStyledItemDelegate(Parent), Filter(Filter) {}

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QWidget* Editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
    if (Editor != nullptr) Editor->installEventFilter(Filter);
    return Editor;
  }

 private:
  QObject* Filter;
};
