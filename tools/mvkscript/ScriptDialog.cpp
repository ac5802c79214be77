#include "tools/mvkscript/ScriptDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <limits>
#include <vector>

#include "mainwindow/panels/MvkGrid.h"

namespace {

// What a label, button or menu item reads: without its mnemonic marks,
// blanks around it and a closing colon.
QString ReadableText(QString Text) {
  Text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  Text.remove(u'&');
  Text.replace(u'\x01', u'&');
  Text = Text.trimmed();
  if (Text.endsWith(u':') || Text.endsWith(u'：')) Text.chop(1);
  return Text.trimmed();
}

// A widget that takes typed text as a field of its own (the line edits of
// lists and spin boxes belong to those).
bool TakesText(const QWidget& W) {
  if (qobject_cast<const QComboBox*>(&W) || qobject_cast<const QAbstractSpinBox*>(&W) ||
      qobject_cast<const QTextEdit*>(&W) || qobject_cast<const QPlainTextEdit*>(&W)) {
    return true;
  }
  if (!qobject_cast<const QLineEdit*>(&W)) return false;
  const QWidget* Owner = W.parentWidget();
  return !qobject_cast<const QComboBox*>(Owner) && !qobject_cast<const QAbstractSpinBox*>(Owner);
}

QRect RectIn(const QWidget& Top, const QWidget& W) { return {W.mapTo(&Top, QPoint(0, 0)), W.size()}; }

// The table a user types into: the first one shown.
QTableView* FirstShownTable(const QDialog& Dialog) {
  for (QTableView* View : Dialog.findChildren<QTableView*>()) {
    if (View->isVisible()) return View;
  }
  return nullptr;
}

QString WidgetName(const QWidget& W) {
  return W.objectName().isEmpty() ? QString::fromLatin1(W.metaObject()->className()) : W.objectName();
}

}  // namespace

QPoint ButtonClickPoint(const QAbstractButton& B) {
  const bool Radio = qobject_cast<const QRadioButton*>(&B) != nullptr;
  if (!Radio && qobject_cast<const QCheckBox*>(&B) == nullptr) return B.rect().center();
  QStyleOptionButton Option;
  Option.initFrom(&B);
  Option.text = B.text();
  Option.icon = B.icon();
  Option.iconSize = B.iconSize();
  const QRect Takes = B.style()->subElementRect(Radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect,
                                                &Option, &B);
  return Takes.intersected(B.rect()).center();
}

namespace {

// The items a user opens one after the other to reach the item reading
// TEXT: a menu-bar title, the submenus under it, the item itself. The
// items of one menu come before those of its submenus, so that a title
// is found before an item under another title that reads the same.
bool FindMenuPath(const QList<QAction*>& Items, const QString& Text, std::vector<QAction*>& Path) {
  const auto Shown = [](const QAction* Item) {
    return Item->isVisible() && Item->isEnabled() && !Item->isSeparator();
  };
  for (QAction* Item : Items) {
    if (!Shown(Item) || ReadableText(Item->text()) != Text) continue;
    Path.push_back(Item);
    return true;
  }
  for (QAction* Item : Items) {
    if (!Shown(Item) || Item->menu() == nullptr) continue;
    Path.push_back(Item);
    if (FindMenuPath(Item->menu()->actions(), Text, Path)) return true;
    Path.pop_back();
  }
  return false;
}

}  // namespace

TScriptDialog::TScriptDialog(QDialog& Dialog) : DialogValue(Dialog), Input(Dialog) {}

bool TScriptDialog::FindCell(int Row, int Col, QTableView*& View, QModelIndex& Index, QString& Error) const {
  View = FirstShownTable(DialogValue);
  if (View == nullptr || View->model() == nullptr) {
    Error = QStringLiteral("the dialog shows no table");
    return false;
  }
  const int ModelRow = Row - (View->horizontalHeader()->isVisible() ? 1 : 0);
  const int ModelCol = Col - (View->verticalHeader()->isVisible() ? 1 : 0);
  Index = View->model()->index(ModelRow, ModelCol);
  if (!Index.isValid() || View->isRowHidden(ModelRow) || View->isColumnHidden(ModelCol)) {
    Error = QStringLiteral("the table shows no cell %1 %2").arg(Row).arg(Col);
    return false;
  }
  return true;
}

