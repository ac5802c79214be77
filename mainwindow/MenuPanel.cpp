// Construction, menus and layout of the menu panel. The bar is laid out by
// hand in pixels, as the commands' captions were designed for it: prompt,
// field, base-point indicator, "[ESC]", the items and the help label from
// left to right, wrapping once onto a second row when the items do not fit.
// Every change of what the bar shows lays the row out again from the field
// on, so that no control is left where an earlier menu put it.
#include "mainwindow/MenuPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

#include "mainwindow/panels/CaptionLabel.h"
#include "mainwindow/panels/TextMeasures.h"
#include "platform/CanvasTypes.h"

namespace {

// Circled digits for the first nine shown items; the tenth entry heads the
// snap prompt of the message panel.
const std::array<QString, 11> kItemHeads = {
    QString(),           QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③"),
    QStringLiteral("④"), QStringLiteral("⑤"), QStringLiteral("⑥"), QStringLiteral("⑦"),
    QStringLiteral("⑧"), QStringLiteral("⑨"), QStringLiteral("[ESC]    ")};

// Item captions keep their circled digit (one character) in front.
constexpr int kHeadLength = 1;

// The room the base-point indicator takes right of the field: its frame
// (2 pixels left of the field's edge to 16 right of it) and a gap.
constexpr int kMenuPanelMarkRoom = 24;

// Qt's line edit keeps this many pixels free left and right of its text.
constexpr int kLineEditTextMargin = 2;

QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

void SetColors(QWidget* w, const QColor& text, const QColor& back) {
  // Every menu sets the items' colours again; Qt resolves a palette set
  // even when it is the one the control has.
  const QPalette& shown = w->palette();
  if (w->autoFillBackground() && shown.color(QPalette::WindowText) == text &&
      shown.color(QPalette::Window) == back) {
    return;
  }
  QPalette p = shown;
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Window, back);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

QString FormatNumber(const char* format, Extended v) {
  return QString::asprintf(format, static_cast<double>(v));
}

int RightEdge(const QWidget* w) { return w->x() + w->width(); }

}  // namespace

TMenuPanel::TMenuPanel(QWidget* Parent) : QFrame(Parent) {
  setAutoFillBackground(true);
  CreateItemLabels();
  CreateFields();
  CreateSideLabels();
  QLabel* esc = ItemLabelList[0];
  RowHeightValue = esc->height() + 7;
  esc->resize(esc->width(), RowHeightValue - 2);
  HelpLabelWidget->resize(HelpLabelWidget->width(), RowHeightValue);
  SetBarHeight(RowHeightValue);
}

TMenuPanel::~TMenuPanel() = default;

void TMenuPanel::CreateItemLabels() {
  int x = 4;
  for (int i = 0; i < 10; ++i) {
    auto* label = new TCaptionLabel(QStringLiteral("Item%1").arg(i), this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->adjustSize();
    label->move(x, 0);
    x = RightEdge(label) + 10;
    label->installEventFilter(this);
    ItemLabelList[static_cast<std::size_t>(i)] = label;
  }
  ResetItemColors();
  QLabel* esc = ItemLabelList[0];
  esc->setText(QStringLiteral("[ESC]"));
  esc->adjustSize();
  esc->move(esc->x(), 1);
  SetColors(esc, Qt::white, ToQColor(0x808080));
}

void TMenuPanel::CreateFields() {
  QFont font = this->font();
  font.setPixelSize(Scaled(12));

  EditWidget = new QLineEdit(this);
  EditWidget->setFont(font);
  EditWidget->setAttribute(Qt::WA_InputMethodEnabled, false);
  EditWidget->resize(56, EditWidget->sizeHint().height());
  EditWidget->move(0, -1);
  EditWidget->hide();
  EditWidget->installEventFilter(this);

  ComboWidget = new QComboBox(this);
  ComboWidget->setEditable(true);
  ComboWidget->setFont(font);
  ComboWidget->setInsertPolicy(QComboBox::NoInsert);  // history only through AddComboHistory
  ComboWidget->setMaxVisibleItems(20);
  ComboWidget->setCompleter(nullptr);
  ComboWidget->lineEdit()->setMaxLength(kComboMaxChars);
  ComboWidget->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, true);
  ComboWidget->resize(400, ComboWidget->sizeHint().height());
  ComboWidget->move(0, -1);
  ComboWidget->hide();
  ComboWidget->installEventFilter(this);
  ComboWidget->lineEdit()->installEventFilter(this);
  connect(ComboWidget, &QComboBox::editTextChanged, this,
          [this](const QString& text) { ComboTextChanged(text); });
}

