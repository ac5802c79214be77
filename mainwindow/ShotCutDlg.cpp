#include "mainwindow/ShotCutDlg.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <utility>

#include "mainwindow/CommandPad.h"
#include "mainwindow/MvkSettingsKeys.h"
#include "platform/Cp932.h"
#include "platform/RegistryStore.h"
#include "platform/UiServices.h"
#include "platform/ui/TableEnterKey.h"

namespace {

constexpr int kRows = 15;
constexpr int kRowHeight = 16;
constexpr int kTextMargin = 2;  // pixels from the cell's left and top edges

// The cells as the dialog draws them: the captions on the fixed column's
// ground, each text whole from 2 pixels inside the cell's top-left corner,
// cut at its edge rather than shortened with an ellipsis (captions that
// begin alike would read alike), and a chosen cell like any other.
class TShotCutCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const auto* Grid = qobject_cast<const QAbstractItemView*>(Option.widget);
    const QPalette& Colours = Grid != nullptr ? Grid->palette() : Option.palette;
    Painter->save();
    Painter->fillRect(Option.rect, Index.column() == 0 ? Colours.button() : Colours.base());
    Painter->setClipRect(Option.rect, Qt::IntersectClip);
    Painter->setPen(Colours.color(QPalette::Text));
    Painter->setFont(Option.font);
    const QFontMetrics Metrics(Option.font);
    const QPoint At = Option.rect.topLeft() + QPoint(kTextMargin, kTextMargin + Metrics.ascent());
    Painter->drawText(At, Index.data(Qt::DisplayRole).toString());
    Painter->restore();
  }
};

}  // namespace

TShotCutDlg::TShotCutDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("ショートカットキーの設定"));
  setFixedSize(144, 295);
  Grid1 = NewGrid(8);
  Grid2 = NewGrid(73);
  auto* OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(8, 264, 50, 25);
  OKBtn->setDefault(true);
  auto* CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  CancelBtn->setGeometry(73, 264, 50, 25);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The first button's key takes the keys typed first.
  Grid1->setCurrentCell(0, 1);
  Grid1->setFocus(Qt::OtherFocusReason);
}

QTableWidget* TShotCutDlg::NewGrid(int Left) {
  auto* Grid = new QTableWidget(kRows, 2, this);
  Grid->setGeometry(Left, 8, 63, 258);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Rows and columns to the pixel: the style's minimum section size would
  // make the rows taller, and the last row would no longer fit the grid.
  Grid->verticalHeader()->setMinimumSectionSize(1);
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  Grid->horizontalHeader()->setMinimumSectionSize(1);
  Grid->setColumnWidth(0, 42);
  Grid->setColumnWidth(1, 16);
  // The dialog's font, 9 point at 96 dots per inch: three double-byte
  // characters fit the caption column.
  QFont Font = Grid->font();
  Font.setPixelSize(12);
  Grid->setFont(Font);
  Grid->setItemDelegate(new TShotCutCellDelegate(Grid));
  connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) { CellEdited(Item); });
  connect(Grid, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem* Item) {
    if (Item != nullptr) EditText = Item->text();
  });
  // Enter goes down to the next button's key; a refused key keeps its cell.
  mvk::MoveOnWithEnter(
      *Grid, [](const QModelIndex& Current) { return Current.sibling(Current.row() + 1, 1); },
      [this] { return std::exchange(Refused, false); });
  return Grid;
}

QTableWidgetItem* TShotCutDlg::KeyCell(int Button) const {
  if (Button < 0 || Button >= TMvkMenuBtn::ButtonCount) return nullptr;
  return (Button % 2 == 0 ? Grid1 : Grid2)->item(Button / 2, 1);
}

void TShotCutDlg::SetKeys(const QString& KeyChars) {
  Filling = true;
  for (int Button = 0; Button < TMvkMenuBtn::ButtonCount; ++Button) {
    QTableWidget* Grid = Button % 2 == 0 ? Grid1 : Grid2;
    auto* Caption = new QTableWidgetItem(TMvkMenuBtn::CategoryCaption(Button));
    Caption->setFlags(Qt::ItemIsEnabled);
    Grid->setItem(Button / 2, 0, Caption);
    QString Key = Button < KeyChars.size() ? QString(KeyChars.at(Button)) : QString();
    if (Key == QLatin1String(" ")) Key.clear();
    Grid->setItem(Button / 2, 1, new QTableWidgetItem(Key));
  }
  Filling = false;
}

QString TShotCutDlg::Keys() const {
  QString Result;
  for (int Button = 0; Button < TMvkMenuBtn::ButtonCount; ++Button) {
    const QTableWidgetItem* Cell = KeyCell(Button);
    const QString Key = Cell != nullptr ? Cell->text() : QString();
    Result += Key.isEmpty() ? QStringLiteral(" ") : Key.left(1);
  }
  return Result;
}

bool TShotCutDlg::SetKey(int Button, const QString& Value) {
  QTableWidgetItem* Cell = KeyCell(Button);
  if (Cell == nullptr) return false;
  EditText = Cell->text();
  Cell->setText(Value);
  return Cell->text() == Value;
}

void TShotCutDlg::CellEdited(QTableWidgetItem* Item) {
  if (Filling || Item->column() != 1) return;
  const QString Value = Item->text();
  if (Value.isEmpty()) return;
  bool IsNumber = false;
  Value.toInt(&IsNumber);
  QString Refusal;
  if (IsNumber) {
    Refusal = QStringLiteral("数字は指定できません");
  } else if (mvk::QStringToCp932(Value).size() > 1) {
    Refusal = QStringLiteral("ショートカットは１文字です");
  }
  if (Refusal.isEmpty()) return;
  Refused = true;
  mvk::Beep();
  mvk::ShowMessage(Refusal);
  Filling = true;
  Item->setText(EditText);
  Filling = false;
}

bool RunShotCutDialog(QString& Keys) {
  TShotCutDlg Dialog;
  Dialog.SetKeys(Keys);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return false;
  Keys = Dialog.Keys();
  return true;
}

void SaveShotCutKeys(const QString& Keys) {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (!Reg.OpenKey(QLatin1Char('\\') + mvksettings::kSettingsKey, false)) return;
  Reg.WriteString(QStringLiteral("ShotCutKeys"), Keys);
  Reg.CloseKey();
}
