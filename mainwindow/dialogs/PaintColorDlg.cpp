/*
 * Offers sixteen named colour samples and returns the one clicked through Selected. The samples
 * live in the registry: the constructor loads them and done writes them back however the dialog
 * ends. Each swatch passes its mouse releases through the event filter to SampleMouseUp, which
 * selects, or renames and recolours.
 */
#include "mainwindow/dialogs/PaintColorDlg.h"

#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "mainwindow/MvkSettingsKeys.h"
#include "mainwindow/panels/PanelColors.h"
#include "platform/RegistryStore.h"
#include "platform/UiServices.h"

namespace {

QString ColorValue(int Index) { return QStringLiteral("PtColor%1").arg(Index); }
QString NameValue(int Index) { return QStringLiteral("PtColorName%1").arg(Index); }

QString FullWidthNumber(int N) {
  QString S = QString::number(N);
  // Shifts each digit to its full-width form, so 12 becomes "１２". N must not be negative: a minus
  // sign would be shifted too.
  for (QChar& C : S) C = QChar(C.unicode() - u'0' + u'０');
  return S;
}

}  // namespace

TPaintColorDlg::TPaintColorDlg(TColor Current, QWidget* Parent) : QDialog(Parent), Selected(Current) {
  setObjectName(QStringLiteral("PaintColorDlg"));
  setWindowTitle(QStringLiteral("ペイント色見本"));
  setFixedSize(4 + 8 * 60, 2 * 64 + 24);
  for (int i = 0; i < 16; ++i) {
    // Eight samples to a row: index 9 is placed at X 64, Y 68.
    const int X = 4 + 60 * (i % 8);
    const int Y = 4 + 64 * (i / 8);
    auto* L = new QLabel(QStringLiteral("見本") + FullWidthNumber(i + 1), this);
    L->setGeometry(X, Y, 56, 16);
    auto* S = new QFrame(this);
    S->setGeometry(X, Y + 18, 56, 40);
    S->setFrameShape(QFrame::Box);
    S->setAutoFillBackground(true);
    // The event filter reads this number to know which swatch was clicked.
    S->setProperty("Tag", i);
    S->installEventFilter(this);
    Labels[static_cast<std::size_t>(i)] = L;
    Shapes[static_cast<std::size_t>(i)] = S;
    // White remains wherever the registry supplies no colour.
    SetSampleColor(i, clWhite);
  }
  auto* Help = new QLabel(QStringLiteral("左クリック：選択　　右クリック：設定　Ctrl+右：現色取得"), this);
  Help->setGeometry(4, 2 * 64 + 4, 8 * 60, 16);
  LoadSamples();
}

void TPaintColorDlg::SetSampleColor(int Index, TColor Color) {
  Colors[static_cast<std::size_t>(Index)] = Color;
  Shapes[static_cast<std::size_t>(Index)]->setStyleSheet(QStringLiteral("background-color: %1;").arg(BgrName(Color)));
}

void TPaintColorDlg::LoadSamples() {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  if (!Reg.OpenKeyReadOnly(QLatin1Char('\\') + mvksettings::kSettingsKey)) return;
  // Without the first colour the stored set counts as absent, and the default names and white
  // stay.
  if (!Reg.ValueExists(ColorValue(0))) return;
  for (int i = 0; i < 16; ++i) {
    if (const auto Name = Reg.ReadString(NameValue(i))) Labels[static_cast<std::size_t>(i)]->setText(*Name);
    if (const auto Color = Reg.ReadInteger(ColorValue(i))) SetSampleColor(i, static_cast<TColor>(*Color) & 0xFFFFFF);
  }
}

void TPaintColorDlg::SaveSamples() const {
  mvk::TRegistry Reg(mvk::HKEY_LOCAL_MACHINE);
  // Passing true creates the key on the first save.
  if (!Reg.OpenKey(QLatin1Char('\\') + mvksettings::kSettingsKey, true)) return;
  for (int i = 0; i < 16; ++i) {
    Reg.WriteString(NameValue(i), Labels[static_cast<std::size_t>(i)]->text());
    Reg.WriteInteger(ColorValue(i), static_cast<int32_t>(Colors[static_cast<std::size_t>(i)]));
  }
  Reg.CloseKey();
}

void TPaintColorDlg::SampleMouseUp(int Index, Qt::MouseButton Button, bool Ctrl) {
  if (Index < 0 || Index > 15) return;
  // Every button except the right one selects, the middle one included.
  if (Button != Qt::RightButton) {
    Selected = Colors[static_cast<std::size_t>(Index)];
    accept();
    return;
  }
  QString Name = Labels[static_cast<std::size_t>(Index)]->text();
  // Cancelling the name prompt also skips the colour change.
  if (!mvk::Ui().InputBox(QStringLiteral("色見本の名前を入力"), QString(), Name)) return;
  Labels[static_cast<std::size_t>(Index)]->setText(Name);
  if (Ctrl) {
    // Selected is still the colour the dialog was opened with, since picking a sample closes it.
    SetSampleColor(Index, Selected);
    return;
  }
  QColorDialog Dialog(BgrToQColor(Colors[static_cast<std::size_t>(Index)]), this);
  if (mvk::Ui().ShowModal(&Dialog) == mvk::mrOk) SetSampleColor(Index, BgrFromQColor(Dialog.currentColor()));
}

bool TPaintColorDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease) {
    const auto* Mouse = static_cast<QMouseEvent*>(Event);
    SampleMouseUp(Watched->property("Tag").toInt(), Mouse->button(), Mouse->modifiers() & Qt::ControlModifier);
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TPaintColorDlg::done(int Result) {
  // accept and reject both end here, so renamed or recoloured samples are kept even after a
  // cancel.
  SaveSamples();
  QDialog::done(Result);
}
