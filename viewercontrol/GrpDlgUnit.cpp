// The display-settings dialog: the form, page 1 (groups, layers and the
// freehand pen) and what the viewer calls after a load. Page 2 is in
// GrpDlgSurvey.cpp.

#include "viewercontrol/GrpDlgUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/MvkList.h"
#include "mainwindow/panels/GridContentMarks.h"
#include "mainwindow/panels/MvkGrid.h"
#include "platform/UiServices.h"

namespace {

// The standard and extended colours of a colour box, with their names.
struct TNamedColor {
  // The low byte is red and the high one blue: 0x0000FF is Red, 0xFF0000 is Blue.
  TColor Color;
  const char* Name;
};
// Entries are listed in this order. Filling an empty combo box makes its first entry current, so
// black is chosen until something else is.
constexpr TNamedColor kPenColors[] = {
    {0x000000, "Black"},   {0x000080, "Maroon"},      {0x008000, "Green"},      {0x008080, "Olive"},
    {0x800000, "Navy"},    {0x800080, "Purple"},      {0x808000, "Teal"},       {0x808080, "Gray"},
    {0xC0C0C0, "Silver"},  {0x0000FF, "Red"},         {0x00FF00, "Lime"},       {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},    {0xFF00FF, "Fuchsia"},     {0xFFFF00, "Aqua"},       {0xFFFFFF, "White"},
    {0xC0DCC0, "MoneyGreen"}, {0xF0CAA6, "SkyBlue"},  {0xF0FBFF, "Cream"},      {0xA4A0A0, "MedGray"},
};

constexpr int kGridCellWidth = 19;
constexpr int kGridHeight = 22;

TMvkGrid* MakeFlagGrid(QWidget* Parent, TMarkType Mark, TColor MarkColor) {
  auto* Grid = new TMvkGrid(Parent);
  Grid->SetGridOrdering(go16x1);
  Grid->SetMarkType(Mark);
  Grid->SetMarkColor(MarkColor);
  Grid->ResetLayerFlags(true);
  // Sixteen cells of 19 pixels give a width of 304.
  Grid->setFixedSize(TGrpDlg::Cells * kGridCellWidth, kGridHeight);
  return Grid;
}

}  // namespace

TGrpDlg::TGrpDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("表示設定"));
  resize(343, 330);
  auto* Layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->addTab(BuildLayerPage(), QStringLiteral("グループ・レイヤ"));
  PageControl1->addTab(BuildSurveyPage(), QStringLiteral("測点表示"));
  Layout->addWidget(PageControl1);
  auto* Buttons = new QDialogButtonBox(this);
  auto* Button1 = Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  Buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  Button1->setDefault(true);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  // Both pages have to exist by now, as FormCreate sizes and fills the two tables of the survey
  // page.
  FormCreate();
  // The pen box starts unchecked and no click has come yet, so this first call is what greys the
  // pen controls.
  UpdatePenControls();
}

TGrpDlg::~TGrpDlg() = default;

QWidget* TGrpDlg::BuildLayerPage() {
  auto* Page = new QWidget(this);
  auto* Layout = new QVBoxLayout(Page);
  Layout->addWidget(new QLabel(QStringLiteral("グループ："), Page));
  GroupGrid = MakeFlagGrid(Page, mtSquare, clAqua);
  GroupGrid->OnWriteIndexChange = [this](TMvkGrid*, TEventMaker Maker) { GroupGridWriteIndexChange(Maker); };
  Layout->addWidget(GroupGrid);
  Layout->addWidget(new QLabel(QStringLiteral("レイヤ："), Page));
  LayerGrid = MakeFlagGrid(Page, mtCircle, clWhite);
  LayerGrid->UsesPass = true;
  QFont Blue = LayerGrid->font();
  Blue.setPixelSize(12);
  LayerGrid->setFont(Blue);
  QPalette P = LayerGrid->palette();
  P.setColor(QPalette::WindowText, Qt::blue);
  LayerGrid->setPalette(P);
  LayerGrid->OnMouseUp = [this](Qt::MouseButton) { LayerGridMouseUp(); };
  Layout->addWidget(LayerGrid);

  auto* Bevel1 = new QGroupBox(QStringLiteral("プレゼントボード"), Page);
  auto* Pen = new QVBoxLayout(Bevel1);
  UsesPenCB = new QCheckBox(QStringLiteral("フリーハンドペンを使用する"), Bevel1);
  // Qt emits clicked for the user's clicks but not for setChecked: code that sets the box itself
  // has to call UpdatePenControls afterwards.
  connect(UsesPenCB, &QCheckBox::clicked, this, [this] { UsesPenCBClick(); });
  Pen->addWidget(UsesPenCB);
  auto* ColorRow = new QHBoxLayout;
  Label4 = new QLabel(QStringLiteral("ペンの色"), Bevel1);
  PenColor = new QComboBox(Bevel1);
  for (const TNamedColor& C : kPenColors) {
    // The colour is stored as uint, the type ChoosePenColor searches for and ChosenPenColor reads
    // back.
    PenColor->addItem(QString::fromLatin1("cl") + QString::fromLatin1(C.Name), QVariant::fromValue<uint>(C.Color));
  }
  ColorRow->addWidget(Label4);
  ColorRow->addWidget(PenColor, 1);
  Pen->addLayout(ColorRow);
  auto* SizeRow = new QHBoxLayout;
  Label5 = new QLabel(QStringLiteral("ペンの太さ"), Bevel1);
  PenSizeTB = new QSlider(Qt::Horizontal, Bevel1);
  PenSizeTB->setRange(1, 5);
  // Qt's default page step of 10 would jump from one end of 1..5 to the other.
  PenSizeTB->setPageStep(1);
  PenSizeTB->setValue(1);
  SizeRow->addWidget(Label5);
  SizeRow->addWidget(PenSizeTB, 1);
  Pen->addLayout(SizeRow);
  Layout->addWidget(Bevel1);
  Layout->addStretch(1);
  return Page;
}

