/*
 * Edits a text's font, size, pen, style and writing direction in a private copy of the kinds,
 * which Setup fills and the result getters leave alone. Setup comes first and SetStyle second,
 * because Setup puts the style list back to its first row without touching Style. User clicks then
 * run handlers that update Style and Back and redraw the sample, while an event filter on the two
 * lists and four edit boxes handles Enter, typed keys and leaving a box. Filling mutes the list
 * handlers while code fills the controls. After OK the caller reads the widgets through
 * GetSettings and IsVertical, and Style and Back directly.
 */
#include "mainwindow/dialogs/SpecialFontDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "platform/CanvasFont.h"
#include "platform/Cp932.h"
#include "platform/UiServices.h"
#include "platform/TypedNumber.h"

namespace {

constexpr int kClientWidth = 336;
constexpr int kCaptionHeight = 27;  // the window heights count the caption bar
constexpr int kSampleFontPixels = 15;
constexpr uint8_t kBold = 0x01;
constexpr uint8_t kItalic = 0x02;
constexpr uint8_t kUnderline = 0x04;
constexpr uint8_t kFrame = 0x08;

const char* const kInvalidNumber = "無効な数値です:";

// Sizes are stored as whole tenths of a millimetre, so 25 shows as " 2.5", padded on the left to
// four characters.
QString Millimetres(int Tenths) { return QString::asprintf("%4.1f", Tenths / 10.0); }

// A size box's value, read as every typed number is. "nan" and "inf",
// pasted, are no size: they would pass every bound unclamped.
double SizeValue(const QString& Text, bool& Ok) {
  const std::optional<double> V = mvk::ParseTypedNumber(Text);
  Ok = V.has_value();
  return V.value_or(0);
}

// The Tag property ties an edit box to its TCharSet field, so that Edit2Exit can serve the height,
// width and spacing boxes alike.
int TagOf(const QObject* Box) { return Box->property("Tag").toInt(); }

int16_t SizeOfTag(const TCharSet& Set, int Tag) {
  if (Tag == 1) return Set.Height;
  if (Tag == 2) return Set.Width;
  return Set.Spacing;
}

QLabel* MakeLabel(const QString& Text, QWidget* Parent, QRect Geometry) {
  auto* L = new QLabel(Text, Parent);
  L->setGeometry(Geometry);
  return L;
}

QLineEdit* MakeEdit(QWidget* Parent, QRect Geometry, int Tag) {
  auto* E = new QLineEdit(Parent);
  E->setGeometry(Geometry);
  E->setProperty("Tag", Tag);
  return E;
}

}  // namespace

QStringList TSpecialFontDlg::ScreenFaces() {
  QStringList Faces{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"),
                    QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"),
                    QStringLiteral("ＭＳ ＵＩ Gothic")};
  for (const QString& Family : QFontDatabase::families()) {
    // Fonts with a vertical variant are listed by Windows under a second name that begins with
    // "@". Only those are taken, without the sign, and the contains test keeps a face from
    // appearing twice.
    if (Family.startsWith(QLatin1Char('@')) && !Faces.contains(Family.mid(1))) Faces << Family.mid(1);
  }
  return Faces;
}

TSpecialFontDlg::TSpecialFontDlg(QWidget* Parent, const QStringList& Faces) : QDialog(Parent) {
  setObjectName(QStringLiteral("SpecialFontDlg"));
  setWindowTitle(QStringLiteral("ワンポイント　フォントの設定"));
  BuildControls();
  ListBox1->addItems(Faces);
  SetTabOrder();
  setFixedSize(kClientWidth, FullHeight - kCaptionHeight);
}

