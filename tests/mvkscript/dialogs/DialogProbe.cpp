/*
 * Tries an open dialog as a user would and reports what is wrong as readable text, one string a
 * fault, an empty list meaning none was found. The checks look up the application's focus widget,
 * step from it to the field it serves, and read that field or send it keys and clicks through
 * TScriptInput. Nothing is put back afterwards: keys typed and radio buttons clicked stay in the
 * dialog. So the checks of its opening state, focus and selection above all, must run before those
 * that type or click, and Esc or OK comes last.
 */
#include "tests/mvkscript/dialogs/DialogProbe.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <cxxabi.h>
#include <algorithm>
#include <memory>
#include <typeinfo>

#include "tools/mvkscript/ScriptInput.h"

namespace dialogprobe {

namespace {

QString Rect(const QRect& R) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
}

// The edit a field types into: the field itself, or the edit of a list
// or spin box.
QLineEdit* EditOf(QWidget* Field) {
  // A list that is not editable has no line edit, so null comes back for it as for a field without
  // text, and callers take null as "nothing to type into".
  if (auto* Edit = qobject_cast<QLineEdit*>(Field)) return Edit;
  if (auto* Box = qobject_cast<QComboBox*>(Field)) return Box->lineEdit();
  if (auto* Spin = qobject_cast<QAbstractSpinBox*>(Field)) return Spin->findChild<QLineEdit*>();
  return nullptr;
}

// The field a focused widget belongs to: a list's or spin box's edit
// belongs to it, a cell editor to its table.
QWidget* FieldOf(QWidget* Focus) {
  // The nearest enclosing list, spin box or table wins: the edit of a combo box standing in a
  // table cell gives the combo box, not the table. The walk ends at the window, so nothing outside
  // the dialog is taken for a field. A null Focus skips the loop and is returned as it is.
  for (QWidget* W = Focus; W != nullptr && !W->isWindow(); W = W->parentWidget()) {
    if (W != Focus && (qobject_cast<QComboBox*>(W) || qobject_cast<QAbstractSpinBox*>(W) ||
                       qobject_cast<QAbstractItemView*>(W))) {
      return W;
    }
  }
  return Focus;
}

// The focus widget is one for the whole application, so it counts only when its window is this
// very one; with the keyboard in another window the result is null.
QWidget* FocusIn(const QWidget& Window) {
  QWidget* Focus = QApplication::focusWidget();
  return Focus != nullptr && Focus->window() == &Window ? Focus : nullptr;
}

// A radio button stretched by its layout may be much wider than its mark and label, and a click
// beyond them does not choose it. The style is asked which part takes clicks, and the centre of
// that part within the widget is used.
QPoint ClickPointOf(const QRadioButton& B) {
  QStyleOptionButton Option;
  Option.initFrom(&B);
  Option.text = B.text();
  const QRect Takes = B.style()->subElementRect(QStyle::SE_RadioButtonClickRect, &Option, &B);
  return Takes.intersected(B.rect()).center();
}

}  // namespace

QString ClassName(const QWidget& Widget) {
  // typeid of a reference gives the class of the object itself, even where that class has no
  // Q_OBJECT and its meta object would name a base. The demangled name is allocated with malloc,
  // hence std::free.
  const char* Mangled = typeid(Widget).name();
  int Status = 0;
  std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status), std::free);
  QString Full = QString::fromLatin1(Status == 0 && Name ? Name.get() : Mangled);
  // "ns::TFoo" has its last colon at 3, so the name starts at 4: "TFoo". Without a colon
  // lastIndexOf gives -1 and the whole name stays.
  return Full.mid(Full.lastIndexOf(QLatin1Char(':')) + 1);
}

QString FocusName(const QWidget& Window) {
  QWidget* Focus = FocusIn(Window);
  if (Focus == nullptr) return QString();
  const QWidget* Field = FieldOf(Focus);
  return Field->objectName().isEmpty() ? QString::fromLatin1(Field->metaObject()->className()) : Field->objectName();
}

QStringList PlacementFaults(const QWidget& Window, const QWidget& MainWindow, bool OverWindow) {
  QStringList Faults;
  const QRect Frame = Window.frameGeometry();
  const QRect Main = MainWindow.frameGeometry();
  const QScreen* Screen = QGuiApplication::screenAt(Main.center());
  // screenAt gives null when the main window's centre lies on no screen.
  if (Screen == nullptr) Screen = QGuiApplication::primaryScreen();
  const QRect Area = Screen->availableGeometry();
  if (!Area.contains(Frame)) {
    Faults << QStringLiteral("lies %1 outside the screen %2").arg(Rect(Frame), Rect(Area));
  }
  // Only the dialog's centre must lie over the main window, so a dialog larger than the window
  // passes. With the window at (0,0 800x600), a centre at 400,300 passes and one at 960,540 is a
  // fault.
  if (OverWindow && !Main.contains(Frame.center())) {
    Faults << QStringLiteral("opens at %1, away from the main window %2").arg(Rect(Frame), Rect(Main));
  }
  return Faults;
}

