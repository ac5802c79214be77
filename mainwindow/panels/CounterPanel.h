#pragma once
// TCounterPanel: the counters at the top of the side panel (lines and
// points, circles, texts and dimensions), which up to two message lines
// replace while a command or a key asks something, plus an extra line
// (the axis angle) that is independent of both.

#include <QFrame>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/MvkCanvasBase.h"

class QLabel;

class TCounterPanel : public QFrame {
 public:
  using TCounts = std::array<int32_t, 10>;

  explicit TCounterPanel(QWidget* Parent = nullptr);

  void AddCount(int Delta, int Kind);
  // Sign -1 subtracts every count, any other sign adds.
  void AddCounts(const TCounts& Values, int Sign);
  void GetCounts(TCounts& Out) const { Out = Counts; }
  void ResetCounts();
  // Mode 0 the counters, 1 and 2 message line 1 or 2 (empty text hides it),
  // 3 the extra line; other modes do nothing.
  void SetDisplayMode(const QString& Text, int Mode);
  // Line 1 or 2: its text while shown, else empty; other lines leave S.
  void GetMessageText(int Line, QString& S) const;

  QLabel* Label(int Index) const { return Labels[static_cast<std::size_t>(Index)]; }
  bool ShowsCounters() const;
  TColor PanelColor() const { return PanelColorValue; }
  TColor MessageColor = clLime;
  // A mouse move over the panel (the window shows the grid panel).
  std::function<void()> OnMouseMove;
  // The width that shows every shown message line whole; the owner lets
  // the panel grow to it when told that the lines changed.
  int TextWidth() const;
  std::function<void()> OnTextWidthChange;

 protected:
  void mouseMoveEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void ShowValue(int Value);
  void FitValue(QLabel& Label);
  void SetPanelColor(TColor Color);
  void ShowCounters();
  void SetExtraFont(TColor Color);
  void FitLines();

  std::array<QLabel*, 9> Labels{};
  TCounts Counts{};
  TColor PanelColorValue = clGray;
  // The pixel size each figure shown was fitted to.
  static constexpr qsizetype kFittedKept = 256;
  QHash<QString, int> FittedPixels;
};
