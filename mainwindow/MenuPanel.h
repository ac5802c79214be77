#pragma once
// The one-line bar at the top of the main window through which every command
// step talks to the user: a prompt, one input field (a number, two numbers, a
// text combo or none), the "[ESC]" item, up to nine numbered items and the
// help label. Whatever the user does with it (presses an item, types a digit,
// enters a value, presses Esc) reaches the command engine as one OnItemClick
// call whose index encodes the menu level and the item:
//
//   item of tag t, digit key        MenuLevel * 10 + t
//   "[ESC]" item, Esc               -MenuLevel
//   Enter in the number field       MenuLevel * 10, Count 1 or 2, the numbers
//   Enter in the text combo         MenuLevel * 10, Count 0, ValueS the text
//
// The panel keeps no command state of its own beyond the shown menu and one
// saved menu, so it is driven and read back in tests without being shown.

#include <QFrame>
#include <QHash>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/MvkTypes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QKeyEvent;
class TMenuPanel;

// Index and Count are 32-bit; the numbers are extended; ValueS is CP932 bytes.
using TItemClickEvent = std::function<void(TMenuPanel* Sender, int32_t Index, int32_t Count,
                                           Extended Value1, Extended Value2,
                                           const std::string& ValueS)>;
// S is the combo text in CP932 bytes.
using TComboEditEvent = std::function<void(TMenuPanel* Sender, const std::string& S)>;
using TMenuNotifyEvent = std::function<void(TMenuPanel* Sender)>;

// The snap prompt shown in the message panel.
enum class TPopupMode : uint8_t {
  pmNon, pmOnLine, pm2PCenter, pmArcCenter, pm2PCenter_1, pmArcLength, pmLineCut1, pmLineCut2
};

class TMenuPanel : public QFrame {
 public:
  // The combo keeps at most this many texts; adding one more drops the oldest.
  static constexpr int kComboHistoryLimit = 100;
  // The combo takes at most this many characters, full- or half-width.
  static constexpr int kComboMaxChars = 128;
  // SetMenu shows the text combo when the third default value is this.
  static constexpr Extended kComboMarker = 9;

  explicit TMenuPanel(QWidget* Parent = nullptr);
  ~TMenuPanel() override;

  // --- Menus -------------------------------------------------------------------
  // Items[i] is the item of tag i + 1 (at most nine; an empty text hides the
  // item). The size of Values picks the field: 1 one number, 2 two numbers,
  // 3 the text combo when Values[2] is kComboMarker, otherwise no field.
  void SetMenu(const std::vector<QString>& Items, bool ShowEsc, const QString& Prompt,
               const std::vector<Extended>& Values, int32_t Level);
  // The top menu of a command category (0..29) at level 0.
  void SetCommandMenu(int Command);
  // Items only, from the left edge: no prompt, field or "[ESC]"; the level stays.
  void ShowItemsOnly(const std::vector<QString>& Items);
  // Replaces the prompt (an empty PROMPT changes only the "[ESC]" item) and
  // hides the number field; unless KEEPITEMS the items are hidden too.
  void ShowPrompt(bool ShowEsc, const QString& Prompt, bool KeepItems);
  // The room at the panel's right end that the window covers with its own
  // controls (the close button): the items and the help label end before
  // it, and a menu that does not fit takes the second row sooner.
  void SetRightReserve(int Pixels);
  // Item INDEX (1..9) keeps its circled digit and gets CAPTION after it.
  void SetItemCaption(int Index, const QString& Caption);
  // The captions of the shown items with their circled digits; returns their count.
  int GetItemCaptions(std::vector<QString>& Items) const;

  // The keyboard and drag-menu route into the items: -1 the "[ESC]" item (or
  // leaves the snap prompt), 0 the digit 0, which is the "[ESC]" item as well,
  // 1..9 the n-th item counting from the first of items 1 and 2 shown.
  void ClickItem(int32_t Index);
  // A digit key 0..9 (main keyboard or keypad, without Ctrl or Alt) goes to
  // ClickItem; returns whether the key was one.
  bool PressDigitKey(const QKeyEvent& Event);
  // Enter in the number field when it is shown, else in the combo when shown.
  void CommitInput();

