// The file browser: its form and its modes.

#include "browsers/BrowsDlg.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "browsers/DrawingMemo.h"
#include "browsers/MvkShellComboBox.h"
#include "browsers/MvkShellListView.h"
#include "core/MvkWorkData.h"
#include "core/canvas/MvkCanvas.h"

namespace {

// One row of kFileTypes. LookOf refers to rows by position, so inserting or moving a row changes
// what the modes offer.
struct TFileType {
  const char* Name;
  uint8_t Kinds;
};
// The type combo's names and the files each lists.
const TFileType kFileTypes[] = {
    {"Mvk形式", fkMvk},
    {"Jwc形式", fkJwc},
    {"ﾜｰｸｸﾞﾙｰﾌﾟ", fkWorkGroup},
    {"ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙ", fkBackup},
    {"全ての図面", fkMvk | fkJwc | fkWorkGroup},
};

// What SetMode applies to the form for one mode. LookOf fills it by position, so the field order
// here must match its initialisers.
struct TModeLook {
  const char* Caption;
  const char* OkCaption;
  std::vector<int> Types;  // positions in kFileTypes offered
  // Counts within Types, not within kFileTypes: the work group modes offer {2} and choose 0, which
  // is the combo's only entry.
  int Chosen;              // the one chosen, -1 none
  bool TypeEnabled;
  // Given to the file list directly, and may be wider than the chosen type: bmSaveAs starts on the
  // Mvk type yet lists Jwc files too, until the user changes the combo.
  uint8_t Kinds;
  // SetMode also reads this: a starting thumbnail view is applied only when the value is 4.
  int ViewButtons;  // how many of the view buttons are enabled (from the list on)
  bool Preview;
  bool Editable;
  bool MultiSelect;
};

// Unlisted mode numbers fall into the default branch together with bmMerge, so a new mode without
// its own case behaves as a merge.
TModeLook LookOf(int Mode) {
  switch (Mode) {
    case bmSaveAs: return {"名前を付けて保存", "保存", {0, 1}, 0, true, fkMvk | fkJwc, 4, true, true, false};
    case bmBatch: return {"ＪＷＣ外部変形バッチを指示", "読込", {}, -1, false, fkBatch, 0, false, false, false};
    case bmOpenWorkGroup:
      return {"ワークグループを開く", "開く", {2}, 0, false, fkWorkGroup, 1, false, false, false};
    case bmSaveWorkGroup:
      return {"ワークグループに名前を付けて保存", "保存", {2}, 0, false, fkWorkGroup, 1, false, true, false};
    case bmOpenNew:
      return {"新規に開く", "読込", {0, 1, 2, 3, 4}, 4, true, fkMvk | fkJwc | fkWorkGroup, 4, true, false, true};
    default: return {"合成ファイルを開く", "合成", {0, 1}, 0, true, fkMvk | fkJwc, 4, true, false, false};
  }
}

// The button is created without a parent; it belongs to the form once its layout is installed on a
// widget.
QToolButton* ToolButton(const QString& Text, const QString& Hint) {
  auto* B = new QToolButton;
  B->setText(Text);
  B->setToolTip(Hint);
  B->setAutoRaise(true);
  return B;
}

}  // namespace

// BuildForm comes first because everything after it uses the widgets it creates. The final
// GoToPath goes through the folder list, whose OnPathChange, wired in BuildForm, takes the file
// list to the same folder.
TBrows::TBrows(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("ファイルブラウザ"));
  setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  BuildForm();
  resize(740, 543);
  MvkFileCtrl1.OnGaugeMaxValKnow = [this](TMvkFileCtrl*, int32_t Value) { InportPB->setMaximum(Value); };
  MvkFileCtrl1.OnGaugeProgress = [this](TMvkFileCtrl*, int32_t Value) { InportPB->setValue(Value); };
  // Both lists start on the desktop.
  MvkShellListView1->GoToPath(SpecialFolderPath(QStringLiteral("rfDesktop")));
}

// SlotDocs is destroyed before the base class deletes the child canvases, so each canvas is
// detached from its drawing here while both still exist. The loop runs to SlotCount inclusive
// because the preview pane is slot 16.
TBrows::~TBrows() {
  for (int Slot = 0; Slot <= SlotCount; ++Slot) ClearPreviewCanvas(Slot);
}

