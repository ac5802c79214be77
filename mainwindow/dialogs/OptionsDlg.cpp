/*
 * Builds the options dialog and carries the settings into and out of it. RunOptionsDialog fills
 * the controls from the settings record and the canvas colours, shows the dialog modally and, on
 * OK, copies the values back, refreshes what depends on them and writes the settings. Colour edits
 * stay in the dialog's own array, and the buttons merely display them, so cancelling discards
 * them. Cursor choices are the exception: they go out through a callback at once. The page
 * builders create the controls, so they must run before anything that reads or fills them.
 */
#include "mainwindow/dialogs/OptionsDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/canvas/MvkCanvas.h"
#include "mainwindow/FileDialogBrowser.h"
#include "mainwindow/MorvekMain.h"
#include "mainwindow/panels/BtnsPanel.h"
#include "platform/UiServices.h"

namespace {

// Indexed like the canvas colour table, with red in the lowest byte: 0xFFFF00 is cyan. Entry 9 is
// white, the inverse of the black background in entry 0.
constexpr std::array<TColor, 11> kStandardColors{0x000000, 0xFFFF00, 0xFFFFFF, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                                 0xFF0000, 0xFFFFFF, 0x808080, 0xFFFFFF, 0x008080};

// Reverses the byte order for style sheets, where red comes first: 0x008080 becomes #808000. Each
// byte is padded to two digits, since a shorter string would not be the same colour.
QString CssColor(TColor C) {
  return QStringLiteral("#%1%2%3")
      .arg(C & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((C >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((C >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

QColor ToQColor(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }
// The inverse of ToQColor; an alpha value in C is dropped.
TColor FromQColor(const QColor& C) { return static_cast<TColor>(C.red() | (C.green() << 8) | (C.blue() << 16)); }

}  // namespace

QString JoinHistoryFile(const QString& Folder, const QString& Name) {
  // A blank folder yields the bare name, without a leading separator that would point to the root.
  if (Folder.trimmed().isEmpty()) return Name;
  if (Folder.endsWith(QLatin1Char('\\')) || Folder.endsWith(QLatin1Char('/'))) return Folder + Name;
  // A folder of this system's form (the folder browser's) is joined with
  // "/"; only a folder written with backslashes alone keeps its own form.
  const bool Backslashed = Folder.contains(QLatin1Char('\\')) && !Folder.contains(QLatin1Char('/'));
  // "C:\A" and "f" give "C:\A\f", "/home/a" gives "/home/a/f", and a folder mixing both separators
  // gets "/".
  return Folder + QLatin1Char(Backslashed ? '\\' : '/') + Name;
}

TFormDlg::TFormDlg(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("オプション"));
  auto* Tabs = new QTabWidget(this);
  Tabs->addTab(ScreenPage(), QStringLiteral("画面設定"));
  Tabs->addTab(OperationPage(), QStringLiteral("操作設定"));
  Tabs->addTab(AutoSavePage(), QStringLiteral("自動保存"));
  Tabs->addTab(OtherPage(), QStringLiteral("その他"));
  auto* Buttons = new QDialogButtonBox(this);
  Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  Buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  // Ends with the program's own result codes, which RunOptionsDialog compares with what ShowModal
  // returns.
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] { done(mvk::mrOk); });
  connect(Buttons, &QDialogButtonBox::rejected, this, [this] { done(mvk::mrCancel); });
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Tabs);
  Layout->addWidget(Buttons);
  // The history checkbox starts unchecked and has sent no toggled signal yet, so its dependent
  // controls are disabled by hand.
  UpdateHistoryControls();
  // The first control of the first page takes the keyboard, not the tabs.
  Panels[0]->setFocus(Qt::OtherFocusReason);
}

// Creates the button for one colour entry and registers it in Panels, where ShowColor finds it. It
// has no parent here; the page's layout adopts it when it is added.
QPushButton* TFormDlg::ColorPanel(int Index, const QString& Caption) {
  auto* Panel = new QPushButton(Caption);
  Panel->setObjectName(QStringLiteral("ColorPanel%1").arg(Index));
  Panels[static_cast<std::size_t>(Index)] = Panel;
  connect(Panel, &QPushButton::clicked, this, [this, Index] { PickColor(Index); });
  // Only the six pens have a cursor of their own, so the other colours get no pop-up menu.
  if (Index >= 1 && Index <= 6) {
    Panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel, &QWidget::customContextMenuRequested, this, [this, Panel, Index](const QPoint& P) {
      QMenu Menu;
      QAction* Change = Menu.addAction(QStringLiteral("カーソル変更"));
      QAction* Standard = Menu.addAction(QStringLiteral("標準カーソル"));
      QAction* Chosen = Menu.exec(Panel->mapToGlobal(P));
      // A dismissed menu returns null, which matches neither action and changes nothing.
      if (Chosen == Change || Chosen == Standard) ChooseCursor(Index, Chosen == Standard);
    });
  }
  return Panel;
}

QWidget* TFormDlg::ScreenPage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  Grid->addWidget(ColorPanel(0, QStringLiteral("画面の背景色")), 0, 0, 1, 3);
  // Two rows of three: Pen4 lands in row 2, column 0.
  for (int Pen = 1; Pen <= 6; ++Pen) Grid->addWidget(ColorPanel(Pen, QStringLiteral("Pen%1").arg(Pen)), 1 + (Pen - 1) / 3, (Pen - 1) % 3);
  Grid->addWidget(ColorPanel(7, QStringLiteral("仮点の表示色")), 3, 0);
  Grid->addWidget(ColorPanel(8, QStringLiteral("非ｻｰﾁﾚｲﾔのデータ")), 3, 1);
  // Entry 9 gets no button because GetColors derives it from the background; its place in Panels
  // stays null.
  Grid->addWidget(ColorPanel(10, QStringLiteral("寸法データ")), 3, 2);
  auto* Standard = new QPushButton(QStringLiteral("標準に戻す"));
  connect(Standard, &QPushButton::clicked, this, [this] { LoadStandardColors(); });
  Grid->addWidget(Standard, 4, 0);
  SaveSettings = new QCheckBox(QStringLiteral("次からはこの設定で起動する"));
  Grid->addWidget(SaveSettings, 4, 1, 1, 2);
  FormSizeSave = new QCheckBox(QStringLiteral("終了時の画面サイズを保存する"));
  Grid->addWidget(FormSizeSave, 5, 0, 1, 3);
  Grid->addWidget(new QLabel(QStringLiteral("印刷状態表示の線幅の表示強さ")), 6, 0);
  PrnPrevLW = new QSlider(Qt::Horizontal);
  PrnPrevLW->setRange(1, 10);
  Grid->addWidget(PrnPrevLW, 6, 1, 1, 2);
  return Page;
}

