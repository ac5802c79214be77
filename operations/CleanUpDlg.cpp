/*
 * Two dialogs that collect choices and hand them to the clean-up functions. The first turns radio
 * groups into duplicate conditions, runs the deletion and shows its progress through callbacks.
 * The second reads source layers and the write layer from a grid, and kinds, pens and text kinds
 * from check boxes and button panels, then moves the data and refreshes the grid's marks. Both
 * stay open after a run and report a change through OnChanged, if it is set.
 */
#include "operations/CleanUpDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/MvkCanvasModel.h"
#include "core/MvkList.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/GridContentMarks.h"
#include "mainwindow/panels/MvkGrid.h"
#include "platform/UiServices.h"

// ---- TDoubleLineDelDlg ----

TDoubleLineDelDlg::TDoubleLineDelDlg(TMvkCanvasModel& Canvas, TLayerFilter Searchable, QWidget* Parent)
    : QDialog(Parent), Canvas(Canvas), Searchable(std::move(Searchable)) {
  setObjectName(QStringLiteral("DoubleLineDelDlg"));
  setWindowTitle(QStringLiteral("重複線整理（直線のみ）"));
  auto* Layout = new QVBoxLayout(this);
  for (const char* Text : {"指定した条件にマッチする重複線を消去します。", "重複線は先に書かれた線を消去します。",
                           "チェックの対象となる線数によっては時間がかかる場合もあります。"}) {
    Layout->addWidget(new QLabel(QString::fromUtf8(Text), this));
  }
  // The order of the items is their meaning, because Conditions() reads the checked position as a
  // number. The defaults 0, 1, 0, 0 of the four groups agree with those of
  // TDuplicateLineConditions.
  DispStateRG = AddRadioGroup(
      QStringLiteral("重複チェック対象"),
      {QStringLiteral("表示されている線(ｻｰﾁﾚｲﾔ)のみを対象とする"), QStringLiteral("全ての線を対象とする")}, 0);
  LColorStateRG = AddRadioGroup(
      QStringLiteral("線色"),
      {QStringLiteral("同一線色同士のみをチェックする"), QStringLiteral("異なる線色同士もチェックする")}, 1);
  LTypeStateRG = AddRadioGroup(
      QStringLiteral("線種"),
      {QStringLiteral("同一線種同士のみをチェックする"), QStringLiteral("異なる線種同士もチェックする")}, 0);
  LayerStateRG = AddRadioGroup(QStringLiteral("グループ・レイヤ"),
                               {QStringLiteral("同一グループ・レイヤ同士のみをチェックする"),
                                QStringLiteral("同一グループ同士のみをチェックする"),
                                QStringLiteral("異なるグループ・レイヤ同士もチェックする")},
                               0);
  auto* CountRow = new QHBoxLayout;
  CountRow->addWidget(new QLabel(QStringLiteral("消去数:"), this));
  DelCountLabel = new QLabel(QStringLiteral("0"), this);
  DelCountLabel->setObjectName(QStringLiteral("DelCountLabel"));
  CountRow->addWidget(DelCountLabel);
  CountRow->addStretch();
  // The run bypasses the undo log, so the dialog says so before it starts.
  CountRow->addWidget(new QLabel(QStringLiteral("消去は取り消せません"), this));
  Layout->addLayout(CountRow);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setValue(0);
  Layout->addWidget(ProgressBar1);
  auto* Buttons = new QHBoxLayout;
  StartBtn = new QPushButton(QStringLiteral("開始"), this);
  CloseBtn = new QPushButton(QStringLiteral("閉じる"), this);
  Buttons->addStretch();
  Buttons->addWidget(StartBtn);
  Buttons->addWidget(CloseBtn);
  Layout->addLayout(Buttons);
  connect(StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
}

// Appends a titled box to the dialog's layout and gives each button its position as id. The dialog
// must already have its vertical layout, as the cast below relies on it. The group belongs to the
// box and goes with it.
QButtonGroup* TDoubleLineDelDlg::AddRadioGroup(const QString& Title, const std::vector<QString>& Items, int Default) {
  auto* Box = new QGroupBox(Title, this);
  auto* BoxLayout = new QVBoxLayout(Box);
  auto* Group = new QButtonGroup(Box);
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    auto* Radio = new QRadioButton(Items[static_cast<std::size_t>(i)], Box);
    Radio->setChecked(i == Default);
    Group->addButton(Radio, i);
    BoxLayout->addWidget(Radio);
  }
  // Only a click raises this signal, not the setChecked above. The handler may therefore use the
  // start button and the progress bar, although they are created after the groups.
  connect(Group, &QButtonGroup::idClicked, this, [this](int) { DispStateRGClick(); });
  static_cast<QVBoxLayout*>(layout())->addWidget(Box);
  return Group;
}

