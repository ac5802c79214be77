#pragma once
// The font cells of the settings dialog's text-kind and dimension grids:
// selecting one opens a list of fonts over it, and the font chosen is
// written into the cell (through the grid's own cell check). The list holds
// the fonts that can write Japanese, the ones a text can be set vertically
// in; a name already in the cell that the system lacks stays offered, so
// opening the list never loses it. The box takes a typed name too.

#include <QStringList>
#include <QStyledItemDelegate>

class QTableWidget;

class TFontCellDelegate : public QStyledItemDelegate {
 public:
  explicit TFontCellDelegate(QObject* Parent = nullptr);

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

  // The fonts offered, sorted, each once.
  static QStringList OfferedFonts();
  // Column Col of Grid gets the list, opened whenever one of its cells
  // becomes the current one (Row selects a single row, -1 every row).
  static void Install(QTableWidget& Grid, int Col, int Row = -1);
};
