// Enter in a dialog's line entries: it stays with the entry unless the
// dialog named an Enter button, whatever button Qt would make default; on
// a focused button it presses it; and a field the keyboard or the program
// focuses shows its text selected for the keys typed next.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <string>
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

// A focused button takes Enter as one click, whether or not it may become
// the default: a dialog that moves the focus to OK on Enter is finished by
// the next Enter.
TEST(DialogEnterKey, EnterOnAFocusedButtonClicksItOnce) {
  mvk::KeepEnterInDialogEdits();
  for (const bool AutoDefault : {true, false}) {
    for (const bool ToolWindow : {false, true}) {
      SCOPED_TRACE(std::string(AutoDefault ? "auto default" : "no auto default") + (ToolWindow ? ", tool" : ""));
      QDialog D(nullptr, ToolWindow ? Qt::Tool : Qt::Dialog);
      auto* Layout = new QVBoxLayout(&D);
      Layout->addWidget(new QLineEdit(&D));
      auto* Other = new QPushButton(QStringLiteral("色指定"), &D);
      Other->setAutoDefault(AutoDefault);
      Layout->addWidget(Other);
      int Clicks = 0;
      QObject::connect(Other, &QPushButton::clicked, &D, [&Clicks] { ++Clicks; });
      D.show();
      Other->setFocus();
      QCoreApplication::processEvents();
      ASSERT_EQ(D.focusWidget(), Other);
      QTest::keyClick(Other, Qt::Key_Return);
      EXPECT_EQ(Clicks, 1);
      QTest::keyClick(Other, Qt::Key_Enter);
      EXPECT_EQ(Clicks, 2);
      Other->setEnabled(false);
      QTest::keyClick(Other, Qt::Key_Return);
      EXPECT_EQ(Clicks, 2);
    }
  }
}

// A dialog whose Enter moves from field to field, as the program's dialogs
// do: the fields of every kind, then OK.
class TEnterChainDialog : public QDialog {
 public:
  TEnterChainDialog() {
    auto* Layout = new QVBoxLayout(this);
    First = new QLineEdit(QStringLiteral("100"), this);
    Spin = new QDoubleSpinBox(this);
    Spin->setRange(-1000, 1000);
    Spin->setValue(7.5);
    Box = new QComboBox(this);
    Box->setEditable(true);
    Box->setEditText(QStringLiteral("0.000"));
    Last = new QLineEdit(QStringLiteral("   0.000"), this);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setAutoDefault(false);
    for (QWidget* W : std::initializer_list<QWidget*>{First, Spin, Box, Last, Ok}) Layout->addWidget(W);
    for (QWidget* W : std::initializer_list<QWidget*>{First, Spin, Box, Last}) W->installEventFilter(this);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return QDialog::eventFilter(Watched, Event);
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return QDialog::eventFilter(Watched, Event);
    const std::array<QWidget*, 5> Chain{First, Spin, Box, Last, Ok};
    for (std::size_t i = 0; i + 1 < Chain.size(); ++i) {
      if (Chain[i] == Watched) Chain[i + 1]->setFocus();
    }
    return true;
  }

  QLineEdit* First = nullptr;
  QDoubleSpinBox* Spin = nullptr;
  QComboBox* Box = nullptr;
  QLineEdit* Last = nullptr;
  QPushButton* Ok = nullptr;
};

// Keys typed into whatever has the focus, as a keyboard sends them.
void TypeKeys(const QString& Keys) {
  for (const QChar C : Keys) {
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    if (C == u'\r') {
      QTest::keyClick(Focus, Qt::Key_Return);
    } else {
      QTest::keyClick(Focus, C.toLatin1());
    }
  }
}