QWidget* TFormDlg::OperationPage() {
  auto* Page = new QWidget;
  auto* Layout = new QVBoxLayout(Page);
  DispLayerRead = new QCheckBox(QStringLiteral("非ｻｰﾁﾚｲﾔのデータを読取の対象にする"));
  CrossCursor = new QCheckBox(QStringLiteral("クロスラインカーソルを使用する"));
  MMBtnUses = new QCheckBox(QStringLiteral("ﾏｳｽｾﾝﾀｰボタンをメニュー選択に使用する"));
  LBtnMenuUses = new QCheckBox(QStringLiteral("ﾏｳｽ左ﾎﾞﾀﾝﾄﾞﾗｯｸﾞﾒﾆｭｰを使用する"));
  CalcUses = new QCheckBox(QStringLiteral("数値入力の際に電卓を使用する"));
  // The casts give the braced list a single element type, which the loop needs.
  for (QWidget* W : {static_cast<QWidget*>(DispLayerRead), static_cast<QWidget*>(CrossCursor),
                     static_cast<QWidget*>(MMBtnUses), static_cast<QWidget*>(LBtnMenuUses), static_cast<QWidget*>(CalcUses)}) {
    Layout->addWidget(W);
  }
  auto* Box = new QGroupBox(QStringLiteral("電卓の初期状態"));
  auto* BoxLayout = new QVBoxLayout(Box);
  const std::array<QString, 3> Names{QStringLiteral("フルサイズ電卓"), QStringLiteral("四則計算電卓"), QStringLiteral("数値入力パネル")};
  for (std::size_t i = 0; i < 3; ++i) {
    CalcLayout[i] = new QRadioButton(Names[i]);
    BoxLayout->addWidget(CalcLayout[i]);
  }
  // One layout is always chosen, so switching the calculator on without touching the radio buttons
  // still yields a valid setting.
  CalcLayout[0]->setChecked(true);
  Layout->addWidget(Box);
  connect(CalcUses, &QCheckBox::toggled, Box, &QWidget::setEnabled);
  // toggled is sent only on a change, so the state matching the unchecked box is set here.
  Box->setEnabled(false);
  return Page;
}

