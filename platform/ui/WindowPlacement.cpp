#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace mvk {

namespace {

constexpr char kPlacementFilterName[] = "mvkWindowPlacementFilter";

// The window the user works in while Window opens: the active one, or the
// main window when none is active.
const QWidget* WorkingWindow(const QWidget& Window) {
  const QWidget* Active = QApplication::activeWindow();
  if (Active != nullptr && Active != &Window && Active->isVisible()) return Active;
  for (const QWidget* Top : QApplication::topLevelWidgets()) {
    if (Top != &Window && Top->isVisible() && qobject_cast<const QMainWindow*>(Top) != nullptr) return Top;
  }
  return nullptr;
}

const QWidget* OwnerWindow(const QWidget& Window) {
  const QWidget* Parent = Window.parentWidget();
  return Parent != nullptr ? Parent->window() : nullptr;
}

// A dialog the platform centres on the screen: no owner, no place of its
// own. Qt has just centred it when its show event comes, and marks it
// as not moved by anyone.
bool CentredOnScreen(const QWidget& Window) {
  return qobject_cast<const QDialog*>(&Window) != nullptr && Window.parentWidget() == nullptr &&
         !Window.testAttribute(Qt::WA_Moved);
}

void PlaceShownWindow(QWidget& Window) {
  if (!Window.isWindow() || qobject_cast<QMainWindow*>(&Window) != nullptr) return;
  // Popup menus and lists place themselves on their screen; tooltips too.
  const Qt::WindowType Type = Window.windowType();
  if (Type == Qt::Popup || Type == Qt::ToolTip || Type == Qt::Desktop || Type == Qt::SplashScreen) return;
  QRect Frame = Window.frameGeometry();
  if (CentredOnScreen(Window)) {
    if (const QWidget* Host = WorkingWindow(Window)) Frame.moveCenter(Host->frameGeometry().center());
  }
  Frame = InsideArea(Frame, WindowScreenArea(Window));
  if (Frame.topLeft() != Window.frameGeometry().topLeft()) Window.move(Frame.topLeft());
}

class TWindowPlacementFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Show && Watched->isWidgetType()) PlaceShownWindow(*static_cast<QWidget*>(Watched));
    return false;
  }
};

}  // namespace

QRect InsideArea(QRect Frame, QRect Area) {
  if (!Area.isValid()) return Frame;
  // Right or bottom first, so that a frame larger than the area ends at
  // its left or top edge.
  if (Frame.right() > Area.right()) Frame.moveRight(Area.right());
  if (Frame.bottom() > Area.bottom()) Frame.moveBottom(Area.bottom());
  if (Frame.left() < Area.left()) Frame.moveLeft(Area.left());
  if (Frame.top() < Area.top()) Frame.moveTop(Area.top());
  return Frame;
}

QRect ScreenAreaAt(QPoint Point) {
  const QScreen* Screen = QGuiApplication::screenAt(Point);
  if (Screen == nullptr) {
    // The nearest screen, by the distance from its area's edges.
    long long Best = std::numeric_limits<long long>::max();
    for (const QScreen* Candidate : QGuiApplication::screens()) {
      const QRect G = Candidate->geometry();
      const long long Dx = Point.x() < G.left() ? G.left() - Point.x() : std::max(0, Point.x() - G.right());
      const long long Dy = Point.y() < G.top() ? G.top() - Point.y() : std::max(0, Point.y() - G.bottom());
      if (Dx * Dx + Dy * Dy < Best) {
        Best = Dx * Dx + Dy * Dy;
        Screen = Candidate;
      }
    }
  }
  if (Screen == nullptr) Screen = QGuiApplication::primaryScreen();
  return Screen != nullptr ? Screen->availableGeometry() : QRect();
}

QRect WindowScreenArea(const QWidget& Window) {
  const QWidget* Near = OwnerWindow(Window);
  if (Near == nullptr || !Near->isVisible()) Near = WorkingWindow(Window);
  if (Near == nullptr) return ScreenAreaAt(Window.frameGeometry().center());
  // A window the user left hanging off the screen keeps what opens over
  // it where it opens.
  return ScreenAreaAt(Near->frameGeometry().center()) | Near->frameGeometry();
}

void KeepWindowsOnScreen() {
  QCoreApplication* App = QCoreApplication::instance();
  if (App == nullptr || App->findChild<QObject*>(kPlacementFilterName, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* Filter = new TWindowPlacementFilter(App);
  Filter->setObjectName(kPlacementFilterName);
  App->installEventFilter(Filter);
}

}  // namespace mvk
