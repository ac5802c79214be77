/*
 * Lays out the division buttons, the axis switch and the angle readout at fixed places, starts
 * hidden, and passes user actions to the owner's callbacks. Buttons report through their clicked
 * signals; the two labels have none, so eventFilter watches them for mouse releases.
 */
#include "mainwindow/panels/GridPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>

TGridPanel::TGridPanel(QWidget* Parent) : QFrame(Parent) {
  setObjectName(QStringLiteral("GridP"));
  setAutoFillBackground(true);
  GridPLabel1 = new QLabel(QStringLiteral("グリッド"), this);
  GridPLabel1->setGeometry(2, 1, 48, 15);
  GridPLabel1->installEventFilter(this);
  static const char* const kDivisions[4] = {"Off", "1/1", "1/2", "1/3"};
  auto* Group = new QButtonGroup(this);
  for (int Tag = 0; Tag < 4; ++Tag) {
    auto* B = new QRadioButton(QString::fromLatin1(kDivisions[Tag]), this);
    B->setGeometry(2 + 32 * Tag, 16, 32, 15);
    B->setProperty("Tag", Tag);
    Group->addButton(B, Tag);
    GridRB[static_cast<std::size_t>(Tag)] = B;
    connect(B, &QRadioButton::clicked, this, [this, Tag] {
      if (OnDivision) OnDivision(Tag);
    });
  }
  JikuKakuCB = new QCheckBox(QStringLiteral("軸角"), this);
  JikuKakuCB->setGeometry(2, 32, 52, 16);
  connect(JikuKakuCB, &QCheckBox::clicked, this, [this](bool Checked) {
    if (OnAxisSwitch) OnAxisSwitch(Checked);
  });
  JikukakuST = new QLabel(QStringLiteral("   0.0000"), this);
  JikukakuST->setGeometry(56, 32, 72, 16);
  JikukakuST->setFrameShape(QFrame::Panel);
  JikukakuST->setFrameShadow(QFrame::Sunken);
  JikukakuST->installEventFilter(this);
  hide();
}

void TGridPanel::CheckDivision(int Display) {
  // Display 2 gives button 2, while 0, 4 or -1 gives button 0, Off.
  const int Tag = Display >= 1 && Display <= 3 ? Display : 0;
  QRadioButton* B = GridRB[static_cast<std::size_t>(Tag)];
  // No button starts checked, so even a first CheckDivision(0) runs OnDivision; a repeat ends
  // here.
  if (B->isChecked()) return;
  B->setChecked(true);
  // setChecked does not emit clicked, so the callback is run by hand, once.
  if (OnDivision) OnDivision(Tag);
}

bool TGridPanel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease) {
    if (Watched == GridPLabel1 && OnSettings) OnSettings();
    // A filter sees the release before the label does, even a disabled one, so the enabled state
    // is tested here.
    if (Watched == JikukakuST && JikukakuST->isEnabled() && OnAxisAngleInput) OnAxisAngleInput();
  }
  return QFrame::eventFilter(Watched, Event);
}
