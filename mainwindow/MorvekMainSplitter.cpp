/*
 * Turns a left-button drag into side panel widths measured in the parent's coordinates, leaving it
 * to the callbacks to move anything, this widget included.
 */
#include "mainwindow/MorvekMainSplitter.h"

#include <QMouseEvent>

TFormSplitter::TFormSplitter(QWidget* Parent) : QWidget(Parent) {
  setCursor(Qt::SplitHCursor);
  setAttribute(Qt::WA_NoSystemBackground);
}

void TFormSplitter::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  Dragging = true;
  PressOffset = Event->position().toPoint().x();
}

void TFormSplitter::mouseMoveEvent(QMouseEvent* Event) {
  if (!Dragging) return;
  // The side panel ends where the splitter's left edge goes.
  const int NewSize = std::max(0, mapToParent(Event->position().toPoint()).x() - PressOffset);
  // Gripped at x 3 with the mouse now at parent x 203, NewSize is 200. A refusal skips this move
  // only; the drag goes on.
  if (CanResize && !CanResize(NewSize)) return;
  if (OnResizing) OnResizing(NewSize);
}

void TFormSplitter::mouseReleaseEvent(QMouseEvent* Event) {
  if (!Dragging || Event->button() != Qt::LeftButton) return;
  Dragging = false;
  // Also runs after a click without movement or when every width was refused.
  if (OnMoved) OnMoved();
}
