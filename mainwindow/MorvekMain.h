#pragma once
// The main window of Morvek: the menu panel at the top, the side panel with
// the command pad and the dock site, the canvas with its scroll bars, the
// document tabs and the under panel with the paper, scale and status boxes.
// It owns the open documents (one per tab) and the settings template, reads
// the settings and the environment file at start-up, and draws the current
// document whenever the canvas asks for it.
//
// Source files by concern: MorvekMain.cpp (the widgets), MorvekMainLayout.cpp
// (resizing, the splitter and docking), MorvekMainStartup.cpp (the start-up
// sequence), MorvekMainFirstDocument.cpp (first document, environment file,
// file association), MorvekMainDocuments.cpp (making a document current,
// tabs), MorvekMainTabs.cpp (closing, saving all, the document menu and the
// tab memo), MorvekMainOpen.cpp (opening drawings), MorvekMainSave.cpp
// (saving), MorvekMainRecent.cpp (recent files and the log),
// MorvekMainWorkGroups.cpp (work groups), MorvekMainAutoSave.cpp (backups
// and the sun-shadow animation's ticks), MorvekMainUndo.cpp (undo buttons and
// the modified flag), MorvekMainClose.cpp (shut-down), MorvekMainUtility.cpp
// (the utility dialog's questions), MorvekMainPaint.cpp (the paint handler),
// MorvekMainView.cpp (zoom and scroll bars), MorvekMainBoxes.cpp (paper and
// scale boxes, status bar); the command line is read by
// MorvekMainCommandLine.cpp and the splitter is MorvekMainSplitter.cpp. The services the window needs of the subsystems
// above it are in MvkServices.h.

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/MvkCanvasBase.h"
#include "core/MvkLine.h"
#include "core/MvkWorkData.h"
#include "files/MvkFileCtrl.h"
#include "mainwindow/MorvekMainState.h"
#include "mainwindow/MvkServices.h"
#include "mainwindow/MvkSettings.h"
#include "mainwindow/panels/InfoPanel.h"
#include "mainwindow/panels/LineOptPanel.h"
#include "mainwindow/panels/MvkGrid.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QScrollBar;
class QTabBar;
class QTimer;
class QToolButton;
class TFormSplitter;
class TFileDialogFolderSource;
class TMenuPanel;
class TMvkCanvas;
class TMvkMenuBtn;
class TCommandHost;
class TLayerPanel;
class TGroupDlg;
class TBtnsDlg;
class TBtnsPanel;
class TCounterPanel;
class TCalcDlg;
class THachP;
class TGridPanel;
class TSunpouP;
class TPropertyP;
class TSpecialFontDlg;
class QAction;
struct TDocumentPaintView;
namespace mvk {
class TQtUiHandler;
}

// Where the program finds its files and what it was started with.
struct TStartupOptions {
  QStringList Arguments;  // without the program name
  QString ProgramFolder;  // the executable's folder: read-only data (標準環境.mvi)
  QString DataFolder;     // per-user and writable: backups, logs, caches
};

// What start-up asks of the program block.
struct TStartupResult {
  bool Continue = true;  // false: end the program with ExitCode
  int ExitCode = 0;
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

  // ---- start-up (MorvekMainStartup.cpp) ----
  // The start-up sequence: settings, the first document from the
  // environment file, the file category, then what the command line names.
  // A settings store that cannot be read shows the registry error and asks
  // the program block to end with exit code 1.
  TStartupResult FormCreate(const TStartupOptions& Options);
  bool CreationFinished() const { return PaintEnabled; }
  // FormSizeSave was off: the window is to be shown maximised.
  bool StartMaximized() const { return !Settings.FormSizeSave; }

  // ---- documents (MorvekMainFirstDocument.cpp, MorvekMainDocuments.cpp) ----
  // A new untitled document in a new tab, with the installation's document
  // defaults and the environment file. A settings error is fatal only while
  // the program starts (the result is then false); later the message is
  // shown and the document gets the settings known so far.
  bool CreateFirstDocument(bool DuringStartup = false);
  // Reads an environment file into the current document and loads the
  // window from it; false when the file was not read (the document keeps
  // its settings).
  bool LoadEnvironmentFile(const QString& FileName);
  bool SaveDocumentState();
  void LoadDocumentState(bool RestoreView);
  void FilesTCChange();
  void EndCommandForOtherDrawing();
  void AssociateJwcFiles(bool Register);

