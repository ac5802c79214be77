// The settings dialog's samples and previews and the controls that redraw
// them: the grid colour, the leader's edits, up-downs, end type and colour
// panels, the dimension's edits, up-downs and value options, and the pen
// colours of the print page.

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "mainwindow/dialogs/SettingsCellRules.h"
#include "mainwindow/dialogs/SettingsDlg.h"
#include "mainwindow/dialogs/SettingsNumberEdit.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "mainwindow/panels/PanelColors.h"
#include "platform/UiServices.h"

namespace {

// One option's label and its choices. A choice's position in Items is the number stored in the
// setting, so reordering the items changes the meaning of saved values.
struct TOptionRow {
  const char* Label;
  QStringList Items;
};

// Rows 5..8 of the dimension grid, two options a row, in the order of
// DimensionOptions.
const TOptionRow kOptionRows[8] = {
    {"寸法値の\"，\"付加", {"無", "有"}},     {"文字種", {"半角", "全角"}},
    {"小数点以下の桁数", {"0", "1", "2", "3"}}, {"単位付加", {"無", "有"}},
    {"小数以下の０表示", {"無", "有"}},       {"単位", {"mm", "m"}},
    {"円径のφ・r 表示", {"無", "前付", "後付"}}, {"まるめ", {"4/5", "切捨", "切上"}},
};

// Entry i belongs to kOptionRows[i] and DimensionOptions[i], and both loading and reading back go
// through this table. Index 2, for example, is Decimals, where choosing "3" stores 3. A new option
// needs its place in both tables and in the loops that count to 8.
uint8_t TDimensionSettings::*const kOptionFields[8] = {
    &TDimensionSettings::ThousandsComma, &TDimensionSettings::FullWidthDigits, &TDimensionSettings::Decimals,
    &TDimensionSettings::UnitShown,      &TDimensionSettings::TrailingZeros,   &TDimensionSettings::Unit,
    &TDimensionSettings::DiameterMark,   &TDimensionSettings::Rounding};

TBtnsPanel* NewColorPanel(const QString& Name) {
  // Made without a parent; the box whose layout takes the panel becomes its owner.
  auto* Panel = new TBtnsPanel;
  Panel->setObjectName(Name);
  Panel->SetColorOnly(true);
  Panel->setFixedSize(134, 20);
  return Panel;
}

}  // namespace

// ---- pages ----

QWidget* TInitSetDlg::LeaderBox() {
  auto* Box = new QGroupBox;
  auto* Grid = new QGridLayout(Box);
  LeaderEnd = new QComboBox;
  LeaderEnd->setObjectName(QStringLiteral("LeaderEnd"));
  LeaderEnd->addItems({QStringLiteral("矢印"), QStringLiteral("点")});
  Grid->addWidget(new QLabel(QStringLiteral("端処理：")), 0, 0);
  Grid->addWidget(LeaderEnd, 0, 1, 1, 2);
  // The order is shared by LeaderEdits, LeaderUpDowns and LeaderOffsets: index i means the same
  // distance in each of them, and its grid row is i + 1.
  const char* const Names[3] = {"横離れ：", "縦離れ：", "矢印長さ："};
  for (std::size_t i = 0; i < 3; ++i) {
    auto* Edit = new TNumberEdit;
    Edit->setObjectName(QStringLiteral("Leader%1").arg(i));
    LeaderEdits[i] = Edit;
    LeaderUpDowns[i] = NewUpDown(QStringLiteral("LeaderUpDown%1").arg(i), 40);
    const int Row = static_cast<int>(i) + 1;
    Grid->addWidget(new QLabel(QString::fromUtf8(Names[i])), Row, 0);
    Grid->addWidget(Edit, Row, 1);
    Grid->addWidget(LeaderUpDowns[i], Row, 2);
  }
  ArrowColorPanel = NewColorPanel(QStringLiteral("ArrowColorPanel"));
  DotColorPanel = NewColorPanel(QStringLiteral("DotColorPanel"));
  Grid->addWidget(ArrowColorPanel, 4, 0, 1, 3);
  Grid->addWidget(DotColorPanel, 5, 0, 1, 3);
  LeaderPreview = new TPreviewBox(QStringLiteral("LeaderPreview"), QSize(220, 130));
  // The function reads the controls each time it is called, so a change to one of them needs only
  // an update() of the box and no copy of its value.
  LeaderPreview->Draw = [this](QPainter& P, const QRect& R) {
    settingspreviews::DrawLeaderPreview(P, R, LeaderPreviewValues());
  };
  Grid->addWidget(LeaderPreview, 0, 3, 6, 1);
  return Box;
}