// The signals are chosen by who triggers them. QComboBox::activated and the clicked signals come
// only from the user, so code may call setCurrentIndex or setChecked without starting a handler.
// QListWidget::currentRowChanged also fires when code moves the row, which is why those two
// handlers test Filling first.
void TSpecialFontDlg::BuildControls() {
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(256, 8, 72, 25);
  CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  CancelBtn->setGeometry(256, 38, 72, 25);
  // Enter moves through the boxes; only a click or a focused button ends.
  for (QPushButton* B : {OKBtn, CancelBtn}) B->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  MakeLabel(QStringLiteral("フォント"), this, {8, 4, 80, 16});
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(8, 20, 150, 108);
  MakeLabel(QStringLiteral("スタイル"), this, {166, 4, 80, 16});
  ListBox2 = new QListWidget(this);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  ListBox2->setGeometry(166, 20, 82, 70);
  ListBox2->addItems(
      {QStringLiteral("標準"), QStringLiteral("斜体"), QStringLiteral("太字"), QStringLiteral("太字斜体")});

  SizeCaptions[0] = MakeLabel(QStringLiteral("PenNo."), this, {166, 98, 44, 16});
  Edit1 = MakeEdit(this, {210, 96, 38, 20}, 0);
  SizeCaptions[1] = MakeLabel(QStringLiteral("単位：mm"), this, {8, 134, 80, 16});
  SizeCaptions[2] = MakeLabel(QStringLiteral("文字高"), this, {8, 156, 40, 16});
  Edit2 = MakeEdit(this, {48, 154, 44, 20}, 1);
  SizeCaptions[3] = MakeLabel(QStringLiteral("文字幅"), this, {100, 156, 40, 16});
  Edit3 = MakeEdit(this, {140, 154, 44, 20}, 2);
  SizeCaptions[4] = MakeLabel(QStringLiteral("文字間"), this, {192, 156, 40, 16});
  Edit4 = MakeEdit(this, {232, 154, 44, 20}, 3);

  GroupBox2 = new QGroupBox(QStringLiteral("文字飾り"), this);
  GroupBox2->setGeometry(256, 68, 76, 80);
  CheckBox1 = new QCheckBox(QStringLiteral("枠線付加"), GroupBox2);
  CheckBox1->setGeometry(4, 16, 70, 18);
  CheckBox2 = new QCheckBox(QStringLiteral("下線付加"), GroupBox2);
  CheckBox2->setGeometry(4, 36, 70, 18);
  CheckBox3 = new QCheckBox(QStringLiteral("背景抜"), GroupBox2);
  CheckBox3->setGeometry(4, 56, 70, 18);

  GroupBox1 = new QGroupBox(QStringLiteral("サンプル"), this);
  GroupBox1->setGeometry(8, 178, 320, 46);
  Label7 = new QLabel(QStringLiteral("ＡＢＣ１２３あいう"), GroupBox1);
  Label7->setGeometry(4, 16, 312, 26);
  Label7->setAlignment(Qt::AlignCenter);

  auto* Bevel = new QFrame(this);
  Bevel->setGeometry(4, 230, 328, 2);
  Bevel->setFrameShape(QFrame::HLine);
  MakeLabel(QStringLiteral("文字種"), this, {8, 240, 40, 16});
  ComboBox1 = new QComboBox(this);
  ComboBox1->setGeometry(50, 238, 80, 20);
  // The empty first entry makes the combo index equal the kind number: index 0 is the own style
  // and index 3 is f.3.
  ComboBox1->addItem(QString());
  for (int i = 1; i < KindCount; ++i) ComboBox1->addItem(QStringLiteral("f.%1").arg(i));
  RadioButton1 = new QRadioButton(QStringLiteral("縦書"), this);
  RadioButton1->setGeometry(150, 240, 60, 18);
  RadioButton2 = new QRadioButton(QStringLiteral("横書"), this);
  RadioButton2->setGeometry(214, 240, 60, 18);
  RadioButton2->setChecked(true);

  connect(ComboBox1, &QComboBox::activated, this, [this](int Index) { ComboBox1Change(Index); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
    if (!Filling) SetSample();
  });
  connect(ListBox2, &QListWidget::currentRowChanged, this, [this] {
    if (!Filling) ListBox2Click();
  });
  connect(CheckBox1, &QCheckBox::clicked, this, [this](bool On) {
    // Only the frame bit changes, so bold, italic and underline survive: Style 0x05 becomes 0x0D
    // when the frame is switched on and 0x05 again when it is switched off.
    Style = static_cast<uint8_t>(On ? Style | kFrame : Style & ~kFrame);
    SetSample();
  });
  connect(CheckBox2, &QCheckBox::clicked, this, [this](bool On) {
    Style = static_cast<uint8_t>(On ? Style | kUnderline : Style & ~kUnderline);
    SetSample();
  });
  connect(CheckBox3, &QCheckBox::clicked, this, [this](bool On) { Back = On ? 1 : 0; });
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
  // The filter sees key presses, focus changes and mouse releases of these six boxes only;
  // buttons, check boxes and the combo keep their standard handling.
  for (QObject* W : {static_cast<QObject*>(ListBox1), static_cast<QObject*>(ListBox2), static_cast<QObject*>(Edit1),
                     static_cast<QObject*>(Edit2), static_cast<QObject*>(Edit3), static_cast<QObject*>(Edit4)}) {
    W->installEventFilter(this);
  }
}

