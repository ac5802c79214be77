/*
 * Two dialogs that collect the numbers for a clothoid: the first takes A, R and the angle IA and
 * shows the elements computed from them, the second takes the station spacings and edge widths.
 * ReadField parses and range-checks each entry for both, and RefuseField reports what it rejects.
 * Enter in a field is caught by the dialog's event filter, which checks the field and passes the
 * focus on, while OK reads the fields once more before accepting. The caller fetches the result
 * through Values after the dialog has closed.
 */
#include "commands/CmdCurveClothoidDlg.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <numbers>

#include "platform/TypedNumber.h"
#include "platform/UiServices.h"

namespace cloth_fields {

const char* const kNoNumber = "不正な数値です";
const char* const kNoArc = "Lcの値が０以下になります。入力値を確認してください";

enum TField { fdA, fdR, fdIA, fdL1, fdL2, fdWL, fdWR };

// The number of a field in its range; 1 not a number, 2 out of range.
int ReadField(const QLineEdit* Edit, TField Field, Extended& Value) {
  // Two kinds of text are read: IA as degrees, minutes and seconds, the other fields as plain
  // numbers.
  bool Ok = false;
  if (Field == fdIA) {
    Ok = ParseDms(Edit->text(), Value);
  } else if (const std::optional<double> V = mvk::ParseTypedNumber(Edit->text())) {
    Value = *V;
    Ok = true;
  }
  // Infinity and NaN count as no number, so the range checks and the computation get finite values
  // only.
  if (!Ok || !std::isfinite(Value)) return 1;
  switch (Field) {
    case fdA: return ClothoidParameterValid(Value) ? 0 : 2;
    case fdR: return ClothoidRadiusValid(Value) ? 0 : 2;
    case fdIA: return ClothoidAngleValid(Value) ? 0 : 2;
    case fdL1: case fdL2: return StationSpacingValid(Value) ? 0 : 2;
    // Both edge widths land here. A new field needs a case of its own, or it would be checked as a
    // width.
    default: return EdgeWidthValid(Value) ? 0 : 2;
  }
}

// A value out of range gets just the beep, and text that is no number gets a message as well.
// Selecting the text lets the next typing replace it.
void RefuseField(QLineEdit* Edit, int Why, bool Quiet) {
  if (Quiet) return;
  mvk::Beep();
  if (Why == 1) mvk::ShowMessage(QString::fromUtf8(kNoNumber));
  Edit->selectAll();
}

QLineEdit* MakeEdit(QWidget* Parent, QGridLayout* Grid, int Row, const char* Name, const char* Label,
                    const char* Text) {
  auto* Edit = new QLineEdit(QString::fromUtf8(Text), Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->setAlignment(Qt::AlignRight);
  // The parent has to be the dialog whose eventFilter handles Enter, as it is made the field's
  // filter here.
  Edit->installEventFilter(Parent);
  Grid->addWidget(new QLabel(QString::fromUtf8(Label), Parent), Row, 0);
  Grid->addWidget(Edit, Row, 1);
  return Edit;
}

bool IsEnter(QEvent* Event) {
  if (Event->type() != QEvent::KeyPress) return false;
  // The cast is valid only because the event type was checked first. Return and the keypad's Enter
  // are separate keys in Qt.
  const int Key = static_cast<QKeyEvent*>(Event)->key();
  return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

// Turns radians into degrees: a Tau of 0.18 becomes about 10.313 degrees.
constexpr Extended kDeg = 180 / std::numbers::pi_v<Extended>;

}  // namespace cloth_fields

using namespace cloth_fields;

TClothParaDlg::TClothParaDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("ClothParaDlg"));
  setWindowTitle(QStringLiteral("クロソイド要素入力（基本対称型）"));
  auto* Grid = new QGridLayout(this);
  IAEdit = MakeEdit(this, Grid, 0, "IAEdit", "IA", "");
  // Degrees, minutes and seconds in their places, the marks fixed: the
  // digits typed are the angle (Qt's 0 is a digit that may stay blank).
  IAEdit->setInputMask(QStringLiteral("000_00_00"));
  IAEdit->setText(QStringLiteral("   _  _  "));
  AEdit = MakeEdit(this, Grid, 1, "AEdit", "A", " 60.000");
  REdit = MakeEdit(this, Grid, 2, "REdit", "R", "100.000");
  // The row order is fixed: ComputeElements writes ten lengths into rows 0 to 9 and the two angles
  // into rows 10 and 11.
  static const char* const Rows[] = {" Ｌ", " Ｘ", " Ｙ", "⊿R", "ＸM", "Ｌc", "ＣＬ", " Ｗ", " Ｄ", "Ｓo", " τ", " α"};
  ParaSG = new QTableWidget(12, 2, this);
  ParaSG->setObjectName(QStringLiteral("ParaSG"));
  ParaSG->horizontalHeader()->hide();
  ParaSG->verticalHeader()->hide();
  for (int i = 0; i < 12; ++i) ParaSG->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(Rows[i])));
  Grid->addWidget(ParaSG, 3, 0, 1, 2);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  // OK stays off until ComputeElements has found valid fields and an arc length above 0.
  OKBtn->setEnabled(false);
  // Buttons in a QDialog are auto-default unless told otherwise and could then answer Enter, which
  // here belongs to the fields.
  OKBtn->setAutoDefault(false);
  auto* Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Cancel->setAutoDefault(false);
  Grid->addWidget(OKBtn, 4, 0);
  Grid->addWidget(Cancel, 4, 1);
  for (QLineEdit* Edit : {IAEdit, AEdit, REdit}) {
    // Leaving a field recomputes quietly, so a half-filled form brings up neither beep nor
    // message.
    connect(Edit, &QLineEdit::editingFinished, this, [this] { ComputeElements(true); });
  }
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool TClothParaDlg::Values(TClothoidElements& E, bool Quiet) const {
  Extended A = 0, R = 0, IA = 0;
  // The fields are read in the order A, R, IA, and the first bad one ends the check. E is
  // untouched in that case, but when Lc is refused below it already holds the computed elements.
  for (const auto& [Edit, Field, Value] :
       {std::tuple{AEdit, fdA, &A}, std::tuple{REdit, fdR, &R}, std::tuple{IAEdit, fdIA, &IA}}) {
    if (const int Why = ReadField(Edit, Field, *Value); Why != 0) {
      RefuseField(Edit, Why, Quiet);
      return false;
    }
  }
  E = ComputeClothoid(A, R, IA);
  if (E.Lc > 0) return true;
  if (!Quiet) {
    mvk::Beep();
    mvk::ShowMessage(QString::fromUtf8(kNoArc));
  }
  return false;
}

