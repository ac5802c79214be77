/*
 * Collects the conditions of a sun-shadow calculation and steps numbered frames over a drawing.
 * SetShadowParams fills the fields and remembers the exact values in Kept; GetShadowParams reads
 * them back and hands out results only when latitude and height both pass. The animation needs
 * SetAnimation first: it stores the frame count and callbacks, after which the timer and the step
 * buttons move the same ShownFrame. A frame is taken off by drawing it a second time, so
 * ShownFrame has to match what is on the drawing.
 */
#include "shadow/HikageDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/TypedNumber.h"
#include "shadow/HikageIdoDlg.h"
#include "shadow/LatitudeField.h"
#include "shadow/ShadowSun.h"
#include "platform/UiServices.h"

namespace {

constexpr int kAnimationInterval = 250;  // ms
// Frame n sits at kBarStart + kBarStep * n on the time bar: frame 0 at -600, frame 24 at 0, frame
// 48 at 600, the slider's right end.
constexpr int kBarStart = -600;
constexpr int kBarStep = 25;

QString HeightText(double Metres) { return QString::asprintf("%6.3f", Metres); }

bool InPlaneHeightRange(double Metres) { return std::fabs(Metres) <= 100; }

void Refuse(QLineEdit* Edit, const QString& Message) {
  mvk::Beep();
  mvk::ShowMessage(Message);
  Edit->setFocus();
}

}  // namespace

THiKageDlg::THiKageDlg(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("HiKageDlg"));
  setWindowTitle(QStringLiteral("MORVEK日影計算"));
  QFont Font(QStringLiteral("ＭＳ Ｐゴシック"));
  Font.setPixelSize(12);
  setFont(Font);
  auto* Rows = new QVBoxLayout(this);
  Rows->setContentsMargins(2, 2, 2, 2);
  Rows->setSpacing(2);
  BuildFirstRow();
  BuildTimeRow();
  BuildAnimationRow();
  Timer.setInterval(kAnimationInterval);
  QObject::connect(&Timer, &QTimer::timeout, this, [this] { Tick(); });
  // Comes last because it shows, hides and enables widgets that the three Build methods create;
  // before them the pointers are still null.
  SetLayoutKind(1);
}

THiKageDlg::~THiKageDlg() { Timer.stop(); }

void THiKageDlg::BuildFirstRow() {
  auto* Row = new QHBoxLayout;
  KisetuCB = new QComboBox(this);
  KisetuCB->addItems({QStringLiteral("冬至"), QStringLiteral("夏至"), QStringLiteral("春分・秋分")});
  IdoME = new QLineEdit(this);
  IdoME->setObjectName(QStringLiteral("IdoME"));
  MakeLatitudeField(*IdoME, LatitudeText(25 + 36 / 60.0 + 35 / 3600.0));
  CtyBtn = new QPushButton(QStringLiteral("登録都市"), this);
  BaseHEdit = new QLineEdit(this);
  BaseHEdit->setObjectName(QStringLiteral("BaseHEdit"));
  BaseHEdit->setText(HeightText(0));
  Row->addWidget(new QLabel(QStringLiteral("季節"), this));
  Row->addWidget(KisetuCB);
  Row->addWidget(new QLabel(QStringLiteral("緯度"), this));
  Row->addWidget(IdoME);
  Row->addWidget(CtyBtn);
  Row->addWidget(new QLabel(QStringLiteral("測定面高(m)"), this));
  Row->addWidget(BaseHEdit);
  static_cast<QVBoxLayout*>(layout())->addLayout(Row);
  new TLatitudeChecks(*IdoME, [this](bool Enter) {
    // TypedLatitude stands first so that a bad latitude is refused on leaving the field as well as
    // on Enter; only an accepted one lets Enter go on to the height.
    if (TypedLatitude() && Enter) BaseHEdit->setFocus();
  });
  QObject::connect(BaseHEdit, &QLineEdit::editingFinished, this, [this] { BaseHEditExit(); });
  QObject::connect(CtyBtn, &QPushButton::clicked, this, [this] { CtyBtnClick(); });
}