  // ---- tabs and the document menu (MorvekMainTabs.cpp) ----
  // Closes the current document, asking to save it when modified; false
  // when the user or a failed save kept it open.
  bool CloseDrawing();
  // 全て閉じる: from the last tab to the first; false when stopped.
  bool CloseAllDrawings();
  // 全て新規保存 (Overwrite false) and 全て上書保存 (true).
  void SaveAllDrawings(bool Overwrite);
  // Asks with the file name whether a modified current document is to be
  // saved: true to go on closing it (saved, or No), false to stop (Cancel,
  // or a save that failed or was cancelled). An unmodified one goes on.
  bool ConfirmCloseCurrent();
  // Takes document Index out of the list and deletes its tab; the canvas must
  // not be attached to it (make another document current first). The
  // document is freed unless the caller keeps what is returned.
  std::unique_ptr<TMvkWorkData> DiscardDocument(int Index);
  void AskGroupScaleMismatch(Extended Scale);
  void CloseBtnClick();
  void FilesTCMouseDown(Qt::MouseButton Button, QPoint Pos);
  void FilesTCMouseUp(Qt::MouseButton Button, QPoint Pos);
  // The document menu's items, in menu order.
  void Open1Click();
  void Close1Click();
  void N47Click();  // 新規保存
  void N48Click();  // 上書保存
  void N50Click();  // 全て閉じる
  void N51Click();  // 全て新規保存
  void N52Click();  // 全て上書保存
  void Print1Click();
  void N54Click();  // まとめて印刷

  // ---- opening (MorvekMainOpen.cpp) ----
  // Mode -1 opens FileName as a new document; 0..2 merge it into the
  // current one. True when the file was read. A drawing already open is
  // asked about (another tab or the open one) unless AskIfOpen is false,
  // which opens it again without a word.
  bool OpenDrawing(const QString& FileName, int Mode, bool AskIfOpen = true);
  // Opens every drawing a work group file lists; false when the file
  // cannot be opened (the user has been told) or is not a work group.
  bool LoadWorkGroup(const QString& FileName, QString& Memo);
  // Chooses files in the file browser and opens each (.mvg as work groups).
  void OpenFilesDialog(int Mode);
  // Kind 1 DXF, otherwise SXF: the standard open dialog, then OpenDrawing.
  void OpenDxfSxfDialog(int Kind);
  // Runs the file browser; true on OK with Files the chosen paths.
  bool BrowseFiles(int Mode, QStringList& Files, const QString& Folder);
  void OpenInNewInstance();

  // ---- saving (MorvekMainSave.cpp) ----
  // Overwrite: under CurrentFilePath; otherwise under a name asked for in
  // the save dialog (UseSaveDialog) or the file browser. True when written.
  bool SaveDrawing(bool Overwrite, bool UseSaveDialog);

  // ---- recent files and work groups (MorvekMainRecent.cpp, MorvekMainWorkGroups.cpp) ----
  void LoadRecentFiles(bool Load);
  // The recent-file box under the file menu's first items, unless it holds
  // nothing; the click that closes it does what it was aimed at.
  void PopupRecentFiles();
  void File0Click(int Tag);
  void Group0Click(int Tag);
  void N55Click();  // ﾜｰｸｸﾞﾙｰﾌﾟを保存
  void N57Click();  // ﾜｰｸｸﾞﾙｰﾌﾟを開く
  // Puts Path at the head of the recent files (or work groups); CaseSensitive
  // compares exactly, otherwise without regard to case.
  void AddRecentFile(const QString& Path, bool CaseSensitive);
  void AddRecentGroup(const QString& Path);
  void AddToRecentLog(const QString& Path);

  // ---- auto-save (MorvekMainAutoSave.cpp) ----
  void SaveTimerTimer();
  // Where the backup of Doc is written.
  QString BackupFileName(const TMvkWorkData& Doc) const;
  // Whether the program is the active application; the auto-save waits
  // while it is not. Empty: the application's own state is asked.
  std::function<bool()> IsApplicationActive;
  // SaveTimer also steps the sun-shadow animation: while this tag is not 0
  // a tick shows the next frame instead of auto-saving. The sun-shadow
  // panel sets the tag and the timer's interval, and follows the frames
  // through OnShadowFrame: false after each frame (its track bar moves 25
  // on), true when the animation has ended (track bar back to -600, pause
  // off, play on); the timer has then been given back to the auto-save.
  int32_t SaveTimerTag = 0;
  std::function<void(bool Finished)> OnShadowFrame;

  // ---- undo and the modified flag (MorvekMainUndo.cpp) ----
  bool CommitUndo(const QString& Label, bool EvenEmpty = false);
  void UndoStep(bool Deselect);
  // UndoStep for the running command, which takes back a step of its own:
  // the step is not redone while the command runs.
  void TakeBackCommandStep(bool Deselect);
  // Whether the step a redo would repeat is one the running command took back.
  bool RedoHeldByCommand() const;
  // That step's number (TMvkUndoLog::RedoStepId) while it is so, else 0.
  uint64_t HeldRedoStep() const;
  // The redo button can be pressed while a step can be redone and the
  // running command holds none of them back; while it holds one back, the
  // button's hint says when it comes back (RedoHeldHint).
  void UpdateRedoButton();
  // "進む【線引き】：…": the step held back and when it can be redone;
  // empty while no step is held back.
  QString RedoHeldHint() const;
  void UndoBtnClick();
  void RedoBtnClick();
  void AppHint();
  void SetModified(bool Value);
  // The hint of the last closed undo step (取消【線引き】), also while the
  // button itself offers 戻る inside a command.
  const QString& UndoHint() const { return CurrentValue.UndoHint; }