void TSpecialFontDlg::SetTabOrder() {
  const QWidget* Order[] = {OKBtn, CancelBtn, ListBox1, ListBox2, Edit1, Edit2, Edit3, Edit4,
                            CheckBox1, CheckBox2, CheckBox3, ComboBox1, RadioButton1, RadioButton2};
  for (std::size_t i = 1; i < std::size(Order); ++i) {
    setTabOrder(const_cast<QWidget*>(Order[i - 1]), const_cast<QWidget*>(Order[i]));
  }
}

// Loads the kinds and shows the one at NewFontIndex. With CustomOnly the combo goes to entry 0
// while FontIndex keeps the kind's number, so the boxes start from that kind's sizes and face, but
// GetSettings returns them as an own style.
void TSpecialFontDlg::Setup(int NewFontIndex, bool CustomOnly, std::span<const TCharSet> Fonts) {
  // A kind the dialog has no entry for (the dimension kind 11, a vertical
  // kind not taken off its flag) would index past the table.
  if (NewFontIndex < 0 || NewFontIndex >= KindCount) NewFontIndex = 0;
  Filling = true;
  FontIndex = NewFontIndex;
  ComboBox1->setCurrentIndex(FontIndex);
  if (CustomOnly) ComboBox1->setCurrentIndex(0);
  for (QWidget* W : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(RadioButton1),
                     static_cast<QWidget*>(RadioButton2)}) {
    W->setVisible(!CustomOnly);
  }
  // The one-point layout is 255 - 27 = 228 pixels high, so the separator at 230 and the "文字種"
  // caption at 240 fall below the edge and need no hiding of their own.
  setFixedSize(kClientWidth, (CustomOnly ? OnePointHeight : FullHeight) - kCaptionHeight);
  // A span shorter than the table leaves the remaining kinds as they were, and a longer one is cut
  // off at KindCount.
  const std::size_t Count = std::min<std::size_t>(Fonts.size(), KindCount);
  for (std::size_t i = 0; i < Count; ++i) Kinds[i] = Fonts[i];
  Initial = Kinds[static_cast<std::size_t>(FontIndex)];
  // The pen starts from entry 0 whatever kind is shown. Initial gets the same value, so an
  // untouched pen box does not count as a change in IsChanged.
  Initial.Color = Kinds[0].Color;
  Edit1->setText(QString::number(Initial.Color));
  ShowSizes(Initial);
  ListBox2->setCurrentRow(0);
  SelectFace(Initial.FontName);
  Filling = false;
  // The list handlers were muted during the fill, so the sample has to be refreshed once here;
  // this also sets the SampleName that IsChanged compares.
  SetSample();
  // Each opening starts at the font, the first of the boxes Enter goes
  // through.
  ListBox1->setFocus(Qt::OtherFocusReason);
}