void THiKageDlg::BuildTimeRow() {
  JikanGB = new QWidget(this);
  auto* Row = new QHBoxLayout(JikanGB);
  Row->setContentsMargins(0, 0, 0, 0);
  STimeCB = new QComboBox(JikanGB);
  ETimeCB = new QComboBox(JikanGB);
  for (int i = 0; i <= 16; ++i) {
    // Half-hour items: i = 0 gives 8:00, i = 5 gives 10:30 and i = 16 gives 16:00. GetShadowParams
    // passes only the index to TimeItemAngle, so the items must stay in step with it.
    const QString Item = QString::asprintf("%2d:%02d", 8 + i / 2, i % 2 == 0 ? 0 : 30);
    STimeCB->addItem(Item);
    ETimeCB->addItem(Item);
  }
  TimePitchCB = new QComboBox(JikanGB);
  TimePitchCB->addItems({QStringLiteral("３０分"), QStringLiteral("１時間")});
  ColorP = new QPushButton(JikanGB);
  Row->addWidget(new QLabel(QStringLiteral("作図時間帯"), JikanGB));
  Row->addWidget(STimeCB);
  Row->addWidget(new QLabel(QStringLiteral("～"), JikanGB));
  Row->addWidget(ETimeCB);
  Row->addWidget(new QLabel(QStringLiteral("時間間隔"), JikanGB));
  Row->addWidget(TimePitchCB);
  Row->addWidget(ColorP);
  static_cast<QVBoxLayout*>(layout())->addWidget(JikanGB);
  SetColour(0xFFFFFF, 0);
  STimeCB->setCurrentIndex(0);
  ETimeCB->setCurrentIndex(16);
  TimePitchCB->setCurrentIndex(1);
  QObject::connect(ColorP, &QPushButton::clicked, this, [this] { ColorPClick(); });
}

void THiKageDlg::BuildAnimationRow() {
  ShumiGB = new QWidget(this);
  auto* Row = new QHBoxLayout(ShumiGB);
  Row->setContentsMargins(0, 0, 0, 0);
  const std::array<QString, 4> Captions{QStringLiteral("▶"), QStringLiteral("Ⅱ"), QStringLiteral("▷"),
                                        QStringLiteral("◁")};
  std::array<QPushButton**, 4> Buttons{&HPlaySB, &HPauseSB, &PlayPSB, &PlayBSB};
  // The loop index is the tag PlayButtonClick switches on, so the captions, the member pointers
  // and its cases must keep one order.
  for (int Tag = 0; Tag < 4; ++Tag) {
    auto* B = new QPushButton(ShumiGB);
    B->setText(Captions[static_cast<std::size_t>(Tag)]);
    B->setFlat(true);
    QObject::connect(B, &QPushButton::clicked, this, [this, Tag] {
      PlayButtonClick(Tag);
      // The buttons only steer the frames; the keys stay with the window.
      if (parentWidget() != nullptr) parentWidget()->activateWindow();
    });
    *Buttons[static_cast<std::size_t>(Tag)] = B;
    Row->addWidget(B);
  }
  HikageTB = new QSlider(Qt::Horizontal, ShumiGB);
  HikageTB->setRange(-600, 600);
  HikageTB->setPageStep(25);
  HikageTB->setTickInterval(150);
  HikageTB->setTickPosition(QSlider::TicksBelow);
  HikageTB->setValue(kBarStart);
  HikageTB->setEnabled(false);
  Row->addWidget(HikageTB, 1);
  static_cast<QVBoxLayout*>(layout())->addWidget(ShumiGB);
  HPauseSB->setEnabled(false);
  PlayBSB->setEnabled(false);
}

void THiKageDlg::SetLayoutKind(int Kind) {
  const bool Animation = Kind == 3;
  JikanGB->setVisible(Kind == 1);
  ShumiGB->setVisible(Animation);
  KisetuCB->setEnabled(!Animation);
  IdoME->setEnabled(!Animation);
  BaseHEdit->setEnabled(!Animation);
  // Layouts other than 3 hide the pause button, so a running animation is stopped here rather than
  // left going with no visible way to halt it.
  if (!Animation) StopTimer();
  adjustSize();
}

void THiKageDlg::SetShadowParams(TColor Colour, double Declination, double Latitude, double PlaneHeight) {
  KisetuCB->setCurrentIndex(SeasonItemOf(Declination));
  // Set before Kept is filled, because Kept takes the text back from the field; TypedLatitude
  // later compares the field with that same form.
  IdoME->setText(LatitudeText(Latitude));
  // The document's values stand behind their fields until one is typed
  // over: a latitude to a fraction of a second, a height to more than
  // millimetres, are kept whole.
  Kept = {IdoME->text(), Latitude, HeightText(PlaneHeight), PlaneHeight};
  STimeCB->setCurrentIndex(0);
  ETimeCB->setCurrentIndex(16);
  TimePitchCB->setCurrentIndex(1);
  BaseHEdit->setText(HeightText(PlaneHeight));
  if (Colour != 0xFFFFFF) SetColour(Colour, 1);
}

