/*
 * Feeds the CP932 text of a survey table to Qt views and passes typed text back. The model keeps
 * no copy of the cells but reads them from the table on request, so after a change made around the
 * model the views must be told by a reset. Typed text is converted back to CP932 and judged by the
 * table's EditChanged; the result decides what setData returns and whether NameNeeded goes out.
 */
#include "survey/SurveyGridModel.h"

#include <QBrush>

#include "platform/Cp932.h"
#include "survey/SurveyText.h"

namespace survey {

TSurveyGridModel::TSurveyGridModel(TSurveyTable* Table, bool Editable, QObject* Parent)
    : QAbstractTableModel(Parent), Shown(Table), Editable(Editable) {
  // The place in the list is the stored value: a cell holding 0 shows "無", one holding 2 shows
  // "2桁". KindNames starts empty, so kinds show as bare numbers until it is filled.
  DigitNames = {QStringLiteral("無"), QStringLiteral("1桁"), QStringLiteral("2桁"), QStringLiteral("3桁")};
}

void TSurveyGridModel::SetTable(TSurveyTable* NewTable) {
  beginResetModel();
  Shown = NewTable;
  endResetModel();
}

void TSurveyGridModel::Refresh() {
  beginResetModel();
  endResetModel();
}

int TSurveyGridModel::rowCount(const QModelIndex& Parent) const {
  // The title row is not counted, so a table of 10 rows gives 9 view rows.
  return Parent.isValid() || !Shown ? 0 : Shown->RowCount() - 1;
}

int TSurveyGridModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : ColumnCount; }

QVariant TSurveyGridModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || !Shown) return {};
  const int Row = Index.row() + 1;
  const int Col = Index.column();
  const bool Marked = Shown->IsMarked(Row);
  if (Role == Qt::BackgroundRole) return Marked ? QBrush(Qt::black) : QVariant();
  if (Role == Qt::ForegroundRole) return Marked ? QBrush(Qt::white) : QVariant();
  if (Role != Qt::DisplayRole && Role != Qt::EditRole) return {};
  const QString Text = mvk::Cp932ToQString(Shown->Cell(Col, Row));
  // An editor gets the stored text, "2" and not "2桁", so that what it commits is again a plain
  // value.
  if (Role == Qt::EditRole || Text.isEmpty()) return Text;
  const QStringList* Names = Col == ColKind ? &KindNames : Col == ColDigits ? &DigitNames : nullptr;
  if (Names) {
    // A value outside the list shows as its number alone.
    const auto N = ParseInt(Shown->Cell(Col, Row));
    // A kind shows its number and name; digits their name alone, which
    // already says the number ("2桁").
    if (N && *N >= 0 && *N < Names->size()) {
      return Col == ColDigits ? Names->at(*N) : Text + QLatin1Char(' ') + Names->at(*N);
    }
  }
  return Text;
}

QVariant TSurveyGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole || !Shown) return {};
  if (Orientation == Qt::Vertical) return Section + 1;
  return mvk::Cp932ToQString(Shown->Cell(Section, 0));
}

Qt::ItemFlags TSurveyGridModel::flags(const QModelIndex& Index) const {
  if (!Index.isValid()) return Qt::NoItemFlags;
  if (!Editable) return Qt::ItemIsEnabled;
  Qt::ItemFlags F = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (Index.column() != ColNumber && Index.column() != ColRowMark) F |= Qt::ItemIsEditable;
  return F;
}

bool TSurveyGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (!Index.isValid() || Role != Qt::EditRole || !Shown) return false;
  const int Row = Index.row() + 1;
  const int Col = Index.column();
  const std::string Old = Shown->Cell(Col, Row);
  const std::string New = mvk::QStringToCp932(Value.toString());
  // Closing an editor without a change ends here, before the table's typing rules run.
  if (New == Old) return false;
  const TSurveyTable::TEdit Result = Shown->EditChanged(Col, Row, New, Old);
  emit dataChanged(this->index(Index.row(), 0), this->index(Index.row(), ColumnCount - 1));
  if (Result == TSurveyTable::TEdit::NeedName) emit NameNeeded(Index.row());
  return Result == TSurveyTable::TEdit::Accepted;
}

}  // namespace survey
