#pragma once
// The file browser (TBrows, "ファイルブラウザ"): the dialog through which
// drawings are chosen to open or merge, a drawing or work group is named
// for saving, a work group is opened and a transform batch file is chosen.
// A folder combo and folder list on the left, the drawing files with their
// memos on the right, or in their place 4, 9 or 16 thumbnails drawn by the
// canvas from each drawing read in preview mode; a preview pane under the
// folder list; the registered folders (RegisteredFolders.h).
//
// Use: create, SetDataDir, optionally SetPenColors, SetMode, show modally
// (mvk::Ui().ShowModal), on OK read FileNames (and MemoED in the save
// modes), GetViewMode, free.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "browsers/RegisteredFolders.h"
#include "files/MvkFileCtrl.h"
#include "platform/CanvasTypes.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSplitter;
class QToolButton;
class QWidget;
class TMvkCanvas;
class TMvkShellComboBox;
class TMvkShellListView;
class TMvkWorkData;

// The purposes of SetMode.
enum : int {
  bmOpenNew = -1,
  bmMerge = 0,
  bmSaveAs = 9,
  bmBatch = 10,
  bmOpenWorkGroup = 21,
  bmSaveWorkGroup = 22,
};

// The name a save mode confirms: Name when its extension is one the mode
// writes, else Name with the chosen type's extension appended.
QString SaveTargetName(int Mode, int TypePosition, const QString& Name);

class TBrows : public QDialog {
 public:
  static constexpr int SlotCount = 16;
  static constexpr int PreviewSlot = 16;  // PrevCanvas among the canvases

  explicit TBrows(QWidget* Parent = nullptr);
  ~TBrows() override;

  void SetDataDir(const QString& Dir);
  // Entries 0..9 of Colors into the canvases' colour tables; entry 0 is
  // their background.
  void SetPenColors(const TColor* Colors, int High);
  void SetMode(int Mode, int ViewMode, const QString& Folder, const QString& Memo, const QString& FileName);
  int GetViewMode() const { return ViewMode; }
  void SetViewMode(int Mode, bool Force);

  // ---- state ----
  int BrowseMode = bmMerge;
  int ViewMode = 1;
  int TopIndex = 0;
  int SelectedThumb = -1;
  bool PaintOn = true;
  bool Activated = false;
  int PrevHeight = 120;
  int LastScrollPos = 0;
  QString DataDir;
  TRegisteredFolders Folders;
  TRegisteredFolders LoadedFolders;  // as read, to tell whether Folders changed
  QStringList FileNames{QString()};

  // ---- components ----
  QToolButton* btnBack = nullptr;
  QToolButton* FldOpen = nullptr;
  std::array<QToolButton*, 4> ViewButtons{};  // ToolButton1..4
  QToolButton* OKSB = nullptr;
  QLineEdit* FNameED = nullptr;
  QComboBox* FileTypeCB = nullptr;
  QToolButton* ToolButton8 = nullptr;
  TMvkShellComboBox* ShellComboBox1 = nullptr;
  QLineEdit* MemoED = nullptr;
  QPushButton* UsUsedSB = nullptr;
  TMvkShellListView* MvkShellListView1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QWidget* PrevP = nullptr;
  TMvkCanvas* PrevCanvas = nullptr;
  TMvkShellListView* FileListView = nullptr;
  QWidget* Panel1 = nullptr;
  std::array<TMvkCanvas*, SlotCount + 1> Canvases{};  // the 16 thumbnails, then PrevCanvas
  QScrollBar* ScrollBar1 = nullptr;
  QProgressBar* InportPB = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;  // "プレビュー"
  QMenu* UsesFldPM = nullptr;
  TMvkFileCtrl MvkFileCtrl1;

  // ---- handlers ----
  void OKSBClick();
  void FileListViewChange();
  // The file list was read again: a name the list put in the name box that
  // no longer names one of its files (deleted, renamed away) leaves it.
  void FileListViewRelisted();
  void FileListViewDblClckExec(const QString& Path);
  void MvkShellListView1PathChange(const QString& Folder);
  void FileTypeCBChange();
  void ScrollBar1Scroll(int Pos);  // the end of a scroll at Pos
  void ThumbMouseUp(int Slot);
  void ThumbDblClick(int Slot);
  void MakeNewDirClick();
  void UsUsedSBClick();
  void UsesdFolderClick(int Index);
  void FldOpenClick();
  void N5Click();
  // The memo of the drawing shown in a canvas.
  const QString& MemoText(int Slot) const { return SlotMemos[static_cast<std::size_t>(Slot)]; }
  // Reads the drawing at Path in preview mode into canvas Slot.
  void LoadPreview(const QString& Path, int Slot);
  void ClearPreviewCanvas(int Slot);
  void LoadThumbnails();
  // The file-kind bits of a type name of the type combo.
  static uint8_t FileKindsOfType(const QString& Name);

  void done(int Result) override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void BuildForm();
  QWidget* BuildToolArea();
  QWidget* BuildLeftPanel();
  QWidget* BuildThumbnails();
  void ShowThumbnailSlots();
  void LayoutThumbnails();
  void PaintCanvas(int Slot);
  void SetThumbCaptionBar(int Slot, bool Selected);
  void RebuildFolderMenu();
  void JumpToFolder(const QString& Path);
  QString TypedTarget();
  bool SaveMode() const { return BrowseMode == bmSaveAs || BrowseMode == bmSaveWorkGroup; }

  QString ListNamed;  // the name the file list last put in the name box
  std::array<std::unique_ptr<TMvkWorkData>, SlotCount + 1> SlotDocs;
  std::array<QString, SlotCount + 1> SlotMemos;
};
