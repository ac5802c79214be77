/*
 * Edits a table cell through an editable combo box filled with offered values. A value is
 * committed in one of two ways: activating an entry, handled by the connection made in
 * createEditor, or Return, which eventFilter marks on the box before the base delegate acts on it.
 * The mark is a property of the box itself, so each new editor starts without it.
 */
#include "mainwindow/dialogs/SettingsOfferCell.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <utility>

namespace {

// Set on a box once Return has been pressed in it: the delegate's own
// Return handling commits and closes it, so the box's activation that may
// follow must not do it a second time.
const char* const kOfferReturned = "offerReturned";

}  // namespace

TOfferCellDelegate::TOfferCellDelegate(QStringList Offered, QObject* Parent)
    : QStyledItemDelegate(Parent), Offers(std::move(Offered)) {}

QWidget* TOfferCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(QStringLiteral("OfferList"));
  Box->setEditable(true);
  Box->setInsertPolicy(QComboBox::NoInsert);
  Box->addItems(Offers);
  connect(Box, &QComboBox::activated, this, [this, Box](int) {
    if (Box->property(kOfferReturned).toBool()) return;
    auto* Self = const_cast<TOfferCellDelegate*>(this);
    emit Self->commitData(Box);
    // SubmitModelCache closes the box without moving on to another cell, as an edit-next hint
    // would.
    emit Self->closeEditor(Box, QAbstractItemDelegate::SubmitModelCache);
  });
  return Box;
}

void TOfferCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
  auto* Box = static_cast<QComboBox*>(Editor);
  const QString Text = Index.data(Qt::EditRole).toString().trimmed();
  // A value that is not among the offers gives index -1, which empties the edit, so the cell's
  // text is put in afterwards.
  Box->setCurrentIndex(Box->findText(Text));
  Box->setEditText(Text);
  if (QLineEdit* Edit = Box->lineEdit()) Edit->selectAll();
}

void TOfferCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const {
  const auto* Box = static_cast<QComboBox*>(Editor);
  Model->setData(Index, Box->currentText().trimmed(), Qt::EditRole);
}

bool TOfferCellDelegate::eventFilter(QObject* Editor, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) Editor->setProperty(kOfferReturned, true);
  }
  // The base class does the actual commit and close on Return, so the event must still reach it
  // after the mark is set.
  return QStyledItemDelegate::eventFilter(Editor, Event);
}

void TOfferCellDelegate::Install(QTableWidget& Grid, int Row, int Col, const QStringList& Offers) {
  // A column has one delegate, so the box serves each row of Col, and a second call for the same
  // column replaces the offers of the first. The test on Row below limits only the opening by
  // itself.
  Grid.setItemDelegateForColumn(Col, new TOfferCellDelegate(Offers, &Grid));
  QTableWidget* G = &Grid;
  QObject::connect(G, &QTableWidget::currentCellChanged, G, [G, Row, Col](int R, int C, int, int) {
    if (R != Row || C != Col) return;
    QTableWidgetItem* Item = G->item(R, C);
    if (Item != nullptr && (Item->flags() & Qt::ItemIsEditable)) G->editItem(Item);
  });
}