QWidget* TInitSetDlg::DimensionOptionBox() {
  auto* Box = new QWidget;
  auto* Grid = new QGridLayout(Box);
  Grid->addWidget(new QLabel(QStringLiteral("値の\n設定")), 0, 0, 4, 1);
  for (std::size_t i = 0; i < 8; ++i) {
    auto* Options = new QComboBox;
    Options->setObjectName(QStringLiteral("DimensionOption%1").arg(i));
    for (const QString& Item : kOptionRows[i].Items) Options->addItem(Item);
    DimensionOptions[i] = Options;
    // Two options share a row, each with a label column and a box column after the heading in
    // column 0. Option 5 gets row 2, its label in column 3 and its box in column 4.
    const int Row = static_cast<int>(i / 2);
    const int Col = 1 + static_cast<int>(i % 2) * 2;
    Grid->addWidget(new QLabel(QString::fromUtf8(kOptionRows[i].Label)), Row, Col);
    Grid->addWidget(Options, Row, Col + 1);
  }
  return Box;
}

// ---- wiring ----

void TInitSetDlg::WirePreviews() {
  GridSample->Draw = [this](QPainter& P, const QRect& R) {
    settingspreviews::DrawGridSample(P, R, PenColors[0], Edited.Grid.Color);
  };
  connect(GridColorButton, &QPushButton::clicked, this, [this] { PickGridColor(); });
  DimensionPreview->Draw = [this](QPainter& P, const QRect& R) {
    settingspreviews::DrawDimensionPreview(P, R, DimensionPreviewValues());
  };
  for (std::size_t i = 0; i < 3; ++i) {
    // Return comes in through this signal and leaving through the event filter installed below;
    // both end in LeaderEditDone.
    connect(LeaderEdits[i], &QLineEdit::returnPressed, this, [this, i] { LeaderEditDone(static_cast<int>(i)); });
    connect(LeaderUpDowns[i], &QSpinBox::valueChanged, this, [this, i](int V) {
      // The up-down counts tenths, so 15 stands for 1.5. During a load the edit is left alone,
      // because LoadPreviewPages writes its text itself.
      if (!Loading) LeaderEdits[i]->setText(settingscells::TenthsText(V));
      LeaderPreview->update();
    });
    LeaderEdits[i]->installEventFilter(this);
  }
  connect(LeaderEnd, &QComboBox::currentIndexChanged, LeaderPreview, qOverload<>(&QWidget::update));
  for (TBtnsPanel* Panel : {ArrowColorPanel, DotColorPanel}) {
    Panel->OnColorBtnClick = [this](QObject*, TEventMaker) { LeaderPreview->update(); };
  }
  for (QLineEdit* Edit : {Protrusion, Gap}) {
    // False marks Enter, which refuses a wrong entry with a message; the event filter passes true
    // for leaving, which replaces it instead.
    connect(Edit, &QLineEdit::returnPressed, this, [this, Edit] { DimensionEditDone(Edit, false); });
    Edit->installEventFilter(this);
  }
  for (QSpinBox* UpDown : {ProtrusionUpDown, GapUpDown}) {
    connect(UpDown, &QSpinBox::valueChanged, this, [this] { RedrawDimension(); });
  }
  // Going through RedrawDimension also brings the two edits into line with their up-downs, while
  // the option boxes below only repaint.
  connect(EndMark, &QComboBox::currentIndexChanged, this, [this] { RedrawDimension(); });
  // A size or font chosen for the dimension text.
  connect(DimensionGrid, &QTableWidget::itemChanged, DimensionPreview, qOverload<>(&QWidget::update));
  for (QComboBox* Options : DimensionOptions) {
    connect(Options, &QComboBox::currentIndexChanged, DimensionPreview, qOverload<>(&QWidget::update));
  }
  connect(Pages, &QTabWidget::currentChanged, this, [this] { RedrawPreviews(); });
}

QWidget* TInitSetDlg::PlotMarkColorBox() {
  auto* Box = new QGroupBox(QStringLiteral("プロットマークの線色"));
  auto* Layout = new QHBoxLayout(Box);
  PlotMarkColorPanel = NewColorPanel(QStringLiteral("PlotMarkColorPanel"));
  Layout->addWidget(PlotMarkColorPanel);
  Layout->addStretch(1);
  return Box;
}