void TClothParaDlg::ComputeElements(bool Quiet) {
  TClothoidElements E;
  Extended A = 0, R = 0, IA = 0;
  // While a field is unreadable or out of range OK is off, and the table keeps the figures
  // computed last.
  if (ReadField(AEdit, fdA, A) != 0 || ReadField(REdit, fdR, R) != 0 || ReadField(IAEdit, fdIA, IA) != 0) {
    OKBtn->setEnabled(false);
    return;
  }
  E = ComputeClothoid(A, R, IA);
  const Extended Lengths[] = {E.L, E.X, E.Y, E.DeltaR, E.XM, E.Lc, E.CL, E.W, E.D, E.So};
  for (int i = 0; i < 10; ++i) {
    // The cast gives the format the double it expects. The table owns its items and deletes the
    // one being replaced.
    ParaSG->setItem(i, 1, new QTableWidgetItem(QString::asprintf("%9.3f", static_cast<double>(Lengths[i]))));
  }
  ParaSG->setItem(10, 1, new QTableWidgetItem(DmsText(E.Tau * kDeg)));
  ParaSG->setItem(11, 1, new QTableWidgetItem(DmsText(E.Alpha)));
  OKBtn->setEnabled(E.Lc > 0);
  // Written as a negation so that a NaN is refused along with zero and negative lengths, matching
  // the test that enables OK.
  if (!(E.Lc > 0) && !Quiet) {
    mvk::Beep();
    mvk::ShowMessage(QString::fromUtf8(kNoArc));
    AEdit->setFocus();
  }
}

// Handles Enter in one field: a bad entry keeps the focus, a good one is computed and the focus
// goes from A to R to IA and then to OK, if that is enabled.
bool TClothParaDlg::FieldEnter(QLineEdit* Edit) {
  const TField Field = Edit == AEdit ? fdA : Edit == REdit ? fdR : fdIA;
  Extended Value = 0;
  if (const int Why = ReadField(Edit, Field, Value); Why != 0) {
    RefuseField(Edit, Why, false);
    return false;
  }
  // A typed 60 becomes " 60.000", the form the field starts with. IA keeps its text because the
  // input mask already lays it out.
  if (Field != fdIA) Edit->setText(QString::asprintf("%7.3f", static_cast<double>(Value)));
  ComputeElements();
  if (Edit == AEdit) {
    REdit->setFocus();
  } else if (Edit == REdit) {
    IAEdit->setFocus();
  } else if (OKBtn->isEnabled()) {
    OKBtn->setFocus();
  }
  return true;
}

