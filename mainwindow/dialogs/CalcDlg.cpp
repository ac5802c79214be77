/*
 * Runs a calculator that works strictly from left to right and passes its number on to the running
 * command. Button and keyboard keys edit the display text, which doubles as the entry buffer.
 * OperatorKey and EqualKey read it into Acc and Operand, Compute puts the outcome into Result and
 * ShowResult writes it back. The flags Typed, HasOperand, NewEntry and ResultShown decide whether
 * the next key extends, replaces or reuses what is shown. SendText goes through the menu panel's
 * number field, while GoBtnClick can also send two values as item events.
 */
#include "mainwindow/dialogs/CalcDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/MvkNumbers.h"
#include "mainwindow/MenuPanel.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"

namespace {

// AppendText refuses typed text beyond this many characters; a computed result may run longer, as
// 1/3 does with 17.
constexpr int kDisplayWidth = 12;
// The key grid: a key's corner is (2 + 32 * column, 50 + 22 * row), so column 4, row 1 is at (130,
// 72). Keys are 28 by 20, which leaves the gaps.
constexpr int kColumnStep = 32;
constexpr int kRowStep = 22;
constexpr int kFirstRow = 50;
const QChar kComma = QLatin1Char(',');

// Works on the text and not the value, so typed decimals survive: "2.50" becomes "-2.50" and back.
QString Negated(const QString& V) { return V.startsWith(QLatin1Char('-')) ? V.mid(1) : QLatin1Char('-') + V; }

// The eight direction keys 1..9 (5 is none) as offsets in x and y.
constexpr int kDirections[10][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0},
                                    {1, 0}, {-1, 1},  {0, 1},  {1, 1}};
// Indexed by digit like kDirections. Key 1 at the lower left means minus in both x and y, so y
// grows upwards on the pad; 0 and 5 are blank because DirectionKey ignores them.
const char* const kDirectionCaptions[10] = {"", "└", "↓", "┘", "←", "", "→", "┌", "↑", "┐"};

}  // namespace

TCalcDlg::TCalcDlg(TMenuPanel* Menu, QWidget* Parent)
    : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint), MenuP(Menu) {
  setObjectName(QStringLiteral("CalcDlg"));
  MainEdit = new QLineEdit(this);
  MainEdit->setReadOnly(true);
  MainEdit->setAlignment(Qt::AlignRight);
  MainEdit->setGeometry(2, 2, 160, 22);
  // The display, the lists and the buttons all refuse focus, so that key presses reach the
  // dialog's own keyPressEvent.
  MainEdit->setFocusPolicy(Qt::NoFocus);
  MainEdit->installEventFilter(this);
  CalcLabel = new QLabel(this);
  CalcLabel->setGeometry(164, 2, 16, 22);
  MemST = new QLabel(this);
  MemST->setGeometry(182, 2, 16, 22);
  KetaCB = new QComboBox(this);
  KetaCB->addItems({"0", "1", "2", "3", "F"});
  // Index 4 is "F", no fixed decimals. The indices 0 to 3 equal the number of decimals, and
  // ShowResult relies on that.
  KetaCB->setCurrentIndex(4);
  KetaCB->setGeometry(2, 26, 60, 22);
  KetaCB->setFocusPolicy(Qt::NoFocus);
  RdCB = new QComboBox(this);
  RdCB->addItems({"5/4", QStringLiteral("↓"), QStringLiteral("↑")});
  RdCB->setGeometry(66, 26, 60, 22);
  RdCB->setFocusPolicy(Qt::NoFocus);
  // The memory is kept as padded text in the display's own form, so MR can show it unchanged.
  Memory = PadLeft(QStringLiteral("0"), kDisplayWidth);
  SetDisplay(QStringLiteral("0"));
  // The keys must exist before SetCalcMode runs below, which moves them through their pointers and
  // object names.
  CreateButtons();
  CalcPMenu = new QMenu(this);
  static const char* const kLayouts[3] = {"フルサイズ電卓", "四則計算電卓", "数値入力パネル"};
  for (int i = 0; i < 3; ++i) {
    CalcPMenu->addAction(QString::fromUtf8(kLayouts[i]), this, [this, i] { SelectLayout(i); });
  }
  CalcPMenu->addAction(QStringLiteral("コピー"), this, [this] { QApplication::clipboard()->setText(Display()); });
  MainEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MainEdit, &QWidget::customContextMenuRequested, this,
          [this](QPoint P) { CalcPMenu->popup(MainEdit->mapToGlobal(P)); });
  setProperty("Tag", 0);
  SetCalcMode(false, false);
}