bool THiKageDlg::GetShadowParams(double& Declination, double& Latitude, double& StartAngle, double& EndAngle,
                                 double& StepAngle, double& PlaneHeight, TColor& Colour, int& HokkaidoFlag) {
  // A latitude the panel cannot read, or one outside Japan, is refused
  // (never a diagram of the latitude before it), and so is a height: the
  // conditions are taken all together or not at all.
  const std::optional<double> Typed = TypedLatitude();
  if (!Typed) return false;
  double Height = PlaneHeight;
  if (!GetBaseHeight(Height)) return false;
  int Hokkaido = 0;
  switch (HokkaidoOf(*Typed)) {
    case THokkaido::No: Hokkaido = 0; break;
    case THokkaido::Yes: Hokkaido = 1; break;
    case THokkaido::Ask:
      // An answer other than Yes counts as not Hokkaido. The question comes after both fields have
      // passed, so a refused input never leads to it.
      Hokkaido = mvk::AskYesNo(QStringLiteral("本州と北海道に跨った緯度です。測定地点が北海道の場合は「はい」を押してください")) ==
                         mvk::mrYes
                     ? 1
                     : 0;
      break;
  }
  // With no item selected currentIndex() is -1; the clamp then takes the first season instead of
  // indexing outside the table.
  Declination = SeasonDeclinations[static_cast<std::size_t>(std::clamp(KisetuCB->currentIndex(), 0, 2))];
  Latitude = *Typed;
  HokkaidoFlag = Hokkaido;
  StartAngle = TimeItemAngle(STimeCB->currentIndex());
  EndAngle = TimeItemAngle(ETimeCB->currentIndex());
  StepAngle = StepItemAngle(TimePitchCB->currentIndex());
  PlaneHeight = Height;
  Colour = ShadowColour;
  return true;
}

// The plane height as the command takes it: a number within 100 m of the
// ground either way. Read by the command as by leaving the edit, so that a
// height the edit refuses never reaches the shadows because the edit kept
// the focus.
bool THiKageDlg::GetBaseHeight(double& PlaneHeight) {
  const std::optional<double> V = TypedBaseHeight();
  if (!V || !InPlaneHeightRange(*V)) {
    // Without a number TypedBaseHeight has already told the user; only the range is left to
    // report, so one mistake gives one message.
    if (V) Refuse(BaseHEdit, QStringLiteral("許容範囲外の数値です"));
    return false;
  }
  PlaneHeight = *V;
  return true;
}

std::optional<double> THiKageDlg::TypedBaseHeight() {
  // An unchanged text returns the stored value instead of being parsed: a height of 1.23456 shows
  // as 1.235, and parsing that would lose the remaining digits. The callers still check the range.
  if (Kept.Height && BaseHEdit->text() == Kept.HeightText) return Kept.Height;
  const std::optional<double> V = mvk::ParseTypedNumber(BaseHEdit->text());
  if (!V) Refuse(BaseHEdit, QStringLiteral("不正な数値です"));
  return V;
}

void THiKageDlg::BaseHEditExit() {
  const std::optional<double> V = TypedBaseHeight();
  if (!V) return;
  // Rewrites the entry to three decimals, 2 becoming 2.000, even if the range check then refuses
  // it. A kept height formats to the same text and so still matches Kept.
  BaseHEdit->setText(HeightText(*V));
  if (!InPlaneHeightRange(*V)) Refuse(BaseHEdit, QStringLiteral("許容範囲外の数値です"));
}

std::optional<double> THiKageDlg::TypedLatitude() {
  if (Kept.Latitude && IdoME->text() == Kept.LatitudeText) return Kept.Latitude;
  const std::optional<double> L = LatitudeOfText(IdoME->text());
  if (!L) {
    Refuse(IdoME, QStringLiteral("緯度の値が不正です"));
    return std::nullopt;
  }
  if (!LatitudeInJapan(IdoME->text())) {
    Refuse(IdoME, QStringLiteral("日影規制は日本国内で"));
    return std::nullopt;
  }
  return L;
}

void THiKageDlg::SetColour(TColor Colour, int Tag) {
  ShadowColour = Colour;
  ColourTag = Tag;
  ColorP->setText(Tag == 1 ? QStringLiteral("影の色") : QStringLiteral("色なし"));
}