// A changed condition can find new duplicates, so the start button, which a finished run disables,
// comes back.
void TDoubleLineDelDlg::DispStateRGClick() {
  StartBtn->setEnabled(true);
  ProgressBar1->setValue(0);
}

TDuplicateLineConditions TDoubleLineDelDlg::Conditions() const {
  TDuplicateLineConditions C;
  C.AllLines = DispStateRG->checkedId() == 1;
  C.OtherColours = LColorStateRG->checkedId() == 1;
  C.OtherLineTypes = LTypeStateRG->checkedId() == 1;
  // checkedId gives -1 when nothing is checked; that falls back to the narrowest scope, same group
  // and layer.
  C.LayerScope = LayerStateRG->checkedId() < 0 ? 0 : LayerStateRG->checkedId();
  return C;
}

void TDoubleLineDelDlg::StartBtnClick() {
  // Each run counts from 1 again, while the label shows the sum over the runs: with 3 already
  // deleted, the next run shows 4, then 5.
  const int Before = Count;
  const int Deleted = DeleteDuplicateLines(
      Canvas, Conditions(), Searchable,
      [this](int Index, int Total) {
        // The last index has to fill the bar: five lines give the range 0 to 4.
        ProgressBar1->setRange(0, std::max(0, Total - 1));
        ProgressBar1->setValue(Index);
      },
      [this, Before](int Total) {
        Count = Before + Total;
        DelCountLabel->setText(QString::number(Count));
        // The run holds up the event loop, so the label is painted at once; a queued update would
        // show only after the run.
        DelCountLabel->repaint();
      });
  // Told once per run with this run's number, not with the sum in Count.
  if (Deleted > 0 && OnChanged) OnChanged(Deleted);
  // The same conditions would find nothing more: each pair of lines that stayed has been compared
  // and has failed.
  StartBtn->setEnabled(false);
  mvk::Beep();
  mvk::ShowMessage(QStringLiteral("チェック完了"));
}

// ---- TLayerArrangeDlg ----

