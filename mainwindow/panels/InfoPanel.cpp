/*
 * Formats the results of a measuring command into three value fields, in the unit, decimals and
 * rounding the user picks. The command writes its results in sheet millimetres into the shared
 * state S. SetMode fits captions and choices to the kind of measurement, and TaniChange then reads
 * S, converts, rounds and fills the fields. SetMode fills no result field itself, so a caller that
 * wants fresh values calls TaniChange after it. Two flags steer this: Loading mutes the control
 * signals while code sets the controls, and SlopeTag tracks a slope that is being typed or was
 * just entered.
 */
#include "mainwindow/panels/InfoPanel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPolygonF>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/MvkNumbers.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "platform/TypedNumber.h"

namespace {

// Millimetres per unit, indexed by the entry of Tani: 1234 mm is 123.4 at index 1 and 1.234 at
// index 2.
constexpr Extended kUnitDivisors[3] = {1, 10, 1000};

QLabel* ValueField(QWidget* Parent, QRect Geometry) {
  auto* L = new QLabel(Parent);
  L->setGeometry(Geometry);
  L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  L->setFrameShape(QFrame::Panel);
  L->setFrameShadow(QFrame::Sunken);
  L->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
  return L;
}

QLabel* Caption(QWidget* Parent, QRect Geometry) {
  auto* L = new QLabel(Parent);
  L->setGeometry(Geometry);
  return L;
}

}  // namespace

// Sector minus triangle, with Theta in radians. For R = 10 and a quarter circle this is 50 *
// (1.5708 - 1), about 28.54.
Extended SegmentArea(Extended R, Extended Theta) { return R * R / 2 * (Theta - std::sin(Theta)); }

// The English locale is fixed so that commas group the thousands whatever the system's language:
// 1234.5 with two decimals gives "1,234.50".
QString MeasureText(Extended Value, int Decimals) {
  return QLocale(QLocale::English).toString(static_cast<double>(Value), 'f', Decimals);
}