  // One saved menu for interrupts: a second save overwrites the first and a
  // restore keeps it. The typed text is not saved; the field shows the
  // saved defaults again.
  void SaveMenuState();
  void RestoreMenuState();
  // The shown menu as SetMenu takes it, held by the caller: a passing
  // prompt (the save's "保存中：") puts the menu back with it and leaves the
  // saved menu of an interrupt alone.
  struct TMenuState {
    std::array<QString, 9> Items;
    int32_t ItemCount = 0;
    bool ShowEsc = false;
    QString Prompt;
    std::array<Extended, 3> Values{0, 0, 0};
    uint8_t InputKind = 0;
    int32_t Level = 0;
  };
  TMenuState ShownMenu() const;
  void ShowMenu(const TMenuState& Menu);

  // --- Message panel -------------------------------------------------------------
  TPopupMode PopupMode() const { return PopupModeValue; }
  void SetPopupMode(TPopupMode Value);
  void SetMessageMode(bool On);
  void ShowMessagePanel(bool On, const QString& Text);
  void ShowModeMessage(bool On);
  bool MessageMode() const { return MessageModeValue; }

  // Base-point indicator right of the prompt: 0 the plain frame, 1..9 a red
  // dot on one of its nine points, anything else removes it.
  void DrawBasePointMark(int Position, bool Filled);
  int BasePointMark() const { return MarkPosition; }

  // --- Fields ----------------------------------------------------------------------
  // CP932 texts of the combo and its history (newest first).
  void AddComboHistory(const std::string& S);
  void ClearComboItems();
  std::vector<std::string> ComboHistory() const;
  void SelectComboText();
  void SetComboText(const std::string& S);
  std::string ComboText() const;
  void SetComboImeOpen(bool Open);
  bool GetComboAutoComplete() const;
  void SetComboAutoComplete(bool Value);
  void SetEditText(const QString& S);
  void FocusInput();
  bool IsEscVisible() const;
  bool IsEditVisible() const;
  bool IsComboVisible() const;
  bool IsMessagePanelVisible() const;
  // Width of the number field in pixels at 96 dots per inch.
  int EditWidth() const;
  void SetEditWidth(int Value);
  // Kept for the form's sake; it has no effect and always reads 0.
  int32_t ItemTop() const { return 0; }
  void SetItemTop(int32_t) {}

  // --- State of the shown menu (read-only) ---------------------------------------
  int32_t ItemCount() const { return ItemCountValue; }
  int32_t VisibleCount() const { return VisibleCountValue; }
  int32_t FirstVisibleTag() const { return FirstVisibleTagValue; }
  int32_t NextLeft() const { return NextLeftValue; }
  int32_t RowHeight() const { return RowHeightValue; }
  uint8_t InputKind() const { return InputKindValue; }
  const std::array<Extended, 3>& Values() const { return ValuesValue; }
  const QString& Prompt() const { return PromptValue; }
  // Why numbers sent to the shown menu are refused, or empty when the
  // commands can take them: each stays a finite number on the paper's
  // singles, and not zero unless AllowZero. The number field and the
  // calculator's door judge alike.
  QString RefusalOf(Extended Value1, Extended Value2) const;
  // What the number field makes of Text at Enter: the refusal it shows, or
  // an empty one with the numbers it sends (Value2 equal to Value1 for one
  // number).
  struct TTypedNumbers {
    QString Refusal;
    int Count = 0;
    Extended Value1 = 0;
    Extended Value2 = 0;
  };
  TTypedNumbers JudgeTypedNumbers(const QString& Text) const;

  // The controls, for the owner's highlights and for tests. Label 0 is the
  // "[ESC]" item, labels 1..9 the items of tags 1..9; nullptr for other indices.
  QLabel* ItemLabels(int Index) const {
    return Index >= 0 && Index < 10 ? ItemLabelList[static_cast<std::size_t>(Index)] : nullptr;
  }
  QLabel* HelpLabel() const { return HelpLabelWidget; }
  QLabel* PromptLabel() const { return PromptLabelWidget; }
  QLineEdit* Edit() const { return EditWidget; }
  QComboBox* Combo() const { return ComboWidget; }
  QLabel* MessagePanel() const { return MessagePanelWidget; }

