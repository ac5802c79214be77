/*
 * Moves a table's current cell on Enter by two routes: the key pressed on the table itself, and
 * the delegate's signal that an editor closed. Both end in MoveOn, which asks Next for the target.
 * The delegate is connected once, at construction, so it must be set on the view before
 * MoveOnWithEnter is called.
 */
#include "platform/ui/TableEnterKey.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

namespace mvk {

namespace {

class TTableEnterFilter : public QObject {
 public:
  TTableEnterFilter(QAbstractItemView& View, std::function<QModelIndex(const QModelIndex&)> Next,
                    std::function<bool()> Refused)
      : QObject(&View), View(View), Next(std::move(Next)), Refused(std::move(Refused)) {
    View.installEventFilter(this);
    connect(View.itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint Hint) {
              // Qt's delegates give this hint for Enter; Tab and Esc carry others and do not move
              // on here. The members need this->, as the bare name means the constructor's
              // parameter, already moved from.
              if (Hint == QAbstractItemDelegate::SubmitModelCache && !(this->Refused && this->Refused())) MoveOn();
            });
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != &View || Event->type() != QEvent::KeyPress) return false;
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return false;
    // The Enter of a cell's editor comes on to the table as well: that one
    // moved on as the editor closed.
    if (View.viewport()->isAncestorOf(QApplication::focusWidget())) return false;
    MoveOn();
    return true;
  }

 private:
  void MoveOn() {
    const QModelIndex To = Next(View.currentIndex());
    // An invalid index passed on would clear the current cell instead of keeping it.
    if (To.isValid()) View.setCurrentIndex(To);
  }

  QAbstractItemView& View;
  std::function<QModelIndex(const QModelIndex&)> Next;
  std::function<bool()> Refused;
};

}  // namespace

void MoveOnWithEnter(QAbstractItemView& View, std::function<QModelIndex(const QModelIndex& Current)> Next,
                     std::function<bool()> Refused) {
  // The view is the filter's QObject parent and deletes it.
  new TTableEnterFilter(View, std::move(Next), std::move(Refused));
}

}  // namespace mvk
