#include "platform/print/PrintTargetDialog.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "platform/RegularFile.h"
#include "platform/UiServices.h"

namespace mvk {

namespace {

// Names of the widgets of Qt's print dialog and page set-up that are used
// here (its .ui files).
const QString kFileName = QStringLiteral("filename");
const QString kPageSize = QStringLiteral("pageSizeCombo");
const QString kUnits = QStringLiteral("unitCombo");
const QString kPageWidth = QStringLiteral("pageWidth");
const QString kPageHeight = QStringLiteral("pageHeight");

// The custom size has no page size of its own in the list.
int CustomSizeEntry(const QComboBox& Sizes) {
  for (int i = 0; i < Sizes.count(); ++i) {
    if (!Sizes.itemData(i).isValid()) return i;
  }
  return -1;
}

void SetSpin(QDoubleSpinBox& Spin, double Value) {
  if (Spin.maximum() < Value) Spin.setMaximum(Value);
  Spin.setValue(Value);
}

}  // namespace

TPrintTargetDialog::TPrintTargetDialog(QPrinter* Printer, QWidget* Parent)
    : QPrintDialog(Printer, Parent), PrinterValue(Printer) {
  // Qt's button box hands the click to the dialog's own check of the
  // file, which opens it; the click comes here first instead.
  if (auto* Buttons = findChild<QDialogButtonBox*>()) {
    QObject::disconnect(Buttons, SIGNAL(accepted()), this, nullptr);
    QObject::connect(Buttons, &QDialogButtonBox::accepted, this, [this] { PrintClicked(); });
  }
}

QString DialogFileName(const QPrintDialog& Dialog) {
  // The file's box is enabled only while the dialog's printer is a file.
  const auto* Name = Dialog.findChild<QLineEdit*>(kFileName);
  return Name && Name->isEnabled() ? Name->text() : QString();
}

void TPrintTargetDialog::OfferFile(const QString& Path) {
  auto* Name = findChild<QLineEdit*>(kFileName);
  if (Name != nullptr && !Path.isEmpty()) Name->setText(Path);
}

void TPrintTargetDialog::childEvent(QChildEvent* Event) {
  QPrintDialog::childEvent(Event);
  if (Event->type() != QEvent::ChildPolished) return;
  auto* Properties = qobject_cast<QDialog*>(Event->child());
  if (Properties == nullptr || Properties->findChild<QComboBox*>(kPageSize) == nullptr) return;
  ShowPrinterPaper(*Properties);
  WatchPaperChoice(*Properties);
}

void TPrintTargetDialog::ShowPrinterPaper(QDialog& Properties) {
  auto* Sizes = Properties.findChild<QComboBox*>(kPageSize);
  auto* Units = Properties.findChild<QComboBox*>(kUnits);
  auto* Width = Properties.findChild<QDoubleSpinBox*>(kPageWidth);
  auto* Height = Properties.findChild<QDoubleSpinBox*>(kPageHeight);
  if (!Sizes || !Units || !Width || !Height || PrinterValue == nullptr) return;
  const QPageLayout Layout = PrinterValue->pageLayout();
  const QVariant Shown = Sizes->currentData();
  if (Shown.canConvert<QPageSize>() && Shown.value<QPageSize>().isEquivalentTo(Layout.pageSize())) return;
  const int Custom = CustomSizeEntry(*Sizes);
  if (Custom < 0) return;  // a printer that takes no other paper than its own
  // The custom entry first: sizes typed while another entry is chosen are
  // replaced by that entry's.
  Sizes->setCurrentIndex(Custom);
  const QRectF Full = Layout.fullRect(Units->currentData().value<QPageLayout::Unit>());
  SetSpin(*Width, Full.width());
  SetSpin(*Height, Full.height());
}

void TPrintTargetDialog::WatchPaperChoice(QDialog& Properties) {
  const auto Pending = [this] { ChoicePending = true; };
  if (auto* Sizes = Properties.findChild<QComboBox*>(kPageSize)) QObject::connect(Sizes, &QComboBox::activated, this, Pending);
  for (const QString& Name : {QStringLiteral("portrait"), QStringLiteral("landscape")}) {
    if (auto* Button = Properties.findChild<QAbstractButton*>(Name)) {
      QObject::connect(Button, &QAbstractButton::clicked, this, Pending);
    }
  }
  for (const QString& Name : {kPageWidth, kPageHeight}) {
    auto* Spin = Properties.findChild<QDoubleSpinBox*>(Name);
    if (Spin == nullptr) continue;
    // Typed, or stepped while it has the focus; the dialog's own settings
    // of the sizes are neither.
    if (auto* Edit = Spin->findChild<QLineEdit*>()) QObject::connect(Edit, &QLineEdit::textEdited, this, Pending);
    QObject::connect(Spin, &QDoubleSpinBox::valueChanged, this, [this, Spin] {
      if (Spin->hasFocus()) ChoicePending = true;
    });
  }
  // A change is the user's once the properties are closed with OK.
  QObject::connect(&Properties, &QDialog::accepted, this, [this] {
    Chosen = Chosen || ChoicePending;
    ChoicePending = false;
  });
  QObject::connect(&Properties, &QDialog::rejected, this, [this] { ChoicePending = false; });
}

bool TPrintTargetDialog::TargetAllowed() {
  const QString File = DialogFileName(*this);
  QString Reason;
  if (File.isEmpty() || CheckWriteTarget(File, Reason)) return true;
  ShowError(File + QStringLiteral("\n") + Reason);
  return false;
}

void TPrintTargetDialog::PrintClicked() {
  if (!TargetAllowed()) return;
  // Qt's own checks of the dialog's fields follow, then its accept.
  if (!QMetaObject::invokeMethod(this, "_q_checkFields")) accept();
}

void TPrintTargetDialog::accept() {
  if (!TargetAllowed()) return;
  QPrintDialog::accept();
}

}  // namespace mvk
