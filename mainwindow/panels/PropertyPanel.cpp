/*
 * Builds a small fixed-size tool window and fills it from the entity the owner has put in Data.
 * ShowEntity chooses by the entity's class which measures, pen buttons or font button appear. User
 * changes travel the other way, from the boxes and the pen panel out through the owner's
 * callbacks. Filling separates the two directions: it is set while ShowEntity writes the boxes, so
 * their handlers do not take the panel's own writes for the user's. Data and GroupScale have to be
 * set before ShowEntity runs.
 */
#include "mainwindow/panels/PropertyPanel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/MvkArc.h"
#include "core/MvkCurve.h"
#include "core/MvkDot.h"
#include "core/MvkGeometry.h"
#include "core/MvkLine.h"
#include "core/MvkText.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "platform/Cp932.h"

namespace {

constexpr QSize kClientSize{132, 187};

// The items are the hexadecimal digits 0 to F in order, so an item's index is the group or layer
// number itself: index 10 shows "A".
QComboBox* CellBox(QWidget* Parent) {
  auto* Box = new QComboBox(Parent);
  for (int i = 0; i < 16; ++i) Box->addItem(QString::number(i, 16).toUpper());
  return Box;
}

QLineEdit* ReadOnlyEdit(QWidget* Parent) {
  auto* Edit = new QLineEdit(Parent);
  Edit->setReadOnly(true);
  return Edit;
}

double Degrees(Extended Radians) { return static_cast<double>(Radians * 180.0L / PiExt); }

}  // namespace

TPropertyP::TPropertyP(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("PropertyP"));
  setWindowTitle(QStringLiteral("　プロパティ"));
  setFixedSize(kClientSize);
  Label6 = new QLabel(QStringLiteral("グループ"), this);
  Label6->setGeometry(4, 2, 60, 14);
  ComboBox1 = CellBox(this);
  ComboBox1->setGeometry(4, 16, 58, 20);
  Label7 = new QLabel(QStringLiteral("レイヤ"), this);
  Label7->setGeometry(70, 2, 58, 14);
  ComboBox2 = CellBox(this);
  ComboBox2->setGeometry(70, 16, 58, 20);
  Label2 = new QLabel(QStringLiteral("長さ"), this);
  Label2->setGeometry(4, 42, 34, 18);
  Edit2 = ReadOnlyEdit(this);
  Edit2->setGeometry(38, 40, 90, 20);
  Label3 = new QLabel(QStringLiteral("角度"), this);
  Label3->setGeometry(4, 64, 34, 18);
  Edit3 = ReadOnlyEdit(this);
  Edit3->setGeometry(38, 62, 90, 20);
  BtnsPanel1 = new TBtnsPanel(this);
  BtnsPanel1->setGeometry(0, 88, 132, 66);
  // Lies over the pen panel, which covers y 88 to 154 while the button covers 104 to 130, so
  // ShowEntity shows one and hides the other.
  Button3 = new QPushButton(QStringLiteral("フォント変更"), this);
  Button3->setGeometry(16, 104, 100, 26);
  Button3->hide();
  Button1 = new QPushButton(QStringLiteral("閉じる"), this);
  Button1->setGeometry(4, 158, 60, 25);
  Button2 = new QPushButton(QStringLiteral("ﾚｲﾔ切替"), this);
  Button2->setGeometry(68, 158, 60, 25);

  // Connected only after CellBox has added the items: the first addItem moves the index from -1 to
  // 0, which would otherwise count as a change.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int Index) { ComboBox1Change(Index); });
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int Index) { ComboBox2Change(Index); });
  BtnsPanel1->OnColorBtnClick = [this](QObject*, TEventMaker) {
    if (!Filling && OnColorChange) OnColorChange(BtnsPanel1->ColorNo());
  };
  BtnsPanel1->OnStyleBtnClick = [this](QObject*, TEventMaker) {
    if (!Filling && OnLineTypeChange) OnLineTypeChange(BtnsPanel1->LType());
  };
}

