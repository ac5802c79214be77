/*
 * Asks which pen colours and line types a selection may keep, then filters it. The constructor
 * builds two groups of ticked boxes, and ToggleAll switches a whole group at once.
 * NarrowSelectionByLineTypeAndColour runs the dialog, reads the ticks after OK and hands them to
 * the canvas, with FilterColours widening the colours to the ten the filter takes.
 */
#include "operations/LineTypeColorDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "platform/UiServices.h"

namespace {

// The line patterns as the captions show them.
const char* const kLinePatterns[9] = {"────", "－－－－", "－ － －", "・・・・", "－・－・",
                                      "－・・－", "━━━━", "－－ －－", "┄┄┄┄"};

}  // namespace

// Every widget gets the dialog or a group box as its parent, so Qt deletes them with the dialog;
// the arrays only point at the boxes.
TLTypeColorDlg::TLTypeColorDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("LTypeColorDlg"));
  setWindowTitle(QStringLiteral("対象の線種・線色の限定"));
  setFixedSize(300, 300);
  auto* Colours = new QGroupBox(QStringLiteral("対象線色"), this);
  Colours->setGeometry(8, 8, 130, 240);
  for (int i = 0; i < 6; ++i) {
    auto* C = new QCheckBox(QStringLiteral("線色%1").arg(i + 1), Colours);
    // Coordinates are relative to the group box: the sixth row starts at 20 + 26 * 5 = 150.
    C->setGeometry(10, 20 + 26 * i, 110, 22);
    C->setChecked(true);
    ColorChecks[static_cast<std::size_t>(i)] = C;
  }
  auto* Types = new QGroupBox(QStringLiteral("対象線種"), this);
  Types->setGeometry(146, 8, 146, 240);
  for (int i = 0; i < 9; ++i) {
    auto* C = new QCheckBox(QString::fromUtf8(kLinePatterns[i]), Types);
    C->setGeometry(10, 20 + 22 * i, 126, 20);
    C->setChecked(true);
    LineTypeChecks[static_cast<std::size_t>(i)] = C;
  }
  auto* Button1 = new QPushButton(QStringLiteral("全切替"), Colours);
  Button1->setGeometry(10, 200, 110, 24);
  connect(Button1, &QPushButton::clicked, this, [this] { ToggleAll(0); });
  auto* Button2 = new QPushButton(QStringLiteral("全切替"), Types);
  Button2->setGeometry(10, 212, 126, 24);
  connect(Button2, &QPushButton::clicked, this, [this] { ToggleAll(1); });
  auto* Ok = new QPushButton(QStringLiteral("OK"), this);
  Ok->setGeometry(120, 262, 80, 26);
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Cancel->setGeometry(210, 262, 80, 26);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TLTypeColorDlg::ToggleAll(int Group) {
  int& Tag = ToggleTags[static_cast<std::size_t>(Group != 0)];
  // The tag starts at 1 to match the ticked boxes, so the first press gives 0 and clears them. It
  // follows the presses, not ticks changed by hand.
  Tag = 1 - Tag;
  if (Group == 0) {
    for (QCheckBox* C : ColorChecks) C->setChecked(Tag == 1);
  } else {
    for (QCheckBox* C : LineTypeChecks) C->setChecked(Tag == 1);
  }
}

std::array<bool, 6> TLTypeColorDlg::Colours() const {
  std::array<bool, 6> Ticked{};
  for (std::size_t i = 0; i < Ticked.size(); ++i) Ticked[i] = ColorChecks[i]->isChecked();
  return Ticked;
}

std::array<bool, 9> TLTypeColorDlg::LineTypes() const {
  std::array<bool, 9> Ticked{};
  for (std::size_t i = 0; i < Ticked.size(); ++i) Ticked[i] = LineTypeChecks[i]->isChecked();
  return Ticked;
}

std::array<bool, 10> FilterColours(const std::array<bool, 6>& Ticked) {
  std::array<bool, 10> Colours;
  // Indices 6 to 9 have no box and keep this value; without it they would be indeterminate.
  Colours.fill(true);
  for (std::size_t i = 0; i < Ticked.size(); ++i) Colours[i] = Ticked[i];
  return Colours;
}

bool NarrowSelectionByLineTypeAndColour(TMvkCanvasModel& Canvas) {
  // Built anew for each call, so ticks from an earlier use do not carry over.
  TLTypeColorDlg Dialog;
  // Cancelling leaves before the selection is touched.
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  Canvas.FilterSelection(0, 0, {}, FilterColours(Dialog.Colours()), Dialog.LineTypes());
  Canvas.ScreenChanged();
  return true;
}