// The button belongs to the dialog. The lambda holds its own copy of Press, since the reference
// may end with this call.
QPushButton* TCalcDlg::AddButton(const QString& Caption, int Column, int Row, const std::function<void()>& Press) {
  auto* B = new QPushButton(Caption, this);
  B->setFocusPolicy(Qt::NoFocus);
  B->setGeometry(2 + kColumnStep * Column, kFirstRow + kRowStep * Row, kColumnStep - 4, kRowStep - 2);
  connect(B, &QPushButton::clicked, this, [Press] { Press(); });
  return B;
}

void TCalcDlg::CreateButtons() {
  for (int d = 0; d <= 9; ++d) {
    // Digits lie as on a keypad: 7 gives column 0, row 0, while 1 gives column 0, row 2. 0 stands
    // alone in row 3.
    const int Column = d == 0 ? 0 : (d - 1) % 3;
    const int Row = d == 0 ? 3 : 2 - (d - 1) / 3;
    DigitButtons[static_cast<std::size_t>(d)] = AddButton(QString::number(d), Column, Row, [this, d] { DigitKey(d); });
  }
  static const char* const kOperators[4] = {"＋", "－", "×", "÷"};
  for (int o = 0; o < 4; ++o) {
    const int Row = o == 0 ? 3 : 3 - o;
    // The object names matter: ShowKeys hides the operators by the prefix "Operator", and
    // PlaceKeys finds several other keys by name.
    AddButton(QString::fromUtf8(kOperators[o]), 3, Row, [this, o] { OperatorKey(o); })->setObjectName(
        QStringLiteral("Operator%1").arg(o));
  }
  AddButton(QStringLiteral("."), 1, 3, [this] { PointKey(); })->setObjectName(QStringLiteral("PDBtn"));
  KnmBtn = AddButton(QStringLiteral("，"), 2, 3, [this] { CommaKey(); });
  AddButton(QStringLiteral("＝"), 4, 3, [this] { EqualKey(); });
  AddButton(QStringLiteral("√"), 4, 0, [this] { SqrtKey(); });
  AddButton(QStringLiteral("%"), 4, 1, [this] { PercentKey(); });
  AddButton(QStringLiteral("1/X"), 4, 2, [this] { InverseKey(); });
  AddButton(QStringLiteral("+/-"), 0, 4, [this] { PlusMinusKey(); })->setObjectName(QStringLiteral("PMBtn"));
  AddButton(QStringLiteral("→"), 1, 4, [this] { BackKey(); })->setObjectName(QStringLiteral("BackBtn"));
  AddButton(QStringLiteral("C"), 2, 4, [this] { ClearKey(); })->setObjectName(QStringLiteral("CBtn"));
  AddButton(QStringLiteral("CE"), 3, 4, [this] { ClearEntryKey(); });
  static const char* const kMemory[4] = {"MC", "MR", "M+", "M-"};
  for (int m = 0; m < 4; ++m) {
    MemoryButtons.push_back(AddButton(QString::fromLatin1(kMemory[m]), 5, m, [this, m] { MemoryKey(m); }));
  }
  // "00", "000" and "." start on the same cell. PlaceKeys moves "." one column right; after that
  // either "000" is hidden or "00" is moved to the bottom row.
  Btn00 = AddButton(QStringLiteral("00"), 1, 3, [this] { TextKey(QStringLiteral("00")); });
  Btn00->setObjectName(QStringLiteral("Btn00"));
  Btn000 = AddButton(QStringLiteral("000"), 1, 3, [this] { TextKey(QStringLiteral("000")); });
  Btn000->setObjectName(QStringLiteral("Btn000"));
  GoBtn = AddButton(QStringLiteral("寸法ﾍ"), 4, 4, [this] { GoBtnClick(); });
  GoBtn->resize(kColumnStep * 2 - 4, GoBtn->height());
}

