/*
 * Shows a row of hatch samples and translates between a sample's place in the row and the callers'
 * style number. Pressing a sample runs the callback it was built with, which hands its index to
 * Choose; Choose moves the round outline from the old sample to the new one. OK and Cancel only
 * end the dialog, so the caller reads the choice from it afterwards.
 */
#include "dialoglib/BrushStyleDlg.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The sample's Qt pattern, in sample order.
constexpr std::array<Qt::BrushStyle, TBrushStyleDlg::SampleCount> kPatterns{
    Qt::SolidPattern, Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern,
    Qt::HorPattern,   Qt::VerPattern,   Qt::CrossPattern};
// The callers' style of each sample.
constexpr std::array<uint8_t, TBrushStyleDlg::SampleCount> kStyles{0, 5, 4, 7, 2, 3, 6};

}  // namespace

class TBrushSample : public QWidget {
 public:
  TBrushSample(QColor Color, Qt::BrushStyle Pattern, std::function<void()> Pressed, QWidget* Parent)
      : QWidget(Parent), Color(Color), Pattern(Pattern), Pressed(std::move(Pressed)) {
    setFixedSize(36, 36);
  }
  bool Round = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter P(this);
    P.setPen(Qt::black);
    P.setBrush(QBrush(Color, Pattern));
    // On the 36-pixel widget this spans 2 to 32; the one-pixel outline reaches 33, leaving two
    // pixels free on each side.
    const QRect R = rect().adjusted(2, 2, -3, -3);
    if (Round) {
      P.drawEllipse(R);
    } else {
      P.drawRect(R);
    }
  }
  void mousePressEvent(QMouseEvent*) override { Pressed(); }

 private:
  QColor Color;
  Qt::BrushStyle Pattern;
  std::function<void()> Pressed;
};

// Searches kStyles for the style and returns its position: style 4 is found at sample 2, style 7
// at sample 3.
int TBrushStyleDlg::SampleOfStyle(int Style) {
  for (int i = 0; i < SampleCount; ++i) {
    if (kStyles[static_cast<std::size_t>(i)] == Style) return i;
  }
  return 0;  // clear and unknown styles show the solid sample
}

// Indexes beyond the row wrap round, so 9 gives sample 2 and style 4; Sample must not be negative.
uint8_t TBrushStyleDlg::StyleOfSample(int Sample) { return kStyles[static_cast<std::size_t>(Sample % SampleCount)]; }

TBrushStyleDlg::TBrushStyleDlg(uint32_t Color, int Style, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("パターン設定"));
  const QColor C = mvk32::ColorOf(Color);
  auto* Layout = new QVBoxLayout(this);
  auto* Panel = new QWidget(this);
  Panel->setAutoFillBackground(true);
  Panel->setStyleSheet(QStringLiteral("background: white"));
  auto* Row = new QHBoxLayout(Panel);
  for (int i = 0; i < SampleCount; ++i) {
    Samples[static_cast<std::size_t>(i)] =
        new TBrushSample(C, kPatterns[static_cast<std::size_t>(i)], [this, i] { Choose(i); }, Panel);
    Row->addWidget(Samples[static_cast<std::size_t>(i)]);
  }
  Layout->addWidget(Panel);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  ChosenValue = SampleOfStyle(Style);
  // Marked directly, because Choose returns early for the sample that is already chosen.
  Samples[static_cast<std::size_t>(ChosenValue)]->Round = true;
}

void TBrushStyleDlg::Choose(int Sample) {
  if (Sample < 0 || Sample >= SampleCount || Sample == ChosenValue) return;
  Samples[static_cast<std::size_t>(ChosenValue)]->Round = false;
  Samples[static_cast<std::size_t>(ChosenValue)]->update();
  ChosenValue = Sample;
  Samples[static_cast<std::size_t>(Sample)]->Round = true;
  Samples[static_cast<std::size_t>(Sample)]->update();
}

bool TBrushStyleDlg::ScriptStep(const QString& Verb, const QStringList& Args) {
  if (Verb != QLatin1String("choose")) return false;
  // A missing or non-numeric argument converts to 0 and so chooses the first sample; Choose
  // ignores an index outside the row.
  Choose(Args.value(0).toInt());
  return true;
}
