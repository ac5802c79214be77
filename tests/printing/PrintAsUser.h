#pragma once
// Printing in the real window as a user does it: the print command's items,
// and the real print dialog answered by clicks where its buttons and lists
// are drawn and keys typed into its fields, its result its own.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "mainwindow/MorvekMain.h"
#include "tests/support/ScriptedUi.h"

namespace printuser {

// An item of the print command's menus (level x 10 + tag), as the menu
// panel hands it on.
inline void PrintItem(TMainForm& Form, int32_t Index) {
  TCommandContext Context = Form.CommandContext();
  TItemClick Item;
  Item.Index = Index;
  EXPECT_TRUE(Form.Services().Printing->ItemClick(Context, Item)) << Index;
}

// A push button in its middle; a radio button or check box on its mark,
// which its text may not reach across the whole of its width.
inline void Click(QAbstractButton* Button) {
  ASSERT_NE(Button, nullptr);
  const bool Marked = qobject_cast<QRadioButton*>(Button) != nullptr || qobject_cast<QCheckBox*>(Button) != nullptr;
  const int Half = Button->height() / 2;
  QTest::mouseClick(Button, Qt::LeftButton, {}, Marked ? QPoint(Half, Half) : Button->rect().center());
}

// Opens the list and clicks the entry Text (after the time a list takes
// before it takes a click).
inline void ChooseEntry(QComboBox& Box, const QString& Text) {
  const int Index = Box.findText(Text);
  ASSERT_GE(Index, 0) << Text.toStdString();
  Box.showPopup();
  QTest::qWait(300);
  QAbstractItemView* View = Box.view();
  const QModelIndex Entry = View->model()->index(Index, Box.modelColumn(), View->rootIndex());
  View->scrollTo(Entry);
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(Entry).center());
}

// The paper and orientation chosen in the printer's properties, closed with OK.
inline void ChoosePaper(QPrintDialog& Dialog, const QPageLayout& Paper) {
  QTimer::singleShot(0, [Paper] {
    auto* Properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(Properties, nullptr);
    auto* Size = Properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    ASSERT_NE(Size, nullptr);
    ChooseEntry(*Size, Paper.pageSize().name());
    const bool Upright = Paper.orientation() == QPageLayout::Portrait;
    Click(Properties->findChild<QRadioButton*>(Upright ? QStringLiteral("portrait") : QStringLiteral("landscape")));
    auto* Buttons = Properties->findChild<QDialogButtonBox*>();
    ASSERT_NE(Buttons, nullptr);
    Click(Buttons->button(QDialogButtonBox::Ok));
  });
  Click(Dialog.findChild<QPushButton*>(QStringLiteral("properties")));
}

// The file's name replaced by Path, typed as the user types it.
inline void TypeFile(QPrintDialog& Dialog, const QString& Path) {
  auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_NE(Name, nullptr);
  QTest::mouseClick(Name, Qt::LeftButton);
  QTest::keyClick(Name, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Name, Path);
}

inline QString OfferedFile(const QPrintDialog& Dialog) {
  const auto* Name = Dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  return Name ? Name->text() : QString();
}

// The next print dialog shown, Act done in it, then its print button
// clicked.
inline void PrintThroughDialog(mvk::TScriptedUi& Ui, std::function<void(QPrintDialog&)> Act = {}) {
  Ui.AnswerModalByUser<QPrintDialog>([Act](QPrintDialog& Dialog) {
    Dialog.show();
    if (Act) Act(Dialog);
    auto* Buttons = Dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(Buttons, nullptr);
    Click(Buttons->button(QDialogButtonBox::Ok));
  });
}

}  // namespace printuser