void TClothParaDlg::OKBtnClick() {
  TClothoidElements E;
  // The fields are read again instead of relying on the button having been enabled earlier.
  if (Values(E)) accept();
}

bool TClothParaDlg::eventFilter(QObject* Watched, QEvent* Event) {
  auto* Edit = qobject_cast<QLineEdit*>(Watched);
  if (Edit != nullptr && IsEnter(Event)) {
    FieldEnter(Edit);
    // Returning true stops the key here, so the dialog does not act on it as well.
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

TClothDlg::TClothDlg(const QString& AText, const QString& RText, QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("ClothDlg"));
  setWindowTitle(QStringLiteral("クロソイド要素入力"));
  auto* Grid = new QGridLayout(this);
  // A and R come in as text from the first dialog and are for display; no member keeps them, and
  // Values does not read them.
  auto* A = MakeEdit(this, Grid, 0, "AEdit", "A", "");
  A->setText(AText);
  A->setReadOnly(true);
  auto* R = MakeEdit(this, Grid, 1, "REdit", "R", "");
  R->setText(RText);
  R->setReadOnly(true);
  L1Edit = MakeEdit(this, Grid, 2, "L1Edit", "追加距離（L1）", " 10.000");
  L2Edit = MakeEdit(this, Grid, 3, "L2Edit", "中間間隔（L2）", "  5.000");
  WLEdit = MakeEdit(this, Grid, 4, "WLEdit", "左側幅員（WL）", " 0.000");
  WREdit = MakeEdit(this, Grid, 5, "WREdit", "右側幅員（WR）", " 0.000");
  Grid->addWidget(new QLabel(QStringLiteral("単位：ｍ"), this), 6, 0);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setAutoDefault(false);
  auto* Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Cancel->setAutoDefault(false);
  Grid->addWidget(OKBtn, 7, 0);
  Grid->addWidget(Cancel, 7, 1);
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    TStationRule Rule;
    // OK is enabled from the start in this dialog, so this check alone keeps a bad entry from
    // being accepted.
    if (Values(Rule)) accept();
  });
  connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
  // A and R are shown, not asked: the first distance takes the keys.
  L1Edit->setFocus(Qt::OtherFocusReason);
}

bool TClothDlg::Values(TStationRule& Rule) const {
  // Values go straight into Rule, so after a false return it can hold some of the new numbers:
  // with a good L1 and a bad L2, L1 is already replaced. Use it only on true.
  for (const auto& [Edit, Field, Value] :
       {std::tuple{L1Edit, fdL1, &Rule.L1}, std::tuple{L2Edit, fdL2, &Rule.L2}, std::tuple{WLEdit, fdWL, &Rule.WL},
        std::tuple{WREdit, fdWR, &Rule.WR}}) {
    if (const int Why = ReadField(Edit, Field, *Value); Why != 0) {
      RefuseField(Edit, Why, false);
      return false;
    }
  }
  return true;
}

bool TClothDlg::FieldEnter(QLineEdit* Edit) {
  const TField Field = Edit == L1Edit ? fdL1 : Edit == L2Edit ? fdL2 : Edit == WLEdit ? fdWL : fdWR;
  Extended Value = 0;
  if (const int Why = ReadField(Edit, Field, Value); Why != 0) {
    RefuseField(Edit, Why, false);
    return false;
  }
  const bool Width = Field == fdWL || Field == fdWR;
  // Widths are laid out one place narrower than spacings, as in the starting texts: 3.5 becomes "
  // 3.500" and 10 becomes " 10.000".
  Edit->setText(QString::asprintf(Width ? "%6.3f" : "%7.3f", static_cast<double>(Value)));
  // The cast gives the last choice a common type, since a line edit and a button pointer do not
  // convert to each other.
  QWidget* Next = Edit == L1Edit ? L2Edit : Edit == L2Edit ? WLEdit : Edit == WLEdit ? static_cast<QWidget*>(WREdit) : OKBtn;
  Next->setFocus();
  return true;
}

bool TClothDlg::eventFilter(QObject* Watched, QEvent* Event) {
  auto* Edit = qobject_cast<QLineEdit*>(Watched);
  // Read-only fields are passed over because FieldEnter knows just the four editable ones: Enter
  // in A or R would otherwise be treated as the right-hand width.
  if (Edit != nullptr && !Edit->isReadOnly() && IsEnter(Event)) {
    FieldEnter(Edit);
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}