void TMenuPanel::CreateSideLabels() {
  // On the bar's own ground, so that its image is kept too.
  HelpLabelWidget = new TCaptionLabel(QStringLiteral("ヘルプ"), this);
  HelpLabelWidget->setAutoFillBackground(true);
  HelpLabelWidget->setCursor(Qt::PointingHandCursor);
  HelpLabelWidget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  HelpLabelWidget->adjustSize();
  HelpLabelWidget->move(RightEdge(ItemLabelList[9]) + 4, 0);
  HelpLabelWidget->installEventFilter(this);

  PromptLabelWidget = new TCaptionLabel(this);
  SetColors(PromptLabelWidget, ToQColor(0x800000), Qt::white);
  PromptLabelWidget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PromptLabelWidget->move(0, 0);
  PromptLabelWidget->hide();
  PromptLabelWidget->installEventFilter(this);

  MessagePanelWidget = new QLabel(this);
  SetColors(MessagePanelWidget, Qt::black, ToQColor(0xFFFF00));
  MessagePanelWidget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  MessagePanelWidget->setIndent(4);
  MessagePanelWidget->hide();
  MessagePanelWidget->installEventFilter(this);
}

int TMenuPanel::Scaled(int Pixels) const {
  return static_cast<int>(std::lround(Pixels * logicalDpiY() / 96.0));
}

// The prompt's right edge; a hidden prompt takes no room.
int TMenuPanel::PromptRight() const {
  return PromptLabelWidget->isHidden() ? 0 : RightEdge(PromptLabelWidget);
}

void TMenuPanel::SetBarHeight(int Height) {
  setFixedHeight(Height);
  PromptLabelWidget->resize(PromptLabelWidget->width(), Height);
  MessagePanelWidget->setGeometry(0, 0, width(), Height);
}

void TMenuPanel::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  MessagePanelWidget->setGeometry(rect());
}

void TMenuPanel::SetRightReserve(int Pixels) {
  if (Pixels == RightReserve) return;
  RightReserve = std::max(0, Pixels);
  PlaceRow();
}

// --- Menus ---------------------------------------------------------------------------

void TMenuPanel::SetMenu(const std::vector<QString>& Items, bool ShowEsc, const QString& Prompt,
                         const std::vector<Extended>& Values, int32_t Level) {
  ResetItemColors();
  ForgetMark();
  ItemLabelList[0]->setHidden(!ShowEsc);
  PromptValue = Prompt;
  PromptLabelWidget->setText(QStringLiteral(" ") + Prompt + QStringLiteral(" "));
  FitLabel(PromptLabelWidget);
  PromptLabelWidget->setHidden(Prompt.isEmpty());
  ArrowInput = false;
  ShowField(Values);
  LayoutItems(Items);
  if (AutoFocusEdit && IsEditVisible()) EditWidget->setFocus();
  MenuLevel = Level;
}

// The bar draws only the indicator itself; its controls repaint what they
// change.
void TMenuPanel::ForgetMark() {
  if (MarkPosition >= 0) update(MarkArea(NextLeftValue));
  MarkPosition = -1;
}

// The indicator follows the field's right edge.
void TMenuPanel::MoveMark(int Left) {
  if (MarkPosition >= 0 && Left != NextLeftValue) {
    update(MarkArea(NextLeftValue));
    update(MarkArea(Left));
  }
  NextLeftValue = Left;
}