namespace {
// A masked field's blanks and marks count: its whole shown text is selected.
bool WhollySelected(const QLineEdit& Edit) {
  // text() leaves out the blanks of a masked field, so the length selected is measured against
  // what is displayed: a field showing "4__" needs 3 characters selected from 0, though its text
  // is "4".
  if (Edit.inputMask().isEmpty()) return Edit.selectedText() == Edit.text();
  return Edit.selectionStart() == 0 && Edit.selectionLength() == Edit.displayText().size();
}
}  // namespace

QStringList FirstFocusFaults(const QWidget& Window, const QString& Expected) {
  QStringList Faults;
  QWidget* Focus = FocusIn(Window);
  const QString Name = FocusName(Window);
  if (Name != Expected) {
    Faults << QStringLiteral("the first focus is on %1, not on %2").arg(Name.isEmpty() ? QStringLiteral("nothing") : Name,
                                                                           Expected);
    // The checks below judge the expected field, so they would say nothing useful about another
    // one.
    return Faults;
  }
  // With Expected empty and the keyboard outside the dialog, Focus is null here; the casts below
  // then give null too and no fault is added.
  QWidget* Field = FieldOf(Focus);
  if (const QLineEdit* Edit = EditOf(Field); Edit != nullptr && !WhollySelected(*Edit)) {
    Faults << QStringLiteral("%1 shows \"%2\" with \"%3\" selected").arg(Name, Edit->text(), Edit->selectedText());
  }
  if (const auto* View = qobject_cast<QTableView*>(Field); View != nullptr && !View->currentIndex().isValid()) {
    Faults << QStringLiteral("the table %1 opens without a current cell").arg(Name);
  }
  return Faults;
}

QStringList RadioFaults(QWidget& Window) {
  QStringList Faults;
  // The groups as the dialog shows them: the shown radio buttons of each parent.
  QMap<QWidget*, QList<QRadioButton*>> Groups;
  for (QRadioButton* B : Window.findChildren<QRadioButton*>()) {
    // Buttons on hidden pages are left out, and so are those of child windows, which findChildren
    // finds as well.
    if (B->isVisibleTo(&Window) && B->window() == &Window) Groups[B->parentWidget()] << B;
  }
  // Taken in the order of findChildren, so that entry i belongs to All[i].
  const auto States = [&Window] {
    QList<bool> S;
    for (QRadioButton* B : Window.findChildren<QRadioButton*>()) S << B->isChecked();
    return S;
  };
  const QList<QRadioButton*> All = Window.findChildren<QRadioButton*>();
  // The opening choice of every group is judged before the first click, since clicks change it. A
  // radio button alone under its parent is not taken as a choice.
  for (auto G = Groups.cbegin(); G != Groups.cend(); ++G) {
    if (G.value().size() < 2) continue;
    int Checked = 0;
    for (const QRadioButton* B : G.value()) Checked += B->isChecked() ? 1 : 0;
    if (Checked != 1) {
      Faults << QStringLiteral("the choice of \"%1\" opens with %2 chosen").arg(G.value().first()->text()).arg(Checked);
    }
  }
  TScriptInput Input(Window);
  for (auto G = Groups.cbegin(); G != Groups.cend(); ++G) {
    if (G.value().size() < 2) continue;
    for (QRadioButton* B : G.value()) {
      if (!B->isEnabled() || !Window.isVisible()) continue;
      // Read anew for each click, because the clicks before it stay in effect.
      const QList<bool> Before = States();
      Input.Click(*B, ClickPointOf(*B), Qt::LeftButton, Qt::NoModifier);
      // A click may close the dialog; the test of visibility above then skips the remaining groups
      // as well.
      if (!Window.isVisible()) break;
      const QList<bool> After = States();
      for (int i = 0; i < All.size(); ++i) {
        const QRadioButton* Other = All[i];
        const bool Sibling = G.value().contains(Other);
        // With a1 and b2 chosen in two groups, a click on a2 must give a2 chosen, a1 not, and b1
        // and b2 as before. Buttons of other groups that are hidden after the click are not
        // judged.
        const bool Expect = Other == B ? true : Sibling ? false : Before[i];
        if (After[i] != Expect && (Sibling || Other == B || Other->isVisibleTo(&Window))) {
          Faults << QStringLiteral("a click on \"%1\" leaves \"%2\" %3").arg(B->text(), Other->text(),
                                                                          After[i] ? QStringLiteral("chosen")
                                                                                   : QStringLiteral("not chosen"));
        }
      }
    }
  }
  return Faults;
}