void TInitSetDlg::LoadPreviewPages(const TSettingsValues& V) {
  for (std::size_t i = 0; i < 3; ++i) {
    // The edit is written after the up-down, so its text comes from the loaded value even if the
    // up-down holds that value to its own range or does not signal because it already stood there.
    LeaderUpDowns[i]->setValue(V.LeaderOffsets[i]);
    LeaderEdits[i]->setText(settingscells::TenthsText(V.LeaderOffsets[i]));
  }
  ArrowColorPanel->SetColorNo(V.LeaderColors[0]);
  DotColorPanel->SetColorNo(V.LeaderColors[1]);
  PlotMarkColorPanel->SetColorNo(V.SurveyMarkColor);
  // Rounded to the nearest tenth, halves away from zero: 1.25 gives 12.5 and then 13. Only the
  // up-down gets this rounded number here; the edit's text is not touched.
  ProtrusionUpDown->setValue(static_cast<int>(std::lround(V.Dimension.ExtensionOver * 10)));
  GapUpDown->setValue(static_cast<int>(std::lround(V.Dimension.TextGap * 10)));
  for (std::size_t i = 0; i < 8; ++i) {
    // The fields are unsigned, so only the upper end needs a check. Decimals of 4, with the
    // choices 0 to 3, selects nothing and shows the box empty.
    const int Value = V.Dimension.*kOptionFields[i];
    DimensionOptions[i]->setCurrentIndex(Value < DimensionOptions[i]->count() ? Value : -1);
  }
  RedrawPreviews();
}

// Writes back the colours and the dimension options only. The leader distances and the dimension's
// two lengths, though LoadPreviewPages sets their up-downs, are not stored here.
void TInitSetDlg::StorePreviewPages(TSettingsValues& V) const {
  V.LeaderColors = {static_cast<uint8_t>(ArrowColorPanel->ColorNo()), static_cast<uint8_t>(DotColorPanel->ColorNo())};
  V.SurveyMarkColor = static_cast<uint8_t>(PlotMarkColorPanel->ColorNo());
  ReadDimensionOptions(V.Dimension);
}

// An option shown empty (a value outside its list) reads back as the first.
void TInitSetDlg::ReadDimensionOptions(TDimensionSettings& S) const {
  for (std::size_t i = 0; i < 8; ++i) S.*kOptionFields[i] = static_cast<uint8_t>(std::max(0, DimensionOptions[i]->currentIndex()));
}

void TInitSetDlg::SetPenColors(const std::array<TColor, 11>& Colors) {
  // Copied first, because the panels are then given a pointer into the member, which lives as long
  // as the dialog, and not into the caller's array.
  PenColors = Colors;
  for (TBtnsPanel* Panel : {ArrowColorPanel, DotColorPanel, PlotMarkColorPanel}) {
    Panel->SetButtonColors(1, PenColors.data(), 11);
  }
  ShowSizeGridColors();
  RedrawPreviews();
}

settingspreviews::TLeaderPreview TInitSetDlg::LeaderPreviewValues() const {
  // Colour numbers are held to pens 1 to 6, so 0 draws with pen 1 and 9 with pen 6, and the index
  // stays inside PenColors.
  const auto Pen = [this](int No) { return PenColors[static_cast<std::size_t>(std::clamp(No, 1, 6))]; };
  return {PenColors[0],
          Pen(ArrowColorPanel->ColorNo()),
          Pen(DotColorPanel->ColorNo()),
          LeaderEnd->currentIndex() == 1 ? 1 : 0,
          LeaderUpDowns[0]->value(),
          LeaderUpDowns[1]->value(),
          LeaderUpDowns[2]->value()};
}

// Starts from the stored settings and lays the controls' present state over a copy, so the preview
// shows unsaved choices while Edited stays unchanged.
settingspreviews::TDimensionPreview TInitSetDlg::DimensionPreviewValues() const {
  settingspreviews::TDimensionPreview D{PenColors[0], PenColors[10], Edited.Dimension};
  D.Settings.ExtensionOver = static_cast<float>(ProtrusionUpDown->value() / 10.0);
  D.Settings.TextGap = static_cast<float>(GapUpDown->value() / 10.0);
  D.Settings.EndMark = static_cast<uint8_t>(EndMark->currentIndex() == 0 ? 0 : 1);
  ReadDimensionOptions(D.Settings);
  return D;
}