// State, Mode and InvScale are kept as references, so they must outlive the panel; in return a
// change made by a command is seen at the next TaniChange without being passed in.
TInfoP::TInfoP(TMeasureState& State, int32_t& Mode, const Extended& InvScale, QWidget* Parent)
    : QFrame(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      S(State),
      ModeValue(Mode),
      InvScaleValue(InvScale) {
  setObjectName(QStringLiteral("InfoP"));
  resize(516, 48);
  Tani = new QComboBox(this);
  Tani->addItems({QStringLiteral("mm"), QStringLiteral("Cm"), QStringLiteral("  m")});
  Tani->setGeometry(2, 2, 56, 21);
  Caption(this, QRect(60, 4, 40, 17))->setText(QStringLiteral("小数桁"));
  ShousuUD = new QSpinBox(this);
  ShousuUD->setRange(0, 3);
  ShousuUD->setGeometry(100, 2, 40, 21);
  Caption(this, QRect(2, 26, 40, 17))->setText(QStringLiteral("まるめ"));
  Marume = new QComboBox(this);
  Marume->addItems({QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")});
  Marume->setGeometry(42, 25, 98, 21);
  KakuLabel = Caption(this, QRect(144, 4, 60, 17));
  KakudoShu = new QComboBox(this);
  KakudoShu->setGeometry(144, 25, 100, 21);
  RuikeiLabel = Caption(this, QRect(248, 4, 64, 17));
  Ruikei = ValueField(this, QRect(312, 2, 96, 21));
  KyoriLabel = Caption(this, QRect(248, 27, 64, 17));
  ChokuKyori = ValueField(this, QRect(312, 25, 96, 21));
  KakudoLabel = Caption(this, QRect(412, 4, 40, 17));
  Kakudo = ValueField(this, QRect(412, 25, 100, 21));
  ClearBtn = new QPushButton(QStringLiteral("クリアー"), this);
  HyouBtn = new QPushButton(QStringLiteral("一覧表"), this);
  PlaceButtons();
  // QLabel has no clicked signal, so presses on the value fields are caught in eventFilter and
  // passed to OnValueClick.
  for (QLabel* L : {Ruikei, ChokuKyori, Kakudo}) L->installEventFilter(this);
  for (QComboBox* C : {Tani, Marume, KakudoShu}) {
    connect(C, &QComboBox::currentIndexChanged, this, [this] {
      // Without this guard, SetMode's clearing and refilling of the boxes would run TaniChange on
      // half-set controls and store their passing values in S.
      if (!Loading) TaniChange();
    });
  }
  connect(ShousuUD, &QSpinBox::valueChanged, this, [this] {
    if (!Loading) TaniChange();
  });
  connect(ClearBtn, &QPushButton::clicked, this, [this] {
    if (OnClear) OnClear();
    if (OnReturnFocus) OnReturnFocus();
  });
  connect(HyouBtn, &QPushButton::clicked, this, [this] {
    if (OnTable) OnTable();
    if (OnReturnFocus) OnReturnFocus();
  });
}

// The two buttons right of the value label's widest caption, each as wide
// as its whole text; the strip grows to hold them.
void TInfoP::PlaceButtons() {
  // All four captions SetMode can give this label are measured, not just the present one, so the
  // buttons need not move when the mode changes.
  const QFontMetrics Metrics = KakudoLabel->fontMetrics();
  int Widest = 0;
  for (const char* Caption : {"角度:", "面積:", "挟角：", "高低:"}) {
    Widest = std::max(Widest, Metrics.horizontalAdvance(QString::fromUtf8(Caption)));
  }
  KakudoLabel->resize(Widest + 2, KakudoLabel->height());
  int X = KakudoLabel->x() + KakudoLabel->width();
  for (QPushButton* B : {ClearBtn, HyouBtn}) {
    const QStyle& Style = *B->style();
    const int Margin = Style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, B) +
                       2 * Style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, B);
    const int W = B->fontMetrics().horizontalAdvance(B->text()) + Margin;
    B->setGeometry(X, 1, W, 22);
    X += W + 2;
  }
  // The strip grows but does not shrink here. The last field then takes what is left up to a
  // margin of 4: at the starting width of 516 that is 516 - 412 - 4 = 100.
  resize(std::max(width(), X), height());
  Kakudo->resize(width() - Kakudo->x() - 4, Kakudo->height());
}

void TInfoP::SetMode(int Mode) {
  Loading = true;
  ModeValue = Mode;
  // Qt destroys the combo box's line edit when the box stops being editable, so the slope mode
  // must install its event filter on a new one each time.
  KakudoShu->setEditable(false);
  KakudoShu->clear();
  for (QWidget* W : std::initializer_list<QWidget*>{Tani, Marume, ShousuUD, KakudoShu}) W->setEnabled(true);
  // The stored settings are clamped to the entries that exist, so a value out of range picks the
  // nearest one. Modes 1 to 3 do not use this: they start at metres with three decimals.
  const auto Restore = [this] {
    Tani->setCurrentIndex(std::clamp(S.MeasureUnit, 0, 2));
    Marume->setCurrentIndex(std::clamp(S.MeasureRounding, 0, 2));
    ShousuUD->setValue(std::clamp(S.MeasureDecimals, 0, 3));
  };
  switch (Mode) {
    case 0:
      RuikeiLabel->setText(QStringLiteral("累計距離："));
      KyoriLabel->setText(QStringLiteral("測定距離："));
      KakuLabel->setText(QStringLiteral("角度表示"));
      KakudoLabel->setText(QStringLiteral("角度:"));
      KakudoShu->addItems({QStringLiteral("度（十進数）"), QStringLiteral("度分秒")});
      Restore();
      KakudoShu->setCurrentIndex(std::clamp(S.MeasureAngleDisplay, 0, 1));
      break;
    case 1:
    case 2:
      RuikeiLabel->setText(QStringLiteral("　Ｘ座標："));
      KyoriLabel->setText(QStringLiteral("　Ｙ座標："));
      KakuLabel->setText(QStringLiteral("座標種別"));
      KakudoLabel->setText(QStringLiteral("面積:"));
      KakudoShu->addItems({QStringLiteral("数学座標"), QStringLiteral("測量座標")});
      KakudoShu->setCurrentIndex(0);
      Tani->setCurrentIndex(2);
      ShousuUD->setValue(3);
      break;
    case 3:
      RuikeiLabel->setText(QStringLiteral("　測設点："));
      KyoriLabel->setText(QStringLiteral("水平距離："));
      KakuLabel->setText(QStringLiteral("角度表示"));
      KakudoLabel->setText(QStringLiteral("挟角："));
      KakudoShu->addItems({QStringLiteral("度（十進数）"), QStringLiteral("度分秒")});
      KakudoShu->setCurrentIndex(1);
      Ruikei->clear();
      Tani->setCurrentIndex(2);
      ShousuUD->setValue(3);
      // Disabling only keeps the user out; the indexes set above still decide how TaniChange
      // formats this mode.
      for (QWidget* W : std::initializer_list<QWidget*>{Tani, Marume, ShousuUD, KakudoShu}) W->setEnabled(false);
      break;
    default:
      RuikeiLabel->setText(QStringLiteral("延長距離："));
      KyoriLabel->setText(QStringLiteral("区間距離："));
      KakuLabel->setText(QStringLiteral("勾配(%)"));
      KakudoLabel->setText(QStringLiteral("高低:"));
      KakudoShu->setEditable(true);
      // The slope is held in tenths of a percent, so the stored 10 is shown as 1.0.
      KakudoShu->setEditText(QString::asprintf("%5.1f", S.MeasureSlope / 10.0));
      KakudoShu->lineEdit()->installEventFilter(this);
      Restore();
      break;
  }
  Loading = false;
}

// An empty combo box reports index -1, which is stored as 0. While KakudoShu is editable it holds
// a slope and not an angle format, so the stored format is left alone.
void TInfoP::StoreSettings() {
  S.MeasureUnit = std::max(0, Tani->currentIndex());
  S.MeasureRounding = std::max(0, Marume->currentIndex());
  if (!KakudoShu->isEditable()) S.MeasureAngleDisplay = std::max(0, KakudoShu->currentIndex());
  S.MeasureDecimals = ShousuUD->value();
}

// Value is in real millimetres and is brought to the chosen unit first, so the decimals count in
// that unit and not in millimetres.
Extended TInfoP::Rounded(Extended Value) const {
  const int Unit = std::clamp(Tani->currentIndex(), 0, 2);
  return RoundLengthToDigits(ShousuUD->value(), static_cast<uint8_t>(std::max(0, Marume->currentIndex())),
                             Value / kUnitDivisors[Unit]);
}

Extended TInfoP::RoundedMeasure(Extended Value, Extended Paper) const {
  const int Unit = std::clamp(Tani->currentIndex(), 0, 2);
  const int Digits = ShousuUD->value();
  const auto Mode = static_cast<uint8_t>(std::max(0, Marume->currentIndex()));
  const Extended X = Value / kUnitDivisors[Unit];
  // A sum's own steps may miss a whole unit by more than the points do.
  const Extended ByValue = RoundLengthToDigits(Digits, Mode, X);
  // For rounding down or up, a length rounding that differs from the plain one is final; the
  // allowance for the points below is then not applied.
  if (Mode != 0 && ByValue != RoundToDigits(Digits, Mode, X)) return ByValue;
  // The points are singles: the value holds only what singles hold as far
  // out as the points lie, on the sheet, whatever the scale makes of it.
  Extended Reach = std::fabs(Paper);
  for (const auto* List : {&S.MeasureValues, &S.ScratchList}) {
    for (const TSurveyValue& V : *List) {
      Reach = std::max({Reach, std::fabs(static_cast<Extended>(V.Point.X)), std::fabs(static_cast<Extended>(V.Point.Y))});
    }
  }
  // A scale that is zero or negative counts as 1, so that the division below stays defined.
  const Extended InvScale = InvScaleValue > 0 ? InvScaleValue : 1;
  // The allowance is a length on the sheet and must go through the same conversion as the value.
  // At an inverse scale of 0.01 and in metres it is divided by 0.01 and by 1000, that is by 10 in
  // all.
  return RoundMeasuredToDigits(Digits, Mode, X, SingleAllowance(Reach) / InvScale / kUnitDivisors[Unit]);
}

// Cross-product sum over the closed figure, in square metres. For the corners (0,0), (4,0), (4,3),
// (0,3) the terms are 0, 12, 12 and 0, and half of 24 is 12. The absolute value makes the
// direction of travel irrelevant.
Extended TInfoP::MeasureArea() const {
  const auto& P = S.MeasureValues;
  const std::size_t N = P.size();
  if (N < 2) return 0;
  // Each coordinate is rounded to whole millimetres before it is multiplied, so the area follows
  // from coordinates given in metres to three decimals.
  const auto Metres = [this](Extended V) { return RoundToDigits(3, 0, V / InvScaleValue / 1000); };
  Extended Sum = 0;
  for (std::size_t i = 0; i < N; ++i) {
    // Adding N before subtracting 1 keeps the unsigned index from wrapping: with four points, the
    // one before point 0 is point 3.
    const TSurveyValue& Prev = P[(i + N - 1) % N];
    const TSurveyValue& Next = P[(i + 1) % N];
    Sum += Metres(P[i].Value1) * (Metres(Next.Value2) - Metres(Prev.Value2));
  }
  return std::fabs(Sum) / 2;
}

void TInfoP::AddArcSegments(Extended& Area) const {
  if (S.MeasureValues.size() < 2) return;
  // Inside the figure the arc bulges inward and takes its segment off.
  QPolygonF Figure;
  for (const TSurveyValue& V : S.MeasureValues) Figure << QPointF(V.Point.X, V.Point.Y);
  for (const TSurveyValue& Arc : S.ScratchList) {
    // The radius goes from sheet millimetres to real metres to match Area; the angle has no scale.
    const Extended Segment = SegmentArea(Arc.Value1 / InvScaleValue / 1000, Arc.Value2);
    const bool Inside = Figure.containsPoint(QPointF(Arc.Point.X, Arc.Point.Y), Qt::WindingFill);
    Area += Inside ? -Segment : Segment;
  }
}

// A slope of 10 is the ratio 10/1000 = 0.01, so sections of 100 and 50 get the heights 1 and 1.5.
// Entry 0 is the start and has no section before it; with fewer than two entries nothing happens.
void TInfoP::RecomputeHeights() {
  Extended Sum = 0;
  for (std::size_t i = 1; i < S.MeasureValues.size(); ++i) {
    Sum += S.MeasureValues[i].Value1;
    S.MeasureValues[i].Value2 = S.MeasureSlope / 1000.0L * Sum;
  }
}

void TInfoP::TaniChange() {
  // While a slope is being typed nothing is stored or formatted, and OnReturnFocus at the end
  // cannot pull the focus out of the box.
  if (SlopeTag == 1) return;
  const int Mode = ModeValue;
  // The area mode refuses millimetres and falls back to metres, so the area below needs a factor
  // for centimetres only. Loading keeps the correction from calling this method again.
  if (Mode == 1 && Tani->currentIndex() == 0) {
    mvk::Beep();
    Loading = true;
    Tani->setCurrentIndex(2);
    Loading = false;
  }
  StoreSettings();
  const int Decimals = ShousuUD->value();
  const bool Survey = Mode == 1 || Mode == 2;
  Extended A = 0;
  // The total is on the sheet and is divided by the inverse scale; the offset is added after that,
  // so it is in real millimetres. Mode 3 shows a name in this field instead.
  if (Mode != 3) A = RoundedMeasure(S.MeasureTotal / InvScaleValue + (Survey ? S.MeasureOffsetX : 0), S.MeasureTotal);
  Extended B = RoundedMeasure(S.MeasureResult.Value1 / InvScaleValue + (Survey ? S.MeasureOffsetY : 0),
                              S.MeasureResult.Value1);
  // Surveying coordinates exchange the two axes; the values change places while the captions stay.
  if (Survey && KakudoShu->currentIndex() == 1) std::swap(A, B);
  Ruikei->setText(Mode == 3 ? S.MeasureResult.Name : MeasureText(A, Decimals));
  ChokuKyori->setText(MeasureText(B, Decimals));
  switch (Mode) {
    case 0:
    case 3:
      if (KakudoShu->currentIndex() == 1) {
        std::string Text;
        AngleToDMSText(Text, S.MeasureResult.Value2);
        Kakudo->setText(mvk::Cp932ToQString(Text));
      } else {
        Kakudo->setText(QString::asprintf("%6.4f", static_cast<double>(S.MeasureResult.Value2)));
      }
      break;
    case 1: {
      Extended Area = MeasureArea();
      // The arcs are applied to the unrounded area in square metres, before the change of unit and
      // the rounding.
      if (!S.ScratchList.empty()) AddArcSegments(Area);
      // One square metre is 10000 square centimetres.
      if (Tani->currentIndex() == 1) Area *= 10000;
      Kakudo->setText(MeasureText(RoundToDigits(Decimals, static_cast<uint8_t>(std::max(0, Marume->currentIndex())), Area),
                                  Decimals));
      break;
    }
    case 2:
      Kakudo->clear();
      break;
    default: {
      if (SlopeTag == 2) {
        RecomputeHeights();
        SlopeTag = 0;
      }
      // The base height is real and the result is on the sheet, so the base is scaled down to be
      // added. At 0.01, a base of 2000 and a result of 1.5 give (20 + 1.5) / 0.01 = 2150 mm.
      const Extended H = (InvScaleValue * S.MeasureBaseHeight + S.MeasureResult.Value2) / InvScaleValue;
      Kakudo->setText(MeasureText(Rounded(H), Decimals));
      break;
    }
  }
  if (OnReturnFocus) OnReturnFocus();
}

bool TInfoP::TakeSlopeText(const QString& Text) {
  const std::optional<double> Typed = mvk::ParseTypedNumber(Text);
  const double Value = Typed.value_or(0);
  // The tenths must fit 16 bits, so the steepest slope taken is 3276.7 percent either way. The
  // check comes before the cast, which could not hold more.
  if (!Typed || std::fabs(Value * 10) > INT16_MAX) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("不正な数値です"));
    return false;
  }
  // Halves go to the even tenth.
  S.MeasureSlope = static_cast<int16_t>(std::nearbyint(Value * 10));
  // The box is rewritten from the stored value so that it shows the slope in use: a typed 1.25
  // becomes 12 tenths and reads 1.2.
  KakudoShu->setEditText(QString::asprintf("%5.1f", S.MeasureSlope / 10.0));
  SlopeTag = 2;
  TaniChange();
  return true;
}

