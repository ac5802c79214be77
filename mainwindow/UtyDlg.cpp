#include "mainwindow/UtyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/MvkNumbers.h"
#include "mainwindow/MorvekMainState.h"
#include "platform/UiServices.h"
#include "platform/TypedNumber.h"
#include "platform/ui/DialogEnterKey.h"

namespace {

// Client size and the places of OK (left, top) and Cancel (left, top).
struct TModeLayout {
  const char16_t* Caption;
  int Width;
  int Height;
  int OkLeft;
  int OkTop;
  int CancelLeft;
  int CancelTop;
};

constexpr TModeLayout kLayouts[TUtyDlg::ModeCount] = {
    {u"DXFファイル保存", 194, 169, 12, 112, 100, 112},
    {u"SXFファイル保存", 194, 169, 12, 112, 100, 112},
    {u"図形登録", 248, 144, 42, 89, 130, 89},
    {u"クリップボードにコピー", 194, 150, 12, 90, 100, 90},
    {u"画像のプロパティ", 380, 140, 100, 88, 200, 88},
    {u"縮尺の強制変更", 244, 112, 50, 58, 150, 58},
    {u"測量　基点座標入力", 188, 118, 12, 64, 100, 64},
    {u"合成モード指示", 194, 147, 12, 90, 100, 90},
    // The simple table stacks its buttons at the right.
    {u"簡易表作成設定", 182, 80, 100, 6, 100, 30},
};

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kGroupLeft = 12;
constexpr int kGroupTop = 6;
constexpr int kGroupWidth = 170;

QString Text(const char16_t* S) { return QString::fromUtf16(S); }

QString BadNumberText() { return QStringLiteral("不正な数値です"); }

// The character a key event types, as the numeric filter sees it; false for
// keys that type nothing (moving, deleting) and for shortcuts, which go to
// the edit unfiltered.
bool KeyCharOf(const QKeyEvent& Event, char& Key) {
  if (Event.key() == Qt::Key_Return || Event.key() == Qt::Key_Enter) {
    Key = '\r';
    return true;
  }
  if (Event.key() == Qt::Key_Backspace) {
    Key = 8;
    return true;
  }
  if (Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString Typed = Event.text();
  if (Typed.isEmpty() || Typed.at(0).unicode() < 0x20 || Typed.at(0).unicode() == 0x7f) return false;
  // Anything beyond ASCII (full-width digits too) is no key of a number.
  Key = Typed.size() == 1 && Typed.at(0).unicode() < 0x80 ? static_cast<char>(Typed.at(0).unicode()) : '?';
  return true;
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name) {
  auto* Edit = new QLineEdit(Parent);
  Edit->setObjectName(QLatin1String(Name));
  // Numbers only: no input method composes into these edits.
  Edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return Edit;
}

QLabel* MakeLabel(QWidget* Parent, const char* Name) {
  auto* Label = new QLabel(Parent);
  Label->setObjectName(QLatin1String(Name));
  return Label;
}

QComboBox* MakeHexBox(QWidget* Parent, const char* Name) {
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(QLatin1String(Name));
  for (int i = 0; i < 16; ++i) Box->addItem(QString::number(i, 16).toUpper());
  return Box;
}

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* Button = new QPushButton(Caption, Parent);
  Button->setObjectName(QLatin1String(Name));
  // Enter in an edit must not press a button (the edits use it); a focused
  // button still takes Enter, as in every dialog of the program.
  Button->setAutoDefault(false);
  return Button;
}

}  // namespace

TUtyDlg::TUtyDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("UtyDlg"));
  DataRG = new QGroupBox(this);
  DataRG->setObjectName(QStringLiteral("DataRG"));
  new QVBoxLayout(DataRG);
  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Edit1 = MakeEdit(this, "Edit1");
  Edit2 = MakeEdit(this, "Edit2");
  Edit2->setText(QStringLiteral("0"));
  Label1 = MakeLabel(this, "Label1");
  Label2 = MakeLabel(this, "Label2");
  Label3 = MakeLabel(this, "Label3");
  LabelG = MakeLabel(this, "LabelG");
  LabelG->setText(QStringLiteral("グループ　　レイヤ"));
  GrpCB = MakeHexBox(this, "GrpCB");
  LayCB = MakeHexBox(this, "LayCB");
  OkBtn = MakeButton(this, "OkBtn", QStringLiteral("OK"));
  CancelBtn = MakeButton(this, "CancelBtn", QStringLiteral("キャンセル"));
  // Enter on a choice is OK; the edits take their own Enter.
  mvk::MakeEnterButton(*OkBtn);
  connect(OkBtn, &QPushButton::clicked, this, &TUtyDlg::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &TUtyDlg::reject);
  Edit1->installEventFilter(this);
  Edit2->installEventFilter(this);
  SetMode(0);
}