int TPropertyP::ChosenLayer() const { return ComboBox2->currentIndex(); }

void TPropertyP::ComboBox1Change(int Index) {
  // An index of -1 means the box has no current item, so there is no group to pass on.
  if (Filling || Index < 0) return;
  Changed = 1;
  if (OnGroupChange) OnGroupChange(Index);
}

// Sends no event, unlike the group box: the choice stays in the box until ChosenLayer reads it,
// and Changed tells that there is one.
void TPropertyP::ComboBox2Change(int Index) {
  if (Filling || Index < 0) return;
  Changed = 1;
}

void TPropertyP::closeEvent(QCloseEvent* Event) {
  // Whatever is connected to the button's click runs for this way of closing too.
  Button1->click();
  Event->accept();
}

void TPropertyP::ShowMeasures(const QString& Caption2, const QString& Text2, const QString& Caption3,
                              const QString& Text3) {
  Label2->setText(Caption2);
  Label3->setText(Caption3);
  Edit2->setText(Text2);
  Edit3->setText(Text3);
  EnableMeasures(true);
}

// Disabling leaves the texts of the entity shown before in place, greyed out; ShowMeasures
// replaces them and enables the fields again.
void TPropertyP::EnableMeasures(bool Enabled) {
  for (QWidget* W : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Label3),
                     static_cast<QWidget*>(Edit3)}) {
    W->setEnabled(Enabled);
  }
}

void TPropertyP::ShowPen(bool Shown) {
  // Reads Data unchecked, so it may run only after ShowEntity's null test. The pen is set even
  // when the panel is then hidden.
  BtnsPanel1->ShowPen(Data->Color, Data->LineType);
  BtnsPanel1->setVisible(Shown);
}

void TPropertyP::ShowEntity() {
  if (Data == nullptr) return;
  Filling = true;
  // The mask keeps the index within the sixteen items and the sixteen scales: 16 would select 0.
  ComboBox1->setCurrentIndex(Data->LayerGroup & 15);
  ComboBox2->setCurrentIndex(Data->Layer & 15);
  Changed = 0;
  // With a group scale of 100 a radius of 12.5 is shown as 1250.0.
  const double Scale = GroupScale[Data->LayerGroup & 15];
  // A derived class shows as its base: arrows as points, sun-shadow lines
  // as lines, elevation labels as texts.
  if (const auto* Arc = dynamic_cast<const TMvkArc*>(Data)) {
    Button3->hide();
    ShowPen(true);
    ShowMeasures(QStringLiteral("半径"), QString::asprintf("%7.1f", Arc->GetRadius() * Scale), QStringLiteral("円周"),
                 QString::asprintf("%7.1f", static_cast<double>(Arc->GetLength()) * Scale));
  } else if (const auto* Line = dynamic_cast<const TMvkLine*>(Data)) {
    Button3->hide();
    ShowPen(true);
    ShowMeasures(QStringLiteral("長さ"), QString::asprintf("%7.1f", static_cast<double>(Line->GetLength()) * Scale),
                 QStringLiteral("角度"), QString::asprintf("%7.3f", Degrees(Line->GetAngle())));
  } else if (dynamic_cast<const TMvkCurve*>(Data) != nullptr) {
    // A curve has a pen but shows no measures.
    Button3->hide();
    ShowPen(true);
    EnableMeasures(false);
  } else if (dynamic_cast<const TMvkDot*>(Data) != nullptr) {
    Button3->hide();
    BtnsPanel1->hide();
    EnableMeasures(false);
  } else if (const auto* Text = dynamic_cast<const TMvkText*>(Data)) {
    TFPoint End;
    // A text's angle is taken from its position to its end point.
    Text->GetEndPos(End);
    ShowMeasures(QStringLiteral("文字"), mvk::Cp932ToQString(Text->Text), QStringLiteral("角度"),
                 QString::asprintf("%7.3f", Degrees(FPointAngle(Text->GetPos(), End, 2))));
    ShowPen(false);
    Button3->show();
  }
  Filling = false;
}
