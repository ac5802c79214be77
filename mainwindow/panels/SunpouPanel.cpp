/*
 * Edits the owner's dimension settings in place: D holds pointers, so a change in a box is written
 * through at once, and what they point to must outlive the panel. The widget property "Tag"
 * remembers which pair of offsets is in use, and edits to that pair are also copied to DimOffsets.
 * Loading is set while the code itself fills the boxes, so that the handlers write nothing back.
 */
#include "mainwindow/panels/SunpouPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

QComboBox* Choice(QWidget* Parent, QRect Geometry, const QStringList& Items, const QString& Hint) {
  auto* C = new QComboBox(Parent);
  C->addItems(Items);
  C->setGeometry(Geometry);
  C->setToolTip(Hint);
  return C;
}

void Caption(QWidget* Parent, QRect Geometry, const QString& Text) { (new QLabel(Text, Parent))->setGeometry(Geometry); }

}  // namespace

TSunpouP::TSunpouP(const TDimensionDefaults& Defaults, QWidget* Parent)
    : QFrame(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), D(Defaults) {
  setObjectName(QStringLiteral("SunpouP"));
  setWindowTitle(QStringLiteral("既定の引出線属性"));
  resize(474, 47);
  // Tag counts the fields row by row: Tag / 2 is the row and the pair, and an odd Tag is a text
  // offset. Tag 3 is thus the text offset of pair 2, its caption at x 118, y 26.
  for (int Tag = 0; Tag < 4; ++Tag) {
    const int Row = Tag / 2;
    const bool Text = Tag % 2 == 1;
    Caption(this, QRect(62 + (Text ? 56 : 0), 4 + 22 * Row, 14, 17), Text ? QStringLiteral("L:") : QStringLiteral("D:"));
    auto* E = new QSpinBox(this);
    E->setRange(0, 50);
    E->setGeometry(76 + (Text ? 56 : 0), 2 + 22 * Row, 40, 21);
    E->setToolTip(QStringLiteral("単位：mm"));
    Edits[static_cast<std::size_t>(Tag)] = E;
    connect(E, &QSpinBox::valueChanged, this, [this, Tag] { EditChange(Tag); });
  }
  KBtn1 = new QPushButton(QStringLiteral("既定値"), this);
  KBtn1->setGeometry(2, 2, 56, 21);
  KBtn2 = new QPushButton(QStringLiteral("累積用"), this);
  KBtn2->setGeometry(2, 24, 56, 21);
  connect(KBtn1, &QPushButton::clicked, this, [this] { UsePair(1); });
  connect(KBtn2, &QPushButton::clicked, this, [this] { UsePair(2); });
  Tani = Choice(this, QRect(176, 2, 48, 21), {QStringLiteral("mm"), QStringLiteral("m")}, QStringLiteral("寸法値の計算単位"));
  Caption(this, QRect(228, 4, 100, 17), QStringLiteral("小数点以下桁数："));
  SKeta = Choice(this, QRect(328, 2, 40, 21), {"0", "1", "2", "3"}, QString());
  Caption(this, QRect(176, 26, 48, 17), QStringLiteral("文字向："));
  TextAType = Choice(this, QRect(224, 24, 80, 21), {QStringLiteral("常に上向"), QStringLiteral("測定方向")}, QString());
  Caption(this, QRect(308, 26, 48, 17), QStringLiteral("端処理："));
  EndMark = Choice(this, QRect(356, 24, 56, 21), {QStringLiteral("点"), QStringLiteral("矢印")}, QStringLiteral("寸法線の端処理"));
  SetBtn = new QPushButton(QStringLiteral("詳細設定"), this);
  SetBtn->setGeometry(414, 2, 58, 21);
  connect(SetBtn, &QPushButton::clicked, this, [this] {
    if (OnDetails) OnDetails();
    // The details may have changed the settings behind the boxes.
    LoadChoices();
  });
  // Each box stores its index as the setting, so the order of its items fixes the stored codes:
  // "m" is item 1 and is stored as 1.
  const std::array<std::pair<QComboBox*, uint8_t*>, 4> Stores{
      {{Tani, D.Unit}, {SKeta, D.Decimals}, {TextAType, D.TextDirection}, {EndMark, D.EndMark}}};
  for (const auto& [Box, Store] : Stores) {
    // The pointer is copied into the handler because Stores ends with the constructor.
    connect(Box, &QComboBox::currentIndexChanged, this, [this, Store = Store](int Index) {
      if (!Loading && Index >= 0) *Store = static_cast<uint8_t>(Index);
    });
  }
  // setValue emits valueChanged and holds the value within 0 to 50. Without the flag a stored 60
  // would be overwritten by the 50 that is shown.
  Loading = true;
  for (int Tag = 0; Tag < 4; ++Tag) {
    const int32_t* V = Tag % 2 == 0 ? D.DimD[Tag / 2] : D.DimL[Tag / 2];
    Edits[static_cast<std::size_t>(Tag)]->setValue(*V);
  }
  Loading = false;
  LoadChoices();
}

void TSunpouP::LoadChoices() {
  Loading = true;
  // A stored value beyond the last item shows as the last one, and the setting itself keeps its
  // value: 5 decimals show as 3.
  EndMark->setCurrentIndex(std::min<int>(*D.EndMark, 1));
  SKeta->setCurrentIndex(std::min<int>(*D.Decimals, 3));
  Tani->setCurrentIndex(std::min<int>(*D.Unit, 1));
  TextAType->setCurrentIndex(std::min<int>(*D.TextDirection, 1));
  Loading = false;
}

void TSunpouP::EditChange(int Tag) {
  if (Loading) return;
  int32_t* V = Tag % 2 == 0 ? D.DimD[Tag / 2] : D.DimL[Tag / 2];
  *V = Edits[static_cast<std::size_t>(Tag)]->value();
  // While no pair has been chosen the property is unset and reads as 0, so the edit changes the
  // pair's own value but not DimOffsets.
  const int Pair = property("Tag").toInt();
  if (Pair == 1 || Pair == 2) {
    (*D.DimOffsets)[0] = static_cast<float>(*D.DimD[Pair - 1]);
    (*D.DimOffsets)[1] = static_cast<float>(*D.DimL[Pair - 1]);
  }
}

void TSunpouP::UsePair(int Pair) {
  if (Pair != 1 && Pair != 2) return;
  setProperty("Tag", Pair);
  (*D.DimOffsets)[0] = static_cast<float>(*D.DimD[Pair - 1]);
  (*D.DimOffsets)[1] = static_cast<float>(*D.DimL[Pair - 1]);
  // Raised before the callback, because a command started within it asks TakePresetStart there.
  PresetStart = true;
  if (OnPairButton) OnPairButton(Pair);
  // A window that did not start the command leaves nothing pending.
  PresetStart = false;
}

// Reading clears the flag, so a second call returns false until a pair button is used again.
bool TSunpouP::TakePresetStart() {
  const bool Pending = PresetStart;
  PresetStart = false;
  return Pending;
}