TUtyDlg::~TUtyDlg() = default;

void TUtyDlg::SetMode(int Mode) {
  if (Mode < 0 || Mode >= ModeCount) return;
  ModeValue = Mode;
  const TModeLayout& L = kLayouts[Mode];
  setWindowTitle(Text(L.Caption));
  setFixedSize(L.Width, L.Height);
  PlaceButtons(L.OkLeft, L.OkTop, L.CancelLeft, L.CancelTop);
  ShowControls(Mode);
  LayOutMode(Mode);
  FitToFont(QSize(L.Width, L.Height));
  FocusFirstField();
}

// The keys typed first go to what the mode asks: the chosen option, the
// first number, or the picture's print flag.
void TUtyDlg::FocusFirstField() {
  QWidget* First = Edit1->isVisibleTo(this) ? static_cast<QWidget*>(Edit1) : CheckBox1;
  if (DataRG->isVisibleTo(this)) {
    const int Chosen = std::max(ItemIndex(), 0);
    if (Chosen < static_cast<int>(DataItems.size())) First = DataItems[static_cast<std::size_t>(Chosen)];
  }
  First->setFocus(Qt::OtherFocusReason);
}

// The design sizes suit the small font of the original program. A group of
// options grows to its size hint and whatever lies below it moves down by
// as much; a text wider than its place is widened; the dialog then grows
// to hold every control with the design's margin.
void TUtyDlg::FitToFont(QSize DesignSize) {
  QList<QWidget*> Shown;
  for (QWidget* W : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!W->isHidden()) Shown << W;
  }
  if (!DataRG->isHidden()) {
    const QRect Old = DataRG->geometry();
    const QSize Need = DataRG->sizeHint().expandedTo(Old.size());
    const int Down = Need.height() - Old.height();
    DataRG->resize(Need);
    for (QWidget* W : Shown) {
      if (W != DataRG && W->y() >= Old.bottom()) W->move(W->x(), W->y() + Down);
    }
  }
  for (QWidget* W : Shown) {
    if (qobject_cast<QLabel*>(W) || qobject_cast<QCheckBox*>(W)) {
      W->resize(W->size().expandedTo(W->sizeHint()));
    }
  }
  QRect Used;
  for (QWidget* W : Shown) Used |= W->geometry();
  const QSize Margin(kGroupLeft, kGroupTop + 4);
  setFixedSize(DesignSize.expandedTo(QSize(Used.right() + 1, Used.bottom() + 1) + Margin));
}

void TUtyDlg::ShowControls(int Mode) {
  // The merge mode asks only through its option group: no labels.
  const bool Labels = Mode >= 4 && Mode != 7;
  DataRG->setVisible(Mode <= 3 || Mode == 7);
  CheckBox1->setVisible(Mode == 0 || Mode == 1 || Mode == 4);
  Edit1->setVisible(Mode == 5 || Mode == 6 || Mode == 8);
  Edit2->setVisible(Mode == 6 || Mode == 8);
  Label1->setVisible(Labels);
  Label2->setVisible(Labels);
  for (QWidget* W : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(LabelG),
                     static_cast<QWidget*>(GrpCB), static_cast<QWidget*>(LayCB)}) {
    W->setVisible(Mode == 4);
  }
}

void TUtyDlg::PlaceButtons(int OkLeft, int OkTop, int CancelLeft, int CancelTop) {
  OkBtn->setGeometry(OkLeft, OkTop, kButtonWidth, kButtonHeight);
  CancelBtn->setGeometry(CancelLeft, CancelTop, kButtonWidth, kButtonHeight);
}