// Fills up to one character more than Width, so even a text of full width keeps a leading blank. A
// longer text comes back whole, never cut.
QString TCalcDlg::PadLeft(const QString& S, int Width) {
  return S.size() > Width ? S : QString(Width + 1 - S.size(), QLatin1Char(' ')) + S;
}

QString TCalcDlg::Display() const { return MainEdit->text().trimmed(); }

void TCalcDlg::SetDisplay(const QString& S) { MainEdit->setText(PadLeft(S, kDisplayWidth)); }

void TCalcDlg::AppendText(const QString& S) {
  // After an operator or a result the first key replaces the display; later keys extend it.
  if (NewEntry) {
    MainEdit->clear();
    NewEntry = false;
  }
  const QString T = Display() + S;
  // Text that would grow too long is dropped whole, and the display and flags stay as they were.
  if (T.size() > kDisplayWidth) return;
  SetDisplay(T);
  ResultShown = false;
  Typed = true;
}

// Text that is no single number, such as "." or a pair, counts as 0.
Extended TCalcDlg::ValueOrZero() const { return static_cast<Extended>(Display().toDouble()); }

bool TCalcDlg::SingleValue(Extended& Value) {
  if (Display().contains(kComma)) {
    mvk::Beep();
    return false;
  }
  Value = ValueOrZero();
  return true;
}

void TCalcDlg::Compute(bool UseResult) {
  // A repeated "=" goes on from the last result: after 2 + 3 = 5 the next "=" gives 5 + 3 = 8,
  // because Operand is still 3.
  const Extended A = UseResult ? Result : Acc;
  switch (Op) {
    case 0: Result = A + Operand; break;
    case 1: Result = A - Operand; break;
    case 2: Result = A * Operand; break;
    case 3:
      // Division by zero is skipped and Result keeps its former value.
      if (Operand != 0) Result = A / Operand;
      break;
    // With no operator "=" takes the typed number, and keeps a result shown
    // (a root, an inverse, an earlier "="), whatever operand went before.
    default:
      if (!UseResult) Result = Operand;
      break;
  }
  Typed = false;
}

// Fifteen significant digits hide the noise of binary fractions, so 0.1 + 0.2 reads 0.3. From
// 1e+15 on the text takes an exponent.
QString TCalcDlg::ResultText(Extended Value) const {
  return QString::number(static_cast<double>(Value), 'g', 15);
}

void TCalcDlg::ShowResult() {
  const int Decimals = KetaCB->currentIndex();
  if (Decimals < 0 || Decimals > 3) {
    SetDisplay(ResultText(Result));
    return;
  }
  // Result itself is rounded, not just its text, so a chained sum goes on with the number the user
  // sees.
  Result = RoundToDigits(Decimals, static_cast<uint8_t>(std::max(0, RdCB->currentIndex())), Result);
  // With 2 decimals 2.5 shows as "2.50" behind eight blanks; a wider number simply takes more
  // room.
  MainEdit->setText(QString::asprintf("%12.*f", Decimals, static_cast<double>(Result)));
}

void TCalcDlg::DigitKey(int Digit) {
  if (DirectionMode) {
    DirectionKey(Digit);
    return;
  }
  // The first digit button after the window was activated starts a fresh sum. "00", the point and
  // the comma drop this flag without clearing, so they continue the number shown.
  if (ClearOnDigit) ClearKey();
  ClearOnDigit = false;
  AppendText(QString::number(Digit));
}

void TCalcDlg::TextKey(const QString& Text) {
  ClearOnDigit = false;
  AppendText(Text);
}