bool OpensOverAnother(const QWidget& Window) {
  for (const QWidget* Top : QApplication::topLevelWidgets()) {
    // Tool windows are passed over, even when they are dialogs by class. The main window's drawing
    // is compared with its state before the door only when this finds no other dialog.
    if (Top != &Window && Top->isVisible() && qobject_cast<const QDialog*>(Top) != nullptr &&
        Top->windowType() != Qt::Tool) {
      return true;
    }
  }
  return false;
}

// What a field shows holding Key alone: a masked field keeps its marks
// (the clothoid angle's "4__").
namespace {
QString KeyAlone(const QLineEdit& Edit, QChar Key) {
  if (Edit.inputMask().isEmpty()) return QString(Key);
  // A scratch edit lets Qt apply the mask itself, so the result can be compared directly with the
  // field's own text().
  QLineEdit Alone;
  Alone.setInputMask(Edit.inputMask());
  Alone.setText(QString(Key));
  return Alone.text();
}
}  // namespace

QStringList FirstKeyFaults(QWidget& Window, QChar Key) {
  QStringList Faults;
  QWidget* Focus = FocusIn(Window);
  if (Focus == nullptr) return {QStringLiteral("the keyboard is outside the dialog")};
  QWidget* Field = FieldOf(Focus);
  QLineEdit* Edit = EditOf(Field);
  // A list or a tree finds an item by the keys typed; a table takes them into a cell.
  auto* View = qobject_cast<QTableView*>(Field);
  const bool Text = qobject_cast<QTextEdit*>(Field) != nullptr || qobject_cast<QPlainTextEdit*>(Field) != nullptr;
  // No key is sent to a field that would not take it as text, such as a read-only edit or a plain
  // list.
  if ((Edit == nullptr || Edit->isReadOnly()) && View == nullptr && !Text) return Faults;
  TScriptInput(Window).Type(QString(Key));
  // Equality also shows that the old text was replaced: "25" wholly selected becomes "7", while
  // without a selection the key would only be added to it.
  if (Edit != nullptr && Edit->text() != KeyAlone(*Edit, Key)) {
    Faults << QStringLiteral("the first key typed into %1 gives \"%2\"").arg(FocusName(Window), Edit->text());
  }
  if (View != nullptr) {
    // The table opens its cell editor on the key and gives it the focus, so the editor is found
    // there.
    const auto* Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (Editor == nullptr || Editor->text() != QString(Key)) {
      Faults << QStringLiteral("the first key typed into the table %1 opens no cell with it").arg(
          View->objectName().isEmpty() ? QString::fromLatin1(View->metaObject()->className()) : View->objectName());
    }
  }
  return Faults;
}

QStringList GridFaults(QWidget& Window, const QString& Row, bool FixedRows) {
  auto* View = qobject_cast<QTableView*>(FieldOf(FocusIn(Window)));
  if (View == nullptr || View->model() == nullptr) return {QStringLiteral("the keyboard is on no table")};
  const QModelIndex Start = View->currentIndex();
  // From row 0 of a table of 5 rows, 7 rows are typed where it grows, two past its end, and 5
  // where its rows are fixed.
  const int Rows = View->model()->rowCount() - Start.row() + (FixedRows ? 0 : 2);
  TScriptInput Input(Window);
  for (int i = 1; i <= Rows && Window.isVisible(); ++i) {
    QString Error;
    const auto Strokes = ParseTypedKeys(QString(Row).replace(u'#', QString::number(i)), Error);
    if (!Strokes) return {Error};
    for (const TScriptKeyStroke& Stroke : *Strokes) Input.Type(Stroke);
  }
  QStringList Faults;
  if (FixedRows) {
    // After the last row is typed the current cell must still be in the last row, index 4 of 5; a
    // smaller index means Enter wrapped back up.
    if (View->currentIndex().row() < View->model()->rowCount() - 1) {
      Faults << QStringLiteral("Enter on the last row went on to row %1, over what was typed")
                    .arg(View->currentIndex().row());
    }
    return Faults;
  }
  QStringList Column;
  // Read once all rows are typed, so a row overwritten by a later one shows up as missing. Start's
  // column number is stored in the index itself and stays readable after rows are added.
  for (int r = 0; r < View->model()->rowCount(); ++r) {
    Column << View->model()->index(r, Start.column()).data().toString().trimmed();
  }
  for (int i = 1; i <= Rows; ++i) {
    // The mark is what stands before the first key in braces, with the row's number put in.
    const QString Mark = QString(Row).section(u'{', 0, 0).replace(u'#', QString::number(i));
    const bool Kept = std::any_of(Column.begin(), Column.end(), [&Mark](const QString& Text) {
      bool A = false, B = false;
      // The table may reformat a number, so "3" matches "3.00". Both conversions must succeed,
      // since a failed one gives 0 and any two words would then match.
      return Text == Mark || (Text.toDouble(&A) == Mark.toDouble(&B) && A && B);
    });
    if (!Kept) Faults << QStringLiteral("row %1 typed past the table's end is not in it (the column shows %2)")
                             .arg(i)
                             .arg(Column.join(QLatin1Char(',')));
  }
  return Faults;
}

