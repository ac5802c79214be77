#pragma once
// What the main window needs of the subsystems built on top of it (the
// command engine, the drawing operations, survey, printing, the browsers,
// sun-shadow, the digitizer, automation and the dialog library), as narrow
// interfaces. Each comes with the least behaviour that lets the program
// start, show its drawings and end; a subsystem replaces its stand-in with
// TMainForm::Services() without touching the window.
//
// Services never see the window itself: they get the running command's
// state and the few widgets a step talks through (TCommandContext), so they
// are tested without a window.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MvkList.h"
#include "core/MvkTypes.h"
#include "platform/CanvasTypes.h"
#include "mainwindow/CommandState.h"
#include "mainwindow/MenuPanel.h"
#include "platform/UiServices.h"

class TMvkServey;
class TMvkSize;
class TMvkText;

// What a command step may touch.
class TCommandHost;
class TMvkStringGrid;
struct TCommandContext {
  TMenuPanel& MenuP;
  TCommandState& State;
  int32_t Selection;  // the command pad's category 0..29
  // The window around the steps; null where a test needs none.
  TCommandHost* Host = nullptr;
};

// One menu event (TItemClickEvent without the sender).
struct TItemClick {
  int32_t Index = 0;
  int32_t Count = 0;
  Extended Value1 = 0;
  Extended Value2 = 0;
  std::string ValueS;
};

// The command engine: MenuPItemClick and the category switch MenuBtnsBtnClick.
// The stand-in keeps the chosen category's top menu on the menu panel: the
// category switch loads it, and Esc goes back to it.
class TCommandDispatcher {
 public:
  virtual ~TCommandDispatcher() = default;
  virtual void MenuPItemClick(TCommandContext& Context, const TItemClick& Click) {
    mvk::SetStatusText(1, QString());
    if (Click.Index < 0) ShowTopMenu(Context);
  }
  virtual void MenuBtnsBtnClick(TCommandContext& Context) { ShowTopMenu(Context); }
  // Shift+click (Button 0 left: point and line-like entities; otherwise
  // texts too): the entity's colour, line type and layer become current.
  virtual void PickAttributes(TCommandContext&, int /*Button*/) {}
  // The right-drag strip: 0 throws the entity under the press into the
  // erased list, 1 puts the last thrown one back.
  virtual void TrashOrRestoreEntity(TCommandContext&, int /*Mode*/) {}
  // The remembered prompt values go back to their start values (a new
  // untitled drawing).
  virtual void ResetRememberedValues() {}

 protected:
  static void ShowTopMenu(TCommandContext& Context) {
    Context.State.CmdMode = 0;
    Context.State.CmdStep = 0;
    Context.State.InterruptMode = -1;
    Context.MenuP.SetCommandMenu(Context.Selection);
  }
};

