/*
 * Builds the tool button panel and turns its events into calls on the main form and its canvas.
 * Ordinary clicks and choices arrive through signals, while eventFilter catches what the signals
 * don't tell: focus entering the combo box, presses on a label, and which mouse button was used.
 * The chosen text kind is held in several places, which SetCharType keeps in step.
 */
#include "mainwindow/dialogs/BtnsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/MorvekMain.h"

namespace {

// Both the number of combo rows and the upper limit SetCharType accepts.
constexpr int kTextKinds = 10;

QToolButton* ToolButton(QWidget* Parent, const char* Name, const QString& Text, const QString& Hint) {
  auto* B = new QToolButton(Parent);
  B->setObjectName(QString::fromLatin1(Name));
  B->setText(Text);
  B->setToolTip(Hint);
  return B;
}

}  // namespace

TBtnsDlg::TBtnsDlg(TMainForm& Form, QWidget* Parent) : QFrame(Parent), Form(Form) {
  setObjectName(QStringLiteral("BtnsDlg"));
  setWindowTitle(QStringLiteral("ﾂｰﾙﾎﾞﾀﾝ"));
  setFrameShape(QFrame::Panel);
  PenBtnsP = new QFrame(this);
  PenBtnsP->setObjectName(QStringLiteral("PenBtnsP"));
  PenBtnsP->setGeometry(2, 2, 129, 64);
  CharTypeCombo = new QComboBox(this);
  CharTypeCombo->setObjectName(QStringLiteral("CharTypeCombo"));
  CharTypeCombo->setToolTip(QStringLiteral("文字種"));
  for (int k = 1; k <= kTextKinds; ++k) CharTypeCombo->addItem(QStringLiteral("f・%1").arg(k));
  CharTypeCombo->setMaxVisibleItems(kTextKinds);
  CharTypeCombo->setGeometry(2, 68, 62, 22);
  BrushPanel = new QFrame(this);
  BrushPanel->setObjectName(QStringLiteral("BrushPanel"));
  BrushPanel->setToolTip(QStringLiteral("現在のﾍﾟｲﾝﾄ設定"));
  BrushPanel->setFrameShape(QFrame::Panel);
  BrushPanel->setGeometry(66, 68, 40, 22);
  PaintSwitch = new QLabel(QStringLiteral("Off"), BrushPanel);
  PaintSwitch->setObjectName(QStringLiteral("PaintSwitch"));
  PaintSwitch->setGeometry(2, 2, 36, 18);
  // A QLabel has no clicked signal, so its presses are taken in eventFilter.
  PaintSwitch->installEventFilter(this);
  AreaMemorizeBtn = ToolButton(this, "AreaMemorizeBtn", QStringLiteral("□"), QStringLiteral("範囲記憶"));
  AreaMemorizeBtn->setCheckable(true);
  AreaMemorizeBtn->setGeometry(108, 68, 23, 22);
  AreaMemorizeBtn->installEventFilter(this);
  CharSetBtn = ToolButton(this, "CharSetBtn", QStringLiteral("字"), QStringLiteral("文字種設定"));
  CharSetBtn->setGeometry(2, 92, 23, 22);
  SerVeyBtn = ToolButton(this, "SerVeyBtn", QStringLiteral("測点"), QString());
  SerVeyBtn->setGeometry(27, 92, 36, 22);
  VLineBtn = ToolButton(this, "VLineBtn", QStringLiteral("補"), QStringLiteral("補助線表示"));
  VLineBtn->setCheckable(true);
  VLineBtn->setGeometry(65, 92, 23, 22);
  GroupButton = ToolButton(this, "GroupButton", QStringLiteral("0"), QString());
  GroupButton->setGeometry(90, 92, 41, 22);
  setMaximumHeight(117);

  CharTypeCombo->installEventFilter(this);
  // activated fires only on a user's choice, so setCurrentIndex inside SetCharType does not come
  // back here.
  connect(CharTypeCombo, &QComboBox::activated, this, [this](int Index) {
    SetCharType(Index + 1);
    // this->Form is the member; a bare Form would name the constructor's parameter, which the
    // lambda does not capture.
    this->Form.CharTypeComboChange();
  });
  connect(AreaMemorizeBtn, &QToolButton::clicked, this, [this] { this->Form.AreaMemorizeBtnClick(); });
  connect(CharSetBtn, &QToolButton::clicked, this, [this] { this->Form.EnvironmentSettings(2); });
  connect(SerVeyBtn, &QToolButton::clicked, this, [this] { this->Form.EnvironmentSettings(6); });
  // toggled also fires when code changes the checked state, so the canvas follows that as well as
  // a click.
  connect(VLineBtn, &QToolButton::toggled, this, [this](bool Down) {
    this->Form.CanvasP->SetShowAuxiliary(Down ? 0 : 1);
    this->Form.CanvasP->Invalidate();
  });
  GroupButton->installEventFilter(this);
}

// Kind counts from 1, the combo row and CharTypeIndex from 0: Kind 3 selects row 2 and stores 3, 2
// and 3 in the fields below. A Kind outside 1 to 10 changes nothing.
void TBtnsDlg::SetCharType(int Kind) {
  if (Kind < 1 || Kind > kTextKinds) return;
  CharTypeCombo->setCurrentIndex(Kind - 1);
  Form.ToolTextKind = Kind;
  Form.Current().CharTypeIndex = static_cast<uint8_t>(Kind - 1);
  Form.Command().CurrentTextKind = Kind;
}

void TBtnsDlg::PaintSwitchClick() {
  Form.PaintSwitchOn = !Form.PaintSwitchOn;
  PaintSwitch->setText(Form.PaintSwitchOn ? QStringLiteral("On") : QStringLiteral("Off"));
  Form.CanvasP->Invalidate();
}

// The pointer cannot be confined to a window under every windowing system
// (Wayland has no such request), so memorising only keeps the area.
void TBtnsDlg::AreaMemorizeBtnMouseDown(Qt::MouseButton Button) {
  if (Button != Qt::LeftButton) return;
  // Before the first press the Tag property does not exist and reads as 0, so that press switches
  // to 1 and the filled square.
  const bool Memorising = AreaMemorizeBtn->property("Tag").toInt() == 1;
  AreaMemorizeBtn->setProperty("Tag", Memorising ? 0 : 1);
  AreaMemorizeBtn->setText(Memorising ? QStringLiteral("□") : QStringLiteral("■"));
}

bool TBtnsDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusIn && Watched == CharTypeCombo) Form.CharTypeComboEnter();
  if (Event->type() == QEvent::MouseButtonPress) {
    const auto Button = static_cast<QMouseEvent*>(Event)->button();
    if (Watched == GroupButton) {
      Form.GroupButtonMouseDown(Button);
      // A left press goes on to the button for its normal handling; other buttons stop here once
      // the form has been told.
      return Button != Qt::LeftButton;
    }
    if (Watched == PaintSwitch) {
      PaintSwitchClick();
      return true;
    }
    // Not consumed: the button still gets the press, so its clicked signal follows on release,
    // after the Tag has already changed.
    if (Watched == AreaMemorizeBtn) AreaMemorizeBtnMouseDown(Button);
  }
  return QFrame::eventFilter(Watched, Event);
}
