/*
 * A one-row table dialog edits a single text property of whatever object it was given.
 * UpdatePropertyPage copies the property into the row, typing or the file browser changes the row
 * alone, and UpdateObject writes it back, so nothing reaches the object before that last step. The
 * object is held by a guarded pointer, and both updates do nothing once it is gone.
 */
#include "viewercontrol/MORVEKcontrolPageUnit.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVariant>

#include "browsers/BrowsDlg.h"
#include "platform/UiServices.h"

namespace {

// Looked up by string at run time, so a mismatch with the control's declared property name shows
// up only as a failed update.
constexpr const char* kFileNameProperty = "FileName";

}  // namespace

TPropertyPage1::TPropertyPage1(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("MORVEKコントロールプロパティ"));
  resize(482, 108);
  auto* Layout = new QVBoxLayout(this);
  ValueListEditor1 = new QTableWidget(1, 2, this);
  ValueListEditor1->horizontalHeader()->hide();
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->setColumnWidth(0, 78);
  ValueListEditor1->setColumnWidth(1, 388);
  ValueListEditor1->setFixedHeight(41);
  auto* Key = new QTableWidgetItem(QStringLiteral("ファイル名"));
  // Without the editable flag the label cell stays fixed, while the value cell keeps its default
  // flags and can be typed into.
  Key->setFlags(Qt::ItemIsEnabled);
  ValueListEditor1->setItem(0, 0, Key);
  // FileNameValue and SetFileNameValue dereference this item unchecked, so it must exist from
  // construction on.
  ValueListEditor1->setItem(0, 1, new QTableWidgetItem);
  Layout->addWidget(ValueListEditor1);
  Button1 = new QPushButton(QStringLiteral("参照"), this);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  Layout->addWidget(Button1, 0, Qt::AlignRight);
  DataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/MORVEK");
}

QString TPropertyPage1::FileNameValue() const { return ValueListEditor1->item(0, 1)->text(); }

void TPropertyPage1::SetFileNameValue(const QString& Value) { ValueListEditor1->item(0, 1)->setText(Value); }

void TPropertyPage1::UpdatePropertyPage() {
  if (Edited) SetFileNameValue(Edited->property(kFileNameProperty).toString());
}

bool TPropertyPage1::UpdateObject() {
  return Edited && Edited->setProperty(kFileNameProperty, FileNameValue());
}

// The browser starts at the root folder; its registered folders are the
// user's own.
void TPropertyPage1::Button1Click() {
  QDir().mkpath(DataFolder);
  TBrows Dlg;
  Dlg.SetDataDir(DataFolder);
  Dlg.SetMode(bmOpenNew, 1, QDir::rootPath(), QString(), QString());
  Dlg.MemoED->setEnabled(false);
  // Cancelling leaves the row as it was.
  if (mvk::Ui().ShowModal(&Dlg) == mvk::mrOk) SetFileNameValue(Dlg.FileNames.value(0));
}