// Texts, items and places of the controls each mode shows.
void TUtyDlg::LayOutMode(int Mode) {
  switch (Mode) {
    case 0:
      SetItems(QStringLiteral("ＤＸＦ出力するデータ"),
               {QStringLiteral("全てのデータ"), QStringLiteral("現グループのみ"),
                QStringLiteral("表示されているデータのみ")},
               kGroupWidth, 80);
      PlaceAuxLineBox();
      break;
    case 1:
      SetItems(QStringLiteral("出力色の設定"),
               {QStringLiteral("表示色で出力"), QStringLiteral("印刷色で出力")}, kGroupWidth, 80);
      PlaceAuxLineBox();
      break;
    case 2:
      SetItems(QStringLiteral("登録図形の寸法種別"),
               {QStringLiteral("実寸法（図形読込み時の縮尺に依存）"),
                QStringLiteral("図面寸法（登録時のサイズを保存）")},
               224, 76);
      break;
    case 3:
      SetItems(QStringLiteral("コピーモード"), {QStringLiteral("コピー"), QStringLiteral("反転コピー")},
               kGroupWidth, 76);
      break;
    case 4:
      Label1->setText(QStringLiteral("ファイル名"));
      Label1->setGeometry(12, 10, 64, 18);
      Label3->setGeometry(80, 10, 290, 18);
      Label2->setGeometry(80, 32, 290, 18);
      CheckBox1->setText(QStringLiteral("印刷する"));
      CheckBox1->setGeometry(12, 62, 100, 18);
      LabelG->setGeometry(150, 44, 130, 18);
      GrpCB->setGeometry(150, 60, 50, 22);
      LayCB->setGeometry(214, 60, 50, 22);
      break;
    case 5:
      Label1->setText(QStringLiteral("データを再計算せずに縮尺のみ変更します。"));
      Label1->setGeometry(12, 8, 226, 18);
      Label2->setText(QStringLiteral("縮尺　　１／"));
      Label2->setGeometry(40, 33, 80, 18);
      Edit1->setGeometry(124, 30, 90, 22);
      break;
    case 6:
      Label1->setText(QStringLiteral("基点Ｘ座標"));
      Label1->setGeometry(12, 10, 70, 18);
      Edit1->setGeometry(84, 6, 92, 22);
      Label2->setText(QStringLiteral("基点Ｙ座標"));
      Label2->setGeometry(12, 36, 70, 18);
      Edit2->setGeometry(84, 32, 92, 22);
      break;
    case 7:
      SetItems(QStringLiteral("追加ﾃﾞｰﾀの書込ｸﾞﾙｰﾌﾟ"),
               {QStringLiteral("元のレイヤ・グループ"), QStringLiteral("現在の書込グループ"),
                QStringLiteral("空グループを自動検索")},
               kGroupWidth, 78);
      break;
    case 8:
      Label1->setText(QStringLiteral("表の列数"));
      Label1->setGeometry(12, 10, 50, 18);
      Edit1->setGeometry(64, 6, 30, 22);
      Label2->setText(QStringLiteral("表の行数"));
      Label2->setGeometry(12, 36, 50, 18);
      Edit2->setGeometry(64, 32, 30, 22);
      break;
    default:
      break;
  }
}

void TUtyDlg::PlaceAuxLineBox() {
  CheckBox1->setText(QStringLiteral("補助線出力"));
  CheckBox1->setGeometry(16, 88, 160, 18);
}

void TUtyDlg::SetItems(const QString& Title, const QStringList& Texts, int Width, int Height) {
  DataRG->setTitle(Title);
  DataRG->setGeometry(kGroupLeft, kGroupTop, Width, Height);
  for (QRadioButton* Item : DataItems) delete Item;
  DataItems.clear();
  for (const QString& T : Texts) {
    auto* Item = new QRadioButton(T, DataRG);
    DataRG->layout()->addWidget(Item);
    DataItems.push_back(Item);
  }
  SetItemIndex(0);
}

QStringList TUtyDlg::Items() const {
  QStringList Texts;
  for (const QRadioButton* Item : DataItems) Texts << Item->text();
  return Texts;
}

