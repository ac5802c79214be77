#include "mainwindow/panels/HachPanel.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MvkNumbers.h"
#include "core/MvkShapeCheck.h"
#include "platform/UiServices.h"
#include "platform/TypedNumber.h"

namespace {

// The most points a random hatch places: what the box's five characters
// held as the panel was designed.
constexpr int32_t kMaxPointCount = 99999;

// The value V as the box shows it: Decimals places in a field of six, or
// more places where those would show another value than the one the
// hatching uses (a pitch of 0.05 is no 0.1).
QString Shown(float V, int Decimals) {
  QString Text;
  for (int Places = Decimals; Places <= 12; ++Places) {
    Text = QString::asprintf("%6.*f", Places, static_cast<double>(V));
    if (static_cast<float>(Text.toDouble()) == V) return Text;
  }
  return QString::asprintf("%6.9g", static_cast<double>(V));
}

QString Pitch(float V) { return Shown(V, 1); }
QString Angle(float V) { return Shown(V, 3); }

QLineEdit* ValueEdit(QWidget* Parent, int Tag, QRect Geometry, const QString& Text) {
  auto* E = new QLineEdit(Text, Parent);
  E->setProperty("Tag", Tag);
  E->setGeometry(Geometry);
  E->setFocusPolicy(Qt::ClickFocus);
  return E;
}

}  // namespace

THachP::THachP(THatchValues& HatchValues, QWidget* Parent)
    : QFrame(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Values(HatchValues) {
  setObjectName(QStringLiteral("HachP"));
  resize(534, 27);
  static const char* const kKinds[6] = {"斜線", "二重", "三重", "角", "点格子", "ランダム点"};
  auto* Group = new QButtonGroup(this);
  for (int k = 0; k < 6; ++k) {
    auto* B = new QToolButton(this);
    B->setCheckable(true);
    B->setText(QString::fromUtf8(kKinds[k]));
    B->setToolTip(QString::fromUtf8(kKinds[k]));
    B->setGeometry(2 + 40 * k, 2, 38, 23);
    B->setProperty("Tag", k);
    Group->addButton(B, k);
    Buttons[static_cast<std::size_t>(k)] = B;
    connect(B, &QToolButton::clicked, this, [this, k] { SpeedButton2Click(k); });
  }
  Buttons[0]->setChecked(true);
  HachLabel1 = new QLabel(QStringLiteral("線間隔："), this);
  HachLabel1->setGeometry(248, 5, 48, 17);
  HachLabel1->setEnabled(false);
  HachLineDEdit = ValueEdit(this, 2, QRect(296, 3, 48, 21), QStringLiteral("1.0"));
  HachLineDEdit->setEnabled(false);
  HachLabel2 = new QLabel(QStringLiteral("ピッチ："), this);
  HachLabel2->setGeometry(348, 5, 48, 17);
  HachPichEdit = ValueEdit(this, 1, QRect(396, 3, 48, 21), QStringLiteral("   5.0"));
  HachLabel3 = new QLabel(QStringLiteral("角度："), this);
  HachLabel3->setGeometry(448, 5, 36, 17);
  HachAngleEdit = ValueEdit(this, 0, QRect(482, 3, 50, 21), QStringLiteral("45.000"));
  for (QLineEdit* E : {HachLineDEdit, HachPichEdit, HachAngleEdit}) E->installEventFilter(this);
  FitRow();
}

void THachP::FitRow() {
  struct TPlace {
    QWidget* Control;
    QStringList Texts;  // every caption it shows; none for a value box
  };
  const auto Label = [](QLabel* L, const QStringList& Texts) { return TPlace{L, Texts}; };
  std::vector<TPlace> Row;
  for (QToolButton* B : Buttons) Row.push_back({B, {B->text()}});
  Row.push_back(Label(HachLabel1, {QStringLiteral("線間隔："), QStringLiteral("線間隔:"), QStringLiteral("　内角:"),
                                   QStringLiteral("横間隔:"), QStringLiteral("　点数:")}));
  Row.push_back({HachLineDEdit, {}});
  Row.push_back(Label(HachLabel2, {QStringLiteral("ピッチ："), QStringLiteral("縦間隔:"), QStringLiteral("ピッチ:")}));
  Row.push_back({HachPichEdit, {}});
  Row.push_back(Label(HachLabel3, {HachLabel3->text()}));
  Row.push_back({HachAngleEdit, {}});
  int Shift = 0;
  for (const TPlace& P : Row) {
    const QRect Designed = P.Control->geometry();
    int Width = Designed.width();
    if (auto* L = qobject_cast<QLabel*>(P.Control)) {
      for (const QString& T : P.Texts) {
        const QMargins M = L->contentsMargins();
        Width = std::max(Width, L->fontMetrics().horizontalAdvance(T) + M.left() + M.right() + 2 * L->margin() + 1);
      }
    } else if (!P.Texts.isEmpty()) {
      Width = std::max(Width, P.Control->sizeHint().width());
    }
    P.Control->setGeometry(Designed.x() + Shift, Designed.y(), Width, Designed.height());
    Shift += Width - Designed.width();
  }
  resize(width() + Shift, height());
}

void THachP::ShowValues(std::span<const Extended> Captions) {
  for (std::size_t i = 0; i < Buttons.size() && i < Captions.size(); ++i) {
    Buttons[i]->setText(QString::asprintf("%7.3f", static_cast<double>(Captions[i])));
  }
}

void THachP::ShowPresets(std::span<const Extended> Presets) {
  SkipNextClick = true;
  PresetRow = true;
  for (QWidget* W : std::initializer_list<QWidget*>{HachLabel1, HachLabel2, HachLabel3, HachLineDEdit, HachPichEdit,
                                                    HachAngleEdit}) {
    W->hide();
  }
  auto* Group = Buttons[0]->group();
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    if (Group != nullptr) Group->removeButton(Buttons[i]);
    Buttons[i]->setGeometry(89 * static_cast<int>(i), 1, 87, 20);
    Buttons[i]->setIcon(QIcon());
    Buttons[i]->setCheckable(false);
  }
  ShowValues(Presets);
}