// The values typed replace what each field showed: the first focus of the
// opened dialog and each focus Enter gives select the field's text, and
// the last Enter presses OK.
TEST(DialogEnterKey, EnterThroughTheFieldsReplacesEachText) {
  mvk::KeepEnterInDialogEdits();
  for (const bool ToolWindow : {false, true}) {
    SCOPED_TRACE(ToolWindow ? "tool window" : "dialog");
    TEnterChainDialog D;
    if (ToolWindow) D.setWindowFlags(Qt::Tool);
    D.First->setFocus();
    D.show();
    D.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&D));
    TypeKeys(QStringLiteral("250\r-2\r12\r3\r\r"));
    EXPECT_EQ(D.result(), QDialog::Accepted);
    EXPECT_EQ(D.First->text(), QStringLiteral("250"));
    EXPECT_EQ(D.Spin->value(), -2.0);
    EXPECT_EQ(D.Box->currentText(), QStringLiteral("12"));
    EXPECT_EQ(D.Last->text(), QStringLiteral("3"));
  }
}

// A click puts the caret where it lands, and a window activated again
// keeps what the field had selected: only the keyboard, the program and
// the first focus select.
TEST(DialogEnterKey, AClickOrAReturnToTheWindowSelectsNothing) {
  mvk::KeepEnterInDialogEdits();
  TEnterChainDialog D;
  D.show();
  D.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&D));
  QTest::mouseClick(D.Last, Qt::LeftButton, Qt::NoModifier, QPoint(D.Last->width() - 3, D.Last->height() / 2));
  ASSERT_EQ(QApplication::focusWidget(), D.Last);
  EXPECT_FALSE(D.Last->hasSelectedText());
  QTest::keyClick(D.Last, Qt::Key_1);
  EXPECT_EQ(D.Last->text(), QStringLiteral("   0.0001"));
  QWidget Other;
  Other.show();
  Other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
  D.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&D));
  ASSERT_EQ(QApplication::focusWidget(), D.Last);
  EXPECT_FALSE(D.Last->hasSelectedText());
  // Shift+Tab back to the box: the keyboard selects.
  QTest::keyClick(D.Last, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), D.Box);
  EXPECT_EQ(D.Box->lineEdit()->selectedText(), QStringLiteral("0.000"));
}

}  // namespace

namespace {

// Enter left over by a choice: a dialog with fields goes on to the next
// field; a dialog of choices only is OK, by its button box's OK or the
// button reading OK, never by a button Qt made default of its own accord.
TEST(DialogEnterKey, EnterOnAChoiceGoesOnOrIsOk) {
  mvk::KeepEnterInDialogEdits();
  struct TCase {
    const char* Name;
    bool WithField;
    bool InButtonBox;
  };
  for (const TCase& C : {TCase{"choices, button box", false, true}, TCase{"choices, plain OK", false, false},
                         TCase{"choices and a field", true, true}}) {
    SCOPED_TRACE(C.Name);
    QDialog D;
    auto* Layout = new QVBoxLayout(&D);
    // A button ahead of OK that Qt would make the default.
    auto* Other = new QPushButton(QStringLiteral(">>"), &D);
    Layout->addWidget(Other);
    auto* Radio = new QRadioButton(QStringLiteral("a"), &D);
    Radio->setChecked(true);
    Layout->addWidget(Radio);
    QLineEdit* Field = nullptr;
    if (C.WithField) {
      Field = new QLineEdit(&D);
      Layout->addWidget(Field);
    }
    QPushButton* Ok = nullptr;
    if (C.InButtonBox) {
      auto* Box = new QDialogButtonBox(&D);
      Ok = Box->addButton(QStringLiteral("了解"), QDialogButtonBox::AcceptRole);
      Layout->addWidget(Box);
    } else {
      Ok = new QPushButton(QStringLiteral("OK"), &D);
      Layout->addWidget(Ok);
    }
    int OkClicks = 0, OtherClicks = 0;
    QObject::connect(Ok, &QPushButton::clicked, [&OkClicks] { ++OkClicks; });
    QObject::connect(Other, &QPushButton::clicked, [&OtherClicks] { ++OtherClicks; });
    D.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&D));
    Radio->setFocus();
    QTest::keyClick(Radio, Qt::Key_Return);
    EXPECT_EQ(OtherClicks, 0);
    if (C.WithField) {
      EXPECT_EQ(OkClicks, 0);
      EXPECT_EQ(QApplication::focusWidget(), Field);
    } else {
      EXPECT_EQ(OkClicks, 1);
    }
  }
}

}  // namespace
