// The bulk edit's size typed and Enter: OK, as for every value the dialog
// asks, so that the keys typed next never land in the size as more digits.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <string>

#include "platform/ui/DialogEnterKey.h"
#include "survey/ServeyEditDlg.h"
#include "tests/support/ScriptedUi.h"

namespace {

TEST(ServeyEditDlgKeys, EnterInTheSizeIsOkAndTheNextKeysStayOut) {
  mvk::KeepEnterInDialogEdits();
  mvk::TScopedScriptedUi Ui;
  const std::array<std::string, 10> Kinds{};
  survey::TServeyEditDlg Dlg(Kinds);
  Dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg));
  Dlg.PSizeED->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(Dlg.PSizeED, QStringLiteral("2.5"));
  QTest::keyClick(Dlg.PSizeED, Qt::Key_Return);
  EXPECT_FALSE(Dlg.isVisible());
  EXPECT_EQ(Dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Dlg.PSizeED->text(), QStringLiteral("2.5"));
  ASSERT_TRUE(Dlg.Edit().SizeTenths.has_value());
  EXPECT_EQ(*Dlg.Edit().SizeTenths, 25);
}

}  // namespace
