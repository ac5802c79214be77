/*
 * Lets the user pick a shape folder from a tree, filled by a disk scan or from a cached list. The
 * first show with a start folder leads to BuildForDrive, which gets the list and hands it to
 * BuildTree; the drive box and the search button take the same path without the cache. A scan runs
 * in the GUI thread and handles events as it goes, so CancelRequested and SearchRunning link a
 * button press to the running scan. StartPath carries the start folder in and the choice out.
 */
#include "browsers/DirTreeDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "browsers/ShapeFolderScan.h"
#include "browsers/ShellNamespace.h"
#include "platform/UiServices.h"

namespace {

// Holds the IsShapeFolder answer that BuildTree got for the node, so clicks and OK need not test
// the folder again.
constexpr int kQualifiesRole = Qt::UserRole;

}  // namespace

// An existing /home/u/shapes/a gives /home/u/shapes, while /data gives /data itself, since its
// parent is the root. A missing path is climbed until a folder exists, and the isRoot test ends
// the climb at the top.
QString SearchRootOf(const QString& Path) {
  QString Folder = QDir::cleanPath(QDir(Path).absolutePath());
  while (!QFileInfo(Folder).isDir() && !QDir(Folder).isRoot()) Folder = QFileInfo(Folder).absolutePath();
  QDir Parent(Folder);
  if (Parent.cdUp() && !Parent.isRoot()) return Parent.absolutePath();
  return Folder;
}

TDirTreeDlg::TDirTreeDlg(int Kind, const QString& DataDir, QWidget* Parent)
    : QDialog(Parent), Kind(Kind), DataDir(DataDir) {
  setWindowTitle(QStringLiteral("フォルダ指示"));
  DriveComboBox1 = new QComboBox;
  // Long mount paths must not widen the tree beside the shape browser.
  DriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  DriveComboBox1->setMinimumContentsLength(4);
  for (const TShellItem& Volume : ListShellFolder(kComputerFolder, otFolders)) DriveComboBox1->addItem(Volume.Path);
  TreeView = new QTreeWidget;
  TreeView->setHeaderHidden(true);
  OkBtn = new QPushButton(QStringLiteral("OK"));
  CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
  SearchBtn = new QPushButton(QStringLiteral("再検索"));
  Panel3 = new QWidget;
  auto* PanelLayout = new QHBoxLayout(Panel3);
  PanelLayout->setContentsMargins(0, 0, 0, 0);
  PanelLayout->addWidget(new QLabel(QStringLiteral("フォルダ検索中  : ")));
  Label2 = new QLabel(QStringLiteral("0"));
  PanelLayout->addWidget(Label2, 1);
  Panel3->hide();

  auto* Top = new QHBoxLayout;
  Top->addWidget(DriveComboBox1, 1);
  Top->addWidget(SearchBtn);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(OkBtn);
  Buttons->addWidget(CancelBtn);
  auto* Layout = new QVBoxLayout(this);
  // Narrow enough to stand beside the shape browser (180 pixels).
  Layout->setContentsMargins(4, 4, 4, 4);
  Top->setSpacing(4);
  Layout->addLayout(Top);
  Layout->addWidget(Panel3);
  Layout->addWidget(TreeView, 1);
  Layout->addLayout(Buttons);
  resize(300, 420);

  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { OkBtnClick(); });
  // Path starts empty and GetSelectedPath leaves it so for a greyed node, so such a click reports
  // nothing.
  connect(TreeView, &QTreeWidget::itemClicked, this, [this] {
    QString Path;
    GetSelectedPath(Path);
    if (!Path.isEmpty() && OnFolderClick) OnFolderClick(Path);
  });
  // activated comes from the user's choice, not from setCurrentIndex, and also when the same entry
  // is picked again; DriveChanged handles that case.
  connect(DriveComboBox1, &QComboBox::activated, this, [this] { DriveChanged(); });
}

void TDirTreeDlg::SetModeless() {
  OkBtn->hide();
  CancelBtn->hide();
}

// Escape and the window's close button arrive here too. While a scan runs they only raise the
// cancel flag, so the dialog stays open and a second reject closes it.
void TDirTreeDlg::reject() {
  if (SearchRunning) {
    CancelSearch();
    return;
  }
  QDialog::reject();
}

void TDirTreeDlg::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!FirstActivation) {
    TreeView->setFocus();
    return;
  }
  FirstActivation = false;
  // The tree is what the dialog is for, the drive box only where to search.
  TreeView->setFocus(Qt::OtherFocusReason);
  // Without a start folder the tree stays empty until the user picks a drive or presses the search
  // button.
  if (StartPath == kNoStartFolder) return;
  // The search starts at the folder the settings name, offered first in
  // the drive box; a mount point chosen there searches all of it.
  const QString Root = SearchRootOf(StartPath);
  {
    const QSignalBlocker Block(DriveComboBox1);
    if (DriveComboBox1->findText(Root) < 0) DriveComboBox1->insertItem(0, Root);
    DriveComboBox1->setCurrentIndex(DriveComboBox1->findText(Root));
  }
  BuildForDrive(DriveComboBox1->currentText(), true);
}

void TDirTreeDlg::DriveChanged() {
  const QString Drive = DriveComboBox1->currentText();
  // RememberedDrive is the drive whose list was last shown, so picking it again costs no scan; the
  // search button is the way to repeat one.
  if (Drive == RememberedDrive) {
    TreeView->setFocus();
    return;
  }
  BuildForDrive(Drive, false);
}

void TDirTreeDlg::SearchBtnClick() { BuildForDrive(DriveComboBox1->currentText(), false); }