// The build order matters. BuildToolArea creates the folder combo that BuildLeftPanel links to its
// list, and BuildLeftPanel stores PrevCanvas in Canvases before BuildThumbnails sets up all 17
// entries.
void TBrows::BuildForm() {
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(2, 2, 2, 2);
  Layout->addWidget(BuildToolArea());
  auto* Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->addWidget(BuildLeftPanel());
  auto* Right = new QWidget;
  auto* RightLayout = new QHBoxLayout(Right);
  RightLayout->setContentsMargins(0, 0, 0, 0);
  FileListView = new TMvkShellListView;
  FileListView->SetObjectTypes(otNonFolders);
  FileListView->setSelectionMode(QAbstractItemView::SingleSelection);
  RightLayout->addWidget(FileListView);
  RightLayout->addWidget(BuildThumbnails());
  Splitter1->addWidget(Right);
  Splitter1->setSizes({152, 588});
  Layout->addWidget(Splitter1, 1);

  // The handlers are attached last, since they touch widgets from all the panels and would meet
  // null pointers if a signal came during the build.
  FileListView->OnItemChange = [this] { FileListViewChange(); };
  FileListView->OnRelisted = [this] { FileListViewRelisted(); };
  FileListView->OnDblClckExec = [this](const QString& Path) { FileListViewDblClckExec(Path); };
  MvkShellListView1->OnPathChange = [this](const QString& Folder) { MvkShellListView1PathChange(Folder); };
  connect(FileTypeCB, &QComboBox::currentIndexChanged, this, [this] { FileTypeCBChange(); });
}

QWidget* TBrows::BuildToolArea() {
  auto* Area = new QWidget;
  auto* Rows = new QVBoxLayout(Area);
  Rows->setContentsMargins(0, 0, 0, 0);
  auto* Top = new QHBoxLayout;
  btnBack = ToolButton(QStringLiteral("↑"), QStringLiteral("上へ"));
  // MvkShellListView1 does not exist yet; the lambda reads the member when the button is clicked,
  // by which time BuildLeftPanel has set it.
  connect(btnBack, &QToolButton::clicked, this, [this] { MvkShellListView1->GoUp(); });
  FldOpen = ToolButton(QStringLiteral("登録"), QStringLiteral("ﾌｫﾙﾀﾞ登録"));
  auto* PopupMenu3 = new QMenu(this);
  PopupMenu3->addAction(QStringLiteral("登録ﾌｫﾙﾀﾞに追加"), this, [this] { FldOpenClick(); });
  PopupMenu3->addAction(QStringLiteral("登録ﾌｫﾙﾀﾞの整理"), this, [this] { N5Click(); });
  FldOpen->setMenu(PopupMenu3);
  // The button face registers the current folder at once, while its arrow opens the menu with both
  // commands.
  FldOpen->setPopupMode(QToolButton::MenuButtonPopup);
  connect(FldOpen, &QToolButton::clicked, this, [this] { FldOpenClick(); });
  Top->addWidget(btnBack);
  Top->addWidget(FldOpen);
  const char* const ViewNames[] = {"リスト", "４分割", "９分割", "16分割"};
  for (int i = 0; i < 4; ++i) {
    ViewButtons[i] = ToolButton(QString::fromUtf8(ViewNames[i]), QString::fromUtf8(ViewNames[i]));
    // Button i selects view mode i + 1, so the third button gives mode 3 with 3 x 3 thumbnails.
    // The call is not forced, so pressing the button of the current view does nothing.
    connect(ViewButtons[i], &QToolButton::clicked, this, [this, i] { SetViewMode(i + 1, false); });
    Top->addWidget(ViewButtons[i]);
  }
  OKSB = ToolButton(QStringLiteral("読込"), QString());
  connect(OKSB, &QToolButton::clicked, this, [this] { OKSBClick(); });
  Top->addWidget(OKSB);
  // A name or a whole path may be typed in every mode, not only chosen.
  FNameED = new QLineEdit;
  FNameED->setObjectName(QStringLiteral("FNameED"));
  connect(FNameED, &QLineEdit::returnPressed, this, [this] { OKSBClick(); });
  Top->addWidget(FNameED, 1);
  FileTypeCB = new QComboBox;
  Top->addWidget(FileTypeCB);
  ToolButton8 = ToolButton(QStringLiteral("閉じる"), QStringLiteral("ブラウザ終了"));
  // QDialog::reject ends in the overridden done, so closing here still saves changed registered
  // folders.
  connect(ToolButton8, &QToolButton::clicked, this, &QDialog::reject);
  Top->addWidget(ToolButton8);
  Rows->addLayout(Top);

  auto* Bottom = new QHBoxLayout;
  ShellComboBox1 = new TMvkShellComboBox;
  Bottom->addWidget(ShellComboBox1, 1);
  Bottom->addWidget(new QLabel(QStringLiteral("メモ")));
  MemoED = new QLineEdit;
  MemoED->setToolTip(QStringLiteral("図面ファイルのメモ"));
  MemoED->setMaxLength(64);
  MemoED->setReadOnly(true);
  Bottom->addWidget(MemoED, 1);
  Rows->addLayout(Bottom);
  InportPB = new QProgressBar;
  InportPB->setTextVisible(false);
  InportPB->setMaximumHeight(6);
  InportPB->hide();
  Rows->addWidget(InportPB);
  return Area;
}

