#pragma once
// A number cell of the settings dialog edited in a box over it that offers
// the usual values and takes a typed one as well. Choosing an offered value
// writes it into the cell at once; Return writes what the box holds. Either
// way the box closes, and the grid's own cell check judges and formats the
// entry.

#include <QStringList>
#include <QStyledItemDelegate>

class QTableWidget;

class TOfferCellDelegate : public QStyledItemDelegate {
 public:
  TOfferCellDelegate(QStringList Offers, QObject* Parent);

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

  // The cell (Row, Col) of Grid gets the box, opened whenever the cell
  // becomes the current one.
  static void Install(QTableWidget& Grid, int Row, int Col, const QStringList& Offers);

 protected:
  bool eventFilter(QObject* Editor, QEvent* Event) override;

 private:
  QStringList Offers;
};