void THachP::ReturnFocus() {
  if (OnReturnFocus) OnReturnFocus();
}

void THachP::SpeedButton2Click(int Tag) {
  if (Tag < 0 || Tag > 5) return;
  if (PresetRow) {
    if (SkipNextClick) {
      SkipNextClick = false;
    } else if (OnPresetClick) {
      OnPresetClick(Tag);
    }
    ReturnFocus();
    return;
  }
  Values.Options[0] = static_cast<uint8_t>(Tag);
  Buttons[static_cast<std::size_t>(Tag)]->setChecked(true);
  HachLabel1->setEnabled(Tag != 0);
  HachLineDEdit->setEnabled(Tag != 0);
  for (QWidget* W : std::initializer_list<QWidget*>{HachLabel2, HachLabel3, HachPichEdit, HachAngleEdit}) {
    W->setEnabled(Tag != 5);
  }
  HachLabel2->setText(Tag == 4 ? QStringLiteral("縦間隔:") : QStringLiteral("ピッチ:"));
  const auto& V = Values.Values;
  if (Tag != 5) HachAngleEdit->setText(Angle(V[hvAngle]));
  switch (Tag) {
    case 0:
      HachPichEdit->setText(Pitch(V[hvPitch]));
      break;
    case 1:
    case 2:
      HachLabel1->setText(QStringLiteral("線間隔:"));
      HachPichEdit->setText(Pitch(V[hvPitch]));
      HachLineDEdit->setText(Pitch(V[hvLineSpacing]));
      break;
    case 3:
      HachLabel1->setText(QStringLiteral("　内角:"));
      HachPichEdit->setText(Pitch(V[hvPitch]));
      HachLineDEdit->setText(Angle(V[hvInnerAngle]));
      break;
    case 4:
      HachLabel1->setText(QStringLiteral("横間隔:"));
      HachPichEdit->setText(Pitch(V[hvVSpacing]));
      HachLineDEdit->setText(Pitch(V[hvHSpacing]));
      break;
    default:
      HachLabel1->setText(QStringLiteral("　点数:"));
      HachLineDEdit->setText(QString::asprintf("%6d", Values.Count));
      break;
  }
  ReturnFocus();
}