void TInitSetDlg::RedrawPreviews() {
  // update() only schedules a repaint, so several calls in a row cost one drawing.
  for (TPreviewBox* Box : {GridSample, LeaderPreview, DimensionPreview}) Box->update();
}

// Redrawing the dimension preview shows the up-downs' positions in the
// edits, except where an edit still shows the value loaded and its up-down
// stands at it: a value kept with more digits than the up-down's tenths
// stays whole until it is edited or its own up-down moves.
void TInitSetDlg::RedrawDimension() {
  if (!Loading) {
    for (const auto& [Edit, UpDown] : {std::pair{Protrusion, ProtrusionUpDown}, std::pair{Gap, GapUpDown}}) {
      // The rule takes its limit in whole units while the up-down counts tenths: a maximum of 50
      // is passed as 5.0.
      const TCellEntry E = settingscells::TenthsEdit(Edit->text(), UpDown->maximum() / 10.0);
      if (!Changed(Edit) && E.Ok && static_cast<int>(E.Value) == UpDown->value()) continue;
      Edit->setText(settingscells::TenthsText(UpDown->value()));
    }
  }
  DimensionPreview->update();
}

void TInitSetDlg::ShowSizeGridColors() {
  const bool Was = Loading;
  Loading = true;  // a new look is no entry to check
  for (int Row = 0; Row < SizeGrid->rowCount(); ++Row) {
    // Rows 0 to 5 take pens 1 to 6 and later rows take slot 10: row 2 is drawn with PenColors[3],
    // row 6 with PenColors[10].
    const QColor Pen = BgrToQColor(PenColors[Row < 6 ? static_cast<std::size_t>(Row + 1) : 10]);
    for (int Col = 0; Col < SizeGrid->columnCount(); ++Col) SizeGrid->item(Row, Col)->setForeground(Pen);
  }
  // Put back rather than cleared, so a call made during a load does not switch the entry checks on
  // too early.
  Loading = Was;
}

void TInitSetDlg::PickGridColor() {
  QColorDialog Box(BgrToQColor(Edited.Grid.Color), this);
  // Edited changes only when the colour box is accepted; the sample reads its colour from there
  // when it repaints.
  if (mvk::Ui().ShowModal(&Box) != QDialog::Accepted) return;
  Edited.Grid.Color = BgrFromQColor(Box.currentColor());
  GridSample->update();
}

// ---- the leader's and the dimension's number edits ----

void TInitSetDlg::LeaderEditDone(int Index) {
  QLineEdit* Edit = LeaderEdits[static_cast<std::size_t>(Index)];
  if (const TCellEntry E = settingscells::TenthsEdit(Edit->text(), 4); !E.Ok) {
    // Refusing moves the focus, and the event filter would take that for the user leaving an edit
    // and check again; it lets focus changes pass while this flag is set.
    CheckingEdit = true;
    Refuse(Edit, E.Message);
    CheckingEdit = false;
    return;
  }
  // All three edits are taken over, not only the one just left. One that holds no valid entry is
  // skipped, and its up-down keeps the last good position.
  for (std::size_t i = 0; i < 3; ++i) {
    const TCellEntry E = settingscells::TenthsEdit(LeaderEdits[i]->text(), 4);
    if (E.Ok) LeaderUpDowns[i]->setValue(static_cast<int>(E.Value));
  }
  LeaderPreview->update();
}

// A valid entry goes to the up-down, which the redraw writes back; one
// that is not valid is said on Enter, and on leaving gives way to the
// up-down's last position.
void TInitSetDlg::DimensionEditDone(QLineEdit* Edit, bool Leaving) {
  QSpinBox* UpDown = Edit == Protrusion ? ProtrusionUpDown : GapUpDown;
  const TCellEntry E = settingscells::TenthsEdit(Edit->text(), UpDown->maximum() / 10.0);
  if (!E.Ok && !Leaving) {
    CheckingEdit = true;
    Refuse(Edit, E.Message);
    CheckingEdit = false;
    return;
  }
  // A value nobody typed over keeps its digits.
  if (E.Ok && Changed(Edit)) {
    // E.Value is in tenths, so 13 is shown as 1.3. The text is written here because setValue
    // signals nothing when the up-down already stands at that value, and on Enter no other step
    // would format it.
    Edit->setText(QString::asprintf("%3.1f", E.Value / 10.0));
    UpDown->setValue(static_cast<int>(E.Value));
  }
  if (Leaving) RedrawDimension();
  else DimensionPreview->update();
}