QRect TMenuPanel::MarkArea(int Left) const { return QRect(Left - 3, 0, 22, height()); }

// The field chosen by the number of default values: 1 one number, 2 two
// numbers, 3 the combo (third value kComboMarker) or nothing. No values at
// all means no field; more than three count as one number.
void TMenuPanel::ShowField(const std::vector<Extended>& Values) {
  const std::size_t n = Values.size();
  InputKindValue = n == 0 ? 2 : (n > 3 ? 0 : static_cast<uint8_t>(n - 1));
  ValuesValue[0] = n > 0 ? Values[0] : 0;
  if (InputKindValue == 2) {
    ValuesValue[2] = n == 3 ? Values[2] : 0;
    EditWidget->hide();
    if (ValuesValue[2] == kComboMarker) {
      ComboWidget->move(PromptRight(), -1);
      EmptyCombo();
      ComboWidget->show();
      ComboWidget->setFocus();
      NextLeftValue = RightEdge(ComboWidget);
    } else {
      ComboWidget->hide();
      NextLeftValue = PromptRight();
    }
    return;
  }
  EditWidget->move(PromptRight(), -1);
  QString text;
  int designed = 0;
  if (InputKindValue == 1) {
    ValuesValue[1] = Values[1];
    text = FormatNumber("%7.3f", Values[0]) + QStringLiteral(",") + FormatNumber("%7.3f", Values[1]);
    designed = Scaled(104);
  } else {
    text = FormatNumber("%7.4f", Values[0]);
    designed = Scaled(64);
  }
  EditWidget->setText(text);
  EditWidget->resize(FieldWidthFor(text, designed), EditWidget->height());
  EditWidget->selectAll();
  EditWidget->show();
  ComboWidget->hide();
  NextLeftValue = RightEdge(EditWidget);
}

// The designed widths hold the usual values; larger ones (a chamfer's two
// lengths of four digits) widen the field so that the defaults show whole
// instead of scrolled.
int TMenuPanel::FieldWidthFor(const QString& Text, int Minimum) const {
  QStyleOptionFrame option;
  option.initFrom(EditWidget);
  option.rect = QRect(0, 0, Minimum, EditWidget->height());
  option.lineWidth = EditWidget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, EditWidget);
  const QRect contents = EditWidget->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, EditWidget)
                             .marginsRemoved(EditWidget->textMargins());
  const int frame = Minimum - contents.width() + 2 * kLineEditTextMargin;
  const int cursor = EditWidget->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, EditWidget);
  return std::max(Minimum, EditWidget->fontMetrics().horizontalAdvance(Text) + cursor + 1 + frame);
}

// An empty text with no history entry chosen, so that Down offers the newest.
void TMenuPanel::EmptyCombo() {
  ++QuietCombo;
  ComboWidget->setCurrentIndex(-1);
  ComboWidget->setEditText(QString());
  --QuietCombo;
}

// The commands show the same few menus again and again, and Qt lays a
// label's text out anew at every change of it: the widths of the captions
// shown are kept (the prompt and the items share the panel's font) until
// the font or the style changes. Only the width: the row's height is the
// bar's, and a label resized at all repaints, changed or not.
void TMenuPanel::FitLabel(QLabel* Label) {
  const QString& Text = Label->text();
  auto It = FittedWidths.constFind(Text);
  if (It == FittedWidths.cend()) {
    if (FittedWidths.size() >= kFittedWidthsKept) FittedWidths.clear();
    Label->ensurePolished();
    It = FittedWidths.insert(Text, Label->sizeHint().width());
  }
  Label->resize(*It, Label->height());
}

void TMenuPanel::changeEvent(QEvent* Event) {
  QFrame::changeEvent(Event);
  if (ChangesTextMeasures(*Event)) FittedWidths.clear();
}