  // ---- shut-down (MorvekMainClose.cpp) ----
  // The close handler: true when the window may close (every document
  // closed and the settings written).
  bool FormClose();
  void FormDestroy();

  // ---- what the utility dialog reads of the running command ----
  // The picture or object last touched by the mouse; its pop-up menu and
  // the picture properties act on it. Whoever frees it clears this.
  TMvkData* PickedEntity2 = nullptr;

  // ---- the utility dialog (MorvekMainUtility.cpp) ----
  bool RunUtilityDialog(int Mode);

  // ---- painting and view (MorvekMainPaint.cpp, MorvekMainView.cpp) ----
  void CanvasPMvkPaint(bool ReZoom);
  void CanvasPBeforeZoom();
  void CanvasPNonZoom(int X, int Y);
  void CanvasPZoomIn(int X, int Y);
  void CanvasPZoomOut(int X, int Y);
  // Tag 1 zooms in one step, any other tag out.
  void ZoomBtnMouseDown(int Tag);
  // False when the step was taken back.
  bool ZoomStep(bool In, bool KeepInBars);
  void SBarScroll();
  void SaveScrollState(std::array<int32_t, 4>& S) const;
  void MakePaperFrame(bool Rebuild);

  // ---- boxes and the status bar (MorvekMainBoxes.cpp) ----
  void PaperSizeBoxChange();
  void ScaleBoxEnter();
  // The scale box's focus and key events: entering keeps the old text,
  // Enter applies the typed scale.
  bool ScaleBoxEvent(QEvent* Event);
  // Applies the scale typed in the scale box. A text that is no scale (not
  // a number, or outside 0.01 .. 21474836, the range a group's scale can be
  // stored in) is refused with a beep and "不正な数値です"; the old scale stays.
  bool ScaleBoxClick();
  void SetStatusPanel(int Panel, const QString& Text);
  // Status texts of the user-interface services go to this status bar until
  // the handler's sink is reset (before the window goes).
  void ConnectStatusSink(mvk::TQtUiHandler& Handler);
  QString StatusPanelText(int Panel) const;
  // "表示倍率=" and the relative scale, as the status bar shows it.
  static QString ZoomText(Extended RelativeScale);
  void ShowZoomText();

  // ---- layout (MorvekMainLayout.cpp) ----
  void FormResize();
  // Refuses a side panel wider than the test label (133 pixels).
  bool Splitter1CanResize(int NewSize) const;
  void Splitter1Moved();
  // Drags the splitter so that the side panel becomes Width pixels wide.
  void MoveSplitter(int Width);
  void DockIntoSidePanel(QWidget* Client, bool AtTop);
  void FloatClient(QWidget* Client, QPoint ScreenPos, QSize Size);
  bool IsDocked(const QWidget* Client) const;
  int DockClientCount() const { return static_cast<int>(DockClients.size()); }
  // Places the pad, the side buttons and the dock site, keeping
  // ReservedHeight pixels at the bottom of the side panel for the dock site.
  void RelayoutSidePanel(int ReservedHeight);
  // The counter panel over the side panel's top, as wide as the side
  // panel or as its longest message line.
  void PlaceCounterPanel();
  void RaiseMenuBar();
  // A box of the status bar, the text-kind box or a box of a floating
  // panel: the keyboard leaves it on the next canvas move (MorvekMainFocus.cpp).
  bool IsFocusReturnBox(const QWidget* Widget) const;
  void DockPanelDockDrop(QWidget* Source);
  void DockPanelUnDock(QWidget* Client);

  // ---- the menu panel and the command pad ----
  void MenuPItemClick(TMenuPanel* Sender, int32_t Index, int32_t Count, Extended Value1,
                      Extended Value2, const std::string& ValueS);
  void MenuBtnsBtnClick();

  // ---- command input (MorvekMainInput.cpp, MorvekMainKeys.cpp, MorvekMainPopups.cpp,
  //      MorvekMainCommand.cpp) ----
  // The canvas's mouse events: gestures, left-drag menus and range hints,
  // Shift and Ctrl clicks, and the release that becomes a command step.
  void CanvasPMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void CanvasPMouseMove(TShiftState Shift, int X, int Y);
  void CanvasPMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The form's key preview: true when a key went to the command input.
  bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
  bool FormKeyPress(const QString& Text);
  void FormKeyUp(int Key);
  // Wheel over the drawing or a scroll bar; GlobalPos is the pointer.
  void FormMouseWheel(int WheelDelta, QPoint GlobalPos);
  void MenuPEditEnter();
  void MenuPComboEdit(const std::string& S);
  void MenuPMsgPClick();
  void MenuPHelpClick();
  // The help page for Context: Morvek's help folder holds one HTML page
  // per context number.
  QString HelpPagePath(int Context) const;
  void MenuBtnsMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
  // Ends the running interrupt (the interrupted command comes back).
  void RestoreCommandState();
  void UpdateCounters(int Delta, int Kind);
  // A mouse move at the current point, so that the band is drawn at once.
  void NudgeCursor();
  // The range window in XOR (shown when hidden, hidden when shown), then
  // RubberMode := Mode.
  void EraseRubberBand(uint8_t Mode);
  void DrawPointMarker(QPoint P);
  // Makes Layer the current group's write layer, applying its preset
  // colour and line type; returns the layer's preset command or -1.
  int ApplyWriteLayer(int Layer);
  // The offset switch: 0 OFF, 1 ON (one point), 2 常駐.
  int OffsetSwitchTag() const { return OffsetSwitchState; }
  void OffsetSwitchClick();
  // The pen panel's steps (Space, Ctrl+Space).
  void StepPenColor();
  void StepLineType();
  // The counter panel's three message lines ("寸法 =", "角度 =", hints).
  std::array<QString, 3> CounterMessages;
  int32_t CounterTag = 0;
  // The text kind chosen in the tool-button dialog.
  int32_t ToolTextKind = 1;
  // The last of F1..F10 pressed in the line categories.
  int32_t LineOption = 0;