// Rubber bands and overlays of the drawing operations.
class TOperationService {
 public:
  virtual ~TOperationService() = default;
  // The running command's rubber band at P (marker 2 after a paint, 14
  // before a zoom, 15 on a mouse move); it moves State.CurrentPoint and
  // State.RubberMode along. The stand-in draws none.
  virtual void DrawRubberBand(TCommandState&, TFPoint /*P*/, uint8_t /*Marker*/) {}
  // Before a repaint of boxes of the canvas, which keeps the screen around
  // them: Kept where what the running command draws at a paint (marker 2)
  // is on the screen as that draws it, or nothing; Lifted where its band,
  // which follows the pointer, was taken off the whole screen, to be drawn
  // again whole after the boxes; Whole where it cannot be told what the
  // band left where (the canvas is painted whole instead).
  enum class TBandLift : uint8_t { Kept, Lifted, Whole };
  virtual TBandLift LiftBand(TCommandState&) { return TBandLift::Kept; }
  // The paint being built by the paint command and the collected points,
  // drawn last by the paint handler.
  virtual void DrawCommandOverlay(const TCommandState&) {}
  // Ends the running command's band and temporary data by its mode (the
  // category switch). The stand-in has no bands to end.
  virtual void EndCommandMode(TCommandState&) {}
  // The angle input sub-mode: every event of a category with the angle
  // gate while State.AngleInputState is not 5. The stand-in has no sub-mode
  // and gives the events back.
  virtual void AngleInput(TCommandContext& Context, int32_t /*Index*/) { Context.State.AngleInputState = 5; }
  // The line-drawing mode's erase and stretch (category 5's gate).
  virtual void EraseLines(TCommandContext&, const TItemClick&) {}
  // Index in the current document's list ListKind of the first entity
  // within the pick tolerance of Pixel among the pickable groups and
  // layers; -1 when none, then with ReportMiss a beep and
  // "読み取り可能データ無し". Part receives a curve's segment.
  virtual int PickInLayers(QPoint /*Pixel*/, int /*ListKind*/, bool ReportMiss, int& Part) {
    Part = 0;
    if (ReportMiss) ReportMissedPick(QStringLiteral("読み取り可能データ無し"));
    return -1;
  }
  // The shown label of a shown survey point under Pixel, its point into
  // Point; null (Point too) when none, without a beep.
  virtual TMvkText* PickSurveyLabel(QPoint /*Pixel*/, TMvkServey*& Point) {
    Point = nullptr;
    return nullptr;
  }
  // The shown label of a parcel under Pixel; null when none.
  virtual TMvkText* PickLotLabel(QPoint /*Pixel*/) { return nullptr; }
  // A dimension by its part under Pixel (Mode 0 extension lines, 1
  // dimension-line parts, 3 the value text); Index its list index, Part
  // the part. Null when none, then with ReportMiss a beep and
  // "読み取り可能データ無し".
  virtual TMvkSize* PickDimensionPart(QPoint /*Pixel*/, bool ReportMiss, int /*Mode*/, int& /*Index*/,
                                      int& /*Part*/) {
    if (ReportMiss) ReportMissedPick(QStringLiteral("読み取り可能データ無し"));
    return nullptr;
  }
  // A characteristic point of the drawing near Pixel into P (the snap
  // marker is shown); false when none, then with ReportMiss a beep and
  // "読取可能データ無し".
  virtual bool SnapPoint(TFPoint& /*P*/, QPoint /*Pixel*/, bool ReportMiss) {
    if (ReportMiss) ReportMissedPick(QStringLiteral("読取可能データ無し"));
    return false;
  }
  // The data restriction panel ("データ限定") shown or closed.
  virtual void ShowRestrictionPanel(bool /*Shown*/) {}
  // The floating copy written to FileName as a shape file (at the drawing's
  // scale when RealSize); false, after the reason was shown, when it could
  // not be written. The stand-in writes nothing.
  virtual bool WriteShapeFile(const QString& /*FileName*/, bool /*RealSize*/) { return false; }
  // The selection of the entities in the buckets Hidden names (groups or
  // layers the user made unpickable) is dropped; deleted entities stay
  // deleted and nothing is drawn. The stand-in has no lists to change.
  virtual void DeselectHiddenLayers(const std::function<bool(int Group, int Layer)>& /*Hidden*/) {}
  // The offset dialog ("指示点からのオフセット値") with X, Y pre-set; true on
  // OK with the new values. The stand-in has no dialog and cancels.
  virtual bool RunOffsetDialog(float& /*X*/, float& /*Y*/) { return false; }
  // Another text kind was chosen while the memo pad's lines are being
  // placed (command mode 26): the block is measured again from the base
  // point at State.CurrentPoint in the new kind. The stand-in has no memo pad.
  virtual void MeasureTextBlock(TCommandState&) {}
  // The same while a table is being pasted (command mode 27). The stand-in
  // has no table paste.
  virtual void MeasureTable(TCommandState&) {}

 protected:
  static void ReportMissedPick(const QString& Text) {
    mvk::Beep();
    mvk::SetStatusText(1, Text);
  }
};