// Stores each value twice, as the current state and as the starting state IsChanged compares with.
// Checking a radio button from code emits no click, so the sample face carries no "@" after this
// call, even for vertical text.
void TSpecialFontDlg::SetStyle(uint8_t Flags, bool Vertical, uint8_t NewBack) {
  Filling = true;
  InitialVertical = Vertical ? 1 : 0;
  (Vertical ? RadioButton1 : RadioButton2)->setChecked(true);
  Style = Flags;
  InitialStyle = Flags;
  const bool Bold = (Flags & kBold) != 0;
  const bool Italic = (Flags & kItalic) != 0;
  // The rows are plain, italic, bold and bold italic, which is not the order of the bits: flag 1
  // (bold) selects row 2, flag 2 (italic) row 1, and both together row 3.
  ListBox2->setCurrentRow(Bold && Italic ? 3 : Bold ? 2 : Italic ? 1 : 0);
  CheckBox1->setChecked((Flags & kFrame) != 0);
  CheckBox2->setChecked((Flags & kUnderline) != 0);
  InitialBack = NewBack;
  Back = NewBack;
  CheckBox3->setChecked(NewBack == 1);
  Filling = false;
  SetSample();
}

// The disabled boxes include the pen. They keep their text, and GetSettings still reads it.
void TSpecialFontDlg::DisableSizeControls() {
  for (QLabel* L : SizeCaptions) L->setEnabled(false);
  for (QLineEdit* E : {Edit1, Edit2, Edit3, Edit4}) E->setEnabled(false);
}

// Sizes and face are compared only for the own style, since a numbered kind brings its own and a
// change of kind shows in the index test further down.
bool TSpecialFontDlg::IsChanged() const {
  bool Ok = false;
  if (ComboBox1->currentIndex() == 0) {
    // Compared as numbers: a box showing 2.5 is the height 25.
    const std::array<std::pair<const QLineEdit*, int16_t>, 3> Sizes{
        {{Edit2, Initial.Height}, {Edit3, Initial.Width}, {Edit4, Initial.Spacing}}};
    for (const auto& [Box, Tenths] : Sizes) {
      const double Value = SizeValue(Box->text(), Ok);
      // The tolerance absorbs binary rounding in the multiplication and nothing more: 2.54 typed
      // over a height of 25 gives 25.4 and counts as a change.
      if (!Ok || std::abs(Value * 10 - Tenths) > 1e-6) return true;
    }
    if (SampleName != mvk::Cp932ToQString(Initial.FontName)) return true;
  }
  const int Pen = Edit1->text().trimmed().toInt(&Ok);
  if (!Ok || Pen != Initial.Color) return true;
  if (Style != InitialStyle) return true;
  if (ComboBox1->currentIndex() != FontIndex) return true;
  if (IsVertical() != (InitialVertical != 0)) return true;
  return Back != InitialBack;
}

// For a numbered kind only the pen is written and Target's sizes and face stay as the caller had
// them; the returned index tells which kind to use.
int TSpecialFontDlg::GetSettings(TCharSet& Target) const {
  bool Ok = false;
  const int Pen = PenOf(Edit1->text(), Ok);
  // The pen box may still hold a number it was never left with.
  Target.Color = Ok ? static_cast<uint8_t>(Pen) : FallbackPen();
  const int Index = std::clamp(ComboBox1->currentIndex(), 0, KindCount - 1);
  if (Index != 0) return Index;
  const std::array<std::pair<const QLineEdit*, int16_t*>, 3> Sizes{
      {{Edit2, &Target.Height}, {Edit3, &Target.Width}, {Edit4, &Target.Spacing}}};
  for (const auto& [Box, Field] : Sizes) {
    const double Value = SizeValue(Box->text(), Ok);
    // Spacing may be zero, but height and width are at least 0.5 mm. The limits are applied again
    // here because a box may not have been left before OK: a height of 120 is stored as 999 and
    // one of 0.2 as 5. Text that is no number leaves the field unchanged.
    const double Least = Field == &Target.Spacing ? 0.0 : 0.5;
    if (Ok) *Field = static_cast<int16_t>(std::nearbyint(std::clamp(Value, Least, 99.9) * 10));
  }
  // The face is taken from the list, not from SampleName, so the "@" of a vertical sample never
  // gets into the stored name.
  Target.FontName = mvk::QStringToCp932(SelectedFace());
  return 0;
}