  // ---- side panels (mainwindow/panels/MorvekMainPanels.cpp) ----
  // The pen panel's events: the canvas takes the pen; a user's choice also
  // switches the write layer by the group's colour/line-type table.
  void PenColorBtnClick(QObject* Sender, TEventMaker Maker);
  // The canvas cursor the options ask for: the drawn cross-hair, or the
  // cursor of the pen panel's current colour.
  void ShowPenCursor();
  void PenStyleBtnClick(QObject* Sender, TEventMaker Maker);
  void PenBeforeChangeLStyle();
  // Takes a band drawn in XOR off in the line type it was drawn in, once
  // for a line-type change; false for a band that is not so drawn.
  bool LiftBandForStyle();
  // Whether the band a line-type change lifted was on the screen; empty
  // while none is lifted.
  std::optional<bool> StyleBandWasOn;
  void SwitchLayerByPen();
  // KindCounts and CounterMessages into the counter panel.
  void ShowCounters();
  void ShowCounterMessages();
  // An ended command's messages go, those kept behind the prompt of a held
  // Shift or Ctrl too, whose release would show them again.
  void ClearCommandMessages();
  void CalcBtn1MouseDown();
  void CalcDlgClose();
  // The calculator, created on first use.
  TCalcDlg& Calculator();
  void ShowCalculatorAsInput(int Mode, bool Flag);
  void ShowLineOptions();
  void LineOptionKey(int FunctionKey);
  void LineOpt0LMouseDown(int Tag);
  // The guide grid of the current grid settings at the drawing scale.
  void RebuildGuideGrid();
  void ScaleBoxDblClick();
  // Moves entity Index of list ListKind into another group or layer as one
  // undo step (the property panel's layer and group change); false when
  // nothing moved.
  bool MoveEntityToLayer(int ListKind, int Index, int Group, int Layer);
  // Line options in categories 3 and 5; hidden elsewhere.
  void ShowCategoryPanels(int Category);
  // The grid panel over the counters: shown by a mouse move over them,
  // hidden by the next one over the canvas.
  void CounterPMouseMove();
  void GridRB0Click(int Division);
  void JikukakuSTClick();
  void JikuKakuCBClick(bool Checked);
  // The settings dialog on one of its pages (1 grid, 2 text kinds, 6
  // survey), through the hook the settings runner sets; without it the
  // user is told that the settings cannot be changed yet.
  void EnvironmentSettings(int Page);
  // The canvas and the pen panel agree again (a document was made current).
  void ShowPenState();
  // The tool-button dialog's paint sample after the paint settings changed.
  void ShowPaintStyle();
  TBtnsPanel* PenPanel = nullptr;
  TCounterPanel* CounterPanel = nullptr;
  TGridPanel* GridP = nullptr;
  TCalcDlg* CalcDlg = nullptr;
  TLineOptPanel* LineOptP = nullptr;
  TLineOptions LineOptions;

  // ---- floating panels (mainwindow/panels/MorvekMainFloating.cpp) ----
  // Each is created when shown and freed when hidden. Hatch Kind 0 turns
  // the strip into the six distance presets.
  void ShowHatchPanel(bool Show, int Kind);
  void ShowInfoPanel(bool Show);
  void PasteMeasureTable();
  void ShowDimensionPanel(bool Show);
  // Kind 0 hides the sun-shadow panel; its owner sets the hook.
  void ShowShadowPanel(int Kind);
  std::function<void(int Kind)> OnShadowPanel;
  // A click on a measured value: the value as a text at the current point,
  // then moved into place by the text category.
  void PlaceMeasuredValue(QLabel* Control);
  THachP* HachP = nullptr;
  TInfoP* InfoP = nullptr;
  TSunpouP* SunpouP = nullptr;