bool THachP::EditExit(QLineEdit* Edit) {
  const int Tag = Edit->property("Tag").toInt();
  const int Kind = HatchKind();
  const QString Text = Edit->text().trimmed();
  const auto Refuse = [this, Edit](const QString& Message) {
    Refusing = true;
    mvk::ShowMessage(Message);
    Refusing = false;
    Edit->setFocus();
    Edit->selectAll();
    // Refused as the box lost the focus: the box's own handling of that
    // loss, which runs after this, drops the selection.
    QTimer::singleShot(0, Edit, [Edit] {
      if (Edit->hasFocus()) Edit->selectAll();
    });
    return false;
  };
  // The point count is a whole number: a decimal point is refused instead
  // of being cut off or failing the conversion.
  const bool CountBox = Tag == 2 && Kind == 5;
  if (CountBox && Text.contains(QLatin1Char('.'))) return Refuse(QStringLiteral("不正な数値です"));
  // A text that is no number is refused as such, never read as 0 (an angle
  // of 0 is a value of its own).
  const std::optional<double> Typed = mvk::ParseTypedNumber(Text);
  if (!Typed) return Refuse(QStringLiteral("不正な数値です"));
  const double Value = *Typed;
  // Every value is kept as a single: one it cannot hold is out of range.
  if (!std::isfinite(ToStoredSingle(Value))) return Refuse(QStringLiteral("許容範囲外の数値です"));
  auto& V = Values.Values;
  if (Tag == 0) {
    // Any angle, however large, is taken into one turn.
    float A = static_cast<float>(std::fmod(Value, 360.0));
    if (A < 0) A += 360.0f;
    V[hvAngle] = A;
    Edit->setText(Angle(A));
    return true;
  }
  if (CountBox) {
    if (!(Value >= 1 && Value <= kMaxPointCount)) {
      return Refuse(QStringLiteral("点数は1から%1までです").arg(kMaxPointCount));
    }
    Values.Count = static_cast<int32_t>(Value);
    Edit->setText(QString::asprintf("%6d", Values.Count));
    return true;
  }
  // Spacings and pitches are sizes on the paper: above 0 (a minus typed is
  // refused, never taken as its magnitude) and within its reach.
  if (!IsShapeSize(Value)) return Refuse(QStringLiteral("許容範囲外の数値です"));
  const float F = static_cast<float>(Value);
  if (Kind == 4) {
    V[Tag == 1 ? hvVSpacing : hvHSpacing] = F;
    Edit->setText(Pitch(F));
  } else if (Tag == 1) {
    V[hvPitch] = F;
    Edit->setText(Pitch(F));
  } else if (Kind == 3) {
    V[hvInnerAngle] = F;
    Edit->setText(Angle(F));
  } else {
    V[hvLineSpacing] = F;
    Edit->setText(Pitch(F));
  }
  return true;
}

bool THachP::FilterKey(QLineEdit* Edit, const QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    // The entry is judged while the box still has the keyboard: a refused
    // one keeps it, its text selected for the next try; a taken one leaves.
    if (EditExit(Edit)) {
      Refusing = true;
      Edit->clearFocus();
      Refusing = false;
    }
    return true;
  }
  // Every other key stays in the text, however long it grows (one left out
  // would make it another number than the one typed); leaving the box
  // reads it whole or refuses it.
  return false;
}

bool THachP::eventFilter(QObject* Watched, QEvent* Event) {
  auto* Edit = qobject_cast<QLineEdit*>(Watched);
  if (Edit == nullptr) return QFrame::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::KeyPress:
      return FilterKey(Edit, static_cast<QKeyEvent*>(Event));
    case QEvent::FocusIn:
      Edit->selectAll();
      break;
    case QEvent::FocusOut:
      if (!Refusing) EditExit(Edit);
      break;
    default:
      break;
  }
  return QFrame::eventFilter(Watched, Event);
}

void THachP::showEvent(QShowEvent* Event) {
  QFrame::showEvent(Event);
  SpeedButton2Click(PresetRow ? 0 : HatchKind());
}