bool PressEsc(QWidget& Window) {
  for (int i = 0; i < 2 && Window.isVisible(); ++i) {
    TScriptInput(Window).Key(Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier);
  }
  return !Window.isVisible();
}

QList<QAbstractButton*> OkButtons(QWidget& Window) {
  QList<QAbstractButton*> Buttons;
  for (QDialogButtonBox* Box : Window.findChildren<QDialogButtonBox*>()) {
    for (QAbstractButton* B : Box->buttons()) {
      if (Box->buttonRole(B) == QDialogButtonBox::AcceptRole || Box->buttonRole(B) == QDialogButtonBox::YesRole) {
        Buttons << B;
      }
    }
  }
  for (QPushButton* B : Window.findChildren<QPushButton*>()) {
    // The label is compared exactly, so a button with a mnemonic in its text counts only by its
    // role or as the default. A box's buttons are found here again, hence the test for duplicates.
    if ((B->text() == QLatin1String("OK") || B->isDefault()) && !Buttons.contains(B)) Buttons << B;
  }
  return Buttons;
}

bool PressOk(QWidget& Window) {
  QAbstractButton* Ok = nullptr;
  for (QAbstractButton* B : OkButtons(Window)) {
    if (!B->isVisibleTo(&Window)) continue;
    // The first shown candidate is kept until one reading "OK" replaces it. A disabled button is
    // not clicked but still counts as shown, so the result is true.
    if (Ok == nullptr || B->text() == QLatin1String("OK")) Ok = B;
  }
  if (Ok == nullptr) return false;
  if (Ok->isEnabled()) TScriptInput(Window).Click(*Ok, Ok->rect().center(), Qt::LeftButton, Qt::NoModifier);
  return true;
}

bool ClickMenuBarItem(QWidget& Window, const QString& Path) {
  auto* Bar = Window.findChild<QMenuBar*>();
  if (Bar == nullptr) return false;
  const QString Title = Path.section(u'/', 0, 0);
  // Only the first slash divides the path: "a/b/c" means the item "b/c" of the menu "a".
  const QString Item = Path.section(u'/', 1);
  for (QAction* Top : Bar->actions()) {
    if (Top->text() != Title || Top->menu() == nullptr) continue;
    TScriptInput(Window).Click(*Bar, Bar->actionGeometry(Top).center(), Qt::LeftButton, Qt::NoModifier);
    QMenu& Menu = *Top->menu();
    // The items can be clicked only once the menu is on the screen. It is a window of its own, so
    // the click below goes through an input made for it and not for the dialog.
    if (!QTest::qWaitForWindowExposed(&Menu)) return false;
    for (QAction* Entry : Menu.actions()) {
      if (Entry->text() != Item) continue;
      TScriptInput(Menu).Click(Menu, Menu.actionGeometry(Entry).center(), Qt::LeftButton, Qt::NoModifier);
      return true;
    }
  }
  return false;
}

void PressReturn(QWidget& Window) { TScriptInput(Window).Key(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier); }

QString WhereKeysGo(const QWidget& Window) {
  QWidget* Focus = FocusIn(Window);
  if (Focus == nullptr) return QString();
  QString Where = FocusName(Window);
  if (const auto* View = qobject_cast<QAbstractItemView*>(FieldOf(Focus)); View != nullptr) {
    // Enter may move within a table while the focus stays on it; the cell makes the two places
    // differ, as in "Table 0,1" and "Table 1,1".
    Where += QStringLiteral(" %1,%2").arg(View->currentIndex().row()).arg(View->currentIndex().column());
  }
  return Where;
}

}  // namespace dialogprobe
