#pragma once
// The splitter between the side panel and the canvas: dragging it asks the
// main window whether the side panel may take the new width (CanResize),
// follows the mouse while it may, and reports the end of the drag (Moved).

#include <QWidget>
#include <functional>

class TFormSplitter : public QWidget {
 public:
  explicit TFormSplitter(QWidget* Parent = nullptr);

  // The side panel width the drag would give; false refuses it.
  std::function<bool(int NewSize)> CanResize;
  // The side panel is to take NewSize while the mouse moves.
  std::function<void(int NewSize)> OnResizing;
  std::function<void()> OnMoved;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  bool Dragging = false;
  int PressOffset = 0;  // from the splitter's left edge to the press point
};