void TCalcDlg::PointKey() {
  ClearOnDigit = false;
  // A single number takes one point, but each half of a pair may need its own, as in "1.5,2.5".
  // With NewEntry set the old text is about to go, so its point does not count.
  if (!NewEntry && Display().contains(QLatin1Char('.')) && !PairInput) return;
  AppendText(QStringLiteral("."));
}

void TCalcDlg::CommaKey() {
  ClearOnDigit = false;
  if (!NewEntry && Display().contains(kComma)) return;
  AppendText(QStringLiteral(","));
}

void TCalcDlg::OperatorKey(int Operator) {
  if (Operator < 0 || Operator > 3) return;
  // Without a newly typed number a second operator merely replaces the first: 2 + × 3 multiplies.
  if (Typed) {
    Extended Value = 0;
    if (!SingleValue(Value)) return;
    // A waiting sum is finished with the old operator before Op changes below. So 2 + 3 × 4 =
    // first makes 5, then 20; there is no precedence.
    if (HasOperand) {
      Operand = Value;
      Compute(false);
      Acc = Result;
      ResultShown = true;
      ShowResult();
    } else {
      Acc = Value;
      HasOperand = true;
    }
    Typed = false;
  }
  NewEntry = true;
  Op = Operator;
  static const char* const kSigns[4] = {"＋", "－", "×", "÷"};
  CalcLabel->setText(QString::fromUtf8(kSigns[Operator]));
}

void TCalcDlg::EqualKey() {
  // While a result is shown the display is not read again, so Operand keeps the number that a
  // repeated "=" applies.
  if (!ResultShown) {
    Extended Value = 0;
    if (!SingleValue(Value)) return;
    Operand = Value;
  }
  Compute(ResultShown);
  ShowResult();
  // The sum is closed, yet Typed is set, so a following operator takes the shown result as its
  // first number.
  HasOperand = false;
  Typed = true;
  NewEntry = true;
  ResultShown = true;
  Acc = Result;
}

void TCalcDlg::PercentKey() {
  if (HasOperand && Typed) {
    Extended Value = 0;
    if (!SingleValue(Value)) return;
    // For × and ÷ the entry is a plain fraction; for + and - it is a share of Acc. 200 + 10 %
    // gives Operand 20 and Result 220, while 200 × 10 % gives 20.
    Operand = Op == 2 || Op == 3 ? Value * 0.01L : Value * Acc * 0.01L;
    Compute(false);
    Acc = Result;
    ResultShown = true;
    ShowResult();
  }
  NewEntry = true;
}

void TCalcDlg::SqrtKey() {
  Extended Value = 0;
  if (!SingleValue(Value)) return;
  // A negative value has no square root: the display keeps it.
  if (Value < 0) {
    mvk::Beep();
    return;
  }
  Result = std::sqrt(Value);
  Acc = Result;
  ResultShown = true;
  ShowResult();
  NewEntry = true;
}

void TCalcDlg::InverseKey() {
  Extended Value = 0;
  // A pair has already beeped in SingleValue; zero is ignored silently.
  if (!SingleValue(Value) || Value == 0) return;
  Result = 1 / Value;
  ShowResult();
  // The neutral operand for the pending operator, 1 for × and ÷ and 0 otherwise, so that a
  // following "=" leaves the inverse unchanged.
  Operand = Op == 2 || Op == 3 ? 1 : 0;
  HasOperand = false;
  ResultShown = true;
  NewEntry = true;
}

void TCalcDlg::PlusMinusKey() {
  // Zero takes no sign. A pair reads as 0 and therefore needs its own test; its first number alone
  // changes sign, "3,4" to "-3,4".
  if (ValueOrZero() != 0 || Display().contains(kComma)) {
    const QString D = Display();
    SetDisplay(D.startsWith(QLatin1Char('-')) ? D.mid(1) : QLatin1Char('-') + D);
  }
  // The next "=" must read the changed display instead of reusing Result.
  ResultShown = false;
}

