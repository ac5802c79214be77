/*
 * Turns clicks on the panel's radio buttons, exclusion ticks and pen dialog into mode numbers and
 * flags, and hands the whole set to the canvas's selection filter after a change. The data mode
 * and the exclusion ticks rule each other out: choosing a mode clears the ticks, and changing a
 * tick puts the mode back to 0. Since clearing ticks raises the same signal as a user's click,
 * Updating holds that handler off meanwhile. Keys and activation go to the window set by
 * LeaveKeysTo.
 */
#include "operations/DataLimiterDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "operations/LineTypeColorDlg.h"
#include "platform/UiServices.h"

namespace {

// The order is fixed: an entry's position becomes its button id and so the value of LayerMode, and
// likewise DataMode for the next table.
const char* const kLayerItems[] = {"制限なし", "書込ﾚｲﾔのみ", "書込ﾚｲﾔ除外"};
const char* const kDataItems[] = {"限定なし", "ハッチのみ", "図形のみ", "記号のみ", "実点のみ", "ﾍﾟｲﾝﾄのみ", "寸法のみ"};
// An entry's position is its index in ExcludeFlags, so the table and that array must keep the same
// length and order.
const char* const kExcludeItems[] = {"ハッチを除外", "図形を除外", "記号を除外", "実点を除外", "ﾍﾟｲﾝﾄを除外", "寸法を除外"};

QButtonGroup* RadioGroup(QWidget* Box, const char* const* Items, int Count, int Top) {
  auto* Group = new QButtonGroup(Box);
  for (int i = 0; i < Count; ++i) {
    auto* R = new QRadioButton(QString::fromUtf8(Items[i]), Box);
    R->setGeometry(8, Top + 20 * i, 120, 18);
    Group->addButton(R, i);
  }
  // Checking a button from code does not emit idClicked, so no filtering starts from here.
  Group->button(0)->setChecked(true);
  return Group;
}

}  // namespace

TDataLimterDlg::TDataLimterDlg(TMvkCanvasModel& Canvas, QWidget* Parent)
    : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus), Canvas(Canvas) {
  setObjectName(QStringLiteral("DataLimterDlg"));
  // The panel floats beside the drawing: the keys stay with the window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("データ限定"));
  setFixedSize(150, 420);
  auto* LayerBox = new QGroupBox(QStringLiteral("レイヤ制限"), this);
  LayerBox->setGeometry(4, 4, 142, 84);
  LayerRG = RadioGroup(LayerBox, kLayerItems, 3, 20);
  auto* DataBox = new QGroupBox(QStringLiteral("データ限定"), this);
  DataBox->setGeometry(4, 92, 142, 164);
  DtLimtRG = RadioGroup(DataBox, kDataItems, 7, 20);
  auto* OutBox = new QGroupBox(QStringLiteral("データ除外"), this);
  OutBox->setGeometry(4, 260, 142, 124);
  DtOutCLB = new QListWidget(OutBox);
  DtOutCLB->setGeometry(4, 18, 134, 102);
  for (const char* Text : kExcludeItems) {
    auto* Item = new QListWidgetItem(QString::fromUtf8(Text), DtOutCLB);
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
    // Set before itemChanged is connected, so filling the list does not run the filter.
    Item->setCheckState(Qt::Unchecked);
  }
  LTypeColorBtn = new QPushButton(QStringLiteral("線色・線種限定"), this);
  LTypeColorBtn->setGeometry(4, 390, 142, 26);
  connect(LayerRG, &QButtonGroup::idClicked, this, [this](int Id) { LayerRGClick(Id); });
  connect(DtLimtRG, &QButtonGroup::idClicked, this, [this](int Id) { DtLimtRGClick(Id); });
  connect(DtOutCLB, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
    if (Updating) return;
    DtOutCLBClickCheck();
    ClickHandled = true;
  });
  // A click on an item's text ticks it as a click on its box would; a
  // click on the box has ticked it already.
  connect(DtOutCLB, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    // Setting the state emits itemChanged at once, which filters and sets ClickHandled; the flag
    // must therefore be reset after this line, or the next click on a text would be ignored.
    if (!ClickHandled) Item->setCheckState(Item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    ClickHandled = false;
  });
  connect(LTypeColorBtn, &QPushButton::clicked, this, [this] { LTypeColorBtnClick(); });
  // Must follow the creation of the child widgets, as it reaches only those that exist by now.
  for (QWidget* Child : findChildren<QWidget*>()) Child->setFocusPolicy(Qt::NoFocus);
}

