#pragma once
// The Qt item model over a TSurveyTable: view row r is table row r + 1
// (the title row becomes the header), column c is column c. Edits go
// through the table's typing rules; marked rows show inverted.

#include <QAbstractTableModel>
#include <QStringList>

#include "survey/SurveyTable.h"

namespace survey {

class TSurveyGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TSurveyGridModel(TSurveyTable* Table, bool Editable, QObject* Parent = nullptr);

  // Shows another table (or the same one after a change made around the model).
  void SetTable(TSurveyTable* NewTable);
  TSurveyTable* Table() const { return Shown; }
  void Refresh();
  // The names shown beside the kind and digits numbers.
  QStringList KindNames;
  QStringList DigitNames;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

 signals:
  // A value was typed into a row without a name: the cursor goes to its name.
  void NameNeeded(int ViewRow);

 private:
  TSurveyTable* Shown;
  bool Editable;
};

}  // namespace survey