void TCalcDlg::BackKey() {
  QString D = Display();
  D.chop(1);
  // Removing the last character leaves "0", which the next digit replaces instead of extending to
  // "05".
  if (D.isEmpty()) {
    SetDisplay(QStringLiteral("0"));
    NewEntry = true;
  } else {
    SetDisplay(D);
  }
}

// Drops the whole calculation but leaves the memory alone.
void TCalcDlg::ClearKey() {
  SetDisplay(QStringLiteral("0"));
  Acc = Operand = Result = 0;
  // The operator goes with its sign: none may act unseen on the next sum.
  Op = -1;
  CalcLabel->clear();
  Typed = HasOperand = ResultShown = false;
  NewEntry = true;
}

// Clears the entry and keeps Acc and the operator: 2 + 9 CE 3 = gives 5.
void TCalcDlg::ClearEntryKey() {
  SetDisplay(QStringLiteral("0"));
  ResultShown = false;
  NewEntry = true;
}

void TCalcDlg::CompleteBeforeMemory() {
  // M+ and M- work on Result, so an open sum is finished first: 2 + 3 M+ adds 5, not 3.
  if (!ResultShown) EqualKey();
}

void TCalcDlg::MemoryKey(int Which) {
  switch (Which) {
    case 0:
      MemST->clear();
      Memory = PadLeft(QStringLiteral("0"), kDisplayWidth);
      break;
    case 1:
      MainEdit->setText(Memory);
      // A recalled number counts as typed, so an operator or "=" takes it as an operand.
      Typed = true;
      ResultShown = false;
      break;
    case 2:
    case 3: {
      // Tested before EqualKey can run, since that would refuse the pair and leave an older Result
      // to be added.
      if (Display().contains(kComma)) {
        mvk::Beep();
        return;
      }
      CompleteBeforeMemory();
      const Extended M = static_cast<Extended>(Memory.trimmed().toDouble());
      Memory = PadLeft(ResultText(Which == 2 ? M + Result : M - Result), kDisplayWidth);
      MemST->setText(QStringLiteral("M"));
      break;
    }
    default:
      break;
  }
}

void TCalcDlg::SetCalcMode(bool Pairs, bool Directions) {
  PairInput = Pairs;
  DirectionPad = Directions;
  const int Layout = property("Tag").toInt();
  static const char* const kCaptions[3] = {"　フルサイズ電卓", "　四則計算電卓", "　数値入力パネル"};
  static const int kWidths[3] = {201, 173, 137};
  // A layout number outside 0 to 2 falls back to the full calculator.
  const int L = Layout >= 0 && Layout <= 2 ? Layout : 0;
  setWindowTitle(QString::fromUtf8(kCaptions[L]));
  setFixedSize(kWidths[L], 161);
  // The display and the operator sign end inside the window.
  MainEdit->resize(L == 0 ? 160 : L == 1 ? 151 : kWidths[L] - 4, MainEdit->height());
  CalcLabel->move(L == 0 ? 164 : 155, CalcLabel->y());
  CalcLabel->setVisible(L != 2);
  MemST->setVisible(L == 0);
  KetaCB->setVisible(L != 2);
  RdCB->setVisible(L != 2);
  // The order matters: the window has its new size by now, PlaceKeys uses that width, and ShowKeys
  // judges the final positions.
  PlaceKeys(L == 2);
  ShowKeys(L == 2);
}