void TDataLimterDlg::LeaveKeysTo(QWidget* Window) { KeysTo = Window; }

bool TDataLimterDlg::event(QEvent* Event) {
  const bool Result = QDialog::event(Event);
  // KeysTo is a QPointer and turns null when the window is destroyed, so a closed window is not
  // activated.
  if (Event->type() == QEvent::WindowActivate && KeysTo != nullptr) KeysTo->activateWindow();
  return Result;
}

void TDataLimterDlg::keyPressEvent(QKeyEvent* Event) {
  if (!PassKey(*Event)) QDialog::keyPressEvent(Event);
}

void TDataLimterDlg::keyReleaseEvent(QKeyEvent* Event) {
  if (!PassKey(*Event)) QDialog::keyReleaseEvent(Event);
}

bool TDataLimterDlg::PassKey(const QKeyEvent& Event) {
  if (KeysTo == nullptr) return false;
  // sendEvent needs an event it may alter, while Event is const. It delivers before returning and
  // takes no ownership, so a copy on the stack will do.
  QKeyEvent Copy(Event.type(), Event.key(), Event.modifiers(), Event.text(), Event.isAutoRepeat(),
                 static_cast<quint16>(Event.count()));
  QCoreApplication::sendEvent(KeysTo, &Copy);
  return true;
}

// Defined here because the unique_ptr member needs the complete TLTypeColorDlg to delete it, and
// the header only declares that class.
TDataLimterDlg::~TDataLimterDlg() = default;

void TDataLimterDlg::Filter() {
  Canvas.FilterSelection(LayerMode, DataMode, ExcludeFlags, FilterColours(ColorFlags), LineTypeFlags);
  Canvas.ScreenChanged();
}

void TDataLimterDlg::LayerRGClick(int Item) {
  if (Item < 0 || Item > 2 || Item == LayerMode) return;
  LayerMode = static_cast<uint8_t>(Item);
  LayerRG->button(Item)->setChecked(true);
  Filter();
}

void TDataLimterDlg::DtLimtRGClick(int Item) {
  if (Item < 0 || Item > 6 || Item == DataMode) return;
  DataMode = static_cast<uint8_t>(Item);
  DtLimtRG->button(Item)->setChecked(true);
  // Without the guard, the first tick cleared would run DtOutCLBClickCheck and set DataMode back
  // to 0, losing the mode just chosen.
  Updating = true;
  for (int i = 0; i < DtOutCLB->count(); ++i) DtOutCLB->item(i)->setCheckState(Qt::Unchecked);
  Updating = false;
  // The handler that copies ticks into the flags was held off, so the flags are cleared by hand.
  ExcludeFlags.fill(false);
  Filter();
}

void TDataLimterDlg::DtOutCLBClickCheck() {
  for (int i = 0; i < DtOutCLB->count(); ++i) {
    ExcludeFlags[static_cast<std::size_t>(i)] = DtOutCLB->item(i)->checkState() == Qt::Checked;
  }
  // This does not emit idClicked, so DtLimtRGClick does not run and wipe the ticks just read.
  DtLimtRG->button(0)->setChecked(true);
  DataMode = 0;
  Filter();
}

void TDataLimterDlg::LTypeColorBtnClick() {
  // Made on first use and then kept, so the same dialog object serves later openings.
  if (!LTypeColorDlg) LTypeColorDlg = std::make_unique<TLTypeColorDlg>(this);
  if (mvk::Ui().ShowModal(LTypeColorDlg.get()) != mvk::mrOk) return;
  ColorFlags = LTypeColorDlg->Colours();
  LineTypeFlags = LTypeColorDlg->LineTypes();
  Filter();
}
