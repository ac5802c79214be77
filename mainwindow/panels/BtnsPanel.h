#pragma once
// TBtnsPanel: the pen panel. Six colour buttons, the temporary-point button
// (colour 9, only in dot mode) and nine line-type buttons. The tool-button
// dialog's instance is the window's current pen; the settings dialog and
// the property panel carry their own.

#include <QFrame>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "core/MvkCanvasBase.h"
#include "mainwindow/panels/MvkGrid.h"

class QToolButton;

enum TBtnsMode { bmLine, bmDot };

class TBtnsPanel : public QFrame {
 public:
  explicit TBtnsPanel(QWidget* Parent = nullptr);

  // Colour index 1..6, or 9 while the temporary-point button is down.
  int32_t ColorNo() const { return ColorIndex == kTempPointIndex ? kTempPointColor : ColorIndex; }
  void SetColorNo(int32_t Value);
  // False (nothing changes) for a colour the current mode does not offer.
  bool SelectColor(int32_t Index);
  uint8_t LType() const { return LTypeValue; }
  void SetLType(int Value);
  void SelectLType(int Value) { SetLType(Value); }
  TBtnsMode BtnsMode() const { return Mode; }
  void SetBtnsMode(TBtnsMode Value);
  bool ColorOnly() const { return ColorOnlyValue; }
  void SetColorOnly(bool Value);
  // Colour and mode together; a colour event only when the mode changes.
  void SetColorAndMode(TBtnsMode NewMode, int32_t Color);
  // Shows a colour and line type the owner already uses, without events;
  // a value the current mode does not offer leaves its group as it is.
  void ShowPen(int32_t Color, int Type);
  // Space and Ctrl+Space; neither does anything in dot mode.
  void StepColor(bool Forward);
  void StepLType();
  // Font colour of colour button k (1..6) := Colors[First + k - 1].
  void SetButtonColors(int First, const TColor* Colors, int Count);
  TColor GetSelectedColor() const;

  QToolButton* ColorButton(int Index) const;     // 1..7
  QToolButton* LineTypeButton(int Type) const;   // 1..9
  // The button a user clicks or presses (the widget's own handlers).
  void ColorBtnClick(int Index);
  void StyleBtnMouseDown(int Type);

  // Sender: the clicked button, or the panel for a program change.
  std::function<void(QObject* Sender, TEventMaker Maker)> OnColorBtnClick;
  std::function<void(QObject* Sender, TEventMaker Maker)> OnStyleBtnClick;
  std::function<void(QObject* Sender)> OnBeforeChangeLStyle;

  static constexpr int kTempPointIndex = 7;
  static constexpr int kTempPointColor = 9;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void PressColorButton();
  void ShowModeButtons();
  void RaiseColor(QObject* Sender, TEventMaker Maker);
  void RaiseStyle(QObject* Sender, TEventMaker Maker);

  std::array<QToolButton*, 8> ColorButtons{};      // [1..7]
  std::array<QToolButton*, 10> LineTypeButtons{};  // [1..9]
  std::array<TColor, 7> FontColors{};              // [1..6]
  int32_t ColorIndex = 1;
  uint8_t LTypeValue = 1;
  TBtnsMode Mode = bmLine;
  bool ColorOnlyValue = false;
};
