// The print dialog as the user meets it. Its print button: a file name the
// write check takes goes on to Qt's own checks and the dialog is
// accepted; a named pipe is refused by the click itself, before Qt's
// check could open it and wait for ever, and the dialog stays open. The
// printer's paper as its properties show it, the user's choice of paper,
// the file it offers and its words in Japanese.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTranslator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/QtTranslations.h"
#include "platform/print/PrintTargetDialog.h"
#include "tests/printing/PrintAsUser.h"
#include "tests/support/FileStandIns.h"
#include "tests/support/ScriptedUi.h"

namespace {

struct TClicked {
  bool Accepted = false;
  QStringList Said;
};

TClicked ClickPrintWith(const QString& Path) {
  mvk::TScopedScriptedUi Ui;
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(Path);
  mvk::TPrintTargetDialog Dialog(&Printer);
  Dialog.show();
  auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* Buttons = Dialog.findChild<QDialogButtonBox*>();
  EXPECT_NE(Name, nullptr);
  EXPECT_NE(Buttons, nullptr);
  if (Name == nullptr || Buttons == nullptr || !Name->isEnabled()) return {};
  Name->setText(Path);
  if (!QFileInfo(Path).isFile() && QFileInfo(Path).exists()) Ui.AnswerMessage(mvk::mrOk);
  if (QFileInfo(Path).isSymLink() && !QFileInfo(Path).exists()) Ui.AnswerMessage(mvk::mrOk);
  const mvk::TWatchdog Watch("the print dialog's print button");
  QTest::mouseClick(Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  return {Dialog.result() == QDialog::Accepted, Ui.Messages()};
}

TEST(PrintTargetDialog, TheClickTakesAFileAndRefusesWhatIsNone) {
  QTemporaryDir Dir;
  const TClicked File = ClickPrintWith(Dir.filePath(QStringLiteral("plan.pdf")));
  EXPECT_TRUE(File.Accepted);
  EXPECT_TRUE(File.Said.isEmpty()) << File.Said.join('\n').toStdString();
  int Made = 0;
  for (const mvk::TStandIn Kind : mvk::kStandIns) {
    SCOPED_TRACE(mvk::NameOf(Kind));
    const QString Path = mvk::MakeStandIn(Kind, Dir.filePath(QStringLiteral("case%1").arg(++Made)), "plan.pdf");
    const TClicked Refused = ClickPrintWith(Path);
    EXPECT_FALSE(Refused.Accepted);
    ASSERT_EQ(Refused.Said.size(), 1);
    EXPECT_EQ(Refused.Said[0], Path + QStringLiteral("\n") + mvk::WriteRefusalOf(Kind));
  }
}

}  // namespace

namespace {

// A printer set up for the sheet of long side Long (mm), lying.
void SetSheet(QPrinter& Printer, double Long) {
  Printer.setPageSize(QPageSize(QSizeF(Long / 1.41421356237309504880, Long), QPageSize::Millimeter));
  Printer.setPageOrientation(QPageLayout::Landscape);
}

}  // namespace

// The printer's paper as the page set-up shows it when the user opens the
// printer's properties: a named paper by its name, a sheet without one
// (2A to 5A) as the custom size it is, never the first paper of the list.
// Closing them with OK keeps the paper, and chooses none.
TEST(PrintTargetDialog, ThePropertiesShowThePrintersPaper) {
  for (const double Long : {297.0, 1189.0, 1682.0, 2378.0, 3364.0, 4756.0}) {
    SCOPED_TRACE(Long);
    mvk::TScopedScriptedUi Ui;
    QTemporaryDir Dir;
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFileName(Dir.filePath(QStringLiteral("sheet.pdf")));
    SetSheet(Printer, Long);
    const QPageLayout Before = Printer.pageLayout();
    mvk::TPrintTargetDialog Dialog(&Printer);
    Dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    Dialog.show();
    QString Shown;
    double Width = 0, Height = 0;
    QTimer::singleShot(0, [&] {
      auto* Properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(Properties, nullptr);
      Shown = Properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))->currentText();
      Width = Properties->findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"))->value();
      Height = Properties->findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"))->value();
      printuser::Click(Properties->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    printuser::Click(Dialog.findChild<QPushButton*>(QStringLiteral("properties")));
    // A named paper has its own sizes (A0 is 841 mm high, the sheet 840.75).
    EXPECT_NEAR(Width, Long, 0.5);
    EXPECT_NEAR(Height, Long / 1.41421356237309504880, 0.5);
    if (Long <= 1189) {
      EXPECT_TRUE(Shown.startsWith(QStringLiteral("A"))) << Shown.toStdString();
    }
    printuser::Click(Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(Dialog.PaperChosen());
    EXPECT_TRUE(Printer.pageLayout().pageSize().isEquivalentTo(Before.pageSize()));
    EXPECT_EQ(Printer.pageLayout().orientation(), QPageLayout::Landscape);
  }
}

// A paper or orientation the user chooses and keeps with OK is the
// user's; one given up with Cancel is not.
TEST(PrintTargetDialog, TheUsersChoiceOfPaperIsToldApart) {
  const QPageLayout A4Upright(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  for (const bool Kept : {true, false}) {
    SCOPED_TRACE(Kept ? "kept" : "given up");
    mvk::TScopedScriptedUi Ui;
    QTemporaryDir Dir;
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFileName(Dir.filePath(QStringLiteral("sheet.pdf")));
    SetSheet(Printer, 1682);
    mvk::TPrintTargetDialog Dialog(&Printer);
    Dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    Dialog.show();
    QTimer::singleShot(0, [&] {
      auto* Properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(Properties, nullptr);
      printuser::ChooseEntry(*Properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")),
                               A4Upright.pageSize().name());
      printuser::Click(Properties->findChild<QRadioButton*>(QStringLiteral("portrait")));
      printuser::Click(Properties->findChild<QDialogButtonBox*>()->button(Kept ? QDialogButtonBox::Ok
                                                                                 : QDialogButtonBox::Cancel));
    });
    printuser::Click(Dialog.findChild<QPushButton*>(QStringLiteral("properties")));
    printuser::Click(Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    EXPECT_EQ(Dialog.PaperChosen(), Kept);
    if (Kept) {
      EXPECT_TRUE(Printer.pageLayout().pageSize().isEquivalentTo(A4Upright.pageSize()));
      EXPECT_EQ(Printer.pageLayout().orientation(), QPageLayout::Portrait);
    }
  }
}

// The file offered is the one the caller gives, not Qt's in the home
// folder; the print button takes it as it stands.
TEST(PrintTargetDialog, OffersTheFileItIsGiven) {
  QTemporaryDir Dir;
  mvk::TScopedScriptedUi Ui;
  QPrinter Printer(QPrinter::HighResolution);
  mvk::TPrintTargetDialog Dialog(&Printer);
  const QString Offered = Dir.filePath(QStringLiteral("配置図.pdf"));
  Dialog.OfferFile(Offered);
  Dialog.show();
  EXPECT_EQ(printuser::OfferedFile(Dialog), Offered);
  printuser::Click(Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Printer.outputFileName(), Offered);
}

// Every word the print dialog and the printer's properties show is
// Japanese (Qt's translation and the program's additions): no English
// "Pages" among them.
TEST(PrintTargetDialog, ShowsItsWordsInJapanese) {
  const QLocale LocaleBefore;
  ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()))
      << "Qt's Japanese translations (qt6-translations-l10n) are not installed";
  mvk::TScopedScriptedUi Ui;
  QPrinter Printer(QPrinter::HighResolution);
  mvk::TPrintTargetDialog Dialog(&Printer);
  Dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  Dialog.show();
  // The options shown, as the user opens them.
  for (QPushButton* B : Dialog.findChildren<QPushButton*>()) {
    if (B->text().startsWith(QStringLiteral("オプション"))) printuser::Click(B);
  }
  QStringList Words;
  const auto Collect = [&Words](const QWidget& Window) {
    for (const QWidget* W : Window.findChildren<QWidget*>()) {
      if (!W->isVisible()) continue;
      if (const auto* L = qobject_cast<const QLabel*>(W)) Words << L->text();
      if (const auto* B = qobject_cast<const QAbstractButton*>(W)) Words << B->text();
      if (const auto* G = qobject_cast<const QGroupBox*>(W)) Words << G->title();
      if (const auto* T = qobject_cast<const QTabWidget*>(W)) {
        for (int i = 0; i < T->count(); ++i) Words << T->tabText(i);
      }
      Words << W->toolTip();
    }
  };
  Collect(Dialog);
  QTimer::singleShot(0, [&] {
    auto* Properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(Properties, nullptr);
    Collect(*Properties);
    printuser::Click(Properties->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
  });
  printuser::Click(Dialog.findChild<QPushButton*>(QStringLiteral("properties")));
  Dialog.reject();
  // A keyboard letter stays Latin ("印刷(&P)"); "PDF" is a name, and "OK"
  // the program's own buttons say too.
  static const QRegularExpression Allowed(QStringLiteral("\\(&[A-Za-z]\\)|&|PDF|^OK$"));
  static const QRegularExpression Latin(QStringLiteral("[A-Za-z]{2,}"));
  for (QString Word : Words) {
    EXPECT_FALSE(Word.remove(Allowed).contains(Latin)) << Word.toStdString();
  }
  for (QTranslator* T : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(T);
    delete T;
  }
  QLocale::setDefault(LocaleBefore);
}