void TMenuPanel::LayoutItems(const std::vector<QString>& Items) {
  ItemCountValue = static_cast<int32_t>(std::min<std::size_t>(Items.size(), 9));
  VisibleCountValue = 0;
  FirstVisibleTagValue = 0;
  // An item that comes into view is shown where it goes: shown where it
  // stood hidden and moved, it would paint its neighbours there again.
  TItemFlags Appearing{};
  for (int t = 1; t <= 9; ++t) {
    QLabel* label = ItemLabelList[static_cast<std::size_t>(t)];
    if (t > ItemCountValue) {
      label->hide();  // its caption is kept
      continue;
    }
    const QString& text = Items[static_cast<std::size_t>(t - 1)];
    if (text.isEmpty()) {
      label->hide();
      label->clear();
      continue;
    }
    ++VisibleCountValue;
    if (FirstVisibleTagValue == 0) FirstVisibleTagValue = t;
    label->setText(kItemHeads[static_cast<std::size_t>(VisibleCountValue)] + text);
    FitLabel(label);
    Appearing[static_cast<std::size_t>(t)] = label->isHidden();
  }
  PlaceRow(Appearing);
  for (int t = 1; t <= 9; ++t) {
    if (Appearing[static_cast<std::size_t>(t)]) ItemLabelList[static_cast<std::size_t>(t)]->show();
  }
}

// The [ESC] item right of the field (and of the indicator), the shown items
// from ItemStart on and the help label after them. The items keep the
// [ESC] item's room even while it is hidden, so that they do not move when
// a step shows it. What does not fit goes once onto a second row under the
// first item, or under the field when only that way it fits (a long prompt
// with the text combo). There is never a third row: what overflows the
// second row runs on past the edge rather than over another item.
void TMenuPanel::PlaceRow(const TItemFlags& Appearing) {
  QLabel* esc = ItemLabelList[0];
  const int escLeft = NextLeftValue + (MarkPosition >= 0 ? kMenuPanelMarkRoom : 0);
  esc->move(escLeft, esc->y());
  ItemStart = escLeft + esc->width() + 16;
  int wrap = ItemStart;
  int x = 0;
  int row = 0;
  const int underField = PromptRight() + 4;
  if (!FlowItems(wrap, false, Appearing, x, row) &&
      FlowItems(underField, false, Appearing, x, row)) {
    wrap = underField;
  }
  FlowItems(wrap, true, Appearing, x, row);
  if (row == 0 && FlowWidth() < HelpLabelWidget->width() + x + 4) {
    x = wrap;
    row = 1;
  }
  HelpLabelWidget->move(x + 4, row * RowHeightValue);
  SetBarHeight(row == 1 ? 2 * RowHeightValue : RowHeightValue);
}

// Flows the shown items (and those APPEARING) from ItemStart, wrapping once
// to Wrap on the second row; X and Row end where the help label may go.
// False when an item or the help label runs past the edge. Only with Apply
// are the items moved.
bool TMenuPanel::FlowItems(int Wrap, bool Apply, const TItemFlags& Appearing, int& X, int& Row) {
  X = IsEscVisible() ? ItemStart : ItemLabelList[0]->x();
  Row = 0;
  bool fits = true;
  const auto place = [&](int Width) {
    if (Row == 0 && FlowWidth() < Width + X) {
      X = Wrap;
      Row = 1;
    }
    if (FlowWidth() < Width + X) fits = false;
  };
  for (int t = 1; t <= ItemCountValue; ++t) {
    QLabel* label = ItemLabelList[static_cast<std::size_t>(t)];
    if (label->isHidden() && !Appearing[static_cast<std::size_t>(t)]) continue;
    if (Row == 0) X = std::max(X, ItemStart);
    place(label->width());
    if (Apply) label->setGeometry(X, Row * RowHeightValue, label->width(), RowHeightValue);
    X += label->width() + 8;
  }
  const int itemsEnd = X;
  const int itemsRow = Row;
  place(HelpLabelWidget->width() + 4);
  X = itemsEnd;
  Row = itemsRow;
  return fits;
}