bool TSpecialFontDlg::IsVertical() const { return RadioButton1->isChecked(); }

// Rebuilds the sample font from the selected face and Style, dropping any "@" that
// RadioButton1Click added. The frame bit has no effect on the sample.
void TSpecialFontDlg::SetSample() {
  SampleName = SelectedFace();
  QFont Font;
  Font.setFamilies(mvk::FaceSubstitutes(SampleName));
  Font.setPixelSize(kSampleFontPixels);
  Font.setBold((Style & kBold) != 0);
  Font.setItalic((Style & kItalic) != 0);
  Font.setUnderline((Style & kUnderline) != 0);
  Label7->setFont(Font);
}

// Picking a kind replaces pen, sizes and face and clears all the style bits, but leaves Back and
// the writing direction alone. Filling stays set until the face is selected, so that the sample is
// drawn once, from the finished state.
void TSpecialFontDlg::ComboBox1Change(int Index) {
  const TCharSet& Set = Kinds[static_cast<std::size_t>(std::clamp(Index, 0, KindCount - 1))];
  Filling = true;
  Edit1->setText(QString::number(Set.Color));
  ShowSizes(Set);
  ListBox2->setCurrentRow(0);
  CheckBox1->setChecked(false);
  CheckBox2->setChecked(false);
  Style = 0;
  SelectFace(Set.FontName);
  Filling = false;
  SetSample();
}

void TSpecialFontDlg::ListBox1Exit() {
  if (SelectedFace() != mvk::Cp932ToQString(Kinds[static_cast<std::size_t>(FontIndex)].FontName)) {
    ComboBox1->setCurrentIndex(0);
  }
}

void TSpecialFontDlg::ListBox2Click() {
  // Both bits are cleared before the row sets them again, while underline and frame remain: bold
  // with underline (0x05) becomes italic with underline (0x06) on row 1.
  Style = static_cast<uint8_t>(Style & ~(kBold | kItalic));
  const int Row = ListBox2->currentRow();
  if (Row == 1 || Row == 3) Style |= kItalic;
  if (Row == 2 || Row == 3) Style |= kBold;
  SetSample();
}

void TSpecialFontDlg::RadioButton1Click() {
  SampleName = RadioButton1->isChecked() ? QLatin1Char('@') + SelectedFace() : SelectedFace();
  // Starting from the label's present font keeps its pixel size, bold, italic and underline; only
  // the face list is exchanged.
  QFont Font = Label7->font();
  Font.setFamilies(mvk::FaceSubstitutes(SampleName));
  Label7->setFont(Font);
}

// A rejected pen is reported, replaced by the fallback pen, and the focus is put back on the box.
void TSpecialFontDlg::Edit1Exit() {
  bool Ok = false;
  PenOf(Edit1->text(), Ok);
  if (Ok) return;
  mvk::ShowMessage(QString::fromUtf8(kInvalidNumber) + Edit1->text());
  Edit1->setText(QString::number(FallbackPen()));
  Edit1->setFocus();
}

void TSpecialFontDlg::Edit2Exit(QLineEdit* Box) {
  bool Ok = false;
  double X = SizeValue(Box->text(), Ok);
  const int Tag = TagOf(Box);
  if (!Ok) {
    mvk::ShowMessage(QString::fromUtf8(kInvalidNumber) + Box->text());
    // Text that is no number falls back to the size of entry 0, matched to the box by its Tag,
    // whatever kind is chosen in the combo.
    X = SizeOfTag(Kinds[0], Tag) / 10.0;
  } else if (X >= 100) {
    mvk::ShowMessage(QStringLiteral("上限値は９９．９です"));
    X = 99.9;
  } else if (Tag != 3 && X <= 0.4) {
    mvk::ShowMessage(QStringLiteral("下限値は０．５です"));
    X = 0.5;
  }
  // An edited size no longer belongs to a numbered kind, so the choice becomes the own style.
  // Setting the index from code does not run ComboBox1Change, which would overwrite what was just
  // typed.
  ComboBox1->setCurrentIndex(0);
  // setText also clears the box's modified flag, so leaving the box again without typing does not
  // bring the code back here.
  Box->setText(QString::asprintf("%4.1f", X));
}