// The numeric panel brings C, → and +/- into its four columns; "00" takes
// the place C leaves. The calculators keep "，" on the row of the decimals,
// beside "0", "00" and ".".
void TCalcDlg::PlaceKeys(bool Numeric) {
  const auto At = [](QPushButton* B, int Column, int Row) {
    B->move(2 + kColumnStep * Column, kFirstRow + kRowStep * Row);
  };
  At(findChild<QPushButton*>(QStringLiteral("CBtn")), Numeric ? 3 : 2, Numeric ? 0 : 4);
  At(findChild<QPushButton*>(QStringLiteral("BackBtn")), Numeric ? 3 : 1, Numeric ? 1 : 4);
  At(findChild<QPushButton*>(QStringLiteral("PMBtn")), Numeric ? 3 : 0, Numeric ? 2 : 4);
  At(findChild<QPushButton*>(QStringLiteral("PDBtn")), 2, 3);
  At(Btn00, Numeric ? 2 : 1, Numeric ? 4 : 3);
  if (Numeric) {
    At(KnmBtn, 3, 3);
  } else {
    // In the calculators the comma key goes to x 130, right of the two lists, the last of which
    // ends at 126.
    KnmBtn->move(2 + kColumnStep * 4, KetaCB->y());
  }
  At(GoBtn, Numeric ? 0 : 4, 4);
  // Two columns wide, but never past the window's edge.
  GoBtn->resize(std::min(kColumnStep * 2 - 4, width() - GoBtn->x() - 2), GoBtn->height());
}

// A key shows when the layout has it and it lies whole inside the window:
// the columns a smaller layout leaves out show no sliver of their keys.
void TCalcDlg::ShowKeys(bool Numeric) {
  // Column 5 ends at x 190, inside the full width of 201 but outside 173, so the memory keys
  // vanish in the smaller layouts.
  for (QPushButton* B : findChildren<QPushButton*>()) {
    bool Wanted = true;
    if (B == Btn000) Wanted = Numeric;
    if (B == KnmBtn) Wanted = PairInput;
    if (B->objectName().startsWith(QLatin1String("Operator"))) Wanted = !Numeric;
    B->setVisible(Wanted && rect().contains(B->geometry()));
  }
}

void TCalcDlg::SelectLayout(int Layout) {
  // Stored first, because SetCalcMode reads the layout from this property.
  setProperty("Tag", Layout);
  SetCalcMode(PairInput, DirectionPad);
}

void TCalcDlg::UpdateGoButton() {
  // Without the hook the category is -1, which leaves the button disabled.
  const int Category = SelectedCategory ? SelectedCategory() : -1;
  GoBtn->setEnabled(Category == 3 || Category == 5 || Category == 7 || Category == 21);
  GoBtn->setText(QStringLiteral("寸法ﾍ"));
}

void TCalcDlg::ShowEnterButton() {
  GoBtn->setEnabled(true);
  GoBtn->setText(QStringLiteral("<┘"));
}

void TCalcDlg::ResetDigitButtons() {
  for (int d = 1; d <= 9; ++d) DigitButtons[static_cast<std::size_t>(d)]->setText(QString::number(d));
  DirectionMode = false;
}

void TCalcDlg::DisplayClick() {
  // Clicking the display switches the pad to directions and back; if no direction pad is offered,
  // the click just restores the digits.
  if (DirectionPad && !DirectionMode) {
    for (int d = 1; d <= 9; ++d) {
      DigitButtons[static_cast<std::size_t>(d)]->setText(QString::fromUtf8(kDirectionCaptions[d]));
    }
    DirectionMode = true;
  } else {
    ResetDigitButtons();
  }
}

void TCalcDlg::SendText(const QString& Text) {
  if (MenuP != nullptr) {
    // The field must hold the text before CommitInput enters it.
    MenuP->SetEditText(Text);
    MenuP->CommitInput();
  }
  // hide() raises no close event, so the calculator and its memory survive for the next use.
  if (HideAfterSend) {
    hide();
  } else {
    UpdateGoButton();
  }
}

void TCalcDlg::DirectionKey(int Digit) {
  if (Digit < 1 || Digit > 9 || Digit == 5) return;
  const QString V = Display();
  if (V.contains(kComma)) {
    mvk::Beep();
    return;
  }
  // ┐ sends the value alone, which stands for the pair (v, v).
  if (Digit == 9) {
    SendText(V);
    return;
  }
  const auto Part = [&V](int Sign) {
    return Sign == 0 ? QStringLiteral("0") : Sign < 0 ? Negated(V) : V;
  };
  const int* D = kDirections[Digit];
  // With 50 shown, key 3 sends "50,-50" and key 4 sends "-50,0"; with -50 shown, key 4 sends
  // "50,0".
  SendText(Part(D[0]) + kComma + Part(D[1]));
}

