/*
 * Builds three modal dialogs in code: a version box, a folder picker that closes with OK only when
 * the folder holds the expected data, and an editor for print widths, dot sizes and colours. The
 * picker and the editor also take script steps, which change the same state as the user's clicks.
 * The colour editor works on its own copy of the caller's values, and they go back only when
 * ReadBack is called, so a caller can drop a cancelled edit by not calling it.
 */
#include "dialoglib/SmallDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/UiServices.h"

namespace {

// Connects only the rejecting side. Each dialog connects accepted itself, because the folder
// picker must check its folder before it closes while the others accept at once.
QDialogButtonBox* OkCancel(QDialog* Dialog, bool WithCancel = true) {
  auto* Buttons = new QDialogButtonBox(WithCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok,
                                       Dialog);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  if (WithCancel) Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
  QObject::connect(Buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
  return Buttons;
}

// Turns a 0x00BBGGRR value into a style sheet rule: 0x0000FF gives "color: #ff0000".
QString ColorSheet(int32_t Color) {
  return QStringLiteral("color: %1").arg(mvk32::ColorOf(static_cast<uint32_t>(Color)).name());
}

}  // namespace

TAboutBox::TAboutBox(const QString& Version, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("MORVEK"), this));
  auto* Row = new QHBoxLayout;
  Row->addWidget(new QLabel(QStringLiteral("Version"), this));
  VersionLabel = new QLabel(Version, this);
  VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
  Row->addWidget(VersionLabel);
  Layout->addLayout(Row);
  auto* Link = new QLabel(QStringLiteral("<a href=\"https://www.qt.io/\">Web</a>"), this);
  Link->setCursor(Qt::PointingHandCursor);
  // The label opens the address itself, so no slot is needed for the click.
  Link->setOpenExternalLinks(true);
  Layout->addWidget(Link);
  auto* Buttons = OkCancel(this, false);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  Layout->addWidget(Buttons);
}

TDirDlg::TDirDlg(const QString& Caption, int Mode, QWidget* Parent) : QDialog(Parent), Mode(Mode) {
  setWindowTitle(Caption.isEmpty() ? QStringLiteral("図形フォルダー指定") : Caption);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(new QLabel(QStringLiteral("現在のフォルダー"), this));
  DirLabel = new QLabel(this);
  Layout->addWidget(DirLabel);
  Model = new QFileSystemModel(this);
  Model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  Model->setRootPath(QString());
  DirectoryListBox1 = new QTreeView(this);
  DirectoryListBox1->setModel(Model);
  // Column 0 holds the folder's name; the remaining details of the file model are hidden.
  for (int c = 1; c < Model->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
  Layout->addWidget(DirectoryListBox1);
  connect(DirectoryListBox1, &QTreeView::clicked, this, [this](const QModelIndex& Index) { SetFolder(Model->filePath(Index)); });
  auto* Buttons = OkCancel(this);
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] { OKBtnClick(); });
  Layout->addWidget(Buttons);
  // Comes last because SetFolder writes to the label, the model's index and the tree, which must
  // all exist by now.
  SetFolder(QDir::currentPath());
}

// FolderValue is what OK checks; the label and the tree only show it. A path that does not exist
// is still stored and shown in the label, but the tree then has no current row.
void TDirDlg::SetFolder(const QString& Folder) {
  FolderValue = QDir::cleanPath(Folder);
  DirLabel->setText(FolderValue);
  DirectoryListBox1->setCurrentIndex(Model->index(FolderValue));
}

// Has three outcomes: Passes true with an empty text, Passes false with the message to show, or,
// for a Mode other than 0 to 2, Passes false with an empty text. Callers must therefore look at
// Passes and not take an empty text as success.
QString TDirDlg::CheckFolder(int Mode, const QString& Folder, bool& Passes) {
  const QDir D(Folder);
  Passes = false;
  switch (Mode) {
    case 0:
      // Zukei_1_ .. Zukei_9_, Zukei_10 .. Zukei_50: eight characters each.
      for (int n = 1; n <= 50; ++n) {
        const QString Name = QStringLiteral("Zukei_%1%2").arg(n).arg(n < 10 ? QStringLiteral("_") : QString());
        // One group folder is enough, and a plain file of that name does not count.
        if (QFileInfo(D.filePath(Name)).isDir()) {
          Passes = true;
          return QString();
        }
      }
      return QStringLiteral("図形グループを含まないフォルダーです。選択し直してください。");
    case 1:
      // Looks only at files directly in the folder, not in its subfolders; one match is enough.
      Passes = !D.entryList({QStringLiteral("*.mvh")}, QDir::Files).isEmpty();
      return Passes ? QString() : QStringLiteral("変形データを含まないフォルダーです。選択し直してください。");
    case 2:
      Passes = !D.entryList({QStringLiteral("*.mvz")}, QDir::Files).isEmpty();
      return Passes ? QString() : QStringLiteral("図形データを含まないフォルダーです。選択し直してください。");
    default:
      return QString();
  }
}

