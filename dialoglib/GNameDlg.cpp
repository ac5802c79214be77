/*
 * Lets the user edit 16 names in a two-column grid, with fixed labels in column 0 and the names in
 * column 1. Names enter and leave as CP932 and are held in the grid as Qt strings. The grid's edit
 * callback sets a flag that the caller reads once the dialog has ended.
 */
#include "dialoglib/GNameDlg.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "dialoglib/MvkStringGrid.h"
#include "platform/Cp932.h"

namespace {

constexpr int kRowHeight = 17;
constexpr int kLabelWidth = 58;
constexpr int kNameWidth = 110;
const QString kDigits = QStringLiteral("０１２３４５６７８９ＡＢＣＤＥＦ");

}  // namespace

TGNameDlg::TGNameDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("名前一覧"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  NameGrid = new TMvkStringGrid(2, NameCount, this);
  NameGrid->setObjectName(QStringLiteral("NameGrid"));
  NameGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  NameGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
  NameGrid->setColumnWidth(0, kLabelWidth);
  NameGrid->setColumnWidth(1, kNameWidth);
  NameGrid->setAttribute(Qt::WA_InputMethodEnabled);
  // Nothing in this class clears the flag again, so one edit counts until the dialog is destroyed.
  NameGrid->OnSetEditText = [this](int, int, const QString&) { EditedValue = true; };
  const int W = kLabelWidth + kNameWidth + 13;
  const int H = kRowHeight * NameCount + 46;
  setFixedSize(W, H);
  NameGrid->setGeometry(4, 4, W - 8, H - 8);
  // The keys typed first name the first row; Enter goes down to the next.
  NameGrid->EnterMovesOn = true;
  // Qt's cell calls take the row first, while the grid's own SetCell and Cell take the column
  // first.
  NameGrid->setCurrentCell(0, 1);
  NameGrid->setFocus(Qt::OtherFocusReason);
}

void TGNameDlg::SetKind(bool IsGroup) {
  setWindowTitle(IsGroup ? QStringLiteral("グループ名一覧") : QStringLiteral("レイヤー名一覧"));
  const QString Prefix = IsGroup ? QStringLiteral("グループ") : QStringLiteral("レイヤー");
  // kDigits needs one character for each row: row 10 is labelled with Ａ, row 15 with Ｆ.
  for (int r = 0; r < NameCount; ++r) NameGrid->SetCell(0, r, Prefix + kDigits.at(r));
}

void TGNameDlg::SetName(int Row, const std::string& Cp932) { NameGrid->SetCell(1, Row, mvk::Cp932ToQString(Cp932)); }

std::string TGNameDlg::Name(int Row) const { return mvk::QStringToCp932(NameGrid->Cell(1, Row)); }

void TGNameDlg::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(Event);
}

// "edit ROW TEXT": the user types TEXT into the name of row ROW.
bool TGNameDlg::ScriptStep(const QString& Verb, const QStringList& Args) {
  if (Verb != QLatin1String("edit") || Args.isEmpty()) return false;
  bool IsRow = false;
  const int Row = Args.value(0).toInt(&IsRow);
  if (!IsRow || Row < 0 || Row >= NameCount) return false;
  // The text was split at spaces and is joined again; with a row number alone the name becomes
  // empty.
  if (QTableWidgetItem* Item = NameGrid->item(Row, 1)) Item->setText(Args.mid(1).join(QLatin1Char(' ')));
  return true;
}