int TUtyDlg::ItemIndex() const {
  for (std::size_t i = 0; i < DataItems.size(); ++i) {
    if (DataItems[i]->isChecked()) return static_cast<int>(i);
  }
  return -1;
}

void TUtyDlg::SetItemIndex(int Index) {
  if (Index < 0 || Index >= static_cast<int>(DataItems.size())) return;
  DataItems[static_cast<std::size_t>(Index)]->setChecked(true);
  if (DataRG->isVisibleTo(this)) DataItems[static_cast<std::size_t>(Index)]->setFocus(Qt::OtherFocusReason);
}

void TUtyDlg::SetEditText(QLineEdit& Edit, const QString& Text) { Edit.setText(Text); }

bool TUtyDlg::EditNumber(const QLineEdit& Edit, double& Value) {
  const std::optional<double> V = mvk::ParseTypedNumber(Edit.text());
  if (!V) return false;
  Value = *V;
  return true;
}

void TUtyDlg::Edit1KeyPress(QLineEdit& Sender, char& Key) {
  // Every other key stays in the text: one left out would make it another
  // number than the one typed. Enter and OK read it or refuse it.
  if (Key != '\r') return;
  Key = 0;
  double V = 0.0;
  if (!EditNumber(Sender, V)) {
    mvk::Beep();
    mvk::ShowMessage(BadNumberText());
    return;
  }
  if (ModeValue == 6) {
    SetEditText(Sender, mvk::KeptNumberText("%11.3f", V));
    if (&Sender == Edit1) {
      Edit2->setFocus();
    } else {
      OkBtn->setFocus();
    }
  } else if (V <= 0.0) {
    // The edit that was answered keeps the focus, its text ready to be typed over.
    Sender.setFocus();
    Sender.selectAll();
  } else if (ModeValue == 8) {
    // The column count, then the row count, then OK.
    if (&Sender == Edit1) {
      Edit2->setFocus(Qt::OtherFocusReason);
    } else {
      OkBtn->setFocus(Qt::OtherFocusReason);
    }
  } else if (ModeValue == 5) {
    // The scale is the dialog's one question: Enter on it is OK.
    OkBtn->click();
  }
}

bool TUtyDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress || (Watched != Edit1 && Watched != Edit2)) {
    return QDialog::eventFilter(Watched, Event);
  }
  char Key = 0;
  if (!KeyCharOf(*static_cast<QKeyEvent*>(Event), Key)) return false;
  Edit1KeyPress(*static_cast<QLineEdit*>(Watched), Key);
  return Key == 0;
}

void TUtyDlg::accept() {
  if (EditsHoldValues()) QDialog::accept();
}

// The scale and base-point modes close only with numbers they can use:
// what is no number, and a number the drawing cannot take, is refused with
// its own message and the edit given back for a new try.
bool TUtyDlg::EditsHoldValues() {
  double X = 0.0;
  double Y = 0.0;
  if (ModeValue == 5) {
    if (!EditNumber(*Edit1, X)) return RefuseEdit(*Edit1, BadNumberText());
    if (!IsStorableScale(X)) return RefuseEdit(*Edit1, ScaleRangeText());
  }
  if (ModeValue == 6) {
    if (!EditNumber(*Edit1, X)) return RefuseEdit(*Edit1, BadNumberText());
    if (!EditNumber(*Edit2, Y)) return RefuseEdit(*Edit2, BadNumberText());
    if (const QString Why = CheckOrigin ? CheckOrigin(X, Y) : QString(); !Why.isEmpty()) {
      return RefuseEdit(*Edit1, Why);
    }
  }
  return true;
}

bool TUtyDlg::RefuseEdit(QLineEdit& Edit, const QString& Text) {
  mvk::Beep();
  mvk::ShowMessage(Text);
  Edit.setFocus();
  Edit.selectAll();
  return false;
}

QPoint PlaceNearPointer(QPoint Pointer, QSize Size, QRect Bounds) {
  QPoint P = Pointer + QPoint(10, 10);
  if (P.x() + Size.width() > Bounds.x() + Bounds.width()) P.setX(Pointer.x() - 198);
  if (P.y() + Size.height() > Bounds.y() + Bounds.height()) P.setY(Pointer.y() - 128);
  return P;
}