void TSpecialFontDlg::ShowSizes(const TCharSet& Set) {
  Edit2->setText(Millimetres(Set.Height));
  Edit3->setText(Millimetres(Set.Width));
  Edit4->setText(Millimetres(Set.Spacing));
}

void TSpecialFontDlg::SelectFace(const std::string& FontName) {
  const QString Face = mvk::Cp932ToQString(FontName);
  // A face missing from the list selects the first row; an empty list has no selection, and
  // SelectedFace then returns an empty string.
  int Row = 0;
  for (int i = 0; i < ListBox1->count(); ++i) {
    if (ListBox1->item(i)->text() == Face) {
      Row = i;
      break;
    }
  }
  ListBox1->setCurrentRow(ListBox1->count() > 0 ? Row : -1);
}

QString TSpecialFontDlg::SelectedFace() const {
  const QListWidgetItem* Item = ListBox1->currentItem();
  return Item == nullptr ? QString() : Item->text();
}

// Only 0 to MaxPen are pens: a number past the colour table would index
// beyond it wherever the text is drawn.
int TSpecialFontDlg::PenOf(const QString& Text, bool& Ok) const {
  const int Pen = Text.trimmed().toInt(&Ok);
  Ok = Ok && Pen >= 0 && Pen <= MaxPen;
  return Pen;
}

// The cap matters when entry 0 itself holds a colour above the pen range: 12 would give pen 10.
uint8_t TSpecialFontDlg::FallbackPen() const { return std::min<uint8_t>(Kinds[0].Color, MaxPen); }

bool TSpecialFontDlg::KeyPress(QObject* Box, QChar Key) {
  // Enter is consumed here after moving the focus, so it reaches neither the box nor the dialog.
  if (Key == QLatin1Char('\r')) {
    FocusNext(Box);
    return false;
  }
  if (Box == ListBox1 || Box == ListBox2) return true;
  // The program's point in every locale.
  const bool Point = Key == QLatin1Char('.');
  const bool Digit = Box == Edit1 ? (Key >= QLatin1Char('0') && Key <= QLatin1Char('6'))
                                  : (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'));
  if (Key.unicode() >= 32 && (Digit || Point)) return true;
  mvk::Beep();
  return false;
}

void TSpecialFontDlg::FocusNext(QObject* From) {
  const std::array<QWidget*, 7> Chain{ListBox1, ListBox2, Edit1, Edit2, Edit3, Edit4, OKBtn};
  const auto It = std::find(Chain.begin(), Chain.end(), From);
  // A sender outside the chain is ignored. Edit4 passes the focus to the OK button, which has no
  // event filter, so the chain ends there.
  if (It != Chain.end() && It + 1 != Chain.end()) (*(It + 1))->setFocus();
}

bool TSpecialFontDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    // Tab and Esc belong to the dialog (the next box, Cancel), not to the
    // box that has the focus; keys without a character (arrows, function
    // keys) are no key presses either.
    const bool DialogKey = Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab || Key->key() == Qt::Key_Escape;
    if (!DialogKey && !Key->text().isEmpty() && !KeyPress(Watched, Key->text().front())) return true;
  } else if (Event->type() == QEvent::FocusOut) {
    if (Watched == ListBox1) ListBox1Exit();
    if (Watched == Edit1) Edit1Exit();
    auto* Box = qobject_cast<QLineEdit*>(Watched);
    // The modified test keeps a mere pass through a size box from turning a numbered kind into the
    // own style, since Edit2Exit resets the combo each time it runs.
    if (Box != nullptr && Box != Edit1 && Box->isModified()) Edit2Exit(Box);
  } else if (Event->type() == QEvent::MouseButtonRelease) {
    // Selecting everything after a click lets the next typed digit replace the old value.
    if (auto* Box = qobject_cast<QLineEdit*>(Watched)) Box->selectAll();
  }
  return QDialog::eventFilter(Watched, Event);
}