void TMenuPanel::ResetItemColors() {
  const QPalette app = palette();
  for (int t = 1; t <= 9; ++t) {
    SetColors(ItemLabelList[static_cast<std::size_t>(t)], app.color(QPalette::ToolTipText),
              app.color(QPalette::ToolTipBase));
  }
}

void TMenuPanel::ShowItemsOnly(const std::vector<QString>& Items) {
  ResetItemColors();
  ForgetMark();
  NextLeftValue = 0;
  ItemLabelList[0]->hide();
  PromptLabelWidget->hide();
  EditWidget->hide();
  ComboWidget->hide();
  // Forget the previous prompt and field, so that a saved items-only menu
  // comes back as it was shown.
  PromptValue.clear();
  InputKindValue = 2;
  ValuesValue[2] = 0;
  LayoutItems(Items);
}

void TMenuPanel::ShowPrompt(bool ShowEsc, const QString& Prompt, bool KeepItems) {
  ItemLabelList[0]->setHidden(!ShowEsc);
  if (Prompt.isEmpty()) {
    PlaceRow();  // the help label makes room for the [ESC] item or takes it back
    return;
  }
  PromptValue = Prompt;
  PromptLabelWidget->setText(QStringLiteral(" ") + Prompt + QStringLiteral(" "));
  FitLabel(PromptLabelWidget);
  PromptLabelWidget->resize(PromptLabelWidget->width(), height());
  PromptLabelWidget->show();
  EditWidget->hide();
  // The number field is gone: a save from here must not bring it back.
  if (InputKindValue < 2) {
    InputKindValue = 2;
    ValuesValue[2] = 0;
  }
  if (!KeepItems) {
    for (int t = 1; t <= 9; ++t) ItemLabelList[static_cast<std::size_t>(t)]->hide();
  }
  // The new prompt may be longer or shorter than the old one: the combo, if
  // shown, and everything after it follow its edge.
  if (IsComboVisible()) {
    ComboWidget->move(PromptRight(), -1);
    MoveMark(RightEdge(ComboWidget));
  } else {
    MoveMark(PromptRight());
  }
  PlaceRow();
}

void TMenuPanel::SetItemCaption(int Index, const QString& Caption) {
  if (Index < 1 || Index > 9) return;
  QLabel* item = ItemLabelList[static_cast<std::size_t>(Index)];
  item->setText(item->text().left(kHeadLength) + Caption);
  FitLabel(item);
  PlaceRow();
}

int TMenuPanel::GetItemCaptions(std::vector<QString>& Items) const {
  Items.clear();
  for (int i = 0; i < VisibleCountValue; ++i) {
    Items.push_back(ItemLabelList[static_cast<std::size_t>(FirstVisibleTagValue + i)]->text());
  }
  return VisibleCountValue;
}

// --- Saved menu ----------------------------------------------------------------------

void TMenuPanel::SaveMenuState() { SavedMenu = ShownMenu(); }

void TMenuPanel::RestoreMenuState() { ShowMenu(SavedMenu); }

TMenuPanel::TMenuState TMenuPanel::ShownMenu() const {
  TMenuState Menu;
  for (int t = 1; t <= 9; ++t) {
    const QLabel* label = ItemLabelList[static_cast<std::size_t>(t)];
    Menu.Items[static_cast<std::size_t>(t - 1)] = label->isHidden() ? QString() : label->text().mid(kHeadLength);
  }
  Menu.ItemCount = ItemCountValue;
  Menu.ShowEsc = IsEscVisible();
  Menu.Prompt = PromptValue;
  Menu.Values = ValuesValue;
  Menu.InputKind = InputKindValue;
  Menu.Level = MenuLevel;
  return Menu;
}

void TMenuPanel::ShowMenu(const TMenuState& Menu) {
  const auto items = static_cast<std::size_t>(Menu.ItemCount);
  const std::size_t values = std::min<std::size_t>(Menu.InputKind, 2) + 1;
  SetMenu(std::vector<QString>(Menu.Items.begin(), Menu.Items.begin() + items), Menu.ShowEsc, Menu.Prompt,
          std::vector<Extended>(Menu.Values.begin(), Menu.Values.begin() + values), Menu.Level);
}