// The dialog stays open after a refusal, so the user can choose another folder. With neither a
// pass nor a message, the click does nothing.
void TDirDlg::OKBtnClick() {
  bool Passes = false;
  const QString Refusal = CheckFolder(Mode, FolderValue, Passes);
  if (Passes) {
    accept();
    return;
  }
  if (Refusal.isEmpty()) return;
  mvk::Beep();
  mvk::ShowMessage(Refusal);
}

// "press" goes through the folder check as the OK button does, whereas the general "ok" step
// accepts the dialog without it.
bool TDirDlg::ScriptStep(const QString& Verb, const QStringList& Args) {
  if (Verb == QLatin1String("folder")) {
    // The script was split at blanks, so a folder name with blanks is put together again here; a
    // run of several blanks comes back as one.
    SetFolder(Args.join(QLatin1Char(' ')));
    return true;
  }
  if (Verb == QLatin1String("press")) {
    OKBtnClick();
    return true;
  }
  return false;
}

// Widths and DotSizes must hold Pens entries, Colors one more, LineColors LineColorCount and
// TextColors the rest of TableSize. The arrays are read only during construction, so the caller
// need not keep them for the dialog.
TPrtColorDlg::TPrtColorDlg(const uint8_t* Widths, const uint8_t* DotSizes, const int32_t* LineColors,
                           const int32_t* TextColors, const int32_t* Colors, QWidget* Parent)
    : QDialog(Parent) {
  setWindowTitle(QStringLiteral("印刷線幅と印刷色の設定"));
  auto* Layout = new QVBoxLayout(this);
  auto* Grid = new QGridLayout;
  Grid->addWidget(new QLabel(QStringLiteral("印刷線幅"), this), 0, 0);
  Grid->addWidget(new QLabel(QStringLiteral("実点サイズ"), this), 1, 0);
  // Colors[0] is the background behind the numbers; pen i is shown in Colors[i + 1].
  const QString Background =
      QStringLiteral("background: %1;").arg(mvk32::ColorOf(static_cast<uint32_t>(Colors[0])).name());
  for (int i = 0; i < Pens; ++i) {
    const auto I = static_cast<std::size_t>(i);
    for (auto [Boxes, Values, Row] : {std::tuple{&WidthBoxes, Widths, 0}, std::tuple{&DotBoxes, DotSizes, 1}}) {
      auto* Box = new QSpinBox(this);
      // The range is set before the value, so a value outside it is clamped: a width of 0 shows as
      // 1, and ReadBack then returns 1.
      Box->setRange(1, 9);
      Box->setValue(Values[I]);
      Box->setStyleSheet(Background + ColorSheet(Colors[I + 1]));
      Grid->addWidget(Box, Row, i + 1);
      (*Boxes)[I] = Box;
    }
  }
  Layout->addLayout(Grid);
  Layout->addWidget(new QLabel(QStringLiteral("グループ別の印刷時の色"), this));
  TabCon = new QTabBar(this);
  // One tab for each of the 16 groups, labelled 0 to F in hexadecimal.
  for (int g = 0; g < 16; ++g) TabCon->addTab(QString::number(g, 16).toUpper());
  Layout->addWidget(TabCon);
  auto* Samples = new QGridLayout;
  Samples->addWidget(new QLabel(QStringLiteral("線　色"), this), 0, 0);
  Samples->addWidget(new QLabel(QStringLiteral("文字色"), this), 1, 0);
  for (int i = 0; i < Pens; ++i) {
    LineSamples[static_cast<std::size_t>(i)] = new QToolButton(this);
    LineSamples[static_cast<std::size_t>(i)]->setText(QStringLiteral("■"));
    // The tab is read at the time of the click, so one row of buttons serves all groups. With tab
    // 2 chosen, button 3 edits entry 2 * Pens + 3.
    connect(LineSamples[static_cast<std::size_t>(i)], &QToolButton::clicked, this,
            [this, i] { PickColor(TabCon->currentIndex() * Pens + i); });
    Samples->addWidget(LineSamples[static_cast<std::size_t>(i)], 0, i + 1);
  }
  for (int k = 0; k < TextKinds; ++k) {
    TextSamples[static_cast<std::size_t>(k)] = new QToolButton(this);
    TextSamples[static_cast<std::size_t>(k)]->setText(QStringLiteral("字"));
    // Text colours lie behind all line colours in the same table, hence the offset LineColorCount.
    connect(TextSamples[static_cast<std::size_t>(k)], &QToolButton::clicked, this,
            [this, k] { PickColor(LineColorCount + TabCon->currentIndex() * TextKinds + k); });
    Samples->addWidget(TextSamples[static_cast<std::size_t>(k)], 1, k + 1);
  }
  Layout->addLayout(Samples);
  SaveCB = new QCheckBox(QStringLiteral("この設定を保存する"), this);
  Layout->addWidget(SaveCB);
  auto* Buttons = OkCancel(this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  Layout->addWidget(Buttons);
  // Table is filled before the first TabConChange, which reads it. The signal is connected only
  // after that, because adding the first tab already changes the current index.
  for (int j = 0; j < LineColorCount; ++j) Table[static_cast<std::size_t>(j)] = LineColors[j];
  for (int j = 0; j < TableSize - LineColorCount; ++j) Table[static_cast<std::size_t>(LineColorCount + j)] = TextColors[j];
  connect(TabCon, &QTabBar::currentChanged, this, [this] { TabConChange(); });
  TabConChange();
}

// Repaints the samples from Table for the current group. The buttons hold no colours of their own,
// so this must run after each change of tab or table.
void TPrtColorDlg::TabConChange() {
  // currentIndex is -1 when no tab is current; group 0 is shown then.
  const int Tab = std::max(0, TabCon->currentIndex());
  for (int i = 0; i < Pens; ++i) {
    LineSamples[static_cast<std::size_t>(i)]->setStyleSheet(ColorSheet(Table[static_cast<std::size_t>(Tab * Pens + i)]));
  }
  for (int k = 0; k < TextKinds; ++k) {
    TextSamples[static_cast<std::size_t>(k)]->setStyleSheet(
        ColorSheet(Table[static_cast<std::size_t>(LineColorCount + Tab * TextKinds + k)]));
  }
}

// An index outside the table is ignored.
void TPrtColorDlg::SetTableColor(int Index, int32_t Color) {
  if (Index < 0 || Index >= TableSize) return;
  Table[static_cast<std::size_t>(Index)] = Color;
  TabConChange();
}

// Index must lie within the table, as it is read here before SetTableColor checks it.
void TPrtColorDlg::PickColor(int Index) {
  const auto Old = static_cast<uint32_t>(Table[static_cast<std::size_t>(Index)]);
  const QColor C = QColorDialog::getColor(mvk32::ColorOf(Old), this);
  // Cancelling the colour dialog yields an invalid colour, which leaves the entry as it was. A
  // chosen colour is stored with its top byte zero.
  if (C.isValid()) SetTableColor(Index, static_cast<int32_t>(mvk32::ColorRefOf(C)));
}

// Splits Table back into the two arrays it was filled from, all groups included and not just the
// visible one. It does not look at how the dialog ended, so the caller decides whether to call it.
// The arrays need the same sizes as in the constructor.
void TPrtColorDlg::ReadBack(uint8_t* Widths, uint8_t* DotSizes, int32_t* LineColors, int32_t* TextColors) const {
  for (int i = 0; i < Pens; ++i) {
    Widths[i] = static_cast<uint8_t>(WidthBoxes[static_cast<std::size_t>(i)]->value());
    DotSizes[i] = static_cast<uint8_t>(DotBoxes[static_cast<std::size_t>(i)]->value());
  }
  for (int j = 0; j < LineColorCount; ++j) LineColors[j] = Table[static_cast<std::size_t>(j)];
  for (int j = 0; j < TableSize - LineColorCount; ++j) TextColors[j] = Table[static_cast<std::size_t>(LineColorCount + j)];
}

bool TPrtColorDlg::SaveTicked() const { return SaveCB->isChecked(); }

bool TPrtColorDlg::ScriptStep(const QString& Verb, const QStringList& Args) {
  const int A = Args.value(0).toInt();
  const int B = Args.value(1).toInt();
  if (Verb == QLatin1String("width") && A >= 0 && A < Pens) {
    // The spin box clamps here too, so "width 0 12" sets 9.
    WidthBoxes[static_cast<std::size_t>(A)]->setValue(B);
  } else if (Verb == QLatin1String("dot") && A >= 0 && A < Pens) {
    DotBoxes[static_cast<std::size_t>(A)]->setValue(B);
  } else if (Verb == QLatin1String("line") && A >= 0 && A < Pens) {
    SetTableColor(TabCon->currentIndex() * Pens + A, B);
  } else if (Verb == QLatin1String("text") && A >= 0 && A < TextKinds) {
    SetTableColor(LineColorCount + TabCon->currentIndex() * TextKinds + A, B);
  } else if (Verb == QLatin1String("tab")) {
    // Changing the tab refreshes the samples through the signal, and later "line" and "text" steps
    // apply to that group.
    TabCon->setCurrentIndex(A);
  } else if (Verb == QLatin1String("save")) {
    SaveCB->setChecked(true);
  } else {
    // Also reached by a known verb whose pen or text number is out of range.
    return false;
  }
  return true;
}
