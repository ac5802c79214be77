#include "mainwindow/panels/CounterPanel.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "mainwindow/panels/PanelColors.h"
#include "mainwindow/panels/TextMeasures.h"

namespace {

constexpr int kValueLabel = 3;    // labels 3..5 show the three values
constexpr int kMessageLabel = 6;  // labels 6 and 7 the message lines, 8 the extra line
constexpr int kExtraLabel = 8;
constexpr int kRightMargin = 2;
// Each value's own room: the 40 pixels left of its right edge (40, 80, 120).
// The first value's label begins 20 pixels left of the panel, so a wider
// figure would lose its first digits there.
constexpr int kValueRoom = 40;
constexpr int kSmallestPixelSize = 6;

// Which shown value a list kind feeds: -1 none (kinds 0, 5, 6, 9 are
// counted but not shown).
int ValueOfKind(int Kind) {
  if (Kind >= 1 && Kind <= 3) return 0;
  if (Kind == 4) return 1;
  if (Kind == 7 || Kind == 8) return 2;
  return -1;
}

}  // namespace

TCounterPanel::TCounterPanel(QWidget* Parent) : QFrame(Parent) {
  setObjectName(QStringLiteral("CounterP"));
  resize(133, 50);
  setAutoFillBackground(true);
  static const char* const kCaptions[3] = {"線,点数", "円数", "文字数"};
  for (int i = 0; i < 9; ++i) {
    auto* L = new QLabel(this);
    L->setProperty("Tag", i);
    Labels[static_cast<std::size_t>(i)] = L;
    if (i < kMessageLabel) {
      L->setGeometry(-20 + 40 * (i % 3), i < kValueLabel ? 3 : 18, 60, 15);
      L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      L->setText(i < kValueLabel ? QString::fromUtf8(kCaptions[i]) : QStringLiteral("0"));
      L->setStyleSheet(QStringLiteral("color: #ffffff;"));
    } else {
      L->setGeometry(7, (i - kMessageLabel) * 15 + 3 + (i == kExtraLabel ? 1 : 0), 124, 15);
      L->setStyleSheet(QStringLiteral("color: #000000;"));
      L->hide();
    }
  }
  SetPanelColor(clGray);
  setMouseTracking(true);
}

void TCounterPanel::mouseMoveEvent(QMouseEvent* Event) {
  if (OnMouseMove) OnMouseMove();
  QFrame::mouseMoveEvent(Event);
}

void TCounterPanel::resizeEvent(QResizeEvent* Event) {
  FitLines();
  QFrame::resizeEvent(Event);
}

// The message lines take the panel's whole width.
void TCounterPanel::FitLines() {
  for (int i = kMessageLabel; i <= kExtraLabel; ++i) {
    QLabel* L = Labels[static_cast<std::size_t>(i)];
    L->resize(std::max(0, width() - L->x() - kRightMargin), L->height());
  }
}

int TCounterPanel::TextWidth() const {
  int Needed = 0;
  for (int i = kMessageLabel; i <= kExtraLabel; ++i) {
    const QLabel* L = Labels[static_cast<std::size_t>(i)];
    if (!L->isHidden()) Needed = std::max(Needed, L->x() + L->sizeHint().width() + kRightMargin);
  }
  return Needed;
}

// Setting a style sheet polishes the panel and its labels again, which costs
// more than the edit that shows the counters: an unchanged one is kept.
void TCounterPanel::SetPanelColor(TColor Color) {
  PanelColorValue = Color;
  const QString Sheet =
      QStringLiteral("TCounterPanel, QFrame#CounterP { background-color: %1; }").arg(BgrName(Color));
  if (styleSheet() != Sheet) setStyleSheet(Sheet);
}

void TCounterPanel::SetExtraFont(TColor Color) {
  const QString Sheet = QStringLiteral("color: %1;").arg(BgrName(Color));
  if (Labels[kExtraLabel]->styleSheet() != Sheet) Labels[kExtraLabel]->setStyleSheet(Sheet);
}

