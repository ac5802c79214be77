/*
 * Offers six check boxes for the optional parts of the parcel area table, beside a sample drawn
 * from their present state. A click only asks the paint box to repaint; its paintEvent calls back
 * into the dialog, which reads the boxes through Options and draws. No copy of the options is
 * kept, so the sample and the result handed to the caller come from the same source.
 */
#include "survey/KyuSekiHyoDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "survey/ParcelAreaSample.h"

namespace survey {

namespace {

constexpr int kSampleWidth = 283;
constexpr int kSampleHeight = 161;

// The paint box: its painting is the dialog's.
class TSamplePaintBox : public QWidget {
 public:
  explicit TSamplePaintBox(TKyuSekiHyoDlg& Owner) : QWidget(&Owner), Owner(Owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Owner.SamplePBPaint(Painter);
  }

 private:
  TKyuSekiHyoDlg& Owner;
};

}  // namespace

TKyuSekiHyoDlg::TKyuSekiHyoDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("KyuSekiHyoDlg"));
  setWindowTitle(QStringLiteral("求積表パターン設定"));
  auto* Layout = new QVBoxLayout(this);
  auto* Box = new QGroupBox(QStringLiteral("求積表に含める項目"), this);
  auto* Grid = new QGridLayout(Box);
  Grid->addWidget(new QLabel(QStringLiteral("※画地名・測点名・Ｘ・Ｙは必須"), Box), 0, 0, 1, 3);
  // This order is shared by the captions, DefaultParcelAreaOptions and the list in Options; a
  // change to one must be made in all. Row 0 holds the note, so index 4 lands in row 2, column 1.
  QCheckBox** Boxes[6] = {&ChimokuCB, &ShoyuCB, &TuboCB, &HyosikiCB, &KeisanCB, &HenchoCB};
  const char* Captions[6] = {"地　目", "所有者", "坪数", "標識名", "計算部", "辺　長"};
  for (int i = 0; i < 6; ++i) {
    *Boxes[i] = new QCheckBox(QString::fromUtf8(Captions[i]), Box);
    (*Boxes[i])->setChecked(DefaultParcelAreaOptions[static_cast<std::size_t>(i)]);
    // The clicked signal is not sent by setChecked, so code that sets a box must repaint the
    // sample itself.
    connect(*Boxes[i], &QCheckBox::clicked, this, &TKyuSekiHyoDlg::KeisanCBClick);
    Grid->addWidget(*Boxes[i], 1 + i / 3, i % 3);
  }
  Layout->addWidget(Box);
  auto* Buttons = new QDialogButtonBox(this);
  Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  Buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  Layout->addWidget(new QLabel(QStringLiteral("求積表のサンプル"), this));
  SamplePB = new TSamplePaintBox(*this);
  SamplePB->setObjectName(QStringLiteral("SamplePB"));
  SamplePB->setAccessibleName(QStringLiteral("SamplePB"));
  // The sample's size is given for 96 dpi and fixed here once. At 144 dpi the scale is 1.5, and
  // 283 by 161 becomes 425 by 242, as lround rounds halves up.
  const double Scale = SampleScale();
  SamplePB->setFixedSize(static_cast<int>(std::lround(kSampleWidth * Scale)),
                         static_cast<int>(std::lround(kSampleHeight * Scale)));
  Layout->addWidget(SamplePB);
}

TParcelAreaOptions TKyuSekiHyoDlg::Options() const {
  return {ChimokuCB->isChecked(), ShoyuCB->isChecked(), TuboCB->isChecked(),
          HyosikiCB->isChecked(), KeisanCB->isChecked(), HenchoCB->isChecked()};
}

double TKyuSekiHyoDlg::SampleScale() const { return logicalDpiX() / 96.0; }

void TKyuSekiHyoDlg::SamplePBPaint(QPainter& Painter) {
  PaintParcelAreaSample(Painter, SamplePB->size(), Options(), SampleScale(), palette().color(QPalette::Button));
}

// update only queues the painting, so the boxes are read when the paint event arrives.
void TKyuSekiHyoDlg::KeisanCBClick() { SamplePB->update(); }

}  // namespace survey