  // ---- the tool-button dialog's switches (mainwindow/panels/MorvekMainToolButtons.cpp) ----
  // The text-kind box took the focus: the next canvas move gives it back
  // to the command input.
  void CharTypeComboEnter();
  // A text kind chosen in the box (or by F1..F10): the memo pad's block,
  // a pasted table or the text being placed take the new kind.
  void CharTypeComboChange();
  // The canvas keeps the memorised area while the button is down.
  void AreaMemorizeBtnClick();
  // Right or middle: the groups of a print set chosen in the group print
  // dialog; left: the hidden group dialog comes back, floating.
  void GroupButtonMouseDown(Qt::MouseButton Button);
  // Where a floating window of this one opens when nothing placed it: the
  // canvas's top-left corner, right of a floating tool-button dialog there.
  QPoint FloatingWindowPlace() const;
  // A window of this one shown for the first time without a place of its
  // own (a floating panel, not a dialog, which Qt centres) opens at
  // FloatingWindowPlace instead of the screen's corner.
  void PlaceUnplacedWindow(QObject* Shown);
  // Where a floating tool panel of Size opens (hatch, distance presets,
  // measurement, dimension defaults, restriction, sun-shadow): the canvas
  // area's top-left corner, clear of the floating group dialog.
  QPoint FloatingPanelPlace(QSize Size) const;
  // Shows Panel there.
  void PlaceFloatingPanel(QWidget& Panel);

  // ---- the property panel (mainwindow/panels/MorvekMainProperty.cpp) ----
  // Ctrl+click: the panel on the entity under the mouse (Shapes: points,
  // lines, polylines, arcs and paints; otherwise texts). The entity shown
  // before is let go first, moved to the layer chosen for it.
  void ShowEntityProperties(bool Shapes);
  // "閉じる" (and the category switch): the layer chosen in the panel is
  // applied, the entity is let go and the counter lines come back.
  void ClosePropertyPanel();
  // "ﾚｲﾔ切替": the entity's group and layer become the write group and layer.
  void PPLayerChangeBtnClick();
  // "フォント変更": the one-point font dialog on the panel's text; OK with a
  // change restyles the text as one undo step.
  void PPFontBtnClick();
  TSpecialFontDlg* SpecialFontDlg = nullptr;  // created on first use, kept
  bool PropertyPanelOpen() const;
  // The entity the panel shows while it is still in its list of the
  // current drawing; null otherwise.
  TMvkData* PropertyEntity() const;
  TPropertyP* PropertyP = nullptr;
  TMeasureState Measure;          // what the measuring commands measured
  uint8_t DimTextDirection = 0;   // 0 常に上向, 1 測定方向
  // Popup menus are chosen through this seam (a test or a script answers
  // without an event loop); the default runs the menu at the position.
  std::function<QAction*(QMenu& Menu, QPoint GlobalPos)> PopupChooser;
  QMenu* PopMenuU = nullptr;
  QMenu* PopMenuD = nullptr;
  QMenu* PopMenuR = nullptr;
  QMenu* PopMenuL = nullptr;
  QMenu* PopupMenu1 = nullptr;  // the snap popup
  QAction* MvMojiItem = nullptr;
  QAction* HikiMojiItem = nullptr;
  // Set by the automation object: raised when a drawing step that
  // interrupted another command is finished.
  std::function<void()> OnAutoDrawEnd;
  void UpdateStepMenu();
  void ShowSnapPopup(QPoint CanvasPixel);
  // The step popup filled from the menu and opened 88 pixels above the
  // canvas pixel.
  void ShowStepMenu(QPoint CanvasPixel);
  // Distance preset N (0..5): fed to a running parallel band with a fixed
  // distance as a typed number, otherwise kept as the parallel distance.
  void SelectDistancePreset(int N);
  // The data restriction panel: Toggle switches its use (item 4 shows the
  // state), ForceClose closes it.
  void ToggleRestrictionPanel(bool Toggle, bool ForceClose);
  // Offers the calculator as the number pad of the running step (Mode 1 one
  // number, 2 two) or hides it (0). The calculator panel sets the hook.
  void ShowCalculatorInput(int Mode, bool Flag);
  std::function<void(int Mode, bool Flag)> OnCalculatorInput;
  // In the document of the move or copy range, the selection becomes the
  // remembered range (state 3) before another document is shown.
  void KeepCopySourceRange();
  TCommandHost& CommandHost();
  TCommandContext CommandContext();

  TMvkServices& Services() { return ServicesValue; }
  const TMvkServices& Services() const { return ServicesValue; }
  TCommandState& Command() { return CommandValue; }
  TCurrentDocValues& Current() { return CurrentValue; }
  const TCurrentDocValues& Current() const { return CurrentValue; }
  TMvkSettings& SettingsRecord() { return Settings; }
  const std::vector<std::unique_ptr<TMvkWorkData>>& Documents() const { return DocumentList; }
  TMvkWorkData* SettingsTemplate() const { return SettingsTemplateDoc.get(); }
  TMvkFileCtrl& FileCtrl() { return MvkFileCtrl1; }
  const QString& AppDir() const { return AppDirValue; }
  const QString& DataDir() const { return DataDirValue; }

  // Raised after every paint of the canvas (the smoke test's quit switch).
  std::function<void()> OnPainted;