void TCalcDlg::GoBtnClick() {
  // An open sum is completed before sending. A pair is left as typed, since no arithmetic applies
  // to it.
  if (!ResultShown && !Display().contains(kComma)) EqualKey();
  if (MenuP != nullptr && MenuP->IsEditVisible()) {
    SendText(Display());
    return;
  }
  std::array<Extended, 2> Values{};
  const int Count = ParseFloatList(Values, mvk::QStringToCp932(Display()));
  if (Count < 1) {
    mvk::Beep();
    return;
  }
  // A single number fills both values: 120 is sent as 120 and 120.
  if (Count == 1) Values[1] = Values[0];
  // The numbers are judged as the number field judges them: what the field
  // would refuse, the calculator does not send past it.
  if (MenuP != nullptr) {
    if (const QString Refusal = MenuP->RefusalOf(Values[0], Values[1]); !Refusal.isEmpty()) {
      mvk::Beep();
      mvk::ShowMessage(Refusal);
      return;
    }
  } else if (Values[0] == 0 || Values[1] == 0) {
    mvk::Beep();
    return;
  }
  if (!SendItem) return;
  const int Category = SelectedCategory ? SelectedCategory() : -1;
  const bool LevelOne = MenuP != nullptr && MenuP->MenuLevel == 1;
  // The first event carries no values; the numbers follow in event 30, with 2 as their count.
  SendItem((Category == 7 || Category == 21) && LevelOne ? 13 : 3, 0, 0, 0);
  SendItem(30, 2, Values[0], Values[1]);
}

void TCalcDlg::closeEvent(QCloseEvent* Event) {
  if (OnClose) OnClose();
  // Deletion waits for the event loop, so the base class can still finish handling this event.
  deleteLater();
  QDialog::closeEvent(Event);
}

void TCalcDlg::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::ActivationChange && isActiveWindow()) ClearOnDigit = true;
  QDialog::changeEvent(Event);
}

bool TCalcDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == MainEdit && Event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
    DisplayClick();
    // The left click is consumed here; other buttons pass through, which lets the context menu
    // open.
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TCalcDlg::keyPressEvent(QKeyEvent* Event) {
  const bool Ctrl = Event->modifiers() & Qt::ControlModifier;
  const bool Pad = Event->modifiers() & Qt::KeypadModifier;
  const int Key = Event->key();
  // Keyboard digits bypass DigitKey, so they type numbers even while the buttons show directions.
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9 && !Ctrl) {
    AppendText(QString::number(Key - Qt::Key_0));
  } else if (Key == Qt::Key_Period) {
    if (NewEntry || !Display().contains(QLatin1Char('.')) || PairInput) AppendText(QStringLiteral("."));
  } else if (Key == Qt::Key_Backspace) {
    BackKey();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    EqualKey();
  } else if (Key == Qt::Key_Escape) {
    // Esc clears the sum; left to QDialog it would dismiss the window.
    ClearKey();
  } else if (Key == Qt::Key_Up) {
    SqrtKey();
  } else if (Key == Qt::Key_Down) {
    PlusMinusKey();
  } else if (Key == Qt::Key_Delete) {
    Ctrl ? MemoryKey(0) : ClearEntryKey();
  } else if (Pad && Key == Qt::Key_Asterisk) {
    // The operator signs count from the keypad alone; with Ctrl, plus and minus turn into M+ and
    // M-, and the slash into 1/X.
    OperatorKey(2);
  } else if (Pad && Key == Qt::Key_Plus) {
    Ctrl ? MemoryKey(2) : OperatorKey(0);
  } else if (Pad && Key == Qt::Key_Minus) {
    Ctrl ? MemoryKey(3) : OperatorKey(1);
  } else if (Pad && Key == Qt::Key_Slash) {
    Ctrl ? InverseKey() : OperatorKey(3);
  } else {
    QDialog::keyPressEvent(Event);
    return;
  }
  Event->accept();
}
