/*
 * Edits the font cells of a table through an editable combo box laid over the cell. Install hangs
 * the delegate on a column and opens an editor when the current cell moves there; the view then
 * calls createEditor, setEditorData and, on commit, setModelData, which writes the trimmed text to
 * the model.
 */
#include "mainwindow/dialogs/SettingsFontCell.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTableWidget>

TFontCellDelegate::TFontCellDelegate(QObject* Parent) : QStyledItemDelegate(Parent) {}

QStringList TFontCellDelegate::OfferedFonts() {
  QStringList Fonts = QFontDatabase::families(QFontDatabase::Japanese);
  // Windows lists a vertical variant of each as "@name": the name it
  // stands for is the one offered.
  for (QString& Name : Fonts) {
    if (Name.startsWith(u'@')) Name.remove(0, 1);
  }
  // With the mark gone "@A" and "A" are the same entry, so duplicates can be dropped only after
  // the loop.
  Fonts.sort();
  Fonts.removeDuplicates();
  return Fonts;
}

QWidget* TFontCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(QStringLiteral("FontList"));
  Box->setEditable(true);
  Box->setInsertPolicy(QComboBox::NoInsert);
  Box->addItems(OfferedFonts());
  // A font picked from the list is taken at once, as the cell's new text.
  connect(Box, &QComboBox::activated, this, [this, Box](int) {
    auto* Self = const_cast<TFontCellDelegate*>(this);
    // The commit reads the box, so it has to come before the close, after which the view disposes
    // of the editor.
    emit Self->commitData(Box);
    emit Self->closeEditor(Box);
  });
  return Box;
}

void TFontCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
  auto* Box = static_cast<QComboBox*>(Editor);
  const QString Name = Index.data(Qt::EditRole).toString().trimmed();
  if (!Name.isEmpty() && Box->findText(Name) < 0) Box->insertItem(0, Name);
  // An empty cell finds no entry and gives index -1, which clears the box. Setting the index from
  // code does not emit activated, so loading commits nothing.
  Box->setCurrentIndex(Box->findText(Name));
  Box->setEditText(Name);
  if (QLineEdit* Edit = Box->lineEdit()) Edit->selectAll();
}

void TFontCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const {
  const auto* Box = static_cast<QComboBox*>(Editor);
  Model->setData(Index, Box->currentText().trimmed(), Qt::EditRole);
}

void TFontCellDelegate::Install(QTableWidget& Grid, int Col, int Row) {
  // The view does not own its delegates; the grid as parent deletes this one.
  Grid.setItemDelegateForColumn(Col, new TFontCellDelegate(&Grid));
  QTableWidget* G = &Grid;
  QObject::connect(G, &QTableWidget::currentCellChanged, G, [G, Col, Row](int R, int C, int, int) {
    if (C != Col || (Row >= 0 && R != Row)) return;
    QTableWidgetItem* Item = G->item(R, C);
    if (Item != nullptr && (Item->flags() & Qt::ItemIsEditable)) G->editItem(Item);
  });
}
