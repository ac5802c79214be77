// Enter in a dialog's line entries: it stays with the entry unless the
// dialog named an Enter button, whatever button Qt would make default.

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#include "platform/ui/DialogEnterKey.h"

namespace {

enum class TButtons { BoxOk, PlainButtons, AutoDefaultOff, NamedEnter };

struct TEntryCase {
  const char* Name;
  std::function<QWidget*(QDialog&)> Make;  // the entry the user types into
  bool TakesEnter = false;                 // Enter ends its typing, even before an Enter button
};

QWidget* ShownDialog(QDialog& D, TButtons Buttons, const TEntryCase& Entry, QWidget*& Typed) {
  auto* Layout = new QVBoxLayout(&D);
  Typed = Entry.Make(D);
  Layout->addWidget(Typed->parentWidget() == &D ? Typed : Typed->parentWidget());
  switch (Buttons) {
    case TButtons::BoxOk: {
      auto* Box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &D);
      QObject::connect(Box, &QDialogButtonBox::accepted, &D, &QDialog::accept);
      Layout->addWidget(Box);
      break;
    }
    case TButtons::PlainButtons:
    case TButtons::AutoDefaultOff:
    case TButtons::NamedEnter: {
      auto* Ok = new QPushButton(QStringLiteral("OK"), &D);
      auto* Other = new QPushButton(QStringLiteral("マウス指示"), &D);
      QObject::connect(Ok, &QPushButton::clicked, &D, &QDialog::accept);
      QObject::connect(Other, &QPushButton::clicked, &D, [&D] { D.done(6); });
      if (Buttons == TButtons::AutoDefaultOff) Ok->setAutoDefault(false);
      if (Buttons == TButtons::NamedEnter) mvk::MakeEnterButton(*Ok);
      Layout->addWidget(Other);
      Layout->addWidget(Ok);
      break;
    }
  }
  D.show();
  return Typed;
}

const TEntryCase kEntries[] = {
    {"line edit", [](QDialog& D) -> QWidget* { return new QLineEdit(QStringLiteral("1.5"), &D); }},
    {"line edit with its own Enter",
     [](QDialog& D) -> QWidget* {
       auto* E = new QLineEdit(QStringLiteral("2"), &D);
       QObject::connect(E, &QLineEdit::returnPressed, E, [E] { E->selectAll(); });
       return E;
     }},
    {"spin box", [](QDialog& D) -> QWidget* { return new QSpinBox(&D); }},
    {"double spin box", [](QDialog& D) -> QWidget* { return new QDoubleSpinBox(&D); }},
    {"editable box",
     [](QDialog& D) -> QWidget* {
       auto* B = new QComboBox(&D);
       B->setEditable(true);
       B->addItems({QStringLiteral("1.5"), QStringLiteral("2.0")});
       return B->lineEdit();
     }},
    {"table cell editor",
     [](QDialog& D) -> QWidget* {
       auto* T = new QTableWidget(2, 2, &D);
       T->setItem(0, 0, new QTableWidgetItem(QStringLiteral("3.0")));
       return T->viewport();  // opened below
     },
     true},
};

// The entry the user types into has the focus; a table opens its cell editor.
QWidget* Focused(QWidget* Typed) {
  if (auto* Table = qobject_cast<QTableWidget*>(Typed->parentWidget())) {
    Table->setFocus();
    Table->setCurrentCell(0, 0);
    Table->editItem(Table->item(0, 0));
    QCoreApplication::processEvents();
    return Typed->window()->focusWidget();
  }
  Typed->setFocus();
  QCoreApplication::processEvents();
  return Typed->window()->focusWidget();
}

TEST(DialogEnterKey, EnterInAnEntryPressesOnlyTheNamedEnterButton) {
  mvk::KeepEnterInDialogEdits();
  mvk::KeepEnterInDialogEdits();  // a second call adds no second filter
  for (const TButtons Buttons :
       {TButtons::BoxOk, TButtons::PlainButtons, TButtons::AutoDefaultOff, TButtons::NamedEnter}) {
    for (const TEntryCase& Entry : kEntries) {
      for (const Qt::Key Key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(std::string(Entry.Name) + " buttons " + std::to_string(static_cast<int>(Buttons)));
        QDialog D;
        QWidget* Typed = nullptr;
        ShownDialog(D, Buttons, Entry, Typed);
        QWidget* Target = Focused(Typed);
        ASSERT_NE(Target, nullptr);
        ASSERT_EQ(Target->window(), &D);
        QTest::keyClick(Target, Key);
        QCoreApplication::processEvents();
        if (Buttons == TButtons::NamedEnter && !Entry.TakesEnter) {
          EXPECT_FALSE(D.isVisible());
          EXPECT_EQ(D.result(), QDialog::Accepted);
        } else {
          EXPECT_TRUE(D.isVisible());
          EXPECT_EQ(D.result(), 0);
        }
      }
    }
  }
}

// Qt's own dialogs keep their Enter: the input box's OK.
TEST(DialogEnterKey, TheStandardInputBoxKeepsEnterAsOk) {
  mvk::KeepEnterInDialogEdits();
  QInputDialog D;
  D.setTextValue(QStringLiteral("名前"));
  D.show();
  QCoreApplication::processEvents();
  auto* Edit = D.findChild<QLineEdit*>();
  ASSERT_NE(Edit, nullptr);
  Edit->setFocus();
  QTest::keyClick(Edit, Qt::Key_Return);
  EXPECT_EQ(D.result(), QDialog::Accepted);
}

// A focused button still takes Enter as a click.
TEST(DialogEnterKey, EnterOnAFocusedButtonStillClicksIt) {
  mvk::KeepEnterInDialogEdits();
  QDialog D;
  auto* Layout = new QVBoxLayout(&D);
  Layout->addWidget(new QLineEdit(&D));
  auto* Other = new QPushButton(QStringLiteral("色指定"), &D);
  Layout->addWidget(Other);
  int Clicks = 0;
  QObject::connect(Other, &QPushButton::clicked, &D, [&Clicks] { ++Clicks; });
  D.show();
  Other->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(D.focusWidget(), Other);
  QTest::keyClick(Other, Qt::Key_Return);
  EXPECT_EQ(Clicks, 1);
}

}  // namespace