// --- Message panel -------------------------------------------------------------------

void TMenuPanel::SetPopupMode(TPopupMode Value) {
  static const std::array<QString, 8> kTexts = {
      QString(),
      QStringLiteral("線上点指示"),
      QStringLiteral("中間点　第１指示　任意(L) / 読取(R)"),
      QStringLiteral("円中心　円指示"),
      QStringLiteral("中間点　第２点指示　任意(L) / 読取(R)"),
      QStringLiteral("円弧　円指示　反時計回り(L) / 時計回り(R)"),
      QStringLiteral("線切断　切断する線指示"),
      QStringLiteral("線切断　切断点指示　任意(L) / 読取(R)")};
  PopupModeValue = Value;
  if (Value == TPopupMode::pmNon) {
    MessagePanelWidget->hide();
    return;
  }
  SetColors(MessagePanelWidget, Qt::black, ToQColor(0xFFFF00));
  MessagePanelWidget->setText(kItemHeads[10] + kTexts[static_cast<std::size_t>(Value)]);
  MessagePanelWidget->setGeometry(rect());
  MessagePanelWidget->raise();
  MessagePanelWidget->show();
}

void TMenuPanel::SetMessageMode(bool On) {
  MessageModeValue = On;
  MessagePanelWidget->setVisible(On);
  if (!On) return;
  SetColors(MessagePanelWidget, Qt::black, Qt::white);
  MessagePanelWidget->setText(QStringLiteral(
      "◆線作図モード◆　線引：(L/R)　┃　線編集：(L)線指示　┃　複線：(R)線指示：　┃　□：空白位置(R)"));
  MessagePanelWidget->setGeometry(rect());
  MessagePanelWidget->raise();
}

void TMenuPanel::ShowMessagePanel(bool On, const QString& Text) {
  if (On) {
    MessagePanelWidget->setText(Text);
    MessagePanelWidget->setGeometry(rect());
    MessagePanelWidget->raise();
  }
  MessagePanelWidget->setVisible(On);
}

void TMenuPanel::ShowModeMessage(bool On) {
  if (!MessageModeValue) return;
  MessagePanelWidget->setVisible(On);
  if (On) SetMessageMode(true);
}

// --- Base-point indicator ----------------------------------------------------------------

void TMenuPanel::DrawBasePointMark(int Position, bool Filled) {
  MarkPosition = Position >= 0 && Position <= 9 ? Position : -1;
  MarkFilled = Filled;
  // The indicator takes its own room before the [ESC] item, which would
  // otherwise cover it.
  PlaceRow();
  update();
}

// The indicator is kept as state and drawn with the bar, so that it survives
// repaints until the next menu replaces it.
void TMenuPanel::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  if (MarkPosition < 0) return;
  static constexpr std::array<QPoint, 10> kDots = {
      QPoint(0, 0),  QPoint(0, 16), QPoint(7, 16), QPoint(14, 16), QPoint(14, 10),
      QPoint(14, 3), QPoint(7, 3),  QPoint(0, 3),  QPoint(0, 10),  QPoint(7, 10)};
  const int c = NextLeftValue;
  QPainter p(this);
  if (MarkPosition > 0) p.fillRect(QRect(c - 2, 1, 18, 17), Qt::white);
  p.setPen(Qt::black);
  p.setBrush(MarkPosition == 0 ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
  if (MarkFilled) {
    p.drawEllipse(QRect(c, 3, 14, 14));
  } else {
    p.drawRect(QRect(c, 3, 13, 12));
  }
  if (MarkPosition == 0) return;
  const QPoint dot = kDots[static_cast<std::size_t>(MarkPosition)] + QPoint(c, 0);
  p.setPen(ToQColor(clRed));
  p.setBrush(ToQColor(clRed));
  p.drawEllipse(QRect(dot.x() - 2, dot.y() - 2, 4, 4));
}