// Works as a switch: with a colour set, a click clears it without asking; only the colourless
// state opens the chooser. Cancelling, or having no chooser installed, changes nothing.
void THiKageDlg::ColorPClick() {
  if (ColourTag == 1) {
    SetColour(0xFFFFFF, 0);
    return;
  }
  TColor Chosen = ShadowColour;
  if (ChooseColour && ChooseColour(Chosen)) SetColour(Chosen, 1);
}

void THiKageDlg::CtyBtnClick() {
  THikageIdoDlg Dialog(this);
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return;
  IdoME->setText(Dialog.LatitudeText());
  CtyBtn->setText(Dialog.CityName());
}

// ---- the animation ----

void THiKageDlg::SetAnimation(int Count, std::function<void(int)> Draw, std::function<bool()> IsAlive) {
  StopTimer();
  Frames = Count;
  // -1 means that no frame is shown, so the first tick or forward step has nothing to take off and
  // goes to frame 0.
  ShownFrame = -1;
  DrawFrame = std::move(Draw);
  Alive = std::move(IsAlive);
  HikageTB->setValue(kBarStart);
  HPlaySB->setEnabled(true);
  HPauseSB->setEnabled(false);
  PlayPSB->setEnabled(Frames > 0);
  PlayBSB->setEnabled(false);
}

bool THiKageDlg::Usable() const { return Frames > 0 && DrawFrame && (!Alive || Alive()); }

void THiKageDlg::StopTimer() {
  Timer.stop();
  if (HPauseSB != nullptr) {
    HPauseSB->setEnabled(false);
    HPlaySB->setEnabled(true);
  }
}

// Drawing and taking off are the same call. The bounds check lets callers pass ShownFrame as it
// is, even at -1.
void THiKageDlg::ShowFrame(int Frame) {
  if (Frame >= 0 && Frame < Frames && DrawFrame) DrawFrame(Frame);
}

int THiKageDlg::TimeBarPosition() const { return HikageTB->value(); }

void THiKageDlg::PlayButtonClick(int Tag) {
  if (!Usable()) {
    StopTimer();
    return;
  }
  switch (Tag) {
    case 0:
      HPauseSB->setEnabled(true);
      HPlaySB->setEnabled(false);
      PlayPSB->setEnabled(false);
      PlayBSB->setEnabled(false);
      // ShownFrame is left alone, so Play after a pause goes on from the frame shown. The first
      // change comes one interval later, after 250 ms.
      Timer.start();
      return;
    case 1:
      Timer.stop();
      HPauseSB->setEnabled(false);
      HPlaySB->setEnabled(true);
      PlayPSB->setEnabled(ShownFrame < Frames - 1);
      PlayBSB->setEnabled(ShownFrame > 0);
      return;
    case 2:
      if (ShownFrame >= Frames - 1) return;
      PlayBSB->setEnabled(true);
      // From frame 3: 3 is drawn again and so taken off, 4 is drawn, and the bar goes to -600 + 25
      // * 4 = -500. From -1 this first call does nothing and frame 0 appears at -600.
      ShowFrame(ShownFrame);
      ++ShownFrame;
      ShowFrame(ShownFrame);
      HikageTB->setValue(kBarStart + kBarStep * ShownFrame);
      if (ShownFrame == Frames - 1) PlayPSB->setEnabled(false);
      return;
    case 3:
      if (ShownFrame <= 0) return;
      PlayPSB->setEnabled(true);
      ShowFrame(ShownFrame);
      --ShownFrame;
      ShowFrame(ShownFrame);
      HikageTB->setValue(kBarStart + kBarStep * ShownFrame);
      if (ShownFrame == 0) PlayBSB->setEnabled(false);
      return;
    default: return;
  }
}

void THiKageDlg::Tick() {
  // The drawing the frames belong to has gone: nothing left to show.
  if (!Usable()) {
    StopTimer();
    ShownFrame = -1;
    return;
  }
  if (ShownFrame != -1) {
    ShowFrame(ShownFrame);
    HikageTB->setValue(HikageTB->value() + kBarStep);
  }
  ++ShownFrame;
  // With 3 frames, three ticks show 0, 1 and 2; the fourth takes 2 off, finds ShownFrame at 3 and
  // returns to -1 with the timer stopped. The run does not loop and ends with no frame shown.
  if (ShownFrame >= Frames) {
    ShownFrame = -1;
    HikageTB->setValue(kBarStart);
    StopTimer();
    PlayPSB->setEnabled(true);
    PlayBSB->setEnabled(false);
    return;
  }
  ShowFrame(ShownFrame);
}
