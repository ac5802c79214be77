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
#include <memory>
#include <string>

#include "core/MvkTypes.h"
#include "mainwindow/MenuPanel.h"
#include "platform/UiServices.h"

// The running command's state, owned by the main window; the mouse handlers,
// the dispatcher and the operations read and write it.
struct TCommandState {
  int32_t CmdMode = 0;         // which rubber band the mouse draws; 0 idle
  int32_t CmdStep = 0;
  uint8_t RubberMode = 1;      // 1: no band on the screen
  int32_t InterruptMode = -1;  // the category running as an interrupt, -1 none
  int32_t CmdOption = 0;
  TFPoint StartPoint;
  TFPoint SecondPoint;
  TFPoint CurrentPoint;
  QPoint MousePixel;           // the last mouse position on the canvas
  bool ViewChanged = false;    // set before a zoom; the dispatcher clears it
  bool AutoSavePending = false;
  uint8_t AngleInputState = 5;  // 5: normal input
  int32_t MeasurePanelMode = 0;
};

// What a command step may touch.
struct TCommandContext {
  TMenuPanel& MenuP;
  TCommandState& State;
  int32_t Selection;  // the command pad's category 0..29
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
  // before a zoom, 15 on a mouse move). No command draws one yet.
  virtual void DrawRubberBand(const TCommandState&, TFPoint /*P*/, uint8_t /*Marker*/) {}
  // The paint being built by the paint command and the collected points,
  // drawn last by the paint handler.
  virtual void DrawCommandOverlay(const TCommandState&) {}
};

// Survey and parcels.
class TSurveyService {
 public:
  virtual ~TSurveyService() = default;
  virtual void RepositionSurveyPoints() {}
  virtual void StartSurveyMeasure() {}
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
};

// Sun-shadow analysis.
class TShadowService {
 public:
  virtual ~TShadowService() = default;
  // In the height step: whether every point has its height.
  virtual bool CheckShadowHeights() { return true; }
  virtual void CheckShadowOutline() {}
};

// The digitizer's serial port.
class TDigitizerService {
 public:
  virtual ~TDigitizerService() = default;
  // Closes the port when it is open; nothing otherwise.
  virtual void Close() {}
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
    Note = Register ? QStringLiteral("MORVEK: automation server registration is not available yet.")
                    : QStringLiteral("MORVEK: automation server unregistration is not available yet.");
    return 0;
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
};