void TCounterPanel::ShowValue(int Value) {
  int32_t N = 0;
  switch (Value) {
    case 0: N = Counts[1] + Counts[2] + Counts[3]; break;
    case 1: N = Counts[4]; break;
    default: N = Counts[7] + Counts[8]; break;
  }
  QLabel* L = Labels[static_cast<std::size_t>(kValueLabel + Value)];
  L->setText(QString::number(N));
  FitValue(*L);
}

// A figure too wide for its room is shown in a smaller font, whole. The
// figures change at every entity made or taken out, an undo shows the last
// ones again, and measuring one lays it out: the sizes found are kept until
// the font or the style changes. A font set again, even the same, costs
// the label its style sheet's look-up.
void TCounterPanel::FitValue(QLabel& Label) {
  const QString Text = Label.text();
  auto Kept = FittedPixels.constFind(Text);
  if (Kept == FittedPixels.cend()) {
    const int Pixels = FittedPixelSize(font(), Text, kValueRoom, kSmallestPixelSize);
    if (FittedPixels.size() >= kFittedKept) FittedPixels.clear();
    Kept = FittedPixels.insert(Text, Pixels);
  }
  QFont Font = font();
  if (*Kept != QFontInfo(Font).pixelSize()) Font.setPixelSize(*Kept);
  if (Label.font() != Font) Label.setFont(Font);
}

void TCounterPanel::changeEvent(QEvent* Event) {
  if (ChangesTextMeasures(*Event)) FittedPixels.clear();
  QFrame::changeEvent(Event);
}

void TCounterPanel::AddCount(int Delta, int Kind) {
  if (Kind < 0 || Kind >= static_cast<int>(Counts.size())) return;
  Counts[static_cast<std::size_t>(Kind)] += Delta;
  const int Value = ValueOfKind(Kind);
  if (Value >= 0) ShowValue(Value);
}

void TCounterPanel::AddCounts(const TCounts& Values, int Sign) {
  const int Factor = Sign == -1 ? -1 : 1;
  for (std::size_t k = 0; k < Counts.size(); ++k) Counts[k] += Factor * Values[k];
  for (int v = 0; v < 3; ++v) ShowValue(v);
}

void TCounterPanel::ResetCounts() {
  Counts = {};
  for (int v = 0; v < 3; ++v) ShowValue(v);
}

bool TCounterPanel::ShowsCounters() const { return !Labels[0]->isHidden(); }

void TCounterPanel::ShowCounters() {
  SetPanelColor(clGray);
  for (int i = 0; i < kMessageLabel; ++i) Labels[static_cast<std::size_t>(i)]->show();
  SetExtraFont(clAqua);
}

void TCounterPanel::SetDisplayMode(const QString& Text, int Mode) {
  switch (Mode) {
    case 0:
      Labels[kMessageLabel]->hide();
      Labels[kMessageLabel + 1]->hide();
      ShowCounters();
      break;
    case 1:
    case 2: {
      QLabel* Line = Labels[static_cast<std::size_t>(kMessageLabel + Mode - 1)];
      QLabel* Other = Labels[static_cast<std::size_t>(kMessageLabel + 2 - Mode)];
      if (!Text.isEmpty()) {
        SetPanelColor(MessageColor);
        for (int i = 0; i < kMessageLabel; ++i) Labels[static_cast<std::size_t>(i)]->hide();
        Line->setText(Text);
        Line->show();
        SetExtraFont(clBlue);
      } else {
        Line->hide();
        if (Other->isHidden()) ShowCounters();
      }
      break;
    }
    case 3:
      if (!Text.isEmpty()) {
        SetExtraFont(PanelColorValue == clGray ? clAqua : clBlue);
        Labels[kExtraLabel]->setText(Text);
        Labels[kExtraLabel]->show();
      } else {
        Labels[kExtraLabel]->hide();
      }
      break;
    default:
      break;
  }
  if (OnTextWidthChange) OnTextWidthChange();
  FitLines();
}

void TCounterPanel::GetMessageText(int Line, QString& S) const {
  if (Line != 1 && Line != 2) return;
  const QLabel* L = Labels[static_cast<std::size_t>(kMessageLabel + Line - 1)];
  S = L->isHidden() ? QString() : L->text();
}