TLayerArrangeDlg::TLayerArrangeDlg(TMvkCanvasModel& Canvas, const TLayerArrangeSetup& Setup, QWidget* Parent)
    : QDialog(Parent), Canvas(Canvas) {
  setObjectName(QStringLiteral("LayerArrangeDlg"));
  setWindowTitle(QStringLiteral("レイヤ整理"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("レイヤ設定（サーチレイヤのみ対象、書込レイヤに移動）"), this));
  LayerGrid = new TMvkGrid(this);
  LayerGrid->setObjectName(QStringLiteral("LayerGrid"));
  LayerGrid->SetGridOrdering(go16x1);
  LayerGrid->setMinimumSize(320, 20);
  // The setup only gives the starting state. OKBtnClick reads the layers back from the grid when
  // the button is pressed.
  LayerGrid->SetFlagSet(1, Setup.Shown);
  LayerGrid->SetFlagSet(2, Setup.Searchable);
  LayerGrid->SetWriteingIndex(Setup.WriteLayer);
  MarkContent();
  Layout->addWidget(LayerGrid);

  auto* Kinds = new QGroupBox(QStringLiteral("対象"), this);
  auto* KindRow = new QHBoxLayout(Kinds);
  const char* const KindNames[] = {"点", "線", "曲線", "円", "ﾍﾟｲﾝﾄ", "画像", "文字", "ｵﾌﾞｼﾞｪ"};
  // Checks are stored under the list kind, the captions from 0, hence k - 1: kind 1 has caption 0.
  // The captions must keep the order of the list kinds. No box starts ticked, so nothing moves
  // until one is chosen.
  for (int k = lkDots; k <= lkSizes; ++k) {
    auto* Check = new QCheckBox(QString::fromUtf8(KindNames[k - 1]), Kinds);
    KindChecks[static_cast<std::size_t>(k)] = Check;
    KindRow->addWidget(Check);
  }
  Layout->addWidget(Kinds);

  auto* Pens = new QGroupBox(QStringLiteral("対象線色・線種・点色"), this);
  auto* PenRow = new QHBoxLayout(Pens);
  // The panels place their buttons themselves and tell a layout no size:
  // each gets the room of its buttons, or the box shows nothing to choose.
  PenBtnsP = new TBtnsPanel(Pens);
  PenBtnsP->setFixedSize(132, 64);
  DBtnsP = new TBtnsPanel(Pens);
  DBtnsP->setObjectName(QStringLiteral("DBtnsP"));
  DBtnsP->SetBtnsMode(bmDot);
  DBtnsP->SetColorOnly(true);
  DBtnsP->setFixedSize(132, 20);
  for (TBtnsPanel* Panel : {PenBtnsP, DBtnsP}) {
    Panel->SetButtonColors(1, Canvas.Colors.data(), static_cast<int>(Canvas.Colors.size()));
    PenRow->addWidget(Panel, 0, Qt::AlignTop);
  }
  PenRow->addStretch();
  Layout->addWidget(Pens);

  auto* Texts = new QGroupBox(QStringLiteral("対象文字種"), this);
  auto* TextRow = new QHBoxLayout(Texts);
  // Text kinds one to nine are named with full-width digits.
  static const char* const kTextKindCaptions[10] = {"f・１", "f・２", "f・３", "f・４", "f・５",
                                                    "f・６", "f・７", "f・８", "f・９", "f・10"};
  for (int k = 1; k <= 10; ++k) {
    auto* Check = new QCheckBox(QString::fromUtf8(kTextKindCaptions[k - 1]), Texts);
    TextKindChecks[static_cast<std::size_t>(k)] = Check;
    TextRow->addWidget(Check);
  }
  // This overrides the ten boxes beside it and also takes texts of kinds that have no box. The
  // text box among the kinds must still be ticked, or texts are not looked at.
  AllCB = new QCheckBox(QStringLiteral("全ての文字"), Texts);
  TextRow->addWidget(AllCB);
  Layout->addWidget(Texts);

  auto* Buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("実行"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("閉じる"), this);
  Buttons->addStretch();
  Buttons->addWidget(OKBtn);
  Buttons->addWidget(CancelBtn);
  Layout->addLayout(Buttons);
  // Running does not close the dialog, so several moves can be made one after another.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

TLayerArrangeChoice TLayerArrangeDlg::Choice() const {
  TLayerArrangeChoice C;
  for (int k = lkDots; k <= lkSizes; ++k)
    C.Kinds[static_cast<std::size_t>(k)] = KindChecks[static_cast<std::size_t>(k)]->isChecked();
  // One panel supplies both the colour and the line type, and a line, curve or arc must match both
  // to be moved. Points are matched by the other panel's colour alone.
  C.LineColour = static_cast<uint8_t>(PenBtnsP->ColorNo());
  C.LineType = PenBtnsP->LType();
  C.DotColour = static_cast<uint8_t>(DBtnsP->ColorNo());
  for (int k = 1; k <= 10; ++k)
    C.TextKinds[static_cast<std::size_t>(k)] = TextKindChecks[static_cast<std::size_t>(k)]->isChecked();
  C.AllTexts = AllCB->isChecked();
  return C;
}

// The sources are the layers the grid has as searchable in the canvas's current group. The write
// layer may be among them, since MoveToWriteLayer passes over it.
void TLayerArrangeDlg::OKBtnClick() {
  std::array<bool, 16> Sources{};
  const T16Flags Search = LayerGrid->SearchFlags();
  for (int Layer = 0; Layer < 16; ++Layer) Sources[static_cast<std::size_t>(Layer)] = (Search & CellBit(Layer)) != 0;
  const std::array<int, 10> Moved =
      MoveToWriteLayer(Canvas, Canvas.CurGroup, Sources, LayerGrid->CurrentCell(), Choice());
  bool Any = false;
  for (const int N : Moved) Any = Any || N != 0;
  // Without a move there is nothing to redraw and nobody to tell.
  if (Any) {
    Canvas.Invalidate();
    if (OnChanged) OnChanged(Moved);
  }
  // The kinds are cleared after each run, so a second press moves nothing until one is ticked
  // again; the pen and text choices stay.
  for (int k = lkDots; k <= lkSizes; ++k) KindChecks[static_cast<std::size_t>(k)]->setChecked(false);
  // A move can empty source layers and fill the write layer, so the marks are worked out anew.
  MarkContent();
}

// Cell and layer numbers are the same here, and the lists are read for the canvas's current group.
// The constructor calls this too, so the grid must exist before it.
void TLayerArrangeDlg::MarkContent() {
  for (int Layer = 0; Layer < 16; ++Layer) MarkGridContent(*LayerGrid, Layer, Canvas.DocLists, Canvas.CurGroup, Layer);
  LayerGrid->update();
}