QWidget* TFormDlg::AutoSavePage() {
  auto* Page = new QWidget;
  auto* Layout = new QVBoxLayout(Page);
  AutoSave = new QCheckBox(QStringLiteral("自動保存する"));
  auto* Label = new QLabel(QStringLiteral("保存間隔（分）"));
  AutoSaveTime = new QSpinBox;
  // Zero, the stored form of "off", cannot be entered here; the checkbox alone expresses it.
  AutoSaveTime->setRange(1, 60);
  Layout->addWidget(AutoSave);
  Layout->addWidget(Label);
  Layout->addWidget(AutoSaveTime);
  auto Enable = [Label, this](bool On) {
    Label->setEnabled(On);
    AutoSaveTime->setEnabled(On);
  };
  connect(AutoSave, &QCheckBox::toggled, this, Enable);
  // Run once by hand for the unchecked start; afterwards the toggled signal calls it.
  Enable(false);
  for (const QString& Note :
       {QStringLiteral("　自動保存ファイルは、無題とハードディスク以外のドライブに保存されいてる図面ファイルの場合はＭＶＫフォルダに作成され、"
                       "それ以外の場合は図面ファイルと同一のフォルダに、[.$vk]の拡張子で作成されます。"),
        QStringLiteral("　自動保存ファイルを開くには、ファイルブラウザの「ファイルの種類」を［ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙ］に変更します。")}) {
    auto* Text = new QLabel(Note);
    Text->setWordWrap(true);
    Layout->addWidget(Text);
  }
  return Page;
}

QWidget* TFormDlg::OtherPage() {
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  File000Save = new QCheckBox(QStringLiteral("読込履歴をファイルに書出す"));
  File000Name = new QLineEdit(QStringLiteral("MvkFile0.000"));
  File000Folder = new QLineEdit;
  BrowseFolder = new QPushButton(QStringLiteral("参照"));
  File000Mode = new QCheckBox(QStringLiteral("8.3形式"));
  Grid->addWidget(File000Save, 0, 0, 1, 3);
  Grid->addWidget(new QLabel(QStringLiteral("出力ファイル名：")), 1, 0);
  Grid->addWidget(File000Name, 1, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("出力先フォルダ")), 2, 0);
  Grid->addWidget(File000Folder, 2, 1);
  Grid->addWidget(BrowseFolder, 2, 2);
  Grid->addWidget(File000Mode, 3, 1);
  connect(File000Save, &QCheckBox::toggled, this, [this] { UpdateHistoryControls(); });
  connect(BrowseFolder, &QPushButton::clicked, this, [this] {
    const QString Folder = QFileDialog::getExistingDirectory(this, QString(), File000Folder->text());
    // A cancelled folder dialog returns an empty string, and the folder typed before is kept.
    if (!Folder.isEmpty()) File000Folder->setText(Folder);
  });
  return Page;
}

// Called on each toggle, and also after construction and loading, when the checkbox may not have
// changed and so sent no signal.
void TFormDlg::UpdateHistoryControls() {
  const bool On = File000Save->isChecked();
  for (QWidget* W : {static_cast<QWidget*>(File000Name), static_cast<QWidget*>(File000Folder),
                     static_cast<QWidget*>(BrowseFolder), static_cast<QWidget*>(File000Mode)}) {
    W->setEnabled(On);
  }
}

