#pragma once
// TCalcDlg: the stay-on-top calculator. Besides computing it hands the
// displayed number (or a pair "x,y") to the running command, and in the
// numeric-input layout its digit keys can become eight direction keys that
// send a relative displacement.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "core/MvkTypes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TMenuPanel;

class TCalcDlg : public QDialog {
 public:
  // Menu: the menu panel whose number field the calculator fills.
  TCalcDlg(TMenuPanel* Menu, QWidget* Parent = nullptr);

  // What the calculator asks of the window: the selected command category
  // and the item event of the menu panel.
  std::function<int()> SelectedCategory;
  std::function<void(int32_t Index, int32_t Count, Extended Value1, Extended Value2)> SendItem;
  // Closing by the user frees the calculator (after this hook).
  std::function<void()> OnClose;

  static QString PadLeft(const QString& S, int Width);
  void AppendText(const QString& S);
  void Compute(bool UseResult);
  void ShowResult();
  void SetCalcMode(bool Pairs, bool Directions);
  // Offered for a number field: the go button enters the value ("<┘").
  void ShowEnterButton();
  void UpdateGoButton();
  void ResetDigitButtons();

  // The keys, as the buttons and the keyboard press them.
  void DigitKey(int Digit);      // 0..9
  void TextKey(const QString& Text);  // "00", "000"
  void PointKey();
  void CommaKey();
  void OperatorKey(int Operator);  // 0 +, 1 -, 2 x, 3 /
  void EqualKey();
  void PercentKey();
  void SqrtKey();
  void InverseKey();
  void PlusMinusKey();
  void BackKey();
  void ClearKey();
  void ClearEntryKey();
  void MemoryKey(int Which);  // 0 MC, 1 MR, 2 M+, 3 M-
  void GoBtnClick();
  void DisplayClick();
  // The layouts of the pop-up menu: 0 full, 1 four operations, 2 numeric input.
  void SelectLayout(int Layout);

  QString Display() const;  // without the leading blanks
  QLineEdit* MainEdit = nullptr;
  QLabel* CalcLabel = nullptr;
  QLabel* MemST = nullptr;
  QComboBox* KetaCB = nullptr;
  QComboBox* RdCB = nullptr;
  QPushButton* GoBtn = nullptr;
  QPushButton* KnmBtn = nullptr;
  std::array<QPushButton*, 10> DigitButtons{};

  bool NewEntry = true;
  bool HasOperand = false;
  bool Typed = false;
  int32_t Op = -1;
  Extended Acc = 0;
  Extended Operand = 0;
  Extended Result = 0;
  QString Memory;
  bool ResultShown = false;
  bool ClearOnDigit = false;
  bool PairInput = false;
  bool DirectionMode = false;
  bool DirectionPad = false;
  bool HideAfterSend = false;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void CreateButtons();
  QPushButton* AddButton(const QString& Caption, int Column, int Row, const std::function<void()>& Press);
  void SetDisplay(const QString& S);
  // The displayed single number; false (after a beep) while the display
  // holds a pair, which no arithmetic applies to.
  bool SingleValue(Extended& Value);
  Extended ValueOrZero() const;
  void DirectionKey(int Digit);
  void SendText(const QString& Text);
  QString ResultText(Extended Value) const;
  void CompleteBeforeMemory();
  void PlaceKeys(bool Numeric);
  void ShowKeys(bool Numeric);

  TMenuPanel* MenuP;
  QMenu* CalcPMenu = nullptr;
  std::vector<QPushButton*> MemoryButtons;
  QPushButton* Btn00 = nullptr;
  QPushButton* Btn000 = nullptr;
};