void TGrpDlg::UpdatePenControls() {
  const bool On = UsesPenCB->isChecked();
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (QWidget* W : {static_cast<QWidget*>(PenColor), static_cast<QWidget*>(Label4),
                     static_cast<QWidget*>(PenSizeTB), static_cast<QWidget*>(Label5)}) {
    W->setEnabled(On);
  }
}

// With no current entry the data is an invalid QVariant, which reads as 0, black.
TColor TGrpDlg::ChosenPenColor() const { return PenColor->currentData().toUInt(); }

void TGrpDlg::ChoosePenColor(TColor Color) {
  int Index = PenColor->findData(QVariant::fromValue<uint>(Color));
  if (Index < 0) {
    // 0xABCDEF is listed as "$00ABCDEF". The entry stays in the list, so choosing the same colour
    // again finds it instead of adding a second one.
    PenColor->addItem(QStringLiteral("$%1").arg(Color, 8, 16, QLatin1Char('0')).toUpper(),
                      QVariant::fromValue<uint>(Color));
    Index = PenColor->count() - 1;
  }
  PenColor->setCurrentIndex(Index);
}

// ---- content flags ----

uint8_t TGrpDlg::SetGroupFlags() {
  for (int g = 0; g < Cells; ++g) MarkGridContent(*GroupGrid, g, Lists, g, -1);
  // LayerGridMouseUp writes to the row of CurrentGroup, so it has to name the group whose layers
  // are on show.
  CurrentGroup = static_cast<uint8_t>(GroupGrid->CurrentCell());
  return CurrentGroup;
}

uint8_t TGrpDlg::ShowGroupLayers() {
  const int G = GroupGrid->CurrentCell() & 15;
  // The loop below only sets flags, so those of the group shown before have to go first.
  LayerGrid->ResetLayerFlags(false);
  for (int l = 0; l < Cells; ++l) {
    if (LayerVisible[G][l] != 0) LayerGrid->SetLayerFlag(l, lfShown);
    if (LayerSearchable[G][l] != 0) LayerGrid->SetLayerFlag(l, lfPickable);
    MarkGridContent(*LayerGrid, l, Lists, G, l);
  }
  // The mask keeps the cell within 0..15, while the return value is the stored one: 18 marks cell
  // 2 and returns 18.
  const int Write = WriteLayers[G] & 15;
  LayerGrid->SetWriteingIndex(Write);
  // The write cell is shown and pickable even when it was already current.
  LayerGrid->SetLayerFlag(Write, lfShown);
  LayerGrid->SetLayerFlag(Write, lfPickable);
  for (int l = 0; l < Cells; ++l) LayerGrid->LayerNames[l] = LayerNames[G][l];
  LayerGrid->update();
  return WriteLayers[G];
}

// ---- page 1 handlers ----

void TGrpDlg::GroupGridWriteIndexChange(int Maker) {
  // A write index set by the program changes neither CurrentGroup nor the layer grid; such a
  // caller follows with SetGroupFlags and ShowGroupLayers itself.
  if (Maker == emProgram) return;
  CurrentGroup = static_cast<uint8_t>(GroupGrid->CurrentCell());
  ShowGroupLayers();
}

void TGrpDlg::LayerGridMouseUp() {
  mvk::Ui().Beep();
  const int G = CurrentGroup & 15;
  // All sixteen cells are copied back, not just the clicked one, so the write cell's forced flags
  // reach the tables here too. The seventeenth column is left alone.
  for (int l = 0; l < Cells; ++l) {
    LayerVisible[G][l] = LayerGrid->HasLayerFlag(l, lfShown) ? 1 : 0;
    LayerSearchable[G][l] = LayerGrid->HasLayerFlag(l, lfPickable) ? 1 : 0;
  }
}

// QDialog's accept and reject both end in done, so this one override covers the two buttons,
// Escape and the window's close box.
void TGrpDlg::done(int Result) {
  QToolTip::hideText();
  QDialog::done(Result);
}
