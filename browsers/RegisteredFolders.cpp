/*
 * Keeps a user's named folders as two parallel string lists and gives them two dialogs, one to add
 * an entry and one to reorganise them. Load reads the two files and pairs the lines, and Save
 * turns both lists into bytes before it writes. The add dialog just collects a name; its caller
 * reads NameED after an mrOk result. The organise dialog edits its own copy of the lists, and the
 * caller takes that copy over on mrOk. Index i stands for the same entry in Names, in Paths and in
 * the list widget, so each edit touches both lists and then refills the widget.
 */
#include "browsers/RegisteredFolders.h"

#include <QDir>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Cp932.h"
#include "platform/SafeSaveFile.h"
#include "platform/StoredLines.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogEnterKey.h"

namespace {

QString InDir(const QString& Dir, const QString& Name) { return QDir(Dir).filePath(Name); }

// The read's status and error text are dropped here, so the caller gets whatever lines ended up in
// Read and cannot tell why there are none.
QStringList ReadLines(const QString& FileName) {
  mvk::TStoredLines Read;
  QString Unused;
  mvk::ReadStoredLines(FileName, mvk::kMaxStoredLinesBytes, Read, Unused);
  return Read.Lines;
}

}  // namespace

void TRegisteredFolders::Load(const QString& Dir) {
  // Cleared before the existence test, so loading from a folder without a names file also drops
  // what an earlier Load had put here.
  Names.clear();
  Paths.clear();
  if (!QFileInfo::exists(InDir(Dir, kRegisteredNamesFile))) return;
  Names = ReadLines(InDir(Dir, kRegisteredNamesFile));
  Paths = ReadLines(InDir(Dir, kRegisteredPathsFile));
  // An index must be valid in both lists, so the longer one is cut: five names and three paths
  // give three entries, and names four and five are dropped.
  const qsizetype Count = std::min(Names.size(), Paths.size());
  Names.resize(Count);
  Paths.resize(Count);
}

bool TRegisteredFolders::Save(const QString& Dir, QString* Error) const {
  QDir().mkpath(Dir);
  // Both files or neither: a name one of them cannot hold leaves both.
  const QString NamesFile = InDir(Dir, kRegisteredNamesFile);
  const QString PathsFile = InDir(Dir, kRegisteredPathsFile);
  QByteArray NamesBytes, PathsBytes;
  QString Reason;
  // The chain stops at the first step that fails, so Reason holds that step's text. Both Prepare
  // calls stand before the first write, so a list that cannot be stored is noticed while both
  // files are still untouched.
  const bool Ok = mvk::PrepareStoredLines(NamesFile, Names, mvk::kMaxStoredLinesBytes, NamesBytes, Reason) &&
                  mvk::PrepareStoredLines(PathsFile, Paths, mvk::kMaxStoredLinesBytes, PathsBytes, Reason) &&
                  mvk::SaveFileContents(NamesFile, NamesBytes, &Reason) &&
                  mvk::SaveFileContents(PathsFile, PathsBytes, &Reason);
  if (!Ok && Error) *Error = Reason;
  return Ok;
}

// Appends to both lists in one step so that they stay the same length. Nothing is checked here: a
// name that is already listed gives a second entry.
void TRegisteredFolders::Add(const QString& Name, const QString& Path) {
  Names << Name;
  Paths << Path;
}

// ---------------------------------------------------------------- add dialog

TUsesdFldAddDlg::TUsesdFldAddDlg(const QString& Name, const QString& Path, QWidget* Parent)
    : QDialog(Parent) {
  setWindowTitle(QStringLiteral("登録フォルダに追加"));
  auto* Form = new QFormLayout;
  NameED = new QLineEdit(Name);
  PathText = new QLabel(Path);
  Form->addRow(QStringLiteral("登録名："), NameED);
  Form->addRow(QStringLiteral("パス："), PathText);
  auto* OKBtn = new QPushButton(QStringLiteral("登録ﾌｫﾙﾀﾞに追加する"));
  auto* CancelBtn = new QPushButton(QStringLiteral("キャンセル"));
  mvk::MakeEnterButton(*OKBtn);
  // Buttons in a QDialog are auto-default unless told otherwise, so without this Enter would press
  // Cancel while it has the focus.
  CancelBtn->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(OKBtn);
  Buttons->addWidget(CancelBtn);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Form);
  Layout->addLayout(Buttons);
  resize(453, 52);
}