void TFormDlg::SetColors(const std::array<TColor, 11>& Value) {
  // The array is the real value; the buttons are repainted from it.
  Colors = Value;
  for (int i = 0; i < 11; ++i) ShowColor(i);
}

void TFormDlg::GetColors(std::array<TColor, 11>& Out) const {
  Out = Colors;
  // Recomputed from the background on each call, whatever SetColors was given: 0x123456 yields
  // 0xEDCBA9. The mask clears the top byte that the inversion sets.
  Out[9] = ~Colors[0] & 0xFFFFFF;
}

void TFormDlg::LoadStandardColors() { SetColors(kStandardColors); }

void TFormDlg::ShowColor(int Index) {
  QPushButton* Panel = Panels[static_cast<std::size_t>(Index)];
  // True for entry 9, which has no button.
  if (Panel == nullptr) return;
  const TColor C = Colors[static_cast<std::size_t>(Index)];
  // Picks a readable caption colour by comparing the whole number, in which blue is the highest
  // byte and weighs most. Mid grey 0x808080 is the last value that gets white text.
  const bool Dark = (C & 0xFFFFFF) < 0x808081;
  Panel->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(CssColor(C), Dark ? "#ffffff" : "#000000"));
}

void TFormDlg::PickColor(int Index) {
  QColorDialog Dialog(ToQColor(Colors[static_cast<std::size_t>(Index)]), this);
  // Anything but OK leaves the entry as it was; even a confirmed colour reaches the canvas only
  // through RunOptionsDialog.
  if (mvk::Ui().ShowModal(&Dialog) != mvk::mrOk) return;
  Colors[static_cast<std::size_t>(Index)] = FromQColor(Dialog.selectedColor());
  ShowColor(Index);
}

void TFormDlg::ChooseCursor(int Pen, bool Standard) {
  if (Pen < 1 || Pen > 6) return;
  QString Choice = QStringLiteral("0");
  if (!Standard) {
    TFileDialogRequest Request;
    Request.Filter = QStringLiteral("カーソル(*.cur)|*.cur");
    // The list is empty after a cancel; value(0) then gives an empty string instead of failing,
    // and the earlier choice stays.
    Choice = RunFileDialog(Request).value(0);
    if (Choice.isEmpty()) return;
  }
  // Kept per pen for WriteOptions on OK, while the callback below puts the cursor in use right
  // away. Pen counts from 1, the array from 0.
  CursorChoices[static_cast<std::size_t>(Pen - 1)] = Choice;
  if (OnCursorChosen) OnCursorChosen(Pen, Choice);
}

namespace {

void LoadDialog(TFormDlg& Dlg, TMainForm& Form) {
  const TMvkSettings& S = Form.SettingsRecord();
  Dlg.LBtnMenuUses->setChecked(S.LBtnMenuUses);
  Dlg.FormSizeSave->setChecked(S.FormSizeSave);
  Dlg.DispLayerRead->setChecked(S.DispLayerRead);
  // An interval of 0 means that auto-save is off. The spin box then gets 1, its lowest value,
  // ready for being switched on.
  Dlg.AutoSave->setChecked(S.AutoSaveTime > 0);
  Dlg.AutoSaveTime->setValue(S.AutoSaveTime > 0 ? S.AutoSaveTime : 1);
  Dlg.CrossCursor->setChecked(S.CrossCursor);
  Dlg.CalcUses->setChecked(S.CalcUses > 0);
  // Stored values 1 to 3 select buttons 0 to 2. With 0 or a larger value the constructor's default
  // button stays checked.
  if (S.CalcUses >= 1 && S.CalcUses <= 3) Dlg.CalcLayout[static_cast<std::size_t>(S.CalcUses - 1)]->setChecked(true);
  Dlg.MMBtnUses->setChecked(S.MMBtnUses);
  Dlg.File000Save->setChecked(S.File000Save);
  // Splits at the last separator of either kind: "C:\A\log.txt" has Cut 4, giving "C:\A" and
  // "log.txt". Without a separator Cut is -1, so the folder is empty and mid(0) returns the whole
  // name.
  const int Cut = std::max(S.File000Name.lastIndexOf(QLatin1Char('\\')), S.File000Name.lastIndexOf(QLatin1Char('/')));
  Dlg.File000Folder->setText(Cut < 0 ? QString() : S.File000Name.left(Cut));
  Dlg.File000Name->setText(S.File000Name.mid(Cut + 1));
  Dlg.File000Mode->setChecked(S.File000Mode);
  Dlg.PrnPrevLW->setValue(S.PrnPrevLW);
  Dlg.UpdateHistoryControls();
  std::array<TColor, 11> Colors{};
  // Copies no more than the canvas holds; entries beyond that stay 0.
  std::copy_n(Form.CanvasP->Colors.begin(), std::min<std::size_t>(11, Form.CanvasP->Colors.size()), Colors.begin());
  Dlg.SetColors(Colors);
}

// Entry 9 is left out, being derived from the background. Table entries 1 to 6 become PenColors 0
// to 5.
void StoreColors(TMvkSettings& S, const std::array<TColor, 11>& Colors) {
  S.BackColor = Colors[0];
  for (std::size_t i = 0; i < 6; ++i) S.PenColors[i] = Colors[i + 1];
  S.VPointColor = Colors[7];
  S.DispOnlyColor = Colors[8];
  S.SunpouColor = Colors[10];
}

}  // namespace