  // ---- components (named as the form lays them out) ----
  TMenuPanel* MenuP = nullptr;
  QProgressBar* Gauge = nullptr;
  QToolButton* CloseBtn = nullptr;
  QWidget* SidePanel = nullptr;
  QFrame* CounterP = nullptr;
  QToolButton* UndoBtn = nullptr;
  QToolButton* RedoBtn = nullptr;
  QToolButton* ZoomUpBtn = nullptr;
  QToolButton* ZoomDownBtn = nullptr;
  QToolButton* CalcBtn1 = nullptr;
  TMvkMenuBtn* MenuBtns = nullptr;
  QWidget* DockPanel = nullptr;
  TFormSplitter* Splitter1 = nullptr;
  QWidget* CanvasBackP = nullptr;
  TMvkCanvas* CanvasP = nullptr;
  QScrollBar* HSBar = nullptr;
  QScrollBar* VSBar = nullptr;
  QFrame* MDMenuP = nullptr;
  QLabel* ReDstLabel = nullptr;
  QLabel* DstLabel = nullptr;
  QLabel* GTLabel = nullptr;
  QToolButton* OffsetSwitch = nullptr;
  QTabBar* FilesTC = nullptr;
  QWidget* UnderPanel = nullptr;
  QLineEdit* LayerNameEdit = nullptr;
  QFrame* LyrPanel = nullptr;
  QComboBox* PaperSizeBox = nullptr;
  QComboBox* ScaleBox = nullptr;
  QFrame* StatusBar = nullptr;
  QLabel* HintWindow = nullptr;
  QTimer* SaveTimer = nullptr;
  QMenu* MDIPpMenu = nullptr;  // the document menu
  QMenu* FilesMenu = nullptr;  // recent files and work groups
  // The standard save dialog's filter and last name, set by the file
  // category before a save with UseSaveDialog.
  QString SaveDialogFilter = QStringLiteral("MORVEK図面(*.mvk)|*.mvk");
  QString SaveDialogFileName;
  // Stand-ins for the tool-button dialog and the group dialog, which live as
  // long as the window and dock into the side panel.
  QFrame* BtnsDlg = nullptr;
  QFrame* GroupDlg = nullptr;
  // The same widgets by their classes (mainwindow/panels, mainwindow/dialogs).
  TLayerPanel* LayerPanel = nullptr;
  TGroupDlg* GroupDialog = nullptr;
  TBtnsDlg* ToolDialog = nullptr;

  // ---- window values ----
  int32_t SidePanelMode = 0;  // 0 full width, 1 narrow, 2 hidden, 3 full once without re-docking
  int32_t DockPanelTag = 0;
  bool FitShown = false;
  std::array<int32_t, 4> SavedScrollState{};
  QString ScaleTextBackup;
  bool PaintSwitchOn = false;  // the tool-button dialog's paint switch ("On"/"Off")
  uint8_t TabClickCount = 0;
  uint32_t CategorySwitches = 0;  // every category switch counts, run by any way
  int32_t PrintSetIndex = 0;
  QString OpenDialogDir;
  QString SaveDialogDir;
  QString WorkGroupPath;
  QString WorkGroupMemo;
  QStringList RecentFiles;   // as last loaded for FilesMenu
  QStringList RecentGroups;
  // The counter panel's entity counts per list kind.
  std::array<int32_t, 10> KindCounts{};
  // The window's copies of the per-drawing values that the panels, dialogs
  // and commands of other parts keep (see TDrawingValues).
  TDrawingValues DrawingValues;
  TEnvironmentTables EnvTables;
  std::array<std::unique_ptr<TMvkLine>, 4> PaperFrameLines;
  std::unique_ptr<TMvkLine> PaperFrame;
  std::unique_ptr<TMvkLine> PrintAreaFrame;
  std::unique_ptr<TMvkList> CollectedPoints;
  QStringList MacroLines;
  QPoint SimpleTableSize{5, 4};
  int16_t CurrentTextOffsetX = 0;
  int16_t CurrentTextOffsetY = 0;

  static constexpr int TestLabelWidth = 133;  // the side panel's full width

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // MorvekMain.cpp: the design-time layout.
  void CreateMenuPanel();
  void CreateSidePanel();
  void CreateCanvasArea();
  void CreateUnderPanel();
  void CreateDockClients();
  void CreateSidePanels();
  void BindEvents();

