#pragma once
// The command pad: the grid of 30 buttons in the side panel with which the
// user chooses a command category. Its Selection (0..29) is the category the
// command engine works in; choosing a button raises OnBtnClick, which the
// main window binds to its category switch. Every button also carries a
// one-character shortcut (KeyChars).
//
// The pad draws itself (captions, the sunken selected button) and is driven
// and read back in tests without being shown.

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

enum TGridType : uint8_t { gt2x15, gt1x30 };

class TMvkMenuBtn : public QWidget {
 public:
  static constexpr int ButtonCount = 30;
  // The file category, selected when the main window starts.
  static constexpr int FileCategory = 28;
  static inline const QString DefaultKeyChars = QStringLiteral("cChHxXbBfFtTvVrRwWdDeEnNaAsSqQ");

  explicit TMvkMenuBtn(QWidget* Parent = nullptr);

  // The caption of category Index without its shortcut; empty outside 0..29.
  static QString CategoryCaption(int Index);

  int32_t Selection() const { return SelectionValue; }
  // Ignored when Value is the selection or outside 0..29; otherwise selects
  // it and raises OnBtnClick.
  void SetSelection(int32_t Value);
  TGridType GridType() const { return GridTypeValue; }
  void SetGridType(TGridType Value);
  int Columns() const { return GridTypeValue == gt2x15 ? 2 : 1; }
  int Rows() const { return GridTypeValue == gt2x15 ? 15 : 30; }

  // Selects Value (0..29) without raising OnBtnClick.
  void SelectQuietly(int32_t Value);
  // The button whose shortcut is Key, -1 when none. KeyChars is positional:
  // a blank marks a button without a shortcut.
  int HotKeyIndex(const QString& Key) const;
  // The 1-based position of Key in KeyChars (0 when absent); a found key
  // selects its button.
  int SelectByHotKey(const QString& Key);
  // Button I's text: its caption, a blank and its shortcut (when it has one).
  QString ButtonCaption(int I) const;
  // The button under (X, Y); a pixel row shared by two rows belongs to the
  // upper one, and a point below every row to row 0.
  int ButtonAt(int X, int Y) const;
  // Left, top, width and height of button I at the pad's size.
  QRect ButtonRect(int I) const;

  QString KeyChars = DefaultKeyChars;
  std::function<void()> OnBtnClick;
  // Raised before the pad's own handling of a press (the main window's
  // mouse-down handler).
  std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
      OnPadMouseDown;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  int RowTop(int Row) const;
  int RowHeight(int Row) const;

  int32_t SelectionValue = 0;
  TGridType GridTypeValue = gt2x15;
};