// Returning without done() keeps the dialog open with the user's text in place; the caller
// therefore sees mrOk only with a name that is not empty.
void TUsesdFldAddDlg::OKBtnClick() {
  if (NameED->text().isEmpty()) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("無効な名前です"));
    return;
  }
  done(mvk::mrOk);
}

// ----------------------------------------------------------- organise dialog

TUsesdFldCDlg::TUsesdFldCDlg(const TRegisteredFolders& Source, QWidget* Parent)
    : QDialog(Parent), Folders(Source) {
  setWindowTitle(QStringLiteral("登録フォルダの整理"));
  PathED = new QLabel;
  PathED->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  NamesLB = new QListWidget;
  // itemClicked comes from the mouse and not from setCurrentRow, so the refill after a rename or
  // move does not run NamesLBClick. The path label stays right even so, because the same entry is
  // still selected.
  connect(NamesLB, &QListWidget::itemClicked, this, [this] { NamesLBClick(); });
  auto* Side = new QVBoxLayout;
  // Buttons land in Side in the order of the calls, which is why the stretch between the move
  // buttons and OK is added between two calls.
  const auto AddButton = [&](const QString& Caption, auto Handler) {
    auto* B = new QPushButton(Caption);
    connect(B, &QPushButton::clicked, this, Handler);
    Side->addWidget(B);
  };
  AddButton(QStringLiteral("　削除"), [this] { DelBBClick(); });
  AddButton(QStringLiteral("名前変更"), [this] { RenameBBClick(); });
  AddButton(QStringLiteral("上に移動"), [this] { MoveBy(-1); });
  AddButton(QStringLiteral("下に移動"), [this] { MoveBy(1); });
  Side->addStretch();
  AddButton(QStringLiteral("ＯＫ"), [this] { done(mvk::mrOk); });
  AddButton(QStringLiteral("ｷｬﾝｾﾙ"), [this] { reject(); });
  auto* Row = new QHBoxLayout;
  Row->addWidget(NamesLB);
  Row->addLayout(Side);
  auto* Layout = new QVBoxLayout(this);
  auto* PathRow = new QHBoxLayout;
  PathRow->addWidget(new QLabel(QStringLiteral("パス：")));
  PathRow->addWidget(PathED, 1);
  Layout->addLayout(PathRow);
  Layout->addLayout(Row);
  resize(315, 150);
  Fill(-1);
}

// Rebuilds the widget from Folders.Names. Clearing it loses the selection, so the caller passes
// the row to select again, or -1 for none.
void TUsesdFldCDlg::Fill(int Selected) {
  NamesLB->clear();
  NamesLB->addItems(Folders.Names);
  if (Selected >= 0) NamesLB->setCurrentRow(Selected);
}

void TUsesdFldCDlg::NamesLBClick() {
  const int Row = NamesLB->currentRow();
  if (Row >= 0 && Row < Folders.Count()) PathED->setText(Folders.Paths[Row]);
}

void TUsesdFldCDlg::DelBBClick() {
  const int Row = NamesLB->currentRow();
  if (Row < 0 || Row >= Folders.Count()) return;
  Folders.Names.removeAt(Row);
  Folders.Paths.removeAt(Row);
  // No row is selected after a deletion, so the path of the removed entry must not stay on show.
  PathED->clear();
  Fill(-1);
}

void TUsesdFldCDlg::RenameBBClick() {
  const int Row = NamesLB->currentRow();
  if (Row < 0 || Row >= Folders.Count()) return;
  // Name goes into the input box as the present name and comes back as the new one. Cancel or an
  // empty answer leaves the entry unchanged.
  QString Name = Folders.Names[Row];
  if (!mvk::Ui().InputBox(QStringLiteral("登録名の変更"), QStringLiteral("変更後の名前"), Name)) return;
  if (Name.isEmpty()) return;
  Folders.Names[Row] = Name;
  Fill(Row);
}

void TUsesdFldCDlg::MoveBy(int Step) {
  const int Row = NamesLB->currentRow();
  const int To = Row + Step;
  // Row is tested as well as To: with nothing selected Row is -1, and a step of 1 would give the
  // valid-looking target 0. With three entries, moving row 2 down gives 3 and is ignored, as is
  // moving row 0 up.
  if (Row < 0 || Row >= Folders.Count() || To < 0 || To >= Folders.Count()) return;
  Folders.Names.swapItemsAt(Row, To);
  Folders.Paths.swapItemsAt(Row, To);
  // The selection follows the moved entry, so repeated clicks carry it on.
  Fill(To);
}