QWidget* TBrows::BuildLeftPanel() {
  auto* Panel2 = new QWidget;
  auto* Layout = new QVBoxLayout(Panel2);
  Layout->setContentsMargins(0, 0, 0, 0);
  UsUsedSB = new QPushButton(QStringLiteral("登録ﾌｫﾙﾀﾞ呼出"));
  UsUsedSB->setFixedHeight(20);
  // Enter in the name box confirms; it must not pop the registered folders up.
  UsUsedSB->setAutoDefault(false);
  connect(UsUsedSB, &QPushButton::clicked, this, [this] { UsUsedSBClick(); });
  Layout->addWidget(UsUsedSB);
  // Stays empty until SetDataDir loads the registered folders and calls RebuildFolderMenu.
  UsesFldPM = new QMenu(this);

  Splitter2 = new QSplitter(Qt::Vertical);
  MvkShellListView1 = new TMvkShellListView;
  MvkShellListView1->SetObjectTypes(otFolders);
  MvkShellListView1->SetFolderNameOnly(true);
  MvkShellListView1->setHeaderHidden(true);
  MvkShellListView1->SetReadOnly(true);
  ShellComboBox1->SetShellListView(MvkShellListView1);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->addAction(QStringLiteral("ﾌｫﾙﾀﾞ新規作成"), this, [this] { MakeNewDirClick(); });
  // No handler is attached to the toggle: its state is read at the next selection or folder
  // change.
  N1 = PopupMenu1->addAction(QStringLiteral("プレビュー"));
  N1->setCheckable(true);
  N1->setChecked(true);
  MvkShellListView1->OnContextMenu = [this](const QPoint& At) { PopupMenu1->popup(At); };
  Splitter2->addWidget(MvkShellListView1);

  PrevP = new QWidget;
  auto* PrevLayout = new QVBoxLayout(PrevP);
  PrevLayout->setContentsMargins(0, 0, 0, 0);
  PrevCanvas = new TMvkCanvas;
  PrevLayout->addWidget(PrevCanvas);
  // Sharing the array lets the preview pane use the same load, clear and paint code as the
  // thumbnails.
  Canvases[PreviewSlot] = PrevCanvas;
  Splitter2->addWidget(PrevP);
  Splitter2->setSizes({300, PrevHeight});
  Layout->addWidget(Splitter2, 1);
  PrevCanvas->installEventFilter(this);
  return Panel2;
}

// The canvases are children of Panel1 without a layout, because LayoutThumbnails places them by
// hand whenever Panel1 is resized or the view changes. SetViewMode shows and hides the returned
// holder through Panel1's parent.
QWidget* TBrows::BuildThumbnails() {
  auto* Holder = new QWidget;
  auto* Layout = new QHBoxLayout(Holder);
  Layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget;
  Panel1->installEventFilter(this);
  for (int Slot = 0; Slot < SlotCount; ++Slot) {
    auto* C = new TMvkCanvas(Panel1);
    C->SetFrameRect(true);
    C->SetFrameColor(0xF0F0F0);
    Canvases[static_cast<std::size_t>(Slot)] = C;
    C->OnMouseUp = [this, Slot](TMouseButton, TShiftState, int, int) { ThumbMouseUp(Slot); };
    C->OnMouseDown = [this, Slot](TMouseButton, TShiftState Shift, int, int) {
      // A double click arrives as a mouse press carrying ssDouble, after the release of the first
      // click has already selected the thumbnail.
      if (Shift & ssDouble) ThumbDblClick(Slot);
    };
  }
  ScrollBar1 = new QScrollBar(Qt::Vertical);
  // Changes during a drag are skipped and sliderReleased loads the page once; otherwise each step
  // of the drag would read up to 16 drawings.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int Pos) {
    if (!ScrollBar1->isSliderDown()) ScrollBar1Scroll(Pos);
  });
  connect(ScrollBar1, &QScrollBar::sliderReleased, this, [this] { ScrollBar1Scroll(ScrollBar1->value()); });
  Layout->addWidget(Panel1, 1);
  Layout->addWidget(ScrollBar1);
  Holder->hide();
  // Covers the thumbnails and the preview pane alike, so PrevCanvas must already be in the array.
  for (std::size_t i = 0; i < Canvases.size(); ++i) {
    TMvkCanvas* C = Canvases[i];
    C->SetPaperSize(A3);
    C->Color = clBlack;
    C->OnMvkPaint = [this, i](bool) { PaintCanvas(static_cast<int>(i)); };
    // A fit asked by the layout (X = -999) draws nothing yet.
    C->OnNonZoom = [C](int X, int) {
      if (X != -999) C->Invalidate();
    };
  }
  return Holder;
}