bool RunOptionsDialog(TMainForm& Form) {
  TFormDlg Dlg(&Form);
  LoadDialog(Dlg, Form);
  // A cursor chosen is the pen's from then on, even when the dialog is
  // cancelled afterwards.
  Dlg.OnCursorChosen = [&Form](int Pen, const QString& Choice) { Form.InstallCursor(Pen, Choice); };
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return false;
  std::array<TColor, 11> Colors{};
  Dlg.GetColors(Colors);
  // Bounded by both tables, as their sizes need not agree.
  for (std::size_t i = 0; i < Colors.size() && i < Form.CanvasP->Colors.size(); ++i) Form.CanvasP->Colors[i] = Colors[i];
  Form.ShowPenState();
  TMvkSettings& S = Form.SettingsRecord();
  S.LBtnMenuUses = Dlg.LBtnMenuUses->isChecked();
  S.FormSizeSave = Dlg.FormSizeSave->isChecked();
  S.DispLayerRead = Dlg.DispLayerRead->isChecked();
  // Stays 0 when the calculator is off, because the loop condition then fails at once; otherwise
  // the checked button's index plus one is stored, so the second layout gives 2.
  S.CalcUses = 0;
  for (int i = 0; i < 3 && Dlg.CalcUses->isChecked(); ++i) {
    if (Dlg.CalcLayout[static_cast<std::size_t>(i)]->isChecked()) S.CalcUses = i + 1;
  }
  S.AutoSaveTime = Dlg.AutoSave->isChecked() ? Dlg.AutoSaveTime->value() : 0;
  // Called once the new interval is in the record, and ShowPenCursor likewise follows CrossCursor.
  Form.StartAutoSaveTimer();
  S.CrossCursor = Dlg.CrossCursor->isChecked();
  Form.ShowPenCursor();
  S.MMBtnUses = Dlg.MMBtnUses->isChecked();
  S.File000Save = Dlg.File000Save->isChecked();
  S.File000Name = JoinHistoryFile(Dlg.File000Folder->text(), Dlg.File000Name->text());
  S.File000Mode = Dlg.File000Mode->isChecked();
  S.PrnPrevLW = Dlg.PrnPrevLW->value();
  // Without "次からはこの設定で起動する" the colours are the running
  // program's only: the stored ones stay for the next start.
  const bool Save = Dlg.SaveSettings->isChecked();
  if (Save) StoreColors(S, Colors);
  // Runs whether or not the colours are to be kept; Save tells it which. A failed write is
  // reported, yet the result is still true because the settings are already in effect.
  const TSettingsStatus Status = S.WriteOptions(Save, Dlg.CursorChoices);
  if (!Status.Ok) mvk::ShowError(Status.Error);
  Form.CanvasP->Invalidate();
  return true;
}