bool TInfoP::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonPress) {
    if (auto* Value = qobject_cast<QLabel*>(Watched); Value != nullptr && OnValueClick) {
      OnValueClick(Value);
      return true;
    }
  }
  // The line edit exists only while the box is editable, hence the order of the two tests.
  if (KakudoShu->isEditable() && Watched == KakudoShu->lineEdit()) {
    if (Event->type() == QEvent::KeyPress) {
      auto* Key = static_cast<QKeyEvent*>(Event);
      if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
        // Cleared before the text is judged: a message box or OnReturnFocus may take the focus
        // away, and the FocusOut branch would otherwise judge the same text a second time.
        SlopeTag = 0;
        TakeSlopeText(KakudoShu->currentText());
        return true;
      }
      // Every typed key stays in the text (one left out would make it
      // another number); Enter and leaving read it or refuse it.
      if (!Key->text().isEmpty() && Key->text().at(0).unicode() >= 0x20) SlopeTag = 1;
    } else if (Event->type() == QEvent::FocusOut && SlopeTag == 1) {
      // Cleared first for the same reason as at Enter. A refused text gets the focus back.
      SlopeTag = 0;
      if (!TakeSlopeText(KakudoShu->currentText())) KakudoShu->setFocus();
    }
  }
  return QFrame::eventFilter(Watched, Event);
}
