/*
 * Turns function keys and label clicks into changes of a TLineOptions and shows the result in a
 * strip of four labels. The panel keeps no options of its own: a press on a label only reports its
 * tag through OnLabelMouseDown, and the owner steps its own struct and hands it back to
 * ShowOptions. Without that last call the labels go on showing the old values. Open or closed is
 * likewise not stored but read from the width.
 */
#include "mainwindow/panels/LineOptPanel.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kCollapsedWidth = 6;
constexpr int kOpenWidth = 202;
constexpr int kHeight = 30;

struct TOptionKey {
  uint8_t Position;
  uint8_t EndMark;
  bool DimValue;
};

// Indexed by function key minus 1: F4 is entry 3, marks of kind 1 at both ends plus the dimension
// value.
constexpr TOptionKey kKeys[9] = {{1, 1, false}, {2, 1, false}, {3, 1, false}, {3, 1, true}, {0, 0, true},
                                 {1, 2, false}, {2, 2, false}, {3, 2, false}, {3, 2, true}};

// Per label tag: the box caption, its left, the captions and colours by value.
struct TOptionLabel {
  const char* Box;
  int Left;
  std::array<const char*, 4> Captions;
  std::array<const char*, 4> Colours;  // empty: the button face
};

// Indexed by tag, not by place on the strip: tag 2 stands leftmost at 6, and the lefts are 49
// apart for boxes 48 wide. The order must match ValueOf and StepLineOption.
const TOptionLabel kLabels[4] = {
    {"寸法値", 104, {"無", "付加", "", ""}, {"", "#ffffff", "", ""}},
    {"付位置", 55, {"無", "始点", "終点", "両点"}, {"", "#ffffff", "#ffffff", "#ffffff"}},
    {"端処理", 6, {"無", "点", "矢印", ""}, {"", "#00ffff", "#ffff00", ""}},
    {"モード", 153, {"無", "１回", "常駐", ""}, {"", "#00ffff", "#00ff00", ""}},
};

uint8_t ValueOf(const TLineOptions& O, int Tag) {
  switch (Tag) {
    case 0: return O.DimValue;
    case 1: return O.Position;
    case 2: return O.EndMark;
    default: return O.Mode;
  }
}

}  // namespace

void ApplyLineOptionKey(TLineOptions& O, int FunctionKey) {
  if (FunctionKey == 10) {
    O = TLineOptions{};
    return;
  }
  if (FunctionKey < 1 || FunctionKey > 9) return;
  const TOptionKey& K = kKeys[FunctionKey - 1];
  switch (O.Mode) {
    case 0:
      O.Position = K.Position;
      O.EndMark = K.EndMark;
      O.Mode = 1;
      O.DimValue = K.DimValue ? 1 : 0;
      break;
    case 1:
      // The dimension value is not compared, so F3 followed by F4 counts as the same key twice:
      // the mode becomes 2 and the value is taken from F4, 1.
      if (K.Position == O.Position && K.EndMark == O.EndMark) {
        O.Mode = 2;
        O.DimValue = K.DimValue ? 1 : 0;
      } else {
        O.Position = K.Position;
        O.EndMark = K.EndMark;
      }
      break;
    default:
      O.Position = 0;
      O.EndMark = 0;
      O.Mode = 0;
      break;
  }
}

void StepLineOption(TLineOptions& O, int Tag) {
  switch (Tag) {
    case 0: O.DimValue = O.DimValue == 0 ? 1 : 0; break;
    case 1: O.Position = static_cast<uint8_t>((O.Position + 1) % 4); break;
    case 2: O.EndMark = static_cast<uint8_t>((O.EndMark + 1) % 3); break;
    case 3: O.Mode = static_cast<uint8_t>((O.Mode + 1) % 3); break;
    default: break;
  }
}

TLineOptPanel::TLineOptPanel(QWidget* Parent) : QFrame(Parent) {
  setObjectName(QStringLiteral("LineOptP"));
  // Without tracking, Qt reports moves only while a button is held, and passing over the corner
  // would not open the strip.
  setMouseTracking(true);
  for (int Tag = 0; Tag < 4; ++Tag) {
    auto* Box = new QGroupBox(QString::fromUtf8(kLabels[Tag].Box), this);
    Box->setGeometry(kLabels[Tag].Left, 0, 48, kHeight);
    auto* L = new QLabel(Box);
    L->setGeometry(4, 13, 40, 15);
    L->setAlignment(Qt::AlignCenter);
    L->setAutoFillBackground(true);
    L->setProperty("Tag", Tag);
    L->installEventFilter(this);
    Labels[static_cast<std::size_t>(Tag)] = L;
  }
  ShowOptions(TLineOptions{});
  Collapse();
  hide();
}

void TLineOptPanel::ShowOptions(const TLineOptions& O) {
  for (int Tag = 0; Tag < 4; ++Tag) {
    // Capped at 3, the last index of the caption and colour arrays.
    const std::size_t V = std::min<std::size_t>(ValueOf(O, Tag), 3);
    QLabel* L = Labels[static_cast<std::size_t>(Tag)];
    L->setText(QString::fromUtf8(kLabels[Tag].Captions[V]));
    const QString Colour = QString::fromLatin1(kLabels[Tag].Colours[V]);
    L->setStyleSheet(Colour.isEmpty() ? QString() : QStringLiteral("background-color: %1;").arg(Colour));
  }
}

// Closed, the panel is the canvas's top-left corner itself: nothing of it
// is drawn over the drawing, and the pointer coming there opens it.
void TLineOptPanel::Collapse() {
  resize(kCollapsedWidth, kHeight);
  setAutoFillBackground(false);
}

// Any width but 6 counts as open, so resizing the panel elsewhere changes its state.
bool TLineOptPanel::IsOpen() const { return width() != kCollapsedWidth; }

void TLineOptPanel::mouseMoveEvent(QMouseEvent* Event) {
  if (!IsOpen()) {
    setAutoFillBackground(true);
    resize(kOpenWidth, kHeight);
  }
  QFrame::mouseMoveEvent(Event);
}

bool TLineOptPanel::eventFilter(QObject* Watched, QEvent* Event) {
  // Any mouse button counts; returning true keeps the press from the label itself.
  if (Event->type() == QEvent::MouseButtonPress && OnLabelMouseDown) {
    OnLabelMouseDown(Watched->property("Tag").toInt());
    return true;
  }
  return QFrame::eventFilter(Watched, Event);
}