  // MorvekMainInput.cpp, MorvekMainKeys.cpp, MorvekMainPopups.cpp
  void CreatePopupMenus();
  void BindCommandInput();
  QAction* ChoosePopup(QMenu& Menu, QPoint GlobalPos);
  void RunPopup(QMenu& Menu, QPoint GlobalPos);
  bool RightGesture(int X, int Y);
  void LeftDrag(int X, int Y);
  void RangeDrag(int DX, int DY);
  void ReleaseByTag(int Button);
  void StartEnvelopeRange();
  void StartRange(int Tag);
  void InterruptFromLeftDrag(int Category, int ImageIndex);
  void TextFromPopup(int SavedStep, int32_t Index);
  void ShowStrip(bool Shown);
  QLabel* StripLabelAt(QPoint GlobalPos) const;
  void StripMouseMove(QPoint GlobalPos);
  void StripMouseUp(QLabel* Label);
  void ScrollBarStep(QScrollBar* Bar, int Steps);
  void ApplyScrollBars();
  void SelectTextKind(int Kind);
  bool IsTextInput(const QWidget* Widget) const;
  bool PreviewKey(QObject* Watched, QEvent* Event);
  bool IsFormActive() const;
  std::unique_ptr<TCommandHost> CommandHostValue;
  int OffsetSwitchState = 0;
  std::array<QString, 3> KeptCounterMessages;
  // MorvekMainToolButtons.cpp
  void ApplyPrintSetGroups();
  // MorvekMainProperty.cpp
  struct TPropertyPick {
    TMvkData* Entity = nullptr;  // held, never owned; looked up before use
    int ListKind = -1;
  };
  TPropertyPick PropertyPick;
  std::array<QString, 2> PropertyCounterMessages;
  TPropertyP& PropertyPanel();
  int PropertyEntityIndex() const;
  void PlacePropertyPanel();
  void ReleasePropertyEntity();
  // The panel goes; the entity it showed (null: none) is drawn normal again.
  void HidePropertyPanel(TMvkData* Shown);
  void MovePropertyEntity(int Group, int Layer);
  void ChangePropertyEntity(const std::function<void(TMvkData&)>& Change);
  void RestorePropertyCounterLines();
  bool FocusReturn = false;

  // MorvekMainFocus.cpp
  QMetaObject::Connection FocusWatch;
  void WatchFocusReturn();
  void ReturnFocus();

  // MorvekMainStartup.cpp
  bool ReadSettings();
  void ApplySettings();
  void LoadCursors();
  // Pen's canvas cursor from a cursor file, "0" the standard one.
  void InstallCursor(int Pen, const QString& Choice);
  void OpenCommandLine(const QStringList& Arguments);

  // MorvekMainFirstDocument.cpp
  bool ReadDocumentDefaults(bool DuringStartup);
  void ApplyEnvironmentFile();
  void ResetWindowForEmptyDrawing();
  void SetStartValues(TMvkWorkData& Doc);
  void PickTextOffsets();

  // MorvekMainDocuments.cpp
  TMvkWorkData& AppendDocument(const QString& FileName, const QString& Path);
  void MakeCurrent(TMvkWorkData& Doc);
  void AddTab(const QString& Caption);
  void LoadGroupAndLayerStates(const TMvkWorkData& Doc);
  void LoadDrawingValues(const TMvkWorkData& Doc);
  // Copies the window's TDrawingValues into Doc.
  void StoreDrawingValues(TMvkWorkData& Doc) const;
  void RestoreView(const TMvkWorkData& Doc);
  int IndexOfDocument(const TMvkWorkData* Doc) const;

  // MorvekMainOpen.cpp
  bool ReadByExtension(const QString& FileName, int Mode, QString& Path);
  // FileName is already open in a tab: the user chooses a second copy
  // (true) or that tab, which is made current (false; also for Cancel).
  bool OpenSecondCopy(const QString& FileName);
  void RemoveParcelsWithMissingPoints();
  void BindFileCtrlEvents();

  // MorvekMainTabs.cpp
  // Builds the document menu and hooks the tab bar's mouse and the close
  // button; the constructor calls it once the widgets exist.
  void CreateDocumentMenu();
  // Makes document Index current, with or without its view, and selects
  // its tab.
  void VisitDocument(int Index, bool WithView);
  // Closes the drawings from the last tab to the first, asking about each
  // modified one; false when a Cancel or a failed save stopped it. Closed
  // drawings go to Keep when given, else they are freed at once.
  bool CloseDocumentsFromLast(std::vector<std::unique_ptr<TMvkWorkData>>* Keep = nullptr);
  // Selects tab Index without running the tab switch.
  void SelectTab(int Index);
  // The canvas lets go of the current document (back to its own lists) and
  // there is no current document until another one is made current.
  void ReleaseCurrentDocument();
  // Stores the window state into the current document but keeps the
  // document's view, scroll state and axis-angle switch: for a document
  // made current without its view, whose view the window never showed.
  void StoreStateKeepingView();
  // A document-menu item between storing and restoring the menu panel;
  // with EndCommand a running command is ended first.
  void RunDocumentMenuItem(const std::function<void()>& Item, bool EndCommand = false);
  // The tab memo's input box for tab Index.
  void EditTabMemo(int Index);
  // Takes the copy preview off the screen and scales the copies being
  // placed from the drawing scale Scale to the canvas's.
  void RescaleCopies(Extended Scale);
  // Ignore was answered to the scale question: rescale without asking
  // until the program ends.
  bool ScaleQuestionIgnored = false;