// Survey and parcels.
class TSurveyService {
 public:
  virtual ~TSurveyService() = default;
  virtual void RepositionSurveyPoints() {}
  // How many survey points of the current drawing a survey coordinate
  // system would put off the paper: OriginPoint on the paper holding the
  // survey coordinates X, Y, survey north turned AxisAngle degrees
  // clockwise. The stand-in has no survey points.
  virtual int SurveyPointsOffPaper(TFPoint /*OriginPoint*/, double /*X*/, double /*Y*/, float /*AxisAngle*/) const {
    return 0;
  }
  virtual void StartSurveyMeasure() {}
  // Survey points on the drawing (each change one undo step). A new point
  // at the paper point P named Prefix + its number: its number, -1 when
  // none was made. EditSurveyPoint: the point's attribute dialog; Mode 1
  // right after MakeSurveyPoint (Cancel takes the new point away again);
  // true on OK. The stand-in has no survey points.
  virtual int MakeSurveyPoint(TFPoint /*P*/, const QString& /*Prefix*/) { return -1; }
  virtual bool EditSurveyPoint(int /*Number*/, int /*Mode*/) { return false; }
  // Selection of the shown points: all (or none), by name or by attributes
  // through their query dialogs (true on OK), and the bulk attribute edit
  // of the selected ones (true on OK).
  virtual void SelectAllSurveyPoints(bool /*Select*/) {}
  virtual bool SelectSurveyPointsByName() { return false; }
  virtual bool SelectSurveyPointsByAttribute() { return false; }
  virtual bool EditSurveyPointAttributes() { return false; }
  // Mode 0: the survey point table of the current drawing. Mode 1: the
  // radial traverse sheet for the station and back-sight points numbered
  // Station and BackSight. The stand-in has neither.
  virtual void SurveyListDialog(int /*Mode*/, int /*Station*/, int /*BackSight*/) {}
  // The result-table window, one at a time. RunSimpleTable sets it up (made
  // when none is kept) as an empty user table of Size columns and rows and
  // shows it modally; ShowResultTableAgain shows the kept window as it is.
  // Both are true when the user chose "図面に書込み": the window is then
  // kept for the table paste, which reads ResultTableGrid (nullptr when no
  // window is kept). Closing the window otherwise frees it. The category
  // switch frees a kept window. The stand-in has no window.
  virtual bool RunSimpleTable(QPoint /*Size*/) { return false; }
  virtual bool ShowResultTableAgain() { return false; }
  virtual const TMvkStringGrid* ResultTableGrid() const { return nullptr; }
  virtual void FreeResultTable() {}
  // The measurement panel's "一覧表": the result table of the panel's Mode
  // over the window's measurement records, true on "図面に書込み" with the
  // window kept as above.
  virtual bool ShowMeasureTable(int /*Mode*/, int /*Station*/ = -1, int /*BackSight*/ = -1) { return false; }
  // The sun-shadow tables: Tag 5 the calculation conditions, Tag 6 the
  // shadow times at points, with the cells Rows (row 0 the heading row);
  // true on "図面に書込み" with the window kept as above.
  virtual bool ShowShadowTable(int /*Tag*/, const std::vector<std::vector<QString>>& /*Rows*/) { return false; }
  // The shown labels of the shown points as texts of the current group and
  // layer, one undo step ("測点→文字"): how many texts were made.
  virtual int SurveyLabelsToTexts() { return 0; }
  // The parcel area table ("求積表") of the parcel at Index of the drawing's
  // parcel list, after the pattern dialog the first time: true on
  // "図面に書込み", with the window kept for the table paste.
  virtual bool ShowParcelAreaTable(int /*Index*/) { return false; }
  // "画地登録": a parcel through the points numbered Numbers with the labels
  // the dialog asks for (Index -1), or the labels of parcel Index changed;
  // one undo step, true on OK.
  virtual bool RegisterParcel(const std::vector<int>& /*Numbers*/, int /*Index*/) { return false; }
};

