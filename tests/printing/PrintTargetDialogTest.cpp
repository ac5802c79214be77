// The print dialog's print button as the user clicks it: a file name the
// write check takes goes on to Qt's own checks and the dialog is
// accepted; a named pipe is refused by the click itself, before Qt's
// check could open it and wait for ever, and the dialog stays open.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/print/PrintTargetDialog.h"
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