  // MorvekMainSave.cpp
  // The name for a save under a new name, from the save dialog or the
  // file browser; false when cancelled.
  bool ChooseSaveName(bool UseSaveDialog, QString& Target);
  // Writes the current document to Path with the writer its extension
  // names; NewName: a save under a new name (caption, recent files). False
  // when nothing was written (refused, cancelled or failed).
  bool WriteCurrentDrawing(const QString& Path, bool NewName);
  // Write runs under the panel's prompt "保存中：" Name with its gauge and the
  // wait cursor; the panel shows its menu again afterwards. An export asks
  // its options first, so that nothing of this stands over the panel while
  // the options box waits for the user.
  bool WhileSaving(const QString& Name, const std::function<bool()>& Write);
  // The document is now the file Path: its names, tab and the save folder.
  void TakeSavedName(const QString& Path);
  // What a document's file was like when the document last read or wrote
  // it, to see before an overwrite that another program or tab changed it.
  struct TFileStamp {
    QString Path;
    qint64 Size = -1;
    qint64 Modified = 0;  // ms since the epoch
  };
  std::map<const TMvkWorkData*, TFileStamp> FileStamps;
  void StampFile(const TMvkWorkData& Doc, const QString& Path);
  // True when Path may be written for Doc: unchanged since Doc's stamp, or
  // the user agrees to overwrite the changed file.
  bool ConfirmOverwriteChanged(const TMvkWorkData& Doc, const QString& Path);
  // Where the file dialogs start (installed as their folder source).
  QString FileDialogFolder() const;
  std::unique_ptr<TFileDialogFolderSource> DialogFolderSource;
  // Whether ConfirmOverwriteChanged will ask about Path.
  bool WillAskOverwriteChanged(const TMvkWorkData& Doc, const QString& Path) const;
  // Asks before saving a drawing in a format that cannot hold all of it;
  // Whole becomes false when something is left out. False: cancelled.
  bool ConfirmLosses(const QString& Path, bool& Whole);

  // MorvekMainRecent.cpp, MorvekMainWorkGroups.cpp
  void CreateFilesMenu();
  // Puts Path at the head of the recent files (or the recent work groups,
  // Groups); the whole list is written at once.
  void AddRecentEntry(bool Groups, const QString& Path, bool CaseSensitive);
  // Where the recent-file log lies.
  QString RecentLogPath() const;
  // Opens the drawings a work group lists; Memo gets its memo line, trimmed
  // when TrimMemo; Remember puts the group at the head of the recent groups.
  bool ReadWorkGroup(const QString& FileName, QString& Memo, bool TrimMemo, bool Remember);
  // Makes document Index current with its view and selects its tab.
  void ShowDocument(int Index);
  // The file browser the window starts with (MorvekMainOpen.cpp).
  static std::unique_ptr<TBrowserService> NewFileDialogBrowser();
  std::array<QAction*, 10> FileItems{};
  std::array<QAction*, 5> GroupItems{};
  QAction* LowerBar = nullptr;

  // MorvekMainAutoSave.cpp
  bool ApplicationActive() const;
  // Enables SaveTimer for the auto-save when AutoSaveTime is not 0, with
  // its interval; leaves it stopped otherwise.
  void StartAutoSaveTimer();
  friend bool RunOptionsDialog(TMainForm& Form);
  void AutoSaveDocuments();
  void StepShadowAnimation();
  void DrawShadowFrame(int Step);
  int32_t FreeBackupNumber() const;
  int32_t ShadowStep = -1;  // the frame shown, -1 before the first

  // MorvekMainUndo.cpp
  void InstallUndoHintFilter();
  // Redraws after an undo or redo and adds its counts to the counter panel.
  void ShowUndoneCounts(const int (&Counts)[10]);

  // MorvekMainClose.cpp
  bool ConfirmAutomationClients();
  void WriteShutdownSettings();

  // MorvekMainPaint.cpp
  TDocumentPaintView PaintView();
  void DrawGuideGridWithHint();
  void DrawCommandOverlay();
  // The canvas's OnLiftBands: the running command's band off the screen
  // before a repaint of boxes, and on it again whole after.
  bool LiftCanvasBand(bool Lift);
  // The band was lifted for the boxes being painted, and the pen found.
  bool BandLifted = false;
  mvk::TPen LiftPen;
  bool LayerDrawnNormally(int Group, int Layer) const;
  bool LayerDrawnGrey(int Group, int Layer) const;

  // MorvekMainView.cpp
  void SetScrollBars(int H, int V, QPoint Range);
  QPoint ScrollRange() const;
  void ResetScrollStepSizes();

  TMvkServices ServicesValue;
  TCommandState CommandValue;
  TCurrentDocValues CurrentValue;
  TMvkSettings Settings;
  TMvkFileCtrl MvkFileCtrl1;
  std::vector<std::unique_ptr<TMvkWorkData>> DocumentList;
  // The drawings the program's close took out: freeing a large one takes a
  // noticeable time, spent after the window has gone instead of before.
  std::vector<std::unique_ptr<TMvkWorkData>> ClosedAtExit;
  std::unique_ptr<TMvkWorkData> SettingsTemplateDoc;
  std::vector<QWidget*> DockClients;  // docked clients, top first
  int DockReserve = 132;              // the dock site's height at the last relayout
  QString AppDirValue;
  QString DataDirValue;
  bool PaintEnabled = false;  // the canvas is painted only once creation has come this far
  bool SettingBars = false;   // the program is moving the scroll bars
  bool SwitchingTabs = false;  // the program is selecting a tab
};