bool TDirTreeDlg::BuildForDrive(const QString& Drive, bool CacheAllowed) {
  if (!QFileInfo(Drive).isDir()) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("ドライブの準備ができていません"));
    const QSignalBlocker Block(DriveComboBox1);
    DriveComboBox1->setCurrentIndex(DriveComboBox1->findText(RememberedDrive));
    return false;
  }
  QStringList List;
  // The cache is looked up by data folder and kind; Drive plays no part in it.
  if (!(CacheAllowed && LoadShapeFolderCache(DataDir, Kind, List))) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Panel3->show();
    // Cleared before the scan, or a cancel left from an earlier one would stop this one at its
    // first report.
    CancelRequested = false;
    SearchRunning = true;
    const TScanResult Result = ScanShapeFolders(Drive, Kind, [this](int Visited) {
      Label2->setText(QString::number(Visited));
      // The scan blocks this thread, so waiting events are handled here. A press of ｷｬﾝｾﾙ runs
      // reject, which sets the flag, and the callback then returns false to stop the scan.
      QApplication::processEvents();
      return !CancelRequested;
    });
    SearchRunning = false;
    Panel3->hide();
    QApplication::restoreOverrideCursor();
    // Its owner closed meanwhile: nothing is left to show the result in.
    if (Result.Cancelled && !isVisible()) return false;
    // After a cancel with the dialog still open, the folders found so far are shown.
    List = Result.Found;
    // A cancelled search is not the drive's whole answer: the cache keeps
    // the last complete one.
    if (!Result.Cancelled) SaveShapeFolderCache(DataDir, Kind, List);
  }
  if (List.isEmpty()) {
    mvk::Beep();
    mvk::ShowMessage(QStringLiteral("このドライブには図形フォルダが見つかりません"));
    const QSignalBlocker Block(DriveComboBox1);
    if (!RememberedDrive.isEmpty()) DriveComboBox1->setCurrentIndex(DriveComboBox1->findText(RememberedDrive));
    return false;
  }
  // Set only once there is a list to show; both failures above leave it alone so that the box can
  // go back to it.
  RememberedDrive = Drive;
  Found = List;
  BuildTree(List);
  return true;
}

// Relies on paths with a common start standing next to each other in List. After a/b/x, the path
// a/c shares one part, so the chain is cut to a and c is added below it. An a/b/y arriving after
// that would share only a and get a second b node.
void TDirTreeDlg::BuildTree(const QStringList& List) {
  TreeView->clear();
  const QString Start = QDir::cleanPath(StartPath);
  QTreeWidgetItem* StartNode = nullptr;
  QStringList Previous;
  QList<QTreeWidgetItem*> Chain;
  for (const QString& Path : List) {
    const QStringList Parts = SplitShapePath(Path);
    int Shared = 0;
    while (Shared < Parts.size() && Shared < Previous.size() && Parts[Shared] == Previous[Shared]) ++Shared;
    Chain = Chain.mid(0, Shared);
    for (int i = Shared; i < Parts.size(); ++i) {
      auto* Node = Chain.isEmpty() ? new QTreeWidgetItem(TreeView) : new QTreeWidgetItem(Chain.last());
      Node->setText(0, Parts[i]);
      const QString Folder = JoinShapePath(Parts.mid(0, i + 1));
      // Tested at each level, not just the last: a folder above a found one may qualify too, and
      // if its own path comes later in List it adds no node.
      const bool Ok = IsShapeFolder(Kind, Folder);
      Node->setData(0, kQualifiesRole, Ok);
      Node->setIcon(0, style()->standardIcon(Ok ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon));
      if (!Ok) Node->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
      if (Ok && QDir::cleanPath(Folder).compare(Start, Qt::CaseInsensitive) == 0) StartNode = Node;
      Chain << Node;
    }
    Previous = Parts;
  }
  TreeView->expandAll();
  // This raises no itemClicked, so OnFolderClick does not report the preselected folder.
  if (StartNode) TreeView->setCurrentItem(StartNode);
}

bool TDirTreeDlg::Qualifies(const QTreeWidgetItem* Node) const {
  return Node && Node->data(0, kQualifiesRole).toBool();
}

QString TDirTreeDlg::NodePath(const QTreeWidgetItem* Node) const {
  // Parts are gathered from the node upwards, hence prepend: c, then b/c, then a/b/c.
  QStringList Parts;
  for (; Node; Node = Node->parent()) Parts.prepend(Node->text(0));
  return JoinShapePath(Parts);
}

void TDirTreeDlg::GetSelectedPath(QString& Path) const {
  const QTreeWidgetItem* Node = TreeView->currentItem();
  if (Qualifies(Node)) Path = NodePath(Node);
}

void TDirTreeDlg::OkBtnClick() {
  const QTreeWidgetItem* Node = TreeView->currentItem();
  // A double click comes here as well, so a greyed node has to be refused and the dialog kept
  // open.
  if (!Qualifies(Node)) {
    TreeView->setFocus();
    mvk::Beep();
    return;
  }
  StartPath = NodePath(Node);
  done(mvk::mrOk);
}

bool ChooseShapeFolder(int Kind, const QString& DataDir, QString& Folder, QWidget* Parent) {
  TDirTreeDlg Dlg(Kind, DataDir, Parent);
  // An empty StartPath would resolve to the working directory and start a scan from there; the
  // marker prevents any search on opening.
  Dlg.StartPath = Folder.isEmpty() ? kNoStartFolder : Folder;
  if (mvk::Ui().ShowModal(&Dlg) != mvk::mrOk) return false;
  Folder = Dlg.StartPath;
  return true;
}
