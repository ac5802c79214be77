#pragma once
// The line options of the line categories: a dimension value, end marks at
// one or both ends, for the next line only or until changed. TLineOptPanel
// is the strip at the canvas's top-left corner that shows and switches
// them; until the mouse passes over the corner it is closed, 6 pixels wide
// and drawn as nothing.

#include <QFrame>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;

struct TLineOptions {
  uint8_t DimValue = 0;  // 0 無, 1 付加
  uint8_t Position = 0;  // 0 無, 1 始点, 2 終点, 3 両点
  uint8_t EndMark = 0;   // 0 無, 1 点, 2 矢印
  uint8_t Mode = 0;      // 0 無, 1 １回, 2 常駐
  friend bool operator==(const TLineOptions&, const TLineOptions&) = default;
};

// F1..F10 in the line categories. F1 once asks for the marks on the next
// line, twice keeps them; any key while kept clears them; F10 clears all.
void ApplyLineOptionKey(TLineOptions& O, int FunctionKey);
// A click on the option label Tag (0 dimension value, 1 position, 2 end
// mark, 3 mode) steps that option.
void StepLineOption(TLineOptions& O, int Tag);

class TLineOptPanel : public QFrame {
 public:
  explicit TLineOptPanel(QWidget* Parent = nullptr);
  void ShowOptions(const TLineOptions& O);
  // Narrowed to its 6-pixel corner, which shows the canvas beneath.
  void Collapse();
  bool IsOpen() const;
  QLabel* OptionLabel(int Tag) const { return Labels[static_cast<std::size_t>(Tag)]; }
  std::function<void(int Tag)> OnLabelMouseDown;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;

 private:
  std::array<QLabel*, 4> Labels{};
};