  // --- Public fields the command engine sets around its steps --------------------
  int32_t MenuLevel = 0;       // level code of the shown menu
  bool AutoFocusEdit = true;   // SetMenu focuses the number field
  bool PlusOnly = true;        // the number field refuses the minus sign
  bool& NoNegative = PlusOnly; // the command engine's name for the same flag
  bool AllowZero = false;      // the number field accepts a zero
  bool ArrowInput = false;     // arrow keys send a signed value; cleared by SetMenu
  int32_t Tag = 0;             // free for the owner (the intent of a left drag)

  // --- Events ------------------------------------------------------------------------
  TItemClickEvent OnItemClick;
  TMenuNotifyEvent OnEditEnter;
  TComboEditEvent OnComboEdit;
  TMenuNotifyEvent OnMsgPClick;
  TMenuNotifyEvent OnHelpClick;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // Construction (MenuPanel.cpp).
  void CreateItemLabels();
  void CreateFields();
  void CreateSideLabels();
  int Scaled(int Pixels) const;
  int PromptRight() const;
  void SetBarHeight(int Height);

  // Layout (MenuPanel.cpp).
  void ShowField(const std::vector<Extended>& Values);
  void EmptyCombo();
  int FieldWidthFor(const QString& Text, int Minimum) const;
  void LayoutItems(const std::vector<QString>& Items);
  // By item tag (0 the [ESC] item).
  using TItemFlags = std::array<bool, 10>;
  void PlaceRow(const TItemFlags& Appearing = {});
  bool FlowItems(int Wrap, bool Apply, const TItemFlags& Appearing, int& X, int& Row);
  void ResetItemColors();
  // Takes the base-point indicator off; moves it to a new NextLeft.
  void ForgetMark();
  void MoveMark(int Left);
  QRect MarkArea(int Left) const;
  // Label's width fitted to its text, from the widths kept for texts shown
  // before; its height stays.
  void FitLabel(QLabel* Label);

  // Input (MenuPanelInput.cpp).
  bool EditKeyPress(QKeyEvent* Event);
  bool EditCharacter(QKeyEvent* Event);
  void EditArrowKey(int Key);
  bool ComboKeyPress(QKeyEvent* Event);
  bool MouseFilter(QObject* Watched, QEvent* Event);
  void EditEnter();
  void ComboEnter();
  void ComboTextChanged(const QString& Text);
  void PressItem(int Tag);
  void RaiseItemClick(int32_t Index, int32_t Count = 0, Extended Value1 = 0, Extended Value2 = 0,
                      const std::string& ValueS = std::string());
  void SetComboTextQuietly(const QString& Text);

  std::array<QLabel*, 10> ItemLabelList{};
  QLabel* HelpLabelWidget = nullptr;
  QLabel* PromptLabelWidget = nullptr;
  QLineEdit* EditWidget = nullptr;
  QComboBox* ComboWidget = nullptr;
  QLabel* MessagePanelWidget = nullptr;

  int32_t ItemCountValue = 9;
  int32_t VisibleCountValue = 0;
  int32_t FirstVisibleTagValue = 0;
  int32_t NextLeftValue = 4;
  int32_t RowHeightValue = 0;
  int32_t ItemStart = 0;  // x where the items of the last layout begin
  int32_t RightReserve = 0;
  // Where the items and the help label must end.
  int FlowWidth() const { return width() - RightReserve; }
  uint8_t InputKindValue = 2;
  std::array<Extended, 3> ValuesValue{0, 0, 0};
  QString PromptValue;
  bool MessageModeValue = false;
  TPopupMode PopupModeValue = TPopupMode::pmNon;
  int MarkPosition = -1;
  bool MarkFilled = false;
  int QuietCombo = 0;  // >0 while the panel itself changes the combo text
  TMenuState SavedMenu;
  static constexpr qsizetype kFittedWidthsKept = 512;
  QHash<QString, int> FittedWidths;
};
