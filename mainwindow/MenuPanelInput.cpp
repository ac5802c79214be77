// What the user does with the menu panel, turned into OnItemClick calls: the
// item labels, the digit keys, Enter and Esc in the fields, the arrow keys of
// the number field; and the text combo with its history.
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <cmath>

#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"
#include "core/MvkText.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

const QString kBadNumberMessage = QStringLiteral("数値を正しく入力して下さい");
const QString kOutOfRangeMessage = QStringLiteral("許容範囲外の数値です");

void Complain(const QString& message) {
  mvk::Beep();
  mvk::ShowMessage(message);
}

// The comma-separated numbers of the number field, one more than any field
// asks for, so that a number too many is seen; 0 when unreadable.
int ReadNumbers(const QString& text, std::array<Extended, 3>& values) {
  values = {0, 0, 0};
  return ParseFloatList(values, mvk::QStringToCp932(text));
}

// The refusal of more numbers than the field shows: a number left out would
// make the entry another one than typed ("1,5" is no radius of 1).
QString TooManyNumbersMessage(int asked) {
  return asked == 1 ? QStringLiteral("数値は１つだけ入力して下さい") : QStringLiteral("数値は２つまで入力して下さい");
}

// A typed number the commands can take: one that stays a finite number
// on the paper once stored as a single and, unless zero is allowed, does
// not become zero there ("1e-50" is zero to the drawing). Judged here once
// for every command that reads the number field.
bool IsTakenNumber(Extended value, bool allowZero) {
  if (!IsStorableCoordinate(value)) return false;
  return allowZero || IsShapeSize(std::fabs(value));
}

bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool IsMousePress(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// A left click completed over WATCHED.
bool IsClickRelease(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const auto* widget = static_cast<QWidget*>(watched);
  return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

}  // namespace

// --- Routing ----------------------------------------------------------------------------

bool TMenuPanel::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (Watched == EditWidget) return EditKeyPress(key);
    // Keys reach the combo itself (its line edit hands the focus to it),
    // and the combo passes on what it does not handle to the line edit.
    if (Watched == ComboWidget || Watched == ComboWidget->lineEdit()) return ComboKeyPress(key);
  } else if (IsMousePress(type) || type == QEvent::MouseButtonRelease) {
    if (MouseFilter(Watched, Event)) return true;
  }
  return QFrame::eventFilter(Watched, Event);
}

// Labels take their own presses, so that only the bar's free area commits
// the typed input.
bool TMenuPanel::MouseFilter(QObject* Watched, QEvent* Event) {
  const bool press = IsMousePress(Event->type());
  for (int t = 0; t < 10; ++t) {
    if (Watched != ItemLabelList[static_cast<std::size_t>(t)]) continue;
    if (press) PressItem(t);
    return true;
  }
  if (Watched == HelpLabelWidget) {
    if (IsClickRelease(Watched, Event) && OnHelpClick) OnHelpClick(this);
    return true;
  }
  if (Watched == MessagePanelWidget) {
    if (IsClickRelease(Watched, Event) && OnMsgPClick) OnMsgPClick(this);
    return true;
  }
  if (Watched == PromptLabelWidget) return true;
  if (Watched == EditWidget && press) {
    EditWidget->setFocus();
    EditWidget->selectAll();
    if (OnEditEnter) OnEditEnter(this);
    return true;
  }
  return false;
}

void TMenuPanel::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
    CommitInput();
  }
  QFrame::mouseReleaseEvent(Event);
}

void TMenuPanel::keyPressEvent(QKeyEvent* Event) {
  if (!PressDigitKey(*Event)) QFrame::keyPressEvent(Event);
}

void TMenuPanel::RaiseItemClick(int32_t Index, int32_t Count, Extended Value1, Extended Value2,
                                const std::string& ValueS) {
  if (OnItemClick) OnItemClick(this, Index, Count, Value1, Value2, ValueS);
}

// --- Items ------------------------------------------------------------------------------

// Tag 0 is the "[ESC]" item, which acts only while shown; the numbered items
// act even when hidden (the hidden mouse-button items of most menus).
void TMenuPanel::PressItem(int Tag) {
  if (Tag == 0) {
    if (IsEscVisible()) RaiseItemClick(-MenuLevel);
    return;
  }
  RaiseItemClick(MenuLevel * 10 + Tag);
}

void TMenuPanel::ClickItem(int32_t Index) {
  if (Index == -1) {
    if (IsMessagePanelVisible()) {
      SetPopupMode(TPopupMode::pmNon);
    } else {
      PressItem(0);
    }
    return;
  }
  if (Index < 0 || IsMessagePanelVisible()) return;
  // Digit 0 is the "[ESC]" item, never a hidden mouse-button item.
  if (Index == 0) {
    PressItem(0);
    return;
  }
  // Digit n counts from the first of items 1 and 2 that is shown, so that in
  // the common menus without the two mouse items digit 1 presses item 3.
  if (ItemLabelList[1]->isHidden()) ++Index;
  if (ItemLabelList[2]->isHidden()) ++Index;
  if (Index <= ItemCountValue) PressItem(Index);
}