bool TScriptDialog::ExpectCell(int Row, int Col, const QString& Text, QString& Error) const {
  QTableView* View = nullptr;
  QModelIndex Index;
  if (!FindCell(Row, Col, View, Index, Error)) return false;
  const QString Shown = Index.data(Qt::DisplayRole).toString();
  if (Shown == Text) return true;
  Error = QStringLiteral("expected cell %1 %2 \"%3\", seen \"%4\"").arg(Row).arg(Col).arg(Text, Shown);
  return false;
}

bool TScriptDialog::Cell(int Row, int Col, const QString& Text, QString& Error) {
  QTableView* View = nullptr;
  QModelIndex Index;
  if (!FindCell(Row, Col, View, Index, Error)) return false;
  const QString Where = QStringLiteral("cell %1 %2").arg(Row).arg(Col);
  // As a user scrolls to it.
  View->scrollTo(Index);
  TScriptInput::Idle();
  QWidget& Cells = *View->viewport();
  const QPoint At = View->visualRect(Index).center();
  if (!Input.CanReach(Cells, At, Error)) return false;
  Input.Click(Cells, At, Qt::LeftButton, Qt::NoModifier);
  if (View->currentIndex() != Index) {
    Error = QStringLiteral("the %1 did not become current").arg(Where);
    return false;
  }
  if (Text.isEmpty()) {
    Input.Key(Qt::Key_F2, QString(), Qt::NoModifier);
    Input.Key(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    Input.Key(Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
  } else {
    Input.Type(Text);
  }
  const QWidget* Focus = QApplication::focusWidget();
  if (Focus == nullptr || !Cells.isAncestorOf(Focus)) {
    Error = QStringLiteral("the %1 took no typing").arg(Where);
    return false;
  }
  Input.Key(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
  return true;
}

bool TScriptDialog::Field(const QString& FieldName, const QString& Text,
                          const std::vector<TScriptKeyStroke>& Strokes, QString& Error) {
  QWidget* Target = FindField(FieldName);
  if (Target == nullptr) {
    Error = QStringLiteral("the dialog has no field %1").arg(FieldName);
    return false;
  }
  if (!TakesText(*Target) || !Target->isEnabled()) {
    Error = QStringLiteral("%1 (%2) takes no text").arg(FieldName, WidgetName(*Target));
    return false;
  }
  const QPoint At = Target->rect().center();
  if (!Input.CanReach(*Target, At, Error)) return false;
  Input.Click(*Target, At, Qt::LeftButton, Qt::NoModifier);
  if (auto* List = qobject_cast<QComboBox*>(Target); List != nullptr && !List->isEditable()) {
    // The click opened the list: typing finds the item, Return takes it.
    QWidget* Shown = QApplication::activePopupWidget();
    if (Shown == nullptr) {
      Error = QStringLiteral("the list %1 did not open").arg(FieldName);
      return false;
    }
    TScriptInput Keys(*Shown);
    Keys.Type(Text);
    Keys.Key(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    if (List->currentText() == Text) return true;
    Error = QStringLiteral("the list %1 has no item %2 (it shows %3)").arg(FieldName, Text, List->currentText());
    return false;
  }
  const QWidget* Focus = QApplication::focusWidget();
  if (Focus != Target && (Focus == nullptr || !Target->isAncestorOf(Focus))) {
    Error = QStringLiteral("the click on %1 gave it no keyboard").arg(FieldName);
    return false;
  }
  return Keys(Strokes, Error);
}

bool TScriptDialog::Keys(const std::vector<TScriptKeyStroke>& Strokes, QString& Error) {
  for (const TScriptKeyStroke& Stroke : Strokes) {
    if (!DialogValue.isVisible()) {
      Error = QStringLiteral("the dialog closed before %1 was typed")
                  .arg(Stroke.Code == Qt::Key_unknown ? Stroke.Text : QStringLiteral("the key %1").arg(Stroke.Code));
      return false;
    }
    Input.Type(Stroke);
  }
  return true;
}

QAbstractButton* TScriptDialog::OkButton() const {
  for (QDialogButtonBox* Box : DialogValue.findChildren<QDialogButtonBox*>()) {
    if (!Box->isVisible()) continue;
    for (QAbstractButton* B : Box->buttons()) {
      const QDialogButtonBox::ButtonRole Role = Box->buttonRole(B);
      if ((Role == QDialogButtonBox::AcceptRole || Role == QDialogButtonBox::YesRole) && B->isVisible()) return B;
    }
  }
  QPushButton* Default = nullptr;
  for (QPushButton* B : DialogValue.findChildren<QPushButton*>()) {
    if (!B->isVisible() || B->window() != &DialogValue) continue;
    const QString Text = ReadableText(B->text());
    if (Text == QLatin1String("OK") || Text == QStringLiteral("ＯＫ")) return B;
    if (B->isDefault()) Default = B;
  }
  return Default;
}

bool TScriptDialog::End(bool Ok, QString& Error) {
  const QPointer<QDialog> Dialog(&DialogValue);
  CloseTypingList();
  if (Ok) {
    QAbstractButton* B = OkButton();
    if (B == nullptr || !B->isEnabled()) {
      Error = B == nullptr ? QStringLiteral("the dialog shows no OK button") : QStringLiteral("its OK button is disabled");
      return false;
    }
    const QPoint At = ButtonClickPoint(*B);
    if (!Input.CanReach(*B, At, Error)) return false;
    Input.Click(*B, At, Qt::LeftButton, Qt::NoModifier);
  } else {
    Input.Key(Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier);
  }
  if (Dialog.isNull() || !Dialog->isVisible()) return true;
  Error = Ok ? QStringLiteral("the dialog stayed open after its OK button was clicked")
             : QStringLiteral("the dialog stayed open after Esc");
  return false;
}

// A list a field opened as it was typed into (a file name's completions)
// stands over the dialog: a user sends it away with Esc before clicking
// elsewhere, or the click would only close it.
void TScriptDialog::CloseTypingList() {
  // A completer's list has no parent; it shows while its dialog is the
  // window worked on.
  QWidget* Shown = QApplication::activePopupWidget();
  if (Shown == nullptr || qobject_cast<QMenu*>(Shown) != nullptr || !DialogValue.isActiveWindow()) return;
  TScriptInput(*Shown).Key(Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier);
}

bool TScriptDialog::Button(const QString& Text, QString& Error) {
  CloseTypingList();
  for (QAbstractButton* B : DialogValue.findChildren<QAbstractButton*>()) {
    if (!B->isVisible() || !B->isEnabled()) continue;
    if (ReadableText(B->text()) != Text && B->accessibleName() != Text) continue;
    const QPoint At = ButtonClickPoint(*B);
    if (!Input.CanReach(*B, At, Error)) return false;
    const QPointer<QAbstractButton> Clicked(B);
    const bool Checkable = B->isCheckable();
    const bool WasChecked = B->isChecked();
    Input.Click(*B, At, Qt::LeftButton, Qt::NoModifier);
    // A click that sets no option is a script that tests nothing. The
    // button may be gone with its dialog, which then took the click.
    if (Clicked.isNull() || !Checkable || !DialogValue.isVisible()) return true;
    const bool Exclusive = B->autoExclusive() || (B->group() != nullptr && B->group()->exclusive());
    // A button of a set that its panel keeps down (a pen panel's) is a
    // choice like a radio button: chosen already, the click names it again.
    const bool Choice = Exclusive || qobject_cast<QCheckBox*>(B) == nullptr;
    if (B->isChecked() != WasChecked || (Choice && B->isChecked())) return true;
    Error = QStringLiteral("the click on %1 (%2) changed nothing").arg(Text, WidgetName(*B));
    return false;
  }
  for (QMenuBar* Bar : DialogValue.findChildren<QMenuBar*>()) {
    std::vector<QAction*> Path;
    if (Bar->isVisible() && FindMenuPath(Bar->actions(), Text, Path)) return ClickMenuPath(*Bar, Path, Error);
  }
  // A picture that acts as a button (the shape browser's previews) goes by
  // its accessible name.
  for (QWidget* W : DialogValue.findChildren<QWidget*>()) {
    if (!W->isVisible() || !W->isEnabled() || W->accessibleName() != Text) continue;
    const QPoint At = W->rect().center();
    if (!Input.CanReach(*W, At, Error)) return false;
    Input.Click(*W, At, Qt::LeftButton, Qt::NoModifier);
    return true;
  }
  Error = QStringLiteral("the dialog has no button %1").arg(Text);
  return false;
}

bool TScriptDialog::GridCell(int Cell, bool Right, QString& Error) {
  TMvkGrid* Grid = nullptr;
  // The grid has no meta-object of its own, so no qobject_cast finds it.
  for (QWidget* W : DialogValue.findChildren<QWidget*>()) {
    Grid = W->isVisible() ? dynamic_cast<TMvkGrid*>(W) : nullptr;
    if (Grid != nullptr) break;
  }
  if (Grid == nullptr) {
    Error = QStringLiteral("the dialog shows no layer grid");
    return false;
  }
  const auto State = [Grid] {
    return std::vector<int>{Grid->CurrentCell(), Grid->DispFlags(), Grid->SearchFlags(), Grid->IsProtectFlags(),
                            Grid->IsPassFlags()};
  };
  const std::vector<int> Before = State();
  const QPoint At = Grid->CellRect(Cell).center();
  if (!Input.CanReach(*Grid, At, Error)) return false;
  Input.Click(*Grid, At, Right ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier);
  if (State() != Before) return true;
  Error = QStringLiteral("the %1 click on cell %2 of %3 changed nothing")
              .arg(Right ? QStringLiteral("right") : QStringLiteral("left"))
              .arg(Cell)
              .arg(WidgetName(*Grid));
  return false;
}

bool TScriptDialog::Tab(const QString& Text, QString& Error) {
  for (QTabBar* Bar : DialogValue.findChildren<QTabBar*>()) {
    if (!Bar->isVisible()) continue;
    for (int i = 0; i < Bar->count(); ++i) {
      if (!Bar->isTabVisible(i) || ReadableText(Bar->tabText(i)) != Text) continue;
      if (!Bar->isTabEnabled(i)) {
        Error = QStringLiteral("the tab %1 is disabled").arg(Text);
        return false;
      }
      const QPoint At = Bar->tabRect(i).center();
      if (!Input.CanReach(*Bar, At, Error)) return false;
      Input.Click(*Bar, At, Qt::LeftButton, Qt::NoModifier);
      if (Bar->currentIndex() == i) return true;
      Error = QStringLiteral("the tab %1 did not come to the front").arg(Text);
      return false;
    }
  }
  Error = QStringLiteral("the dialog has no tab %1").arg(Text);
  return false;
}

QWidget* TScriptDialog::FindField(const QString& FieldName) const {
  for (QWidget* W : DialogValue.findChildren<QWidget*>(FieldName)) {
    if (W->isVisible()) return W;
  }
  const QString Wanted = ReadableText(FieldName);
  for (QLabel* Label : DialogValue.findChildren<QLabel*>()) {
    if (!Label->isVisible() || ReadableText(Label->text()) != Wanted) continue;
    if (Label->buddy() != nullptr) return Label->buddy();
    if (QWidget* Beside = FieldBeside(*Label)) return Beside;
  }
  return nullptr;
}

// The field right of the label on its row, else the one below it: the
// nearest that takes text.
QWidget* TScriptDialog::FieldBeside(const QWidget& Label) const {
  const QRect L = RectIn(DialogValue, Label);
  QWidget* Best = nullptr;
  int BestDistance = std::numeric_limits<int>::max();
  const auto Consider = [&Best, &BestDistance](QWidget* W, int Distance) {
    if (Distance >= 0 && Distance < BestDistance) {
      Best = W;
      BestDistance = Distance;
    }
  };
  for (QWidget* W : DialogValue.findChildren<QWidget*>()) {
    if (!W->isVisible() || !TakesText(*W)) continue;
    const QRect R = RectIn(DialogValue, *W);
    if (R.top() <= L.center().y() && L.center().y() <= R.bottom()) Consider(W, R.left() - L.center().x());
  }
  if (Best != nullptr) return Best;
  for (QWidget* W : DialogValue.findChildren<QWidget*>()) {
    if (!W->isVisible() || !TakesText(*W)) continue;
    const QRect R = RectIn(DialogValue, *W);
    if (R.left() <= L.right() && L.left() <= R.right()) Consider(W, R.top() - L.center().y());
  }
  return Best;
}

// A click on the menu-bar title, then on each item of the menus it opens,
// where each is drawn.
bool TScriptDialog::ClickMenuPath(QMenuBar& Bar, const std::vector<QAction*>& Path, QString& Error) {
  const QPoint At = Bar.actionGeometry(Path.front()).center();
  if (!Input.CanReach(Bar, At, Error)) return false;
  Input.Click(Bar, At, Qt::LeftButton, Qt::NoModifier);
  for (std::size_t i = 1; i < Path.size(); ++i) {
    auto* Shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (Shown == nullptr || Shown != Path[i - 1]->menu()) {
      Error = QStringLiteral("the menu %1 did not open").arg(ReadableText(Path[i - 1]->text()));
      return false;
    }
    TScriptInput InMenu(*Shown);
    const QPoint ItemAt = Shown->actionGeometry(Path[i]).center();
    InMenu.Click(*Shown, ItemAt, Qt::LeftButton, Qt::NoModifier);
  }
  return true;
}