// Until the first show, a folder change only relists the files. Afterwards
// MvkShellListView1PathChange also moves the focus to the file list and reloads the thumbnails.
void TBrows::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  Activated = true;
}

// Watches Panel1 and PrevCanvas. The event is passed on to the base class, so the widgets still
// handle their own resize.
bool TBrows::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Resize) {
    if (Watched == Panel1) LayoutThumbnails();
    if (Watched == PrevCanvas) PrevCanvas->ResetView(0, 0);
  }
  return QDialog::eventFilter(Watched, Event);
}

// High is the last valid index of Colors. With 3, entries 0 to 3 are copied; above 9 the rest are
// ignored; with -1 nothing changes.
void TBrows::SetPenColors(const TColor* Colors, int High) {
  for (TMvkCanvas* C : Canvases) {
    for (int i = 0; i <= std::min(High, 9); ++i) C->Colors[static_cast<std::size_t>(i)] = Colors[i];
    if (High >= 0) C->Color = Colors[0];
  }
}

// Matches the full text of the combo entry. A text that is not in the table, such as the empty one
// of a combo without a current entry, gives 0.
uint8_t TBrows::FileKindsOfType(const QString& Name) {
  for (const TFileType& T : kFileTypes) {
    if (Name == QString::fromUtf8(T.Name)) return T.Kinds;
  }
  return 0;
}

void TBrows::SetMode(int Mode, int NewViewMode, const QString& Folder, const QString& Memo,
                     const QString& FileName) {
  // Set before anything else because SaveMode() reads it, and the folder and view changes below
  // call handlers that clear the name and memo outside the save modes.
  BrowseMode = Mode;
  const TModeLook Look = LookOf(Mode);
  // The name is what every mode asks for: typed at once, or taken from a
  // click in the list.
  FNameED->setFocus(Qt::OtherFocusReason);
  setWindowTitle(QString::fromUtf8(Look.Caption));
  OKSB->setText(QString::fromUtf8(Look.OkCaption));
  {
    // Without the blocker, refilling the combo would run FileTypeCBChange, which may rewrite the
    // extension in the name box and forces the view to be rebuilt.
    const QSignalBlocker Block(FileTypeCB);
    FileTypeCB->clear();
    for (int T : Look.Types) FileTypeCB->addItem(QString::fromUtf8(kFileTypes[T].Name));
    FileTypeCB->setCurrentIndex(Look.Types.empty() ? -1 : (Look.Chosen < 0 ? 0 : Look.Chosen));
  }
  FileTypeCB->setEnabled(Look.TypeEnabled);
  for (int i = 0; i < 4; ++i) ViewButtons[static_cast<std::size_t>(i)]->setEnabled(i < Look.ViewButtons);
  PrevP->setVisible(Look.Preview);
  MemoED->setReadOnly(!Look.Editable);
  if (Look.Editable) {
    MemoED->setText(Memo);
    // Relies on FileNames holding at least one entry; it starts with one empty string. Only the
    // bare name is kept, so "/a/plan.jwc" becomes "plan.jwc".
    FileNames[0] = QFileInfo(FileName).fileName();
  }
  FileListView->setSelectionMode(Look.MultiSelect ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
  // Needed because the combo's signal was blocked above, so no handler has passed the kinds on.
  FileListView->SetFileKinds(Look.Kinds);

  // An empty or missing folder leaves the browser where it was. The combo moves first, and the
  // folder list then follows the path the combo reports.
  if (!Folder.isEmpty() && QFileInfo(Folder).isDir()) {
    QString Error;
    if (ShellComboBox1->GoToPath(Folder, Error)) MvkShellListView1->GoToPath(ShellComboBox1->PathText());
  }
  // Comes after the folder change so that the scroll range is computed from the files of the new
  // folder.
  if (NewViewMode != 1 && Look.ViewButtons == 4) SetViewMode(NewViewMode, false);

  // A drawing read from Jw_cad or DXF is offered under its bare name.
  QString Name = FileNames[0];
  // Both extensions are four characters with the dot. A "plan.jwc" is offered as "plan", and
  // confirming it with the Mvk type selected gives "plan.mvk" through SaveTargetName.
  if (Name.endsWith(QLatin1String(".jwc"), Qt::CaseInsensitive) ||
      Name.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive)) {
    Name.chop(4);
  }
  // Must stay last: outside the save modes, both the folder change and SetViewMode clear the name
  // box.
  FNameED->setText(Name);
}