bool TMenuPanel::PressDigitKey(const QKeyEvent& Event) {
  if (Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const int key = Event.key();
  if (key < Qt::Key_0 || key > Qt::Key_9) return false;
  ClickItem(key - Qt::Key_0);
  return true;
}

void TMenuPanel::CommitInput() {
  if (IsEditVisible()) {
    EditEnter();
  } else if (IsComboVisible()) {
    ComboEnter();
  }
}

// --- Number field ------------------------------------------------------------------------

bool TMenuPanel::EditKeyPress(QKeyEvent* Event) {
  const int key = Event->key();
  if (IsEnterKey(key)) {
    EditEnter();
    return true;
  }
  if (ArrowInput && IsArrowKey(key)) {
    EditArrowKey(key);
    return false;  // the caret still moves
  }
  if (key == Qt::Key_Escape) {
    if (!IsEscVisible()) return false;
    PressItem(0);
    return true;
  }
  return EditCharacter(Event);
}

// Typed characters stay as typed, except that a blank becomes the separator
// "," and so does a second "." typed after a ".". Control characters
// (backspace, the clipboard keys) pass.
bool TMenuPanel::EditCharacter(QKeyEvent* Event) {
  const QString text = Event->text();
  if (text.isEmpty()) return false;
  const char16_t ch = text.at(0).unicode();
  if (ch < 0x20 || ch == 0x7F) return false;
  if (text.size() != 1) return true;
  if (ch == u' ') {
    EditWidget->insert(QStringLiteral(","));
    return true;
  }
  if (ch == u'.' && !EditWidget->hasSelectedText()) {
    const int pos = EditWidget->cursorPosition();
    QString current = EditWidget->text();
    if (pos > 0 && current.at(pos - 1) == u'.') {
      current[pos - 1] = u',';
      EditWidget->setText(current);
      EditWidget->setCursorPosition(pos);
      return true;
    }
  }
  // Every other character stays in the field, the minus too where only
  // plus values are asked for: one left out would make the text another
  // number than the one typed ("1e30" read as 130, "-5" as 5), so Enter
  // reads the text as it stands or refuses it.
  return false;
}

QString TMenuPanel::RefusalOf(Extended Value1, Extended Value2) const {
  return IsTakenNumber(Value1, AllowZero) && IsTakenNumber(Value2, AllowZero) ? QString() : kOutOfRangeMessage;
}

TMenuPanel::TTypedNumbers TMenuPanel::JudgeTypedNumbers(const QString& Text) const {
  std::array<Extended, 3> v;
  const int count = ReadNumbers(Text, v);
  if (count == 0) return {kBadNumberMessage};
  const int asked = InputKindValue == 1 ? 2 : 1;
  if (count > asked) return {TooManyNumbersMessage(asked)};
  if (count == 1) v[1] = v[0];
  // A minus where only plus values are asked for ("-0" too) is refused as
  // a value out of range, never read as its magnitude.
  const bool signRefused = PlusOnly && (std::signbit(v[0]) || std::signbit(v[1]));
  const QString refusal = signRefused ? kOutOfRangeMessage : RefusalOf(v[0], v[1]);
  if (!refusal.isEmpty()) return {refusal};
  return {QString(), count, v[0], v[1]};
}

void TMenuPanel::EditEnter() {
  const TTypedNumbers Typed = JudgeTypedNumbers(EditWidget->text());
  if (!Typed.Refusal.isEmpty()) {
    Complain(Typed.Refusal);
    return;
  }
  RaiseItemClick(MenuLevel * 10, Typed.Count, Typed.Value1, Typed.Value2);
}

// One typed value sent along the arrow's axis: right and up positive.
void TMenuPanel::EditArrowKey(int Key) {
  std::array<Extended, 3> v;
  const int count = ReadNumbers(EditWidget->text(), v);
  if (count == 0) {
    Complain(kBadNumberMessage);
    return;
  }
  if (count != 1) return;
  if (!IsTakenNumber(v[0], true)) {
    Complain(kOutOfRangeMessage);
    return;
  }
  const Extended a = std::fabs(v[0]);
  Extended x = 0;
  Extended y = 0;
  switch (Key) {
    case Qt::Key_Left: x = -a; break;
    case Qt::Key_Right: x = a; break;
    case Qt::Key_Up: y = a; break;
    default: y = -a; break;
  }
  RaiseItemClick(MenuLevel * 10, 1, x, y);
}

void TMenuPanel::SetEditText(const QString& S) { EditWidget->setText(S); }

void TMenuPanel::FocusInput() {
  if (IsEditVisible()) EditWidget->setFocus();
  if (IsComboVisible()) ComboWidget->setFocus();
}

bool TMenuPanel::IsEscVisible() const { return !ItemLabelList[0]->isHidden(); }
bool TMenuPanel::IsEditVisible() const { return !EditWidget->isHidden(); }
bool TMenuPanel::IsComboVisible() const { return !ComboWidget->isHidden(); }
bool TMenuPanel::IsMessagePanelVisible() const { return !MessagePanelWidget->isHidden(); }

int TMenuPanel::EditWidth() const {
  return static_cast<int>(std::lround(EditWidget->width() / (logicalDpiY() / 96.0)));
}

void TMenuPanel::SetEditWidth(int Value) { EditWidget->resize(Scaled(Value), EditWidget->height()); }

// --- Text combo --------------------------------------------------------------------------

bool TMenuPanel::ComboKeyPress(QKeyEvent* Event) {
  const int key = Event->key();
  if (IsEnterKey(key)) {
    ComboEnter();
    return true;
  }
  if (key == Qt::Key_Escape) {
    if (!IsEscVisible()) return false;
    PressItem(0);
    return true;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    // While the user types, the arrows must not replace the text by history.
    const QLineEdit* line = ComboWidget->lineEdit();
    return !line->text().isEmpty() && line->selectedText() != line->text();
  }
  return false;
}

void TMenuPanel::ComboEnter() {
  const std::string text = ComboText();
  ComboWidget->hide();
  RaiseItemClick(MenuLevel * 10, 0, 0, 0, text);
}

namespace {

// What the combo may hold of S: kComboMaxChars characters, and no more bytes
// than a drawing text keeps, so that a long full-width entry is not cut
// silently when the text is made.
std::string ComboPart(const std::string& S) {
  return mvk::Cp932Truncate(S, TMvkText::MaxTextBytes, TMenuPanel::kComboMaxChars);
}

}  // namespace

// Changes by the user (typing, choosing from the list) are reported, held
// to what the combo may take.
void TMenuPanel::ComboTextChanged(const QString& Text) {
  if (QuietCombo > 0) return;
  std::string bytes = mvk::QStringToCp932(Text);
  const std::string held = ComboPart(bytes);
  if (held.size() != bytes.size()) {
    bytes = held;
    SetComboTextQuietly(mvk::Cp932ToQString(bytes));
  }
  if (OnComboEdit) OnComboEdit(this, bytes);
}

void TMenuPanel::SetComboTextQuietly(const QString& Text) {
  ++QuietCombo;
  ComboWidget->setEditText(Text);
  --QuietCombo;
}

// Newest first and without repeats; an empty text is not worth keeping.
void TMenuPanel::AddComboHistory(const std::string& S) {
  if (S.empty()) return;
  const QString text = mvk::Cp932ToQString(S);
  if (ComboWidget->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
  const QString typed = ComboWidget->currentText();
  ++QuietCombo;
  ComboWidget->insertItem(0, text);
  while (ComboWidget->count() > kComboHistoryLimit) ComboWidget->removeItem(ComboWidget->count() - 1);
  ComboWidget->setEditText(typed);
  --QuietCombo;
}

void TMenuPanel::ClearComboItems() {
  ++QuietCombo;
  ComboWidget->clear();
  --QuietCombo;
}

std::vector<std::string> TMenuPanel::ComboHistory() const {
  std::vector<std::string> items;
  for (int i = 0; i < ComboWidget->count(); ++i) {
    items.push_back(mvk::QStringToCp932(ComboWidget->itemText(i)));
  }
  return items;
}

void TMenuPanel::SelectComboText() { ComboWidget->lineEdit()->selectAll(); }

void TMenuPanel::SetComboText(const std::string& S) {
  SetComboTextQuietly(mvk::Cp932ToQString(ComboPart(S)));
}

std::string TMenuPanel::ComboText() const { return mvk::QStringToCp932(ComboWidget->currentText()); }

void TMenuPanel::SetComboImeOpen(bool Open) {
  QLineEdit* line = ComboWidget->lineEdit();
  line->setAttribute(Qt::WA_InputMethodEnabled, Open);
  if (line->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool TMenuPanel::GetComboAutoComplete() const { return ComboWidget->completer() != nullptr; }

void TMenuPanel::SetComboAutoComplete(bool Value) {
  if (Value == GetComboAutoComplete()) return;
  if (!Value) {
    QCompleter* old = ComboWidget->completer();
    ComboWidget->setCompleter(nullptr);
    delete old;
    return;
  }
  auto* completer = new QCompleter(ComboWidget->model(), ComboWidget);
  completer->setCompletionMode(QCompleter::InlineCompletion);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  ComboWidget->setCompleter(completer);
}