// Printing: the print frame on the canvas and the print-by-group dialog.
class TPrintService {
 public:
  virtual ~TPrintService() = default;
  // The print frame at Origin in XOR (command modes 1 and 2).
  virtual void DrawPrintFrame(TFPoint /*Origin*/, uint8_t /*Mode*/) {}
  // The chosen print set, 255 none applies, -1 cancelled.
  virtual int GroupPrintDialog(bool /*WithThumbnails*/) { return -1; }
  // The document menu's 印刷 (the current drawing) and まとめて印刷 (the
  // batch of open drawings). The stand-in prints nothing and says so.
  virtual void PrintCurrent() { mvk::SetStatusText(1, QStringLiteral("印刷は使用できません")); }
  virtual void PrintBatch() { mvk::SetStatusText(1, QStringLiteral("印刷は使用できません")); }
  // A step of the file category's print items (menu levels 2, 21, 22 and
  // theirs); false when Click is none of them. The stand-in has none.
  virtual bool ItemClick(TCommandContext& /*Context*/, const TItemClick& /*Click*/) { return false; }
  // A category switch ends the print menus: the frame comes off the screen,
  // the print-colour preview ends and groups changed by group printing come
  // back. The stand-in has no print menus.
  virtual void EndPrintMode() {}
  // The print command's line-width preview shown again from the print
  // settings as they now stand. The stand-in has no preview.
  virtual void RefreshPrintPreview() {}
};

// What the main window asks of the file browser (TBrows.SetMode): Mode -1
// open (several files), 9 save as, 10 batch files, 21 open a work group, 22
// save a work group, 0..2 merge; the view type, the file name offered, the
// memo shown and the starting folder.
struct TBrowseRequest {
  int Mode = -1;
  int ViewType = 1;
  QString FileName;
  QString Memo;
  QString Folder;
};

// What the browser gives back on OK.
struct TBrowseResult {
  QStringList Files;  // the chosen paths
  QString Memo;       // the memo edit (save modes)
  int ViewMode = 1;   // the view the user left the browser in
};

// The file browser through which drawings and work groups are chosen. The
// stand-in has no browser and answers as a cancelled one; the window
// installs a standard file dialog in its place (mainwindow/FileDialogBrowser.h)
// until the browsers' own is there.
class TBrowserService {
 public:
  virtual ~TBrowserService() = default;
  // Runs the browser modally; true on OK with Result filled.
  virtual bool Browse(const TBrowseRequest& /*Request*/, TBrowseResult& /*Result*/) { return false; }
  // The shape library browser, for a shape to place: Jw_cad symbols
  // (JwcSymbols) or shape files. True when one was chosen: its entities by
  // list kind, at the main drawing's scale, go to Lists.
  virtual bool ChooseShape(bool /*JwcSymbols*/, std::array<TMvkItems, 10>& /*Lists*/) { return false; }
};

// Sun-shadow analysis.
class TShadowService {
 public:
  virtual ~TShadowService() = default;
  // In the height step: whether every point has its height.
  virtual bool CheckShadowHeights() { return true; }
  virtual void CheckShadowOutline() {}
  // The category switch ends whatever the sun-shadow command left: its
  // selection, the layer panels it held, its parameter panel.
  virtual void CommandEnded() {}
  // What the command shows over the drawing, drawn again after every paint:
  // the animation's frame on the screen.
  virtual void DrawOverlay() {}
};

// The digitizer's serial port.
class TDigitizerService {
 public:
  virtual ~TDigitizerService() = default;
  // Closes the port when it is open; nothing otherwise.
  virtual void Close() {}
  // The device set-up for a reading origin at Origin (a drawing position):
  // true when the port is open and the first two readings are awaited.
  virtual bool StartDigitizing(TFPoint /*Origin*/) { return false; }
  // The reading menu's "１点戻る" (the last point and its line taken back)
  // and "結線ﾍﾟﾝｱｯﾌﾟ" (the next point starts a new chain).
  virtual void TakeBackPoint() {}
  virtual void LiftPen() {}
};

// The automation server.
class TAutomationService {
 public:
  virtual ~TAutomationService() = default;
  // Clients holding an automation object; closing warns while not 0.
  virtual int AutoClientCount() const { return 0; }
  // The "REGSERVER" and "UNREGSERVER" switches: registers or unregisters the
  // server and returns the program's exit code. The stand-in registers
  // nothing and says so on Note.
  virtual int RegisterServer(bool Register, QString& Note) {
    if (Registrar()) return Registrar()(Register, Note);
    Note = Register ? QStringLiteral("MORVEK: automation server registration is not available yet.")
                    : QStringLiteral("MORVEK: automation server unregistration is not available yet.");
    return 0;
  }
  // The registration of the server linked into the program, which the
  // switches reach before any window (and its services) exists.
  static std::function<int(bool Register, QString& Note)>& Registrar() {
    static std::function<int(bool, QString&)> Value;
    return Value;
  }
};

// The dialog library's name editor.
class TDialogLibrary {
 public:
  virtual ~TDialogLibrary() = default;
  // The group (IsGroup) or layer name list; true when a name was edited,
  // and only then are Names to be taken over. The stand-in changes nothing.
  virtual bool GNameDlgExec(int /*Left*/, int /*Top*/, bool /*IsGroup*/,
                            std::array<std::string, 16>& /*Names*/, int /*Count*/) {
    return false;
  }
  // The version box with Version (CP932).
  virtual void AboutBoxExec(const std::string& /*Version*/) {}
  // The brush-style chooser in Color; true on OK with Style the choice.
  virtual bool BrushStyleDlgExec(TColor /*Color*/, uint8_t& /*Style*/) { return false; }
};

// The text commands' helper windows: the phrase list of the text entry and
// the memo pad, whose lines are placed as a block of texts. Texts are CP932.
// The stand-in has neither: the list never shows and the memo pad is
// cancelled at once with no lines.
class TTextEntryService {
 public:
  virtual ~TTextEntryService() = default;
  // Shows the phrase list near the mouse (made and filled on first use), or
  // hides and frees it (the category switch, Esc at the text entry). A
  // phrase the user clicks goes into the menu panel's text combo and, with
  // the list's "ｸﾘｯｸと同" box on, is entered at once as Enter would
  // (TMenuPanel::CommitInput): the text entry's own Enter step places it.
  virtual void ShowPhraseList(bool /*Show*/) {}
  // The memo pad (made on first use and kept with its text): emptied, or
  // given more lines at its end (the selected texts), then shown modally;
  // true when the user ended it with "図面に書き込んで終了".
  virtual void ClearMemoPad() {}
  virtual void AddMemoLines(const std::vector<std::string>& /*Lines*/) {}
  virtual bool RunMemoPad() { return false; }
  // The memo pad's lines, one text each, and the anchor its alignment
  // asks for: 1 left, 2 centre, 3 right (bottom-left, -centre, -right).
  virtual std::vector<std::string> MemoLines() const { return {}; }
  virtual int MemoAlignment() const { return 1; }
};

// The services a main window uses, each replaceable.
struct TMvkServices {
  std::unique_ptr<TCommandDispatcher> Commands = std::make_unique<TCommandDispatcher>();
  std::unique_ptr<TOperationService> Operations = std::make_unique<TOperationService>();
  std::unique_ptr<TSurveyService> Survey = std::make_unique<TSurveyService>();
  std::unique_ptr<TPrintService> Printing = std::make_unique<TPrintService>();
  std::unique_ptr<TBrowserService> Browsers = std::make_unique<TBrowserService>();
  std::unique_ptr<TShadowService> Shadow = std::make_unique<TShadowService>();
  std::unique_ptr<TDigitizerService> Digitizer = std::make_unique<TDigitizerService>();
  std::unique_ptr<TAutomationService> Automation = std::make_unique<TAutomationService>();
  std::unique_ptr<TDialogLibrary> DialogLibrary = std::make_unique<TDialogLibrary>();
  std::unique_ptr<TTextEntryService> TextEntry = std::make_unique<TTextEntryService>();
};
